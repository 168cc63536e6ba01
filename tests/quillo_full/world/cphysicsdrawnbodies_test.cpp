#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/script_fixture.h"
#include "quillo_full/world/cphysicsconstantforce.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/memory_surface.h"

using ceng::math::CVector2;
using quillo::CPhysicsTask;
using quillo::GetGraphicsBridge;
using quillo::physics::CBodyDef;
using quillo::physics::CShapeDef;

namespace {

typedef CVector2<float> Vec;
typedef std::vector<Vec> Points;

const float play_dt = 0.016f;
const float step_seconds = 0.017f;

// The console lines the physics task sends to the level task "Game", by command.
class CNoticeLines
{
public:
    CNoticeLines() : myConsole( ceng::CApplicationFactory::GetSingletonPtr()->GetNewConsole() )
    {
        scripttest::StartGameTaskStandIn();
        myConsole->AddCommand( "ShowCantCreateAnymore", &myShow );
        myConsole->AddCommand( "HideCantCreateAnymore", &myHide );
        scripttest::CGameTaskStandIn::target = [this]( const std::string& line ) { myConsole->Execute( line, false ); };
    }
    ~CNoticeLines() { scripttest::CGameTaskStandIn::target = nullptr; }

    /// How often each was run: (shows, hides).
    std::pair<size_t, size_t> Counts() const { return std::make_pair( myShow.calls.size(), myHide.calls.size() ); }

private:
    std::unique_ptr<ceng::CConsole> myConsole;
    scripttest::CProbeCommand myShow;
    scripttest::CProbeCommand myHide;
};

typedef std::pair<size_t, size_t> Shown;

int FixtureCount( const b2Body* body )
{
    int count = 0;
    for( const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext() )
        ++count;
    return count;
}

// Every fixture is a polygon of vertexCount vertices.
bool AllPolygonsOf( const b2Body* body, int vertexCount )
{
    for( const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext() )
        if( f->GetType() != b2Shape::e_polygon ||
            static_cast<const b2PolygonShape*>( f->GetShape() )->m_count != vertexCount )
            return false;
    return true;
}

// An L of area 4: a 2 x 1 foot and a 1 x 2 upright; its centroid is (0.75, 1.25).
Points LOutline()
{
    return { Vec( 0, 0 ), Vec( 2, 0 ), Vec( 2, 1 ), Vec( 1, 1 ), Vec( 1, 3 ), Vec( 0, 3 ) };
}

class DrawnBodies : public ::testing::Test
{
protected:
    DrawnBodies() : myLineMethod( Options().useOnlyLineMethod ), myBallPins( Options().userPinsCanBeAttachedToTheBall ) {}
    ~DrawnBodies() override
    {
        Options().useOnlyLineMethod = myLineMethod;
        Options().userPinsCanBeAttachedToTheBall = myBallPins;
    }

    static quillo::options::COptionsGameplay& Options() { return *quillo::CGlobalOptions::GetSingletonPtr()->gameplay; }

    ceng::CSmartPtr<ceng::CSprite> StrokeSprite( int w, int h )
    {
        return ceng::CSmartPtr<ceng::CSprite>( new ceng::CSprite( gfx.NewBuffer( w, h ) ) );
    }

    b2Body* Box( const Vec& at, const Vec& size, bool checkLimit = true )
    {
        return task.AddObject( at, 0.0f, size, 0, ceng::CSmartPtr<ceng::CSprite>(), 0, true, checkLimit );
    }

    b2Body* Polygon( const Vec& at, Points& points, float angle = 0.0f )
    {
        return task.AddPolygonObject( at, angle, points, 2, ceng::CSmartPtr<ceng::CSprite>(), 0, true, true );
    }

    b2Body* Line( const Vec& at, Points& points )
    {
        return task.AddLineObject( at, 0.0f, points, 3, ceng::CSmartPtr<ceng::CSprite>(), 0, true, true );
    }

    // Static level bodies holding proxies fixtures in all, far from everything else; static
    // bodies never pair, so the pair count stays 0.
    void FillProxies( int proxies )
    {
        for( int made = 0; made < proxies; )
        {
            CBodyDef def;
            def.position.Set( -30.0f, -30.0f + static_cast<float>( made / 64 ) );
            for( int i = 0; i < quillo::physics::max_shapes_per_body && made < proxies; ++i, ++made )
            {
                CShapeDef box;
                box.halfExtents.Set( 0.05f, 0.05f );
                box.localPosition.Set( 0.2f * static_cast<float>( i ), 0.0f );
                def.shapes.push_back( box );
            }
            ASSERT_NE( Impl()->GetWorld()->CreateBody( def ), nullptr );
        }
        ASSERT_EQ( Impl()->GetWorld()->GetProxyCount(), proxies );
    }

