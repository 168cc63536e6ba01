/*
 * Fires a delayed explosion at a fixed point of the listener's body when the body is touched, and
 * binds its settings to XML. OnCollision checks the rest time, places the point in the world from
 * the body's position and angle, and hands a SetTimeOut line to the level console, whose timer
 * later runs the explosion.
 */
#include "quillo_full/world/ccannoncollision.h"

#include <sstream>

#include <box2d/b2_body.h>

#include "ceng/utils/math/vector2_serialize.h"
#include "ceng/utils/timer/globalapptimer.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "quillo_full/world/clevelconsole.h"

namespace quillo {

namespace {

// The least time (ms) between two shots beyond the explosion's own delay.
const unsigned int cannon_rest_ms = 1000;

} // namespace

void CCannonCollision::OnCollision( void*, float, const ceng::math::CVector2<float>& )
{
    const b2Body* body = static_cast<const b2Body*>( myBody );
    if( !body )
        return;
    const unsigned int now = ceng::CGlobalAppTimer::GetSingletonPtr()->GetTime();
    // An unsigned difference of application times: with explosionTimeMs 500 and a shot at 2000,
    // the next shot fires only once now passes 3500.
    if( now - lastFiredMs <= explosionTimeMs + cannon_rest_ms )
        return;
    lastFiredMs = now;

    // The point in the body's frame, turned by the body's angle and moved by its position, gives
    // world coordinates.
    ceng::math::CVector2<float> at = relativePosition;
    at.Rotate( body->GetAngle() );
    at.x += body->GetPosition().x;
    at.y += body->GetPosition().y;

    std::ostringstream line;
    line << "SetTimeOut( \"Game::PhysicsAddExplosion(" << static_cast<double>( at.x ) << ", "
         << static_cast<double>( at.y ) << ", " << static_cast<double>( explosionRadius ) << ", "
         << static_cast<double>( explosionForce ) << ")\", " << explosionTimeMs << ");";
    // The line is made of the level's numbers: it runs where the level's own lines do.
    CLevelConsole::GetSingletonPtr()->Run( line.str() );
}

void CCannonCollision::Serialize( ceng::CXmlFileSys* fs )
{
    SerializeType( fs );
    ceng::XmlBindChild( fs, "RelativePosition", relativePosition );
    ceng::XmlBindChild( fs, "ExplosionRadius", explosionRadius );
    ceng::XmlBindChild( fs, "ExplosionForce", explosionForce );
    ceng::XmlBindChild( fs, "ExplosionTime", explosionTimeMs );
}

} // namespace quillo
