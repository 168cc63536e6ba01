/*
 * Counts the reasons each pair of bodies must not touch, in a CBodyPairs keyed by both bodies, and
 * offers them to the Box2D side through one process-wide map. A tracked removal returns a
 * CollisionHelper whose destruction takes its reason away, and an untracked removal adds a reason
 * with no token. RemoveCollisionRemover erases the pair whatever its count. Each added reason
 * refilters both bodies' fixtures, so pairs that already touch are asked again.
 */
#include "quillo_full/utils/ccheckcollision.h"

#include <climits>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

namespace quillo {

bool CCheckCollision::DoCollide( const void* a, const void* b ) const
{
    const short* count = myCounts.Find( a, b );
    return count == nullptr || *count < 1;
}

void CCheckCollision::AddCollision( const void* a, const void* b )
{
    // A level's repeating script may add a reason at every step: the count stops at its top
    // instead of wrapping round to a negative count, which would let the pair touch.
    short& count = myCounts.Get( a, b );
    if( count < SHRT_MAX )
        ++count;
}

void CCheckCollision::DecCollision( const void* a, const void* b )
{
    short* count = myCounts.Find( a, b );
    // The pair is erased at zero so that only pairs with a reason are held. A pair already erased
    // by SetCollide(true) or BodyDied is not found, and the count is left alone.
    if( count != nullptr && --*count < 1 )
        myCounts.Erase( a, b );
}

void CCheckCollision::SetCollide( const void* a, const void* b, bool collide )
{
    if( collide )
        myCounts.Erase( a, b );
    else
        AddCollision( a, b );
}

void CCheckCollision::BodyDied( const void* body )
{
    // The counts need no cleanup, so the callback ignores them.
    myCounts.EraseBody( body, []( short ) {} );
}

void CCheckCollision::Clear()
{
    myCounts.Clear();
}

} // namespace quillo

namespace ceng {
namespace physics {

quillo::CCheckCollision& CollisionMap()
{
    static quillo::CCheckCollision map;
    return map;
}

CollisionHelper::~CollisionHelper()
{
    CollisionMap().DecCollision( first, second );
}

void ResetProxies( b2World* world, b2Body* body )
{
    if( !world || !body )
        return;
    for( b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext() )
        fixture->Refilter();
}

CollisionHelper* RemoveCollisionWithTracker( b2World* world, b2Body* a, b2Body* b )
{
    CollisionMap().AddCollision( a, b );
    ResetProxies( world, a );
    ResetProxies( world, b );
    return new CollisionHelper( a, b );
}

void RemoveCollisionBetweenBodies( b2World* world, b2Body* a, b2Body* b )
{
    CollisionMap().SetCollide( a, b, false );
    ResetProxies( world, a );
    ResetProxies( world, b );
}

void RemoveCollisionRemover( b2World*, b2Body* a, b2Body* b )
{
    CollisionMap().SetCollide( a, b, true );
}

} // namespace physics
} // namespace ceng