    quillo::CPhysicsTaskImpl* Impl() { return task.GetImpl(); }

    testsupport::CFakeGfxFactory gfx;
    CPhysicsTask task;

private:
    bool myLineMethod;
    bool myBallPins;
};

} // namespace

TEST_F( DrawnBodies, AnLOutlineBecomesOneBodyOfFourTrianglesWithItsCentreOfMassAtTheCentroid )
{
    const float angle = 0.5f;
    const Vec at( 4.0f, -3.0f );
    Points points = LOutline();
    b2Body* body = Polygon( at, points, angle );
    ASSERT_NE( body, nullptr );
    EXPECT_EQ( points.size(), 7u ) << "the caller's outline is closed";
    EXPECT_EQ( points.back(), points.front() );

    EXPECT_EQ( FixtureCount( body ), 4 );
    EXPECT_TRUE( AllPolygonsOf( body, 3 ) );
    EXPECT_EQ( body->GetType(), b2_dynamicBody );
    EXPECT_NEAR( body->GetMass(), 4.0f, 1e-4f ) << "area 4 at density 1: the triangles cover the L once";
    Vec centroid( 0.75f, 1.25f );
    centroid.Rotate( angle );
    const b2Vec2 centre = body->GetWorldCenter();
    EXPECT_NEAR( centre.x, at.x + centroid.x, 0.01f );
    EXPECT_NEAR( centre.y, at.y + centroid.y, 0.01f );
    EXPECT_NEAR( body->GetAngle(), angle, 1e-6f );
    for( const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext() )
    {
        EXPECT_FLOAT_EQ( f->GetFriction(), 0.3f );
        EXPECT_FLOAT_EQ( f->GetRestitution(), 0.15f );
        EXPECT_FLOAT_EQ( f->GetDensity(), 1.0f );
    }
    EXPECT_EQ( GetGraphicsBridge( body )->GetId(), "removeable" );
    EXPECT_EQ( task.GetObjectCount(), 1 );
}

TEST_F( DrawnBodies, TheLineMethodLaysOneBoxSevenCentimetresThickAlongEachSegment )
{
    Options().useOnlyLineMethod = true;
    const Points square = { Vec( 0, 0 ), Vec( 2, 0 ), Vec( 2, 2 ), Vec( 0, 2 ) };
    struct Case { const char* what; bool polygon; Points points; int boxes; float length; };
    const Case cases[] = {
        { "a square: four sides, the closing one included", true, square, 4, 8.0f },
        { "a line of four points: three segments", false, square, 3, 6.0f },
        { "the L: six sides", true, LOutline(), 6, 10.0f },
        { "a line of two points", false, { Vec( 0, 0 ), Vec( 3, 4 ) }, 1, 5.0f },
        { "a line doubling back on a point leaves out the segment of no length", false,
          { Vec( 0, 0 ), Vec( 1, 0 ), Vec( 1, 0 ), Vec( 1, 1 ) }, 2, 2.0f },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.what );
        Points points = c.points;
        b2Body* body = c.polygon ? Polygon( Vec( 0, -5 ), points ) : Line( Vec( 0, -5 ), points );
        ASSERT_NE( body, nullptr );
        EXPECT_EQ( FixtureCount( body ), c.boxes );
        EXPECT_TRUE( AllPolygonsOf( body, 4 ) );
        // Each box is as long as its segment and 2 x 0.035 thick.
        EXPECT_NEAR( body->GetMass(), c.length * 0.07f, 1e-4f );
        EXPECT_EQ( points.size(), c.points.size() + ( c.polygon ? 1u : 0u ) );
    }
}

TEST_F( DrawnBodies, AnOutlineTheTriangulatorRefusesFallsBackToBoxesWithoutAborting )
{
    struct Case { const char* what; Points points; int boxes; };
    const Case cases[] = {
        // Closed once for the triangulator and once more for the boxes: the segment of no
        // length from the first point to itself is left out.
        { "a self-crossing bow-tie", { Vec( 0, 0 ), Vec( 2, 2 ), Vec( 2, 0 ), Vec( 0, 2 ) }, 4 },
        { "three points on a line", { Vec( 0, 0 ), Vec( 1, 0 ), Vec( 2, 0 ) }, 3 },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.what );
        Points points = c.points;
        b2Body* body = Polygon( Vec( 0, -5 ), points );
        ASSERT_NE( body, nullptr );
        EXPECT_EQ( FixtureCount( body ), c.boxes );
        EXPECT_TRUE( AllPolygonsOf( body, 4 ) );
        EXPECT_EQ( points.size(), c.points.size() + 2 );
    }

    // Nothing at all is left of three copies of one point: no body, no object.
    testsupport::CLogCapture log;
    Points dot = { Vec( 1, 1 ), Vec( 1, 1 ), Vec( 1, 1 ) };
    const int objects = task.GetObjectCount();
    EXPECT_EQ( Polygon( Vec( 0, -5 ), dot ), nullptr );
    EXPECT_EQ( task.GetObjectCount(), objects );
    EXPECT_TRUE( log.Contains( "[WARNING]" ) );
}

