#include "quillo_full/utils/ccheckcollision.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"

using ceng::physics::CollisionHelper;
using quillo::CCheckCollision;
using quillo::physics::CBodyDef;
using quillo::physics::CShapeDef;

namespace {

int a_, b_, c_;
void* const a = &a_;
void* const b = &b_;
void* const c = &c_;

b2Body* Box( quillo::CPhysicsTask& task, float x, float y, float hx, float hy, float density,
             uint16 category = 1, uint16 mask = 0xFFFF, int16 group = 0 )
{
    CShapeDef shape;
    shape.halfExtents.Set( hx, hy );
    shape.density = density;
    shape.categoryBits = category;
    shape.maskBits = mask;
    shape.groupIndex = group;
    CBodyDef def;
    def.position.Set( x, y );
    def.shapes.push_back( shape );
    return task.GetImpl()->GetWorld()->CreateBody( def );
}

} // namespace

TEST( CheckCollision, ReasonsAreCountedPerUnorderedPairAndNeverBelowZero )
{
    CCheckCollision map;
    EXPECT_TRUE( map.DoCollide( a, b ) );
    EXPECT_EQ( map.CreateHash( a, b ), map.CreateHash( b, a ) );
    map.AddCollision( a, b );
    map.AddCollision( b, a );
    EXPECT_FALSE( map.DoCollide( a, b ) );
    EXPECT_FALSE( map.DoCollide( b, a ) );
    map.DecCollision( a, b );
    EXPECT_FALSE( map.DoCollide( b, a ) ) << "one of two reasons is left";
    map.DecCollision( b, a );
    EXPECT_TRUE( map.DoCollide( a, b ) );
    map.DecCollision( a, b );
    map.AddCollision( a, b );
    EXPECT_FALSE( map.DoCollide( a, b ) ) << "the count stopped at 0, so one reason counts";

    // Switching contact on forgets every reason; later token ends keep the count at 0.
    map.AddCollision( a, b );
    map.SetCollide( b, a, true );
    EXPECT_TRUE( map.DoCollide( a, b ) );
    map.DecCollision( a, b );
    map.DecCollision( a, b );
    map.SetCollide( a, b, false );
    EXPECT_FALSE( map.DoCollide( a, b ) );

    map.AddCollision( a, c );
    map.AddCollision( c, b );
    map.BodyDied( a );
    EXPECT_TRUE( map.DoCollide( a, b ) );
    EXPECT_TRUE( map.DoCollide( c, a ) );
    EXPECT_FALSE( map.DoCollide( b, c ) );
    map.Clear();
    EXPECT_TRUE( map.DoCollide( b, c ) );
}

// Only pairs with a reason are held, and a body going away takes its own pairs and no other,
// whichever of the pair's two it is (a body paired with itself too).
TEST( CheckCollision, OnlyPairsWithAReasonAreHeldAndABodyTakesItsOwnAlong )
{
    CCheckCollision map;
    map.AddCollision( a, b );
    map.AddCollision( b, a );
    map.DecCollision( c, a );
    map.SetCollide( b, c, true );
    EXPECT_EQ( map.GetPairCount(), 1u ) << "neither a reason taken from nothing nor contact allowed holds a pair";
    map.DecCollision( a, b );
    EXPECT_TRUE( map.HasPair( b, a ) );
    map.DecCollision( b, a );
    EXPECT_FALSE( map.HasPair( a, b ) ) << "the pair goes with its last reason";
    map.SetCollide( c, b, false );
    map.SetCollide( b, c, true );
    EXPECT_EQ( map.GetPairCount(), 0u );

    // A hub paired with each of a chain whose neighbours are paired too.
    std::vector<char> chain( 100 );
    for( size_t i = 0; i < chain.size(); ++i )
    {
        map.AddCollision( a, &chain[ i ] );
        if( i > 0 )
            map.AddCollision( &chain[ i ], &chain[ i - 1 ] );
    }
    map.AddCollision( b, b );
    map.AddCollision( b, a );
    EXPECT_EQ( map.GetPairCount(), 2 * chain.size() + 1 );
    map.BodyDied( a );
    EXPECT_EQ( map.GetPairCount(), chain.size() );
    EXPECT_TRUE( map.DoCollide( &chain[ 5 ], a ) );
    EXPECT_FALSE( map.DoCollide( &chain[ 5 ], &chain[ 4 ] ) );
    map.BodyDied( &chain[ 5 ] );
    EXPECT_TRUE( map.DoCollide( &chain[ 5 ], &chain[ 6 ] ) );
    EXPECT_FALSE( map.DoCollide( &chain[ 6 ], &chain[ 7 ] ) );
    EXPECT_FALSE( map.DoCollide( b, b ) );
    map.BodyDied( b );
    EXPECT_TRUE( map.DoCollide( b, b ) );
    EXPECT_EQ( map.GetPairCount(), chain.size() - 3 );
}

