#include "quillo_full/icollisionlistener.h"

namespace quillo {

ICollisionListener* ICollisionListener::CreateNew( const std::string& )
{
    // The listener kinds come with the collision scripts; until then no type makes one.
    return nullptr;
}

} // namespace quillo