TEST_F( DrawnBodies, AnOutlineOfMoreThanSixtyFourPointsBecomesBoxesOnItsFirstSixtyFourSegments )
{
    // Only the first 64 points reach the triangulator, which finds that outline open.
    Points circle;
    for( int i = 0; i < 80; ++i )
        circle.push_back( Vec( 3.0f * std::cos( 0.0785398f * i ), 3.0f * std::sin( 0.0785398f * i ) ) );
    b2Body* body = Polygon( Vec( 0, -5 ), circle );
    ASSERT_NE( body, nullptr );
    EXPECT_EQ( FixtureCount( body ), 64 );
    EXPECT_TRUE( AllPolygonsOf( body, 4 ) );
}

TEST_F( DrawnBodies, TheFacadeRefusesTooSmallOrTooFewBeforeMakingAnything )
{
    // The level's draw script runs for every drawing that passes the checks.
    scripttest::CProbeCommand probe;
    ceng::CConsole* level = quillo::CLevelConsole::GetSingletonPtr();
    level->AddCommand( "Probe", &probe );
    ceng::XmlLoadFromMemory( *task.GetScriptedEvents(),
                             "<Events><OnEvent event=\"event_drawanobject\"><ExecuteScript>Probe(\"drawn\")"
                             "</ExecuteScript></OnEvent></Events>",
                             "Events" );
    const float nan = std::nanf( "" );
    struct Case { const char* what; int kind; Points points; bool made; };
    const Vec none( 0, 0 );
    const Case cases[] = {
        { "a box 0.03 wide", 0, { Vec( 0.03f, 1.0f ) }, false },
        { "a box 0.031 wide", 0, { Vec( 0.031f, 1.0f ) }, true },
        { "a box 0.03 high", 0, { Vec( 1.0f, 0.03f ) }, false },
        { "a box of no number", 0, { Vec( nan, 1.0f ) }, false },
        { "a circle 0.031 across", 1, { Vec( 0.031f, 0.031f ) }, true },
        { "an unknown type passes the checks but makes nothing", 7, { Vec( 1.0f, 1.0f ) }, false },
        { "a polygon of two points", 2, { none, Vec( 1, 0 ) }, false },
        { "a polygon of three points", 2, { none, Vec( 1, 0 ), Vec( 0, 1 ) }, true },
        { "a line of one point", 3, { none }, false },
        { "a line with a point of no number", 3, { none, Vec( nan, 0 ) }, false },
    };
    int objects = 0;
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.what );
        Points points = c.points;
        b2Body* body = nullptr;
        if( c.kind <= 1 || c.kind > 3 )
            body = task.AddObject( Vec( 0, -5 ), 0.0f, points[ 0 ], c.kind, ceng::CSmartPtr<ceng::CSprite>(), 0, true, true );
        else
            body = c.kind == 2 ? Polygon( Vec( 0, -5 ), points ) : Line( Vec( 0, -5 ), points );
        EXPECT_EQ( body != nullptr, c.made );
        objects += c.made ? 1 : 0;
        EXPECT_EQ( task.GetObjectCount(), objects ) << "only bodies made count";
    }
    EXPECT_EQ( Impl()->GetWorld()->GetBodyCount(), objects );
    EXPECT_EQ( probe.calls.size(), static_cast<size_t>( objects + 2 ) )
        << "the unknown type and the line of no number passed the checks: drawn, though nothing was made";
    level->RemoveCommand( "Probe" );
}

