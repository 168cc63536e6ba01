/*
 * Collects screen rectangles around the shapes of every body that is not static, flagging those
 * that belong to the ball. Each shape's metre bounds are mapped through the camera's physics scale
 * and offset.
 */
#include "vo/vo_movingboxes.h"

#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "quillo_full/camera/ccamera.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/physics/cphysicsworld.h"

std::vector<VoMovingBox> VoMovingBoxes( const quillo::CPhysicsTask& task )
{
    const quillo::CCamera* camera = quillo::CCamera::GetSingletonPtr();
    const ceng::math::CVector2<float>& scale = camera->GetPhysicsScale();
    const ceng::math::CVector2<float>& origin = camera->GetPhysicsOffset();
    std::vector<VoMovingBox> boxes;
    const b2Body* ball = task.GetImpl()->GetBallPhysicsObject();
    const quillo::physics::CPhysicsWorld* world = task.GetImpl()->GetWorld();
    for( b2Body* body = world->GetFirstBody(); body; body = world->GetNextBody( body ) )
    {
        // Static bodies are skipped.
        if( body->GetType() == b2_staticBody )
            continue;
        for( const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext() )
            for( int child = 0; child < fixture->GetShape()->GetChildCount(); ++child )
            {
                b2AABB box;
                // Chain shapes have several children, and each child gets its own rectangle.
                fixture->GetShape()->ComputeAABB( &box, body->GetTransform(), child );
                // The lower corner is floored and the upper corner ceiled, which widens the box.
                // For example, with scale 32 and origin 0, an x-range of 1.25 to 2.03 m maps to 40
                // and 64.96, giving x0 = 40, x1 = 65 and a width of 25.
                const int x0 = static_cast<int>( std::floor( box.lowerBound.x * scale.x + origin.x ) );
                const int y0 = static_cast<int>( std::floor( box.lowerBound.y * scale.y + origin.y ) );
                const int x1 = static_cast<int>( std::ceil( box.upperBound.x * scale.x + origin.x ) );
                const int y1 = static_cast<int>( std::ceil( box.upperBound.y * scale.y + origin.y ) );
                // The ball flag compares this body's pointer with the ball's body.
                boxes.push_back( { ceng::CRect<int>( x0, y0, x1 - x0, y1 - y0 ), body == ball } );
            }
    }
    return boxes;
}