// A level's script switching a pair's contact off at every step for hours: the count stops at
// its top instead of wrapping to a negative count that lets the pair touch again.
TEST( CheckCollision, AReasonAddedWithoutEndKeepsThePairApart )
{
    CCheckCollision map;
    for( int i = 0; i < 40000; ++i )
        map.SetCollide( a, b, false );
    EXPECT_FALSE( map.DoCollide( a, b ) );
    map.SetCollide( b, a, true );
    EXPECT_TRUE( map.DoCollide( a, b ) );
}

TEST( CheckCollision, TheFilterAsksTheMapFirstThenGroupsThenCategories )
{
    quillo::CPhysicsTask task;
    quillo::CPhysicsTaskImpl* impl = task.GetImpl();
    auto collide = [impl]( b2Body* x, b2Body* y ) { return impl->ShouldCollide( x->GetFixtureList(), y->GetFixtureList() ); };

    // Categories that exclude each other, in one positive group: the group wins.
    b2Body* p1 = Box( task, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0x0002, 0x0001, 3 );
    b2Body* p2 = Box( task, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0x0004, 0x0001, 3 );
    EXPECT_TRUE( collide( p1, p2 ) );
    // One negative group: never, whatever the categories.
    b2Body* n1 = Box( task, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1, 0xFFFF, -2 );
    b2Body* n2 = Box( task, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1, 0xFFFF, -2 );
    EXPECT_FALSE( collide( n1, n2 ) );
    // Different groups: categories and masks decide, both ways.
    b2Body* q = Box( task, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0x0004, 0xFFFF, 0 );
    EXPECT_FALSE( collide( p1, q ) ) << "p1's mask leaves out category 4";
    EXPECT_FALSE( collide( q, p1 ) );
    b2Body* plain = Box( task, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f );
    EXPECT_TRUE( collide( plain, n1 ) );
    EXPECT_TRUE( collide( p1, plain ) );

    // The map comes first.
    std::unique_ptr<CollisionHelper> pin( ceng::physics::RemoveCollisionWithTracker( impl->GetWorld()->GetB2World(), plain, n1 ) );
    EXPECT_FALSE( collide( n1, plain ) );
    pin.reset();
    EXPECT_TRUE( collide( n1, plain ) );
    EXPECT_TRUE( collide( p1, p2 ) );
}

TEST( CheckCollision, ATrackedReasonSeparatesTouchingBodiesAtTheNextStep )
{
    quillo::CPhysicsTask task;
    b2Body* slab = Box( task, 0.0f, 5.0f, 10.0f, 0.5f, 0.0f );
    b2Body* box = Box( task, 0.0f, 3.9f, 0.5f, 0.5f, 1.0f );
    for( int i = 0; i < 30; ++i )
        task.Update( 0.016f );
    EXPECT_NEAR( box->GetPosition().y, 4.0f, 0.03f );

    std::unique_ptr<CollisionHelper> first( ceng::physics::RemoveCollisionWithTracker( task.GetImpl()->GetWorld()->GetB2World(), slab, box ) );
    std::unique_ptr<CollisionHelper> second( ceng::physics::RemoveCollisionWithTracker( task.GetImpl()->GetWorld()->GetB2World(), box, slab ) );
    first.reset();
    for( int i = 0; i < 30; ++i )
        task.Update( 0.016f );
    EXPECT_GT( box->GetPosition().y, 5.0f ) << "one of two pins still keeps them apart";
    second.reset();
    EXPECT_TRUE( ceng::physics::CollisionMap().DoCollide( slab, box ) );

    // Releasing a body takes its entries with it.
    ceng::physics::CollisionMap().AddCollision( slab, box );
    task.GetImpl()->ReleaseBody( box, false );
    EXPECT_TRUE( ceng::physics::CollisionMap().DoCollide( slab, box ) );
}