TEST_F( DrawnBodies, ABodyShowsTheSpriteItIsHandedAtItsPoseAndTakesTheCallersFlags )
{
    const ceng::CSmartPtr<ceng::CSprite> sprite = StrokeSprite( 40, 30 );
    b2Body* box = task.AddObject( Vec( 2, -4 ), 0.0f, Vec( 2, 1 ), 0, sprite, 1, false, true );
    ASSERT_NE( box, nullptr );
    quillo::CQuilloGraphicsBridge* bridge = GetGraphicsBridge( box );
    ASSERT_NE( bridge, nullptr );
    EXPECT_EQ( bridge->GetBody(), box );
    EXPECT_EQ( bridge->GetSprite().Get(), sprite.Get() );
    EXPECT_EQ( bridge->GetId(), "" ) << "not removable";
    EXPECT_EQ( box->GetType(), b2_staticBody ) << "the static flag gives density 0";
    const ceng::CPoint<int> screen = quillo::CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( Vec( 2, -4 ) );
    EXPECT_EQ( sprite->GetCenterPos(), Vec( static_cast<float>( screen.x ), static_cast<float>( screen.y ) ) );

    // A polygon's body sits at its centre of mass; its sprite is put there, not at the
    // drawing's reference point, so it does not jump at the first step.
    const ceng::CSmartPtr<ceng::CSprite> lSprite = StrokeSprite( 30, 45 );
    Points points = LOutline();
    b2Body* l = task.AddPolygonObject( Vec( -5, -4 ), 0.0f, points, 2, lSprite, 0, true, true );
    ASSERT_NE( l, nullptr );
    const b2Vec2 centre = l->GetPosition();
    EXPECT_EQ( GetGraphicsBridge( l )->GetPosition(), Vec( centre.x, centre.y ) );
    const Vec before = lSprite->GetCenterPos();
    task.Update( 0.0f );
    EXPECT_EQ( lSprite->GetCenterPos(), before );

    b2Body* circle = task.AddObject( Vec( 0, -8 ), 0.0f, Vec( 1.5f, 9.0f ), 1, StrokeSprite( 20, 20 ), 0, true, true );
    ASSERT_NE( circle, nullptr );
    ASSERT_EQ( circle->GetFixtureList()->GetType(), b2Shape::e_circle );
    EXPECT_FLOAT_EQ( circle->GetFixtureList()->GetShape()->m_radius, 0.75f ) << "the width is the diameter";

    EXPECT_EQ( task.GetObjectWithId( "removeable" ), circle ) << "the newest body first";
    EXPECT_EQ( task.GetObjectWithId( "nothing" ), nullptr );
    EXPECT_EQ( task.GetObjectAtPosition( Vec( 2.9f, -4.4f ) ), box ) << "static bodies are found";
    EXPECT_EQ( task.GetObjectAtPosition( Vec( 3.1f, -4.0f ) ), nullptr );
}

TEST_F( DrawnBodies, AtFourHundredNinetyNineProxiesOneMoreFitsAndASecondDoesNot )
{
    FillProxies( 499 );
    EXPECT_FALSE( task.CanCreateNewObject( 2 ) );
    EXPECT_FALSE( task.CanCreateAnyOne() ) << "the no made the notice due";
    EXPECT_TRUE( task.CanCreateNewObject( 1 ) );
    EXPECT_TRUE( task.CanCreateAnyOne() ) << "a yes clears the request again";

    Points triangles = LOutline();
    EXPECT_EQ( Polygon( Vec( 0, -5 ), triangles ), nullptr ) << "four triangles do not fit";
    EXPECT_EQ( task.GetObjectCount(), 0 ) << "a refused polygon is no object";
    EXPECT_FALSE( task.CanCreateAnyOne() ) << "the refusal makes the notice due";
    EXPECT_EQ( Box( Vec( 0, -5 ), Vec( 1, 1 ) ), nullptr ) << "nothing while the notice is due";
    task.HideCantCreateAnymore();

    ASSERT_NE( Box( Vec( 0, -5 ), Vec( 1, 1 ) ), nullptr );
    EXPECT_EQ( task.GetObjectCount(), 1 );
    EXPECT_EQ( Box( Vec( 3, -5 ), Vec( 1, 1 ) ), nullptr );
    EXPECT_EQ( task.GetObjectCount(), 1 );
    EXPECT_NE( Box( Vec( 6, -5 ), Vec( 1, 1 ), false ), nullptr ) << "without the limit flag";
    EXPECT_EQ( task.GetObjectCount(), 2 );

    // The ball is no object: never limited, never counted.
    task.AddTheBall( Vec( 0, -10 ), false );
    EXPECT_NE( Impl()->GetBallPhysicsObject(), nullptr );
    EXPECT_EQ( task.GetObjectCount(), 2 );
}

