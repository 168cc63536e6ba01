/*
 * Checks the ceng::physics helpers that measure, find, push and freeze bodies of a CPhysicsWorld.
 * The fixture makes a world without gravity, where a body may carry a CQuilloGraphicsBridge with
 * an id. Per the tests, a dynamic body whose id is "removeable" counts as removable by the player,
 * and several helpers act only on such bodies unless told to include all. The fixture owns the
 * bridges and deletes each one that it finds on a body when it is torn down.
 */
#include "quillo_full/world/physics_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "ceng/gfx/sprites/sprite.h"
#include "quillo_full/world/cquillographicsbridge.h"
#include "quillo_full/world/physics/cphysicsworld.h"
#include "support/log_capture.h"

using ceng::math::CVector2;
using quillo::physics::CBodyDef;
using quillo::physics::CPhysicsWorld;
using quillo::physics::CShapeDef;

namespace {

typedef CVector2<float> Vec;

// A world without gravity, so only pushes move bodies; each body may carry a bridge with an id.
class PhysicsUtils : public ::testing::Test
{
protected:
    PhysicsUtils() : world( Bounds(), b2Vec2( 0.0f, 0.0f ) ) {}
    // Walks the remaining bodies and deletes the bridge that the test attached to each one.
    ~PhysicsUtils() override
    {
        for( b2Body* body = world.GetFirstBody(); body; body = world.GetNextBody( body ) )
            delete quillo::GetGraphicsBridge( body );
    }

    static b2AABB Bounds()
    {
        b2AABB box;
        box.lowerBound.Set( -50.0f, -50.0f );
        box.upperBound.Set( 50.0f, 50.0f );
        return box;
    }

    // A 2 x 2 box (or a circle of radius 1) centred at (x, y); density 0 makes it static.
    b2Body* Add( float x, float y, bool circle, float density, const char* id, float angle = 0.0f )
    {
        // CShapeDef's defaults give the size: the tests treat the box as 2 × 2 and the circle as
        // radius 1.
        CShapeDef shape;
        shape.type = circle ? CShapeDef::type_circle : CShapeDef::type_box;
        shape.density = density;
        CBodyDef def;
        def.position.Set( x, y );
        def.angle = angle;
        def.shapes.push_back( shape );
        b2Body* body = world.CreateBody( def );
        // A null id leaves the body without a bridge, which the helpers treat as not removable.
        if( id )
        {
            // An empty sprite pointer, since only the id matters to these helpers.
            quillo::CQuilloGraphicsBridge* bridge = new quillo::CQuilloGraphicsBridge( ceng::CSmartPtr<ceng::CSprite>() );
            bridge->SetId( id );
            quillo::SetGraphicsBridge( body, bridge );
        }
        return body;
    }

    void Step() { world.Step( 0.017f, 10 ); }

    CPhysicsWorld world;
};

} // namespace

TEST_F( PhysicsUtils, ABoxReportsItsSquaredDistanceAndACircleItsPlainOne )
{
    b2Body* box = Add( 0, 0, false, 1, "removeable" );
    b2Body* turned = Add( 10, 0, false, 1, "removeable", 0.7853982f );
    b2Body* circle = Add( 0, 10, true, 1, "removeable" );
    struct Case { const char* what; b2Body* body; Vec point; float distance; };
    // The box measure is squared and the circle's is plain. At 0.3 outside, a box gives 0.09 and a
    // circle 0.3; past a corner, a box gives 0.3² + 0.4² = 0.25. Inside a box, the measure is to
    // the nearest edge, 0.5 away, giving 0.25.
    const Case cases[] = {
        { "0.3 outside a box edge: squared", box, Vec( 1.3f, 0.2f ), 0.09f },
        { "beyond a corner", box, Vec( 1.3f, 1.4f ), 0.09f + 0.16f },
        { "inside a box: the nearest edge", box, Vec( 0.5f, 0.0f ), 0.25f },
        { "0.3 past the corner of a box turned 45 degrees", turned, Vec( 10.0f + 1.41421356f + 0.3f, 0.0f ), 0.09f },
        { "0.3 outside a circle: plain", circle, Vec( 1.3f, 10.0f ), 0.3f },
        { "inside a circle", circle, Vec( 0.2f, 10.0f ), 0.0f },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.what );
        EXPECT_NEAR( ceng::physics::GetClosestDistance( c.point, c.body->GetFixtureList() ), c.distance, 1e-4f );
    }
    // A null fixture gives FLT_MAX.
    EXPECT_EQ( ceng::physics::GetClosestDistance( Vec(), nullptr ), FLT_MAX );

    // The per-body search gives 0 for a point inside, unlike the fixture measure's 0.25.
    EXPECT_EQ( ceng::physics::FindClosestDistanceForBody( Vec( 0.5f, 0.0f ), box ), 0.0f ) << "inside counts as 0";
    EXPECT_NEAR( ceng::physics::FindClosestDistanceForBody( Vec( 1.3f, 0.2f ), box ), 0.09f, 1e-4f );
    EXPECT_EQ( ceng::physics::FindClosestDistanceForBody( Vec(), nullptr ), FLT_MAX );
}

