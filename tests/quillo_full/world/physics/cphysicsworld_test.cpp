/*
 * Checks CPhysicsWorld, the wrapper around a Box2D world. The tests make bodies from CBodyDef and
 * CShapeDef definitions through the helpers below, step the world and inspect the Box2D bodies
 * that result. They pin down several behaviours: how bad definitions are refused with logged
 * warnings, how bodies are moved onto their mass centre, and how destruction waits for Flush, the
 * end of a CFlushHold or a later step. They also cover how boundary and joint events reach an
 * IWorldListener, and how an overflowing contact count sets a global flag that freezes stepping
 * until a new world is made. CLogCapture reads the warnings back, so many checks look at both a
 * result and a log text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "quillo_full/world/physics/cphysicsworld.h"
#include "quillo_full/world/physics/iworldlistener.h"
#include "quillo_full/world/physics/physicsbroke.h"
#include "support/log_capture.h"

using quillo::physics::CBodyDef;
using quillo::physics::CContact;
using quillo::physics::CPhysicsWorld;
using quillo::physics::CShapeDef;

namespace {

// The time step passed to every Step call; the damping and boundary tests derive their expected
// numbers from it.
const float step_seconds = 0.017f;

// An AABB centred on the origin; a halfWidth of 50 gives x bounds from -50 to 50.
b2AABB Box( float halfWidth, float halfHeight )
{
    b2AABB box;
    box.lowerBound.Set( -halfWidth, -halfHeight );
    box.upperBound.Set( halfWidth, halfHeight );
    return box;
}

// A box of half extents hx and hy, offset by centre in the body's frame; the tests show that
// density 0 gives a static body.
CShapeDef BoxShape( float hx, float hy, float density, b2Vec2 centre = b2Vec2( 0.0f, 0.0f ) )
{
    CShapeDef shape;
    shape.type = CShapeDef::type_box;
    shape.halfExtents.Set( hx, hy );
    shape.localPosition = centre;
    shape.density = density;
    return shape;
}

CShapeDef CircleShape( float radius, float density )
{
    CShapeDef shape;
    shape.type = CShapeDef::type_circle;
    shape.radius = radius;
    shape.density = density;
    return shape;
}

// A body definition at (x, y) holding one shape; its other fields keep their defaults.
CBodyDef BodyAt( float x, float y, const CShapeDef& shape )
{
    CBodyDef def;
    def.position.Set( x, y );
    def.shapes.push_back( shape );
    return def;
}

// A world with the game's gravity (y down) and the default bounds.
class PhysicsWorld : public ::testing::Test
{
protected:
    // Bounds of ±50 m and gravity of 10 along +y, so bodies fall toward larger y.
    PhysicsWorld() : world( Box( 50.0f, 50.0f ), b2Vec2( 0.0f, 10.0f ) ) {}

    // Ten iterations per step; a Step that is refused goes unnoticed here.
    void Steps( int count )
    {
        for( int i = 0; i < count; ++i )
            world.Step( step_seconds, 10 );
    }

    // Counts bodies through the wrapper's own walk, which the tests expect to skip the ground body
    // and bodies pending destruction.
    int WalkedBodies() const
    {
        int count = 0;
        for( b2Body* body = world.GetFirstBody(); body; body = world.GetNextBody( body ) )
            ++count;
        return count;
    }

    CPhysicsWorld world;
};

// Keeps every body reported as leaving the bounds and every joint reported destroyed, in order of
// arrival.
class CRecordingListener : public quillo::physics::IWorldListener
{
public:
    void NotifyBoundaryViolated( b2Body* body ) override { left.push_back( body ); }
    void NotifyJointDestroyed( b2Joint* joint ) override { joints.push_back( joint ); }

    std::vector<b2Body*> left;
    std::vector<b2Joint*> joints;
};

} // namespace

TEST_F( PhysicsWorld, ABoxDroppedOnASlabComesToRestOnItsTop )
{
    world.CreateBody( BodyAt( 0.0f, 5.0f, BoxShape( 5.0f, 0.5f, 0.0f ) ) ); // top at y = 4.5
    b2Body* box = world.CreateBody( BodyAt( 0.0f, 1.0f, BoxShape( 0.5f, 0.5f, 1.0f ) ) );
    ASSERT_NE( box, nullptr );
    // About 2 s of simulation, enough for the roughly 3 m fall and for settling.
    Steps( 120 );
    // Box2D keeps polygons apart by their 0.01 m skins.
    EXPECT_NEAR( box->GetPosition().y, 4.0f, 0.03f );
    // No sideways drift, because the slab is level and centred under the box.
    EXPECT_NEAR( box->GetPosition().x, 0.0f, 0.001f );
}

TEST_F( PhysicsWorld, BodiesAreStaticWithoutMassAndCentredOnTheirCentreOfMassWithIt )
{
    // An L of three unit boxes around the definition's origin: mass centre (-1/3, 1/3).
    CBodyDef l;
    l.position.Set( 2.0f, -1.0f );
    l.angle = 0.5f;
    l.shapes = { BoxShape( 0.5f, 0.5f, 1.0f ), BoxShape( 0.5f, 0.5f, 1.0f, b2Vec2( -1.0f, 0.0f ) ),
                 BoxShape( 0.5f, 0.5f, 1.0f, b2Vec2( 0.0f, 1.0f ) ) };
    b2Body* body = world.CreateBody( l );
    ASSERT_NE( body, nullptr );
    EXPECT_EQ( body->GetType(), b2_dynamicBody );
    // The expected origin is the mass-centre offset (-1/3, 1/3), rotated by the body angle of 0.5
    // rad and added to the definition's position.
    const b2Vec2 expected = l.position + b2Mul( b2Rot( l.angle ), b2Vec2( -1.0f / 3.0f, 1.0f / 3.0f ) );
    EXPECT_NEAR( body->GetPosition().x, expected.x, 1e-5f );
    EXPECT_NEAR( body->GetPosition().y, expected.y, 1e-5f );
    // After re-centring, the body origin and its world centre of mass coincide.
    EXPECT_NEAR( body->GetWorldCenter().x, body->GetPosition().x, 1e-5f );
    EXPECT_NEAR( body->GetWorldCenter().y, body->GetPosition().y, 1e-5f );
    EXPECT_FLOAT_EQ( body->GetAngle(), 0.5f );
    // Three boxes of unit area and density 1 weigh 3 kg.
    EXPECT_NEAR( body->GetMass(), 3.0f, 1e-4f );

    // Every density 0: static, origin where the definition put it.
    l.shapes[ 0 ].density = l.shapes[ 1 ].density = l.shapes[ 2 ].density = 0.0f;
    b2Body* scenery = world.CreateBody( l );
    EXPECT_EQ( scenery->GetType(), b2_staticBody );
    // Exact equality, because a static body is not moved at all.
    EXPECT_EQ( scenery->GetPosition(), l.position );

    // A body without shapes is made (a level may hold one) and is static.
    EXPECT_EQ( world.CreateBody( CBodyDef() )->GetType(), b2_staticBody );
}

TEST_F( PhysicsWorld, ACentreOfMassWithinTheRoundingOfALevelFileCountsAsTheOrigin )
{
    // A 2 m box (reach 1 m, so 1e-4 m is the rounding) whose centre lies off the origin by dx.
    const struct
    {
        // Offset of the box centre along x, whether re-centring is expected, and the text printed
        // on failure.
        float dx;
        bool moved;
        const char* why;
    } cases[] = {
        { 0.0f, false, "centred" },
        { 3e-7f, false, "a float's noise, as a saved level's shapes come back" },
        { 9e-5f, false, "a rounding in the sixth digit" },
        { 2e-4f, true, "beyond the rounding: the body moves onto its centre" },
        { 0.25f, true, "a drawn shape" },
    };
    // Each case places a fresh body at an origin with many significant digits, so any re-centring
    // shows up in the low bits.
    for( const auto& c : cases )
    {
        const b2Vec2 at( 12.345f, -6.789f );
        // The box has uniform density, so its mass centre lies at (dx, 0) in the body frame.
        b2Body* body = world.CreateBody( BodyAt( at.x, at.y, BoxShape( 1.0f, 1.0f, 1.0f, b2Vec2( c.dx, 0.0f ) ) ) );
        ASSERT_NE( body, nullptr ) << c.why;
        if( c.moved )
        {
            // The origin shifts by exactly dx to sit on the mass centre.
            EXPECT_NEAR( body->GetPosition().x, at.x + c.dx, 1e-5f ) << c.why;
            EXPECT_NEAR( body->GetWorldCenter().x, body->GetPosition().x, 1e-5f ) << c.why;
        }
        else
            EXPECT_EQ( body->GetPosition(), at ) << c.why << ": the origin stays, to the last bit";
    }
}

TEST_F( PhysicsWorld, DegenerateShapesAreRefusedWithAWarningInsteadOfAborting )
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CShapeDef flatTriangle;
    flatTriangle.type = CShapeDef::type_polygon;
    flatTriangle.density = 1.0f;
    flatTriangle.vertexCount = 3;
    flatTriangle.vertices[ 0 ].Set( 0.0f, 0.0f );
    flatTriangle.vertices[ 1 ].Set( 1.0f, 1.0f );
    flatTriangle.vertices[ 2 ].Set( 2.0f, 2.0f );
    // The second vertex is 1 mm from the first, so Box2D merges them and only two distinct points
    // remain.
    CShapeDef weldedTriangle = flatTriangle;
    weldedTriangle.vertices[ 1 ].Set( 0.001f, 0.0f );
    weldedTriangle.vertices[ 2 ].Set( 1.0f, 0.5f );
    CShapeDef sliver = flatTriangle;
    // Moves the third vertex 1e-6 off the line, which leaves an area far below a square
    // millimetre.
    sliver.vertices[ 2 ].Set( 2.0f, 2.000001f );
    // Keeps the same points but declares only two of them.
    CShapeDef twoPoints = flatTriangle;
    twoPoints.vertexCount = 2;
    CShapeDef ninePoints = flatTriangle;
    // Declares nine points, beyond the allowed eight.
    ninePoints.vertexCount = 9;
    CShapeDef nanPoint = flatTriangle;
    nanPoint.vertices[ 0 ].x = nan;
    CShapeDef negativeDensity = BoxShape( 1.0f, 1.0f, -1.0f );
    CShapeDef nanFriction = BoxShape( 1.0f, 1.0f, 1.0f );
    nanFriction.friction = nan;
    CShapeDef negativeFriction = BoxShape( 1.0f, 1.0f, 1.0f );
    negativeFriction.friction = -0.1f;
    // The density is finite, but its product with the area of a circle of radius 500 (about
    // 7.9e43) is past float range.
    CShapeDef heavy = CircleShape( 500.0f, 1.0e38f );
    // A vertex at 1e20 makes the polygon's area and inertia sums overflow float range.
    CShapeDef farPoint = twoPoints;
    farPoint.vertexCount = 3;
    farPoint.vertices[ 2 ].Set( 0.0f, 1.0e20f );
    CShapeDef nanPosition = CircleShape( 1.0f, 1.0f );
    nanPosition.localPosition.y = nan;
    CShapeDef unknownType = BoxShape( 1.0f, 1.0f, 1.0f );
    // A value cast into the enum that matches none of its named types.
    unknownType.type = static_cast<CShapeDef::Type>( 7 );

    struct Case { const char* why; CShapeDef shape; const char* warning; };
    // Each case pairs a bad shape with the substring that its warning must contain.
    const Case cases[] = {
        { "three points on one line", flatTriangle, "a polygon of zero area" },
        { "Box2D welds points 1 mm apart", weldedTriangle, "fewer than 3 distinct points" },
        { "area far below a square millimetre", sliver, "a polygon of zero area" },
        { "too few points", twoPoints, "3 to 8 points" },
        { "too many points", ninePoints, "3 to 8 points" },
        { "NaN point", nanPoint, "not a finite number" },
        { "a line box of length 0", BoxShape( 0.0f, 0.035f, 1.0f ), "a box of zero size" },
        { "a box of negative size", BoxShape( -1.0f, 1.0f, 1.0f ), "a box of zero size" },
        { "infinite box", BoxShape( std::numeric_limits<float>::infinity(), 1.0f, 1.0f ), "not a finite number" },
        { "circle of radius 0", CircleShape( 0.0f, 1.0f ), "a circle of zero radius" },
        { "NaN radius", CircleShape( nan, 1.0f ), "not a finite number" },
        { "negative radius", CircleShape( -1.0f, 1.0f ), "a circle of negative radius" },
        { "a radius whose area overflows", CircleShape( 1.0e30f, 1.0f ), "radius is out of range" },
        { "a point whose cross products overflow", farPoint, "point is out of range" },
        { "a mass that overflows", heavy, "mass is out of range" },
        { "negative density", negativeDensity, "density is negative" },
        { "NaN friction", nanFriction, "not a finite number" },
        { "negative friction makes every contact's mixed friction NaN", negativeFriction, "friction is negative" },
        { "NaN position", nanPosition, "not a finite number" },
        { "unknown type", unknownType, "unknown shape type" },
    };
    // Each bad shape is tried alone, which must give no body, and then beside a good box, which
    // must give a body holding only the box.
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.why );
        // A capture per case, so the checks see only this case's log.
        testsupport::CLogCapture log;
        EXPECT_EQ( world.CreateBody( BodyAt( 0.0f, 0.0f, c.shape ) ), nullptr );
        EXPECT_TRUE( log.Contains( "[WARNING] Physics: " ) );
        // On failure, prints the first captured line to show what was logged instead.
        EXPECT_TRUE( log.Contains( c.warning ) ) << ( log.lines.empty() ? "" : log.lines[ 0 ] );

        // Beside a good shape, the bad one is only left out.
        CBodyDef mixed = BodyAt( 0.0f, 0.0f, c.shape );
        mixed.shapes.push_back( BoxShape( 0.5f, 0.5f, 1.0f ) );
        b2Body* body = world.CreateBody( mixed );
        ASSERT_NE( body, nullptr );
        // A single fixture means the bad shape was dropped and the good box kept.
        EXPECT_EQ( body->GetFixtureList()->GetNext(), nullptr );
    }
    // Steps with all the mixed bodies in place; the steps must run without aborting.
    Steps( 5 );

    testsupport::CLogCapture log;
    // A NaN position refuses the whole body, shapes and all.
    CBodyDef badBody = BodyAt( nan, 0.0f, BoxShape( 1.0f, 1.0f, 1.0f ) );
    EXPECT_EQ( world.CreateBody( badBody ), nullptr );
    EXPECT_TRUE( log.Contains( "body position or angle is not a finite number" ) );

    // Every shape's mass is finite, their sum is not.
    CBodyDef heavyBody;
    // Forty circles of radius 5 at density 1.2e35 each weigh about 9.4e36, but together they weigh
    // about 3.8e38, past float's limit of about 3.4e38.
    heavyBody.shapes.assign( 40, CircleShape( 5.0f, 1.2e35f ) );
    EXPECT_EQ( world.CreateBody( heavyBody ), nullptr );
    EXPECT_TRUE( log.Contains( "the body's mass or centre is out of range" ) );
}

TEST_F( PhysicsWorld, APolygonInEitherWindingIsMadeAndShapesBeyondSixtyFourAreLeftOut )
{
    CShapeDef triangle;
    triangle.type = CShapeDef::type_polygon;
    triangle.density = 1.0f;
    triangle.vertexCount = 3;
    triangle.vertices[ 0 ].Set( 0.0f, 0.0f );
    triangle.vertices[ 1 ].Set( 0.0f, 1.0f ); // clockwise on the screen, Box2D reorders it
    triangle.vertices[ 2 ].Set( 1.0f, 0.0f );
    b2Body* body = world.CreateBody( BodyAt( 0.0f, 0.0f, triangle ) );
    ASSERT_NE( body, nullptr );
    // A right triangle with legs of 1 and density 1 has an area and mass of 0.5 in either winding.
    EXPECT_NEAR( body->GetMass(), 0.5f, 1e-5f );

    CBodyDef many;
    // Seventy boxes set 0.3 m apart, so none overlap.
    for( int i = 0; i < 70; ++i )
        many.shapes.push_back( BoxShape( 0.1f, 0.1f, 1.0f, b2Vec2( 0.3f * i, 0.0f ) ) );
    testsupport::CLogCapture log;
    b2Body* big = world.CreateBody( many );
    int fixtures = 0;
    for( b2Fixture* f = big->GetFixtureList(); f; f = f->GetNext() )
        ++fixtures;
    // The first 64 shapes are kept, and a warning names both counts.
    EXPECT_EQ( fixtures, 64 );
    EXPECT_TRUE( log.Contains( "a body of 70 shapes keeps the first 64" ) );
}

TEST_F( PhysicsWorld, DampingLosesItsFractionOfTheVelocityPerStepAndNeverGoesNegative )
{
    // Without gravity, only damping changes a body's speed.
    CPhysicsWorld still( Box( 50.0f, 50.0f ), b2Vec2( 0.0f, 0.0f ) );
    struct Case { float damping; float speedAfterOneStep; };
    // Expected speeds after one step from 10 m/s: damping d removes a fraction d, so 0.5 leaves 5
    // and 0.1 leaves 9. Damping of 1 or more stops the body, within the 1e-3 tolerance.
    const Case cases[] = { { 0.0f, 10.0f }, { 0.5f, 5.0f }, { 0.1f, 9.0f }, { 1.0f, 0.001f }, { 3.0f, 0.001f } };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.damping );
        CBodyDef def = BodyAt( 0.0f, 0.0f, CircleShape( 0.5f, 1.0f ) );
        def.linearVelocity.Set( 10.0f, 0.0f );
        b2Body* body = still.CreateBody( def );
        // SetLinearDamping returns true when it accepts a value, and the getter then returns
        // exactly that value.
        ASSERT_TRUE( still.SetLinearDamping( body, c.damping ) );
        EXPECT_EQ( still.GetLinearDamping( body ), c.damping );
        still.Step( step_seconds, 10 );
        EXPECT_NEAR( body->GetLinearVelocity().x, c.speedAfterOneStep, 1e-3f );
        // Destroyed so that it does not carry into the next case.
        still.DestroyBody( body );
    }

    // A definition's damping is clamped to [0, 1], as level files are read.
    CBodyDef def = BodyAt( 0.0f, 0.0f, CircleShape( 0.5f, 1.0f ) );
    def.linearDamping = -0.5f;
    def.angularDamping = 1.5f;
    b2Body* body = still.CreateBody( def );
    // The definition's -0.5 is clamped to 0 and its 1.5 to 1.
    EXPECT_EQ( still.GetLinearDamping( body ), 0.0f );
    EXPECT_EQ( still.GetAngularDamping( body ), 1.0f );
    // The Box2D body carries the clamped value too.
    EXPECT_EQ( body->GetLinearDamping(), 0.0f );

    // A command's negative damping (a body that speeds up) is refused; nothing changes.
    ASSERT_TRUE( still.SetAngularDamping( body, 0.25f ) );
    testsupport::CLogCapture log;
    EXPECT_FALSE( still.SetLinearDamping( body, -0.5f ) );
    EXPECT_FALSE( still.SetAngularDamping( body, std::numeric_limits<float>::quiet_NaN() ) );
    // The warning quotes the refused value.
    EXPECT_TRUE( log.Contains( "[WARNING] Physics: a linear damping of -0.5" ) );
    EXPECT_EQ( still.GetLinearDamping( body ), 0.0f );
    EXPECT_EQ( still.GetAngularDamping( body ), 0.25f );
    EXPECT_GE( body->GetLinearDamping(), 0.0f );
}

TEST_F( PhysicsWorld, ABodyLeavingTheBoundsIsReportedOnceAndAgainOnlyAfterComingBack )
{
    // Bounds of ±10 m: the box starting at y = 5 must fall about 5.5 m before it is reported, well
    // within the 200 steps.
    CPhysicsWorld small( Box( 10.0f, 10.0f ), b2Vec2( 0.0f, 10.0f ) );
    CRecordingListener listener;
    small.SetListener( &listener );
    b2Body* falling = small.CreateBody( BodyAt( 0.0f, 5.0f, BoxShape( 0.5f, 0.5f, 1.0f ) ) );
    small.CreateBody( BodyAt( 3.0f, 15.0f, BoxShape( 0.5f, 0.5f, 0.0f ) ) ); // static, outside
    float yWhenReported = 0.0f;
    for( int i = 0; i < 200; ++i )
    {
        small.Step( step_seconds, 10 );
        // Records the box's y at the step where the first report arrives; 0 means no report has
        // arrived yet.
        if( yWhenReported == 0.0f && !listener.left.empty() )
            yWhenReported = falling->GetPosition().y;
    }
    // Only the falling box is reported, and only once although it stays outside; the static box
    // outside the bounds is never reported.
    ASSERT_EQ( listener.left.size(), 1u );
    EXPECT_EQ( listener.left[ 0 ], falling );
    // Reported once its top edge (y - 0.5, less Box2D's 0.01 m skin) has passed y = 10 for a
    // whole step (Box2D's fixture boxes cover the step's sweep); it falls about 0.18 m a step.
    EXPECT_GT( yWhenReported, 10.51f );
    // The upper margin covers about two steps of fall past the boundary.
    EXPECT_LT( yWhenReported, 10.51f + 0.4f );

    // Put back inside and let it fall out again: a second report.
    small.SetTransform( falling, b2Vec2( 0.0f, 0.0f ), 0.0f );
    small.Step( step_seconds, 10 );
    EXPECT_EQ( listener.left.size(), 1u );
    // It falls out again within 200 steps, and a second report follows.
    for( int i = 0; i < 200; ++i )
        small.Step( step_seconds, 10 );
    EXPECT_EQ( listener.left.size(), 2u );
}

TEST_F( PhysicsWorld, TheGroundBodyIsHiddenFromWalksAndCountsAndNeverDestroyed )
{
    b2Body* ground = world.GetGroundBody();
    ASSERT_NE( ground, nullptr );
    EXPECT_EQ( ground->GetType(), b2_staticBody );
    // The ground has no fixtures; the joint test uses it as the anchor of a revolute joint.
    EXPECT_EQ( ground->GetFixtureList(), nullptr );
    // The wrapper's walk and count both ignore the ground.
    EXPECT_EQ( world.GetFirstBody(), nullptr );
    EXPECT_EQ( world.GetBodyCount(), 0 );

    b2Body* a = world.CreateBody( BodyAt( 0.0f, 0.0f, CircleShape( 0.5f, 1.0f ) ) );
    b2Body* b = world.CreateBody( BodyAt( 3.0f, 0.0f, CircleShape( 0.5f, 1.0f ) ) );
    EXPECT_EQ( world.GetFirstBody(), b ); // newest first, as Box2D keeps them
    EXPECT_EQ( world.GetNextBody( b ), a );
    EXPECT_EQ( world.GetNextBody( a ), nullptr );
    EXPECT_EQ( world.GetBodyCount(), 2 );

    testsupport::CLogCapture log;
    // Destroying the ground is refused with a warning, even through Flush.
    world.DestroyBody( ground );
    world.Flush();
    EXPECT_EQ( world.GetGroundBody(), ground );
    // Box2D still holds three bodies: the ground, a and b.
    EXPECT_EQ( world.GetB2World()->GetBodyCount(), 3 );
    EXPECT_TRUE( log.Contains( "the ground body is never destroyed" ) );
}

TEST_F( PhysicsWorld, ABodyDestroyedDuringAContactWalkIsFreedOnlyAtTheNextFlush )
{
    world.CreateBody( BodyAt( 0.0f, 5.0f, BoxShape( 5.0f, 0.5f, 0.0f ) ) );
    b2Body* left = world.CreateBody( BodyAt( -1.0f, 4.0f, BoxShape( 0.5f, 0.5f, 1.0f ) ) );
    b2Body* right = world.CreateBody( BodyAt( 1.0f, 4.0f, BoxShape( 0.5f, 0.5f, 1.0f ) ) );
    // Any non-null pointer serves as the tag; it must stay readable until the body is really
    // freed.
    void* tag = &world;
    quillo::physics::SetBodyUserData( left, tag );
    // Thirty steps let both boxes land on the slab, giving one contact each.
    Steps( 30 );

    std::vector<CContact> contacts;
    world.GetContacts( contacts );
    ASSERT_EQ( contacts.size(), 2u );
    {
        // While the hold lives, Flush only records a request; the hold's end carries it out.
        CPhysicsWorld::CFlushHold hold( world );
        for( const CContact& contact : contacts )
        {
            ASSERT_EQ( contact.pointCount, 2 );
            // Whichever side is dynamic is the box, so that side is the one to check after the
            // destruction calls.
            b2Body* moving = contact.bodyA->GetType() == b2_dynamicBody ? contact.bodyA : contact.bodyB;
            // The "script" of each contact removes both boxes, and asks for a clean-up.
            world.DestroyBody( left );
            world.DestroyBody( right );
            world.Flush();
            // Still readable: the sanitizer fails the test if it was freed.
            EXPECT_GT( moving->GetPosition().y, 3.5f );
            EXPECT_EQ( quillo::physics::GetBodyUserData( left ), tag );
        }
        // Inside the hold, the boxes are marked pending and hidden from the count, the walk and
        // the contact list, but Box2D still holds all four: ground, slab, left and right.
        EXPECT_TRUE( world.IsPendingDestruction( left ) );
        EXPECT_EQ( world.GetBodyCount(), 1 );
        EXPECT_EQ( WalkedBodies(), 1 );
        EXPECT_EQ( world.GetB2World()->GetBodyCount(), 4 );
        std::vector<CContact> after;
        world.GetContacts( after );
        EXPECT_TRUE( after.empty() );
    }
    // The hold's end did the flush that was asked for.
    EXPECT_EQ( world.GetB2World()->GetBodyCount(), 2 );
    EXPECT_EQ( world.GetBodyCount(), 1 );
}

TEST_F( PhysicsWorld, WhileAStepRunsChangesAreDeferredOrRefusedNotAborted )
{
    // A filter is the one thing Box2D calls during a step.
    class CMeddlingFilter : public b2ContactFilter
    {
    public:
        explicit CMeddlingFilter( CPhysicsWorld& world ) : myWorld( world ) {}
        // On its first call, the filter destroys the victim and tries a create, a move and a
        // nested step; all three must be refused, which their results show.
        bool ShouldCollide( b2Fixture* a, b2Fixture* b ) override
        {
            if( !victim )
                return true;
            myWorld.DestroyBody( victim );
            myWorld.Flush();
            madeDuringStep = myWorld.CreateBody( BodyAt( 9.0f, 9.0f, CircleShape( 0.5f, 1.0f ) ) );
            movedDuringStep = myWorld.SetTransform( a->GetBody(), b2Vec2( 1.0f, 1.0f ), 0.0f );
            steppedDuringStep = myWorld.Step( step_seconds, 10 );
            destroyedDuringStep = victim;
            victim = nullptr;
            // The base filter makes the usual decision for the pair.
            return b2ContactFilter::ShouldCollide( a, b );
        }

        b2Body* victim = nullptr;
        b2Body* destroyedDuringStep = nullptr;
        b2Body* madeDuringStep = nullptr;
        // Starts true, so a refusal shows as a change to false.
        bool movedDuringStep = true;
        bool steppedDuringStep = true;

    private:
        CPhysicsWorld& myWorld;
    };

    CMeddlingFilter filter( world );
    world.SetContactFilter( &filter );
    world.CreateBody( BodyAt( 0.0f, 5.0f, BoxShape( 5.0f, 0.5f, 0.0f ) ) );
    // Placed just above the slab, near enough for Box2D to ask the filter about the pair during
    // the first step.
    filter.victim = world.CreateBody( BodyAt( 0.0f, 3.9f, BoxShape( 0.5f, 0.5f, 1.0f ) ) );
    testsupport::CLogCapture log;
    // The outer step itself succeeds.
    EXPECT_TRUE( world.Step( step_seconds, 10 ) );
    ASSERT_NE( filter.destroyedDuringStep, nullptr );
    EXPECT_EQ( filter.madeDuringStep, nullptr );
    EXPECT_FALSE( filter.movedDuringStep );
    EXPECT_FALSE( filter.steppedDuringStep );
    EXPECT_TRUE( log.Contains( "refused during a step" ) );
    // Box2D still holds the ground, the slab and the victim, because the destruction asked for
    // inside the step waits; only the later step frees the victim.
    EXPECT_EQ( world.GetB2World()->GetBodyCount(), 3 );
    EXPECT_EQ( world.GetBodyCount(), 1 );
    world.Step( step_seconds, 10 );
    EXPECT_EQ( world.GetB2World()->GetBodyCount(), 2 );
}

TEST_F( PhysicsWorld, JointsGoingWithADestroyedBodyAreReported )
{
    CRecordingListener listener;
    world.SetListener( &listener );
    b2Body* a = world.CreateBody( BodyAt( 0.0f, 0.0f, BoxShape( 1.0f, 0.1f, 1.0f ) ) );
    b2RevoluteJointDef def;
    // A revolute joint pinning the box to the ground body at the origin.
    def.Initialize( world.GetGroundBody(), a, b2Vec2( 0.0f, 0.0f ) );
    b2Joint* joint = world.CreateJoint( def );
    ASSERT_NE( joint, nullptr );

    // A joint with the same body on both ends is refused.
    def.Initialize( a, a, b2Vec2( 0.0f, 0.0f ) );
    testsupport::CLogCapture log;
    EXPECT_EQ( world.CreateJoint( def ), nullptr );
    EXPECT_TRUE( log.Contains( "a joint needs two different bodies" ) );

    world.DestroyBody( a );
    // DestroyBody only marks the body; its joints go, and are reported, at the Flush.
    EXPECT_TRUE( listener.joints.empty() );
    world.Flush();
    ASSERT_EQ( listener.joints.size(), 1u );
    EXPECT_EQ( listener.joints[ 0 ], joint );
    EXPECT_EQ( world.GetB2World()->GetJointCount(), 0 );
}

TEST_F( PhysicsWorld, AreaQueriesStopAtTheirCapAndSkipPendingBodies )
{
    std::vector<b2Body*> bodies;
    // Five overlapping circles along x from 0 to 2, all inside the query box.
    for( int i = 0; i < 5; ++i )
        bodies.push_back( world.CreateBody( BodyAt( 0.5f * i, 0.0f, CircleShape( 0.4f, 1.0f ) ) ) );
    b2AABB box = Box( 3.0f, 1.0f );
    std::vector<b2Fixture*> found;
    // A cap of 3 stops the query at three fixtures and returns that count.
    EXPECT_EQ( world.QueryAABB( box, 3, found ), 3 );
    EXPECT_EQ( found.size(), 3u );
    found.clear();
    world.DestroyBody( bodies[ 0 ] );
    // The pending body's fixture is skipped, so 4 fixtures are found.
    EXPECT_EQ( world.QueryAABB( box, 10, found ), 4 );
    for( b2Fixture* f : found )
        EXPECT_NE( f->GetBody(), bodies[ 0 ] );

    // With the lower and upper bounds swapped, the box is invalid and finds nothing.
    b2AABB insideOut = box;
    std::swap( insideOut.lowerBound, insideOut.upperBound );
    EXPECT_EQ( world.QueryAABB( insideOut, 10, found ), 0 );

    // bodies[4] is centred at (2, 0) with radius 0.4, so a point 0.3 above is inside and one 0.41
    // above is outside.
    EXPECT_TRUE( world.TestPoint( bodies[ 4 ], b2Vec2( 2.0f, 0.3f ) ) );
    EXPECT_FALSE( world.TestPoint( bodies[ 4 ], b2Vec2( 2.0f, 0.41f ) ) );
}

TEST( PhysicsBroke, TooManyContactsStopTheWorldUntilANewOneIsMade )
{
    {
        CPhysicsWorld world( Box( 50.0f, 50.0f ), b2Vec2( 0.0f, 10.0f ) );
        // 65 circles on one spot: 2080 pairs, more than the storage holds.
        std::vector<b2Body*> pile;
        for( int i = 0; i < 65; ++i )
            pile.push_back( world.CreateBody( BodyAt( 0.01f * i, 0.0f, CircleShape( 1.0f, 1.0f ) ) ) );
        testsupport::CLogCapture log;
        // The step that overflows still returns true, but it raises the global flag.
        EXPECT_TRUE( world.Step( step_seconds, 10 ) );
        EXPECT_TRUE( b2GetPhysicsBroke() );
        EXPECT_TRUE( log.Contains( "more contacts than the pair storage holds" ) );
        // Contacts stop at pair_capacity.
        EXPECT_EQ( world.GetContactCount(), quillo::physics::pair_capacity ) << "no contact is made past the cap";
        const b2Vec2 frozen = pile[ 0 ]->GetPosition();
        // With the flag set, Step returns false and moves nothing.
        EXPECT_FALSE( world.Step( step_seconds, 10 ) );
        EXPECT_EQ( pile[ 0 ]->GetPosition(), frozen );
    }
    // Making a new world clears the flag.
    CPhysicsWorld next( Box( 50.0f, 50.0f ), b2Vec2( 0.0f, 10.0f ) );
    EXPECT_FALSE( b2GetPhysicsBroke() );
    b2Body* body = next.CreateBody( BodyAt( 0.0f, 0.0f, CircleShape( 1.0f, 1.0f ) ) );
    EXPECT_TRUE( next.Step( step_seconds, 10 ) );
    EXPECT_GT( body->GetPosition().y, 0.0f );

    {
        // 64 circles: 2016 pairs fit.
        CPhysicsWorld fits( Box( 50.0f, 50.0f ), b2Vec2( 0.0f, 10.0f ) );
        for( int i = 0; i < 64; ++i )
            fits.CreateBody( BodyAt( 0.01f * i, 0.0f, CircleShape( 1.0f, 1.0f ) ) );
        EXPECT_TRUE( fits.Step( step_seconds, 10 ) );
        EXPECT_FALSE( b2GetPhysicsBroke() );
        // 64 × 63 / 2 = 2016 contacts, all of them made.
        EXPECT_EQ( fits.GetContactCount(), 2016 );
    }

    // The flag alone stops the step, whoever set it.
    b2SetPhysicsBroke( true );
    EXPECT_FALSE( next.Step( step_seconds, 10 ) );
    // Cleared so that later tests are not frozen.
    b2SetPhysicsBroke( false );
}