TEST_F( DrawnBodies, TheNoticeShowsAtTheNextStepStaysThreeSecondsAndHidesOnceAnObjectFits )
{
    CNoticeLines lines;
    testsupport::CFakeClock clock( 1000 );
    task.SetNeedShowCantCreateAnymore();
    task.Update( play_dt );
    EXPECT_EQ( lines.Counts(), Shown( 1, 0 ) );
    clock.Advance( 2999 );
    task.Update( play_dt );
    EXPECT_EQ( lines.Counts(), Shown( 1, 0 ) ) << "shown for less than 3 s";
    clock.Advance( 1 );
    task.Update( play_dt );
    EXPECT_EQ( lines.Counts(), Shown( 1, 1 ) );

    // While the world is full the notice stays past 3 s; a body going makes room at once.
    FillProxies( 499 );
    b2Body* last = Box( Vec( 0, -5 ), Vec( 1, 1 ) );
    ASSERT_NE( last, nullptr );
    EXPECT_EQ( Box( Vec( 3, -5 ), Vec( 1, 1 ) ), nullptr );
    task.Update( play_dt );
    clock.Advance( 5000 );
    task.Update( play_dt );
    task.Update( play_dt );
    EXPECT_EQ( lines.Counts(), Shown( 2, 1 ) );
    task.RemoveObject( Vec( 0, -5 ) );
    EXPECT_EQ( lines.Counts(), Shown( 2, 2 ) );
    EXPECT_NE( Box( Vec( 3, -5 ), Vec( 1, 1 ) ), nullptr );

    // Restore hides the notice at once; a second has nothing to hide.
    task.SetNeedShowCantCreateAnymore();
    task.Update( play_dt );
    task.Restore();
    task.Restore();
    EXPECT_EQ( lines.Counts(), Shown( 3, 3 ) );
}

TEST_F( DrawnBodies, ADoubleTapRemovesTheNearestDrawnBodyWithinItsReach )
{
    // Boxes and polygons compare a squared distance with 0.5, circles a plain one.
    struct Case { const char* what; int type; Vec tap; bool removed; };
    const Case cases[] = {
        { "0.6 outside a box: 0.36", 0, Vec( 1.6f, 0 ), true },
        { "0.75 outside a box: 0.5625", 0, Vec( 1.75f, 0 ), false },
        { "inside a box", 0, Vec( 0.2f, 0.3f ), true },
        { "0.6 outside a circle", 1, Vec( 1.6f, 0 ), false },
        { "0.45 outside a circle", 1, Vec( 1.45f, 0 ), true },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.what );
        task.Clear();
        ASSERT_NE( task.AddObject( Vec( 0, 0 ), 0.0f, Vec( 2, 2 ), c.type, StrokeSprite( 8, 8 ), 0, true, true ), nullptr );
        task.RemoveObject( c.tap );
        EXPECT_EQ( Impl()->GetWorld()->GetBodyCount(), c.removed ? 0 : 1 );
    }

    // Level bodies and the ball stay; in the editor everything may go.
    task.Clear();
    task.AddTheBall( Vec( 0, 0 ), false );
    CBodyDef def;
    def.position.Set( 5, 0 );
    CShapeDef box;
    box.density = 1.0f;
    def.shapes.push_back( box );
    quillo::SetGraphicsBridge( Impl()->GetWorld()->CreateBody( def ),
                               Impl()->GetBridgeFactory()->CreateNew( nullptr, ceng::CSmartPtr<ceng::CSprite>() ) );
    task.RemoveObject( Vec( 0, 0 ) );
    task.RemoveObject( Vec( 5, 0 ) );
    EXPECT_EQ( Impl()->GetWorld()->GetBodyCount(), 2 );
    int counter = 2;
    Impl()->RemoveObject( Vec( 5, 0 ), true, &counter );
    EXPECT_EQ( counter, 1 );
    EXPECT_EQ( Impl()->GetWorld()->GetBodyCount(), 1 ) << "the editor's removal is flushed at once";
    EXPECT_NE( Impl()->GetBallPhysicsObject(), nullptr );
}

TEST_F( DrawnBodies, ADoubleTapOnAnyPieceOfARopeRemovesTheWholeRope )
{
    const char* const ids[] = { "removeable_da_rope_1", "removeable_da_rope_1", "removeable_da_rope_1",
                                "removeable_da_rope_2" };
    for( int i = 0; i < 4; ++i )
    {
        b2Body* piece = Box( Vec( 2.0f * static_cast<float>( i ), 0 ), Vec( 1.5f, 0.6f ) );
        ASSERT_NE( piece, nullptr );
        GetGraphicsBridge( piece )->SetId( ids[ i ] );
    }
    task.RemoveObject( Vec( 2.0f, 0.0f ) );
    EXPECT_EQ( Impl()->GetWorld()->GetBodyCount(), 1 );
    EXPECT_EQ( task.GetObjectWithId( "removeable_da_rope_2" ), Impl()->GetWorld()->GetFirstBody() );
}

