/*
 * Holds the process-wide broken flag behind both accessors; it starts false.
 */
#include "quillo_full/world/physics/physicsbroke.h"

namespace {

bool physics_broke = false;

} // namespace

bool b2GetPhysicsBroke()
{
    return physics_broke;
}

void b2SetPhysicsBroke( bool broke )
{
    physics_broke = broke;
}
