/*
 * Decides from a body's graphics bridge id and its body type whether the player may remove it.
 */
#include "quillo_full/utils/physics_utils.h"

#include <box2d/b2_body.h>

#include "quillo_full/cquillographicsbridge.h"

namespace ceng {
namespace physics {

bool IsRemoveableBody( b2Body* body )
{
    const quillo::CQuilloGraphicsBridge* bridge = quillo::GetGraphicsBridge( body );
    // The id match is a plain substring search, and static bodies are always excluded.
    return bridge && body->GetType() != b2_staticBody && bridge->GetId().find( "removeable" ) != std::string::npos;
}

} // namespace physics
} // namespace ceng