TEST_F( DrawnBodies, AKickTopsTheBallUpToThePushAndSpinAndHalvesItWhenTheBallMoves )
{
    task.AddBallClickForce( Vec( 500, 0 ), 4.95f ); // no ball: nothing
    task.AddTheBall( Vec( 0, -10 ), false );
    b2Body* ball = Impl()->GetBallPhysicsObject();
    ASSERT_NE( ball, nullptr );
    const float mass = ball->GetMass();
    const float inertia = ball->GetInertia();

    struct Case { const char* what; bool awake; float vx; float w; Vec push; float spin; float force; float torque; };
    const float topped = 500.0f - mass * 2.0f / step_seconds;
    const Case cases[] = {
        { "at rest: the full values", false, 0, 0, Vec( 500, 0 ), 4.95f, 500.0f, 4.95f },
        { "at rest to the left", false, 0, 0, Vec( -500, 0 ), 4.95f, -500.0f, 4.95f },
        { "awake but still: the full values", true, 0, 0, Vec( 500, 0 ), 4.95f, 500.0f, 4.95f },
        { "awake, creeping below the still speed: nearly the full values", true, 0.5f * quillo::ball_still_speed,
          0.5f * quillo::ball_still_turning, Vec( 500, 0 ), 4.95f,
          500.0f - mass * 0.5f * quillo::ball_still_speed / step_seconds, 4.95f - 0.5f * quillo::ball_still_turning },
        { "awake and moving: half of the rest", true, 2.0f, 1.0f, Vec( 500, 0 ), 4.95f, 0.5f * topped, 0.5f * 3.95f },
        // Either part starts the kick, which then carries the other part as it was given.
        { "already faster: the spin kicks with the whole push", true, 40.0f, 0, Vec( 500, 0 ), 4.95f, 250.0f,
          0.5f * 4.95f },
        { "already spinning faster: the push kicks with the whole spin", true, 0, 6.0f, Vec( 500, 0 ), 4.95f, 250.0f,
          0.5f * 4.95f },
        { "faster and spinning faster: no kick", true, 40.0f, 6.0f, Vec( 500, 0 ), 4.95f, 0.0f, 0.0f },
        { "push.y is never used", false, 0, 0, Vec( 0, -500 ), 0.0f, 0.0f, 0.0f },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.what );
        Impl()->GetWorld()->SetTransform( ball, b2Vec2( 0, -10 ), 0.0f );
        // A ball put to sleep loses its velocities, so only awake cases move.
        ball->SetAwake( c.awake );
        Impl()->GetWorld()->SetVelocity( ball, b2Vec2( c.vx, 0 ), c.w );
        task.AddBallClickForce( c.push, c.spin );
        EXPECT_TRUE( ball->IsAwake() );
        const float vy = ball->GetLinearVelocity().y;
        task.Update( play_dt );
        // Box2D turns force into velocity over one step; gravity only pulls down.
        EXPECT_NEAR( ball->GetLinearVelocity().x, c.vx + c.force / mass * step_seconds, 1e-3f );
        EXPECT_NEAR( ball->GetAngularVelocity(), c.w + c.torque / inertia * step_seconds, 1e-3f );
        EXPECT_NEAR( ball->GetLinearVelocity().y, vy + 10.0f * step_seconds, 1e-3f ) << "pushed at its centre";
    }
}