TEST_F( PhysicsUtils, PointQueriesFindEachBodyOnceAndStaticOnesOnlyWhenAsked )
{
    b2Body* ground = Add( 0, 0, false, 0, "ground" );
    // Two default boxes, the second offset by 0.2, so the query point lies in both of the body's
    // fixtures.
    CBodyDef twoShapes;
    twoShapes.position.Set( 0.5f, 0.0f );
    CShapeDef shape;
    shape.density = 1.0f;
    twoShapes.shapes.push_back( shape );
    shape.localPosition.Set( 0.2f, 0.0f );
    twoShapes.shapes.push_back( shape );
    b2Body* crate = world.CreateBody( twoShapes );
    // Destroyed before the query, so it is pending and must not be found.
    b2Body* gone = Add( 0.2f, 0.0f, true, 1, nullptr );
    world.DestroyBody( gone );

    const Vec point( 0.4f, 0.1f );
    std::vector<b2Body*> all = ceng::physics::FindBodiesAtPoint( point, &world, true );
    ASSERT_EQ( all.size(), 2u ) << "each body once; a body waiting to be destroyed is never found";
    EXPECT_NE( std::find( all.begin(), all.end(), ground ), all.end() );
    EXPECT_NE( std::find( all.begin(), all.end(), crate ), all.end() );
    // With static bodies excluded, only the crate is left.
    EXPECT_EQ( ceng::physics::QueryBodiesAtPoint( point, &world, false ), std::vector<b2Body*>{ crate } );
    EXPECT_TRUE( ceng::physics::QueryBodiesAtPoint( Vec( 5, 5 ), &world, true ).empty() );
}

TEST_F( PhysicsUtils, TheClosestSearchPrefersAShapeHoldingThePointAndSkipsWhatThePlayerMayNotRemove )
{
    b2Body* level = Add( 0, 0, false, 1, "crate" );
    b2Body* drawn = Add( 2.5f, 0, false, 1, "removeable" );
    b2Body* drawnStatic = Add( -2.5f, 0, false, 0, "removeable" );
    b2Body* plain = Add( 0, 5, false, 1, nullptr );

    // The point at x = 0.9 lies inside the crate, which is not removable. The drawn static box is
    // skipped, so the nearest removable body is the drawn box, whose edge at 1.5 is 0.6 away,
    // squared 0.36.
    ceng::physics::CBodyDistance near = ceng::physics::FindClosestBodyAtPosition( Vec( 0.9f, 0 ), &world, 1.25f, false );
    EXPECT_EQ( near.body, drawn ) << "the crate holds the point but is not removable";
    EXPECT_NEAR( near.distance, 0.36f, 1e-4f );
    EXPECT_FALSE( near.inside );
    EXPECT_TRUE( near.bodiesInside.empty() );

    // With all bodies included, the crate holding the point wins at distance 0 and is listed as
    // inside.
    ceng::physics::CBodyDistance any = ceng::physics::FindClosestBodyAtPosition( Vec( 0.9f, 0 ), &world, 1.25f, true );
    EXPECT_EQ( any.body, level );
    EXPECT_EQ( any.distance, 0.0f );
    EXPECT_TRUE( any.inside );
    EXPECT_EQ( any.bodiesInside, std::vector<b2Body*>{ level } );

    ceng::physics::CBodyDistance none = ceng::physics::FindClosestBodyAtPosition( Vec( 20, 20 ), &world, 1.25f, true );
    EXPECT_EQ( none.body, nullptr );
    EXPECT_EQ( none.shape, nullptr );
    EXPECT_EQ( none.distance, 2.25f );

    EXPECT_TRUE( ceng::physics::IsRemoveableBody( drawn ) );
    EXPECT_FALSE( ceng::physics::IsRemoveableBody( drawnStatic ) ) << "static";
    EXPECT_FALSE( ceng::physics::IsRemoveableBody( level ) );
    EXPECT_FALSE( ceng::physics::IsRemoveableBody( plain ) ) << "no bridge";
    EXPECT_FALSE( ceng::physics::IsRemoveableBody( nullptr ) );
}