// Still means still against what carries the ball: a ball a lift, a ferry or a turning plank
// carries, lying on it or pinned to it, gets the whole kick, topped up against its motion on
// the platform, not against the world.
TEST_F( DrawnBodies, AKickJudgesTheBallAgainstThePlatformThatCarriesIt )
{
    Options().userPinsCanBeAttachedToTheBall = true;
    task.AddTheBall( Vec( 0, -6 ), false );
    b2Body* ball = Impl()->GetBallPhysicsObject();
    ASSERT_NE( ball, nullptr );
    const float mass = ball->GetMass();
    const float radius = ball->GetFixtureList()->GetShape()->m_radius;
    const Vec lift_at( 0.0f, 0.0f );
    const Vec lift_size( 6.0f, 0.5f );
    const Vec on_lift( lift_at.x, lift_at.y - 0.5f * lift_size.y - radius );
    b2Body* lift = task.AddObject( lift_at, 0.0f, lift_size, 0, ceng::CSmartPtr<ceng::CSprite>(), 0, false, false );
    ASSERT_NE( lift, nullptr );
    quillo::physics::CPhysicsWorld& world = *Impl()->GetWorld();
    // As a level's lift: it floats against its weight and keeps the speed and turn it is set,
    // whatever lies on it (fixed rotation: no contact changes its turn).
    task.AddConstantForce( new quillo::CPhysicsRelativeForce( lift, Vec( 0.0f, -10.0f * lift->GetMass() ), 0.0f,
                                                              Vec( 0, 0 ), false ) );
    ASSERT_TRUE( world.SetFixedRotation( lift, true ) );

    // turn: the platform's turn about its middle (rad/s); along: how fast the ball rolls
    // along the platform, which the kick tops up against. A plank turning at 0.5 rad/s moves
    // its top 0.375 m/s slower than the centre of a ball it carries, well past the still speed.
    struct Case
    {
        const char* what;
        b2Vec2 platform;
        float turn;
        Vec ballAt;
        float along;
        int steps;
        float push;
        bool halved;
        bool pinned = false;
    };
    // Pinned at its centre to the platform's middle, the ball overlaps it: the pin keeps them
    // from touching.
    const Vec pinned_at = lift_at;
    const Case cases[] = {
        { "lying on a rising lift", b2Vec2( 0, -1 ), 0, on_lift, 0, 30, 500, false },
        { "lying on a descending lift", b2Vec2( 0, 1.5f ), 0, on_lift, 0, 30, 500, false },
        { "lying on a stopped lift", b2Vec2( 0, 0 ), 0, on_lift, 0, 30, -500, false },
        { "carried by a platform driving right", b2Vec2( 2, 0 ), 0, on_lift, 0, 30, 500, false },
        { "carried by a platform driving left, kicked right", b2Vec2( -2, 0 ), 0, on_lift, 0, 30, 500, false },
        { "carried by a turning plank", b2Vec2( 0, 0 ), 0.5f, on_lift, 0, 2, 500, false },
        { "carried by a plank turning the other way, kicked left", b2Vec2( 0, 0 ), -0.5f, on_lift, 0, 2, -500,
          false },
        { "rolling along a rising lift", b2Vec2( 0, -1 ), 0, on_lift, 2, 1, 500, true },
        { "rolling back along a platform driving right", b2Vec2( 2, 0 ), 0, on_lift, -1, 1, 500, true },
        { "rolling along a turning plank", b2Vec2( 0, 0 ), 0.5f, on_lift, 2, 1, 500, true },
        { "in the air above a rising lift", b2Vec2( 0, -1 ), 0, Vec( 0, -6 ), 0, 5, 500, true },
        { "pinned to a plank driving right", b2Vec2( 2, 0 ), 0, pinned_at, 0, 30, 500, false, true },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.what );
        ASSERT_TRUE( world.SetTransform( lift, b2Vec2( lift_at.x, lift_at.y ), 0.0f ) );
        ASSERT_TRUE( world.SetTransform( ball, b2Vec2( c.ballAt.x, c.ballAt.y ), 0.0f ) );
        // Carried along with the platform, turn included, and rolling on it.
        const b2Vec2 carried = c.platform + b2Cross( c.turn, b2Vec2( c.ballAt.x - lift_at.x, c.ballAt.y - lift_at.y ) );
        ASSERT_TRUE( world.SetVelocity( ball, carried + b2Vec2( c.along, 0 ), c.turn + c.along / radius ) );
        if( c.pinned )
        {
            ASSERT_TRUE( task.AddUserPin( pinned_at, ceng::CSmartPtr<ceng::CSprite>(), ceng::CColor<unsigned char>(), true ) );
        }
        // The platform is set going before each step, as a level's timer sets its lift; after
        // the step the two move as the contact or the pin left them.
        for( int i = 0; i < c.steps; ++i )
        {
            world.SetVelocity( lift, c.platform, c.turn );
            task.Update( play_dt );
        }
        ASSERT_EQ( ball->GetJointList() != nullptr, c.pinned );
        const float vx = ball->GetLinearVelocity().x;
        const float ownX = vx - lift->GetLinearVelocityFromWorldPoint( ball->GetWorldCenter() ).x;
        ASSERT_NEAR( ownX, c.ballAt.y < on_lift.y ? 0.0f : c.along, 0.1f ) << "moving along as the case says";
        // Sideways only the kick moves the ball and the platform together: friction and the pin
        // pass it between them.
        const auto momentum = [&] { return mass * ball->GetLinearVelocity().x + lift->GetMass() * lift->GetLinearVelocity().x; };
        const float before = momentum();
        task.AddBallClickForce( Vec( c.push, 0 ), 4.95f );
        task.Update( play_dt );
        const float topped = c.push - mass * ownX / step_seconds;
        // The halves lie some 4 N·s apart.
        EXPECT_NEAR( momentum() - before, ( c.halved ? 0.5f : 1.0f ) * topped * step_seconds, 0.1f );
        task.RemoveAllJointsFromABody( ball );
    }
}

// Box2D keeps a ball awake for half a second after it appears, is put back or comes to rest;
// a still ball gets the whole kick all the same, only a moving one half of it.
TEST_F( DrawnBodies, AStillBallGetsTheWholeKickHoweverItCameToRestAMovingBallHalf )
{
    const float ground_top = 0.5f;
    const float radius = 0.32f;
    const Vec on_ground( 0.0f, ground_top - radius );
    const auto fixed = [this]( const Vec& at, float angle, const Vec& size ) {
        return task.AddObject( at, angle, size, 0, ceng::CSmartPtr<ceng::CSprite>(), 1, false, false );
    };
    // Flat ground, and far from it a plank sloping down to the right into a wall.
    b2Body* ground = fixed( Vec( 0, ground_top + 0.5f ), 0.0f, Vec( 12, 1 ) );
    b2Body* plank = fixed( Vec( 13, 1 ), 0.2f, Vec( 6, 0.5f ) );
    b2Body* wall = fixed( Vec( 16, 0 ), 0.0f, Vec( 0.5f, 3 ) );
    ASSERT_TRUE( ground && plank && wall );
    task.AddTheBall( on_ground, false );
    task.ResetRestableObjects();
    b2Body* ball = Impl()->GetBallPhysicsObject();
    ASSERT_NE( ball, nullptr );
    quillo::physics::CPhysicsWorld& world = *Impl()->GetWorld();

    const auto still = [ball]() {
        return ball->GetLinearVelocity().Length() < quillo::ball_still_speed &&
               std::fabs( ball->GetAngularVelocity() ) < quillo::ball_still_turning;
    };
    const auto place = [&]( const Vec& at, const b2Vec2& velocity, float turning ) {
        world.SetTransform( ball, b2Vec2( at.x, at.y ), 0.0f );
        world.SetVelocity( ball, velocity, turning );
    };
    struct Case { const char* what; std::function<void()> setUp; float push; bool halved; };
    const Case cases[] = {
        { "just placed on the ground", [] {}, 500.0f, false },
        { "just put back after falling off the map",
          [&] {
              place( Vec( 0, 20 ), b2Vec2( 3, 12 ), 5.0f );
              task.Update( play_dt );
              ASSERT_NEAR( ball->GetPosition().x, on_ground.x, 1e-4f );
              ASSERT_NEAR( ball->GetPosition().y, on_ground.y, 1e-4f );
          },
          500.0f, false },
        { "just rolled to a stop against the wall",
          [&] {
              place( Vec( 12, 0.1f ), b2Vec2( 0, 0 ), 0.0f );
              // Still for a few steps in a row: not the top of a bounce back up the slope.
              int stillSteps = 0;
              for( int i = 0; i < 1000 && stillSteps < 5; ++i )
              {
                  task.Update( play_dt );
                  stillSteps = still() ? stillSteps + 1 : 0;
              }
              ASSERT_EQ( stillSteps, 5 );
              ASSERT_GT( ball->GetPosition().x, 14.5f ) << "at the foot of the slope, by the wall";
          },
          -500.0f, false },
        { "rolling on the ground", [&] { place( on_ground, b2Vec2( 2, 0 ), 2.0f / radius ); }, 500.0f, true },
        { "rolling slower than a kick would leave it",
          [&] { place( on_ground, b2Vec2( -0.3f, 0 ), -0.3f / radius ); }, -500.0f, true },
        { "falling",
          [&] {
              place( Vec( -3, -6 ), b2Vec2( 0, 0 ), 0.0f );
              for( int i = 0; i < 10; ++i )
                  task.Update( play_dt );
          },
          500.0f, true },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.what );
        c.setUp();
        ASSERT_TRUE( ball->IsAwake() ) << "Box2D has not let it sleep yet";
        const float vx = ball->GetLinearVelocity().x;
        const float topped = c.push - ball->GetMass() * vx / step_seconds;
        task.AddBallClickForce( Vec( c.push, 0 ), 4.95f );
        task.Update( play_dt );
        // Friction on the ground takes far less than the half that tells the cases apart.
        const float expected = vx + ( c.halved ? 0.5f : 1.0f ) * topped / ball->GetMass() * step_seconds;
        EXPECT_NEAR( ball->GetLinearVelocity().x, expected, 1.0f );
    }
}