TEST_F( PhysicsUtils, AnExplosionPushesOnlyRemovableBodiesAwayFromItsCentreUnlessAllAreIncluded )
{
    b2Body* drawn = Add( 2, 0, false, 1, "removeable" );
    b2Body* circle = Add( 0, -2.5f, true, 1, "removeable" );
    b2Body* ball = Add( -2, 0, true, 1, "da_ball" );
    b2Body* crate = Add( 0, 2.5f, false, 1, "crate" );
    b2Body* far = Add( 8, 0, false, 1, "removeable" );
    // A sleeping ball, to show that the explosion does not wake a body it does not push.
    ball->SetAwake( false );

    // Radius 3 and force 100 around the origin, pushing only removable bodies.
    ceng::physics::AddExplosion( &world, Vec( 0, 0 ), 3.0f, 100.0f, false );
    Step();
    EXPECT_GT( drawn->GetLinearVelocity().x, 0.0f );
    EXPECT_NEAR( drawn->GetLinearVelocity().y, 0.0f, 1e-5f );
    EXPECT_LT( circle->GetLinearVelocity().y, 0.0f ) << "away from the centre, upwards";
    EXPECT_FALSE( ball->IsAwake() );
    EXPECT_EQ( ball->GetLinearVelocity(), b2Vec2( 0, 0 ) );
    EXPECT_EQ( crate->GetLinearVelocity(), b2Vec2( 0, 0 ) );
    EXPECT_EQ( far->GetLinearVelocity(), b2Vec2( 0, 0 ) );
    // The push does not fall off with distance: 100 N on 4 kg for one step.
    EXPECT_NEAR( drawn->GetLinearVelocity().x, 100.0f / 4.0f * 0.017f, 1e-4f );

    // With all bodies included, the ball and the crate are pushed away too.
    ceng::physics::AddExplosion( &world, Vec( 0, 0 ), 3.0f, 100.0f, true );
    Step();
    EXPECT_LT( ball->GetLinearVelocity().x, 0.0f );
    EXPECT_GT( crate->GetLinearVelocity().y, 0.0f );

    testsupport::CLogCapture log;
    const b2Vec2 before = drawn->GetLinearVelocity();
    // A NaN force is refused with a warning and changes no velocity.
    ceng::physics::AddExplosion( &world, Vec( 0, 0 ), 3.0f, std::nanf( "" ), true );
    Step();
    EXPECT_EQ( drawn->GetLinearVelocity(), before );
    EXPECT_TRUE( log.Contains( "[WARNING]" ) );
}

TEST_F( PhysicsUtils, AStaticBodyKeepsItsPoseAndLosesMassAndMotion )
{
    b2Body* crate = Add( 3, 1, false, 1, "crate", 0.3f );
    world.SetVelocity( crate, b2Vec2( 2, 1 ), 1.0f );
    // A null body is accepted and changes nothing.
    ceng::physics::SetBodyAsStatic( &world, crate );
    ceng::physics::SetBodyAsStatic( &world, nullptr );
    EXPECT_EQ( crate->GetType(), b2_staticBody );
    EXPECT_EQ( crate->GetMass(), 0.0f );
    EXPECT_EQ( crate->GetInertia(), 0.0f );
    EXPECT_EQ( crate->GetLinearVelocity(), b2Vec2( 0, 0 ) );
    EXPECT_EQ( crate->GetAngularVelocity(), 0.0f );
    // The body's pose is unchanged by the switch.
    EXPECT_EQ( crate->GetPosition(), b2Vec2( 3, 1 ) );
    EXPECT_FLOAT_EQ( crate->GetAngle(), 0.3f );
}
