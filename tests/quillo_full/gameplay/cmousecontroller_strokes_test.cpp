// Every stroke a player draws, of every kind and size and at every hand speed, becomes what the
// rules make of it, where it was drawn: in a level and in the editor.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "Direct3D/screen_direction.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/controller_fixture.h"
#include "quillo_full/editor/cleveleditor.h"
#include "quillo_full/editor/editor_fixture.h"
#include "quillo_full/flow_fixture.h"
#include "quillo_full/gameplay/cmousecontroller.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/cuserpin.h"

namespace {

typedef ceng::math::CVector2<float> Vec;
using testsupport::CStroke;

const float two_pi = 6.2831853f;
// The middle of the 480 x 320 screen's upper part, clear of the toolbar at the bottom.
const Vec centre( 240.0f, 150.0f );
// How far (metres) a body may reach past the rectangle of the stroke it was made from: the
// thickness of an outline's boxes and a box fitted round a wobbly side.
const float body_reach_m = 1.0f;

// A curve through the unit square [-0.5, 0.5]², t from 0 to 1.
typedef std::function<Vec( float )> Curve;

Vec ZigzagAt( int corners, float t )
{
    const float x = t * static_cast<float>( corners + 1 );
    const int leg = std::min( static_cast<int>( x ), corners );
    const float along = x - static_cast<float>( leg );
    const float from = leg % 2 == 0 ? -0.5f : 0.5f;
    return Vec( t - 0.5f, from + ( -2.0f * from ) * along );
}

Vec SpiralAt( float t )
{
    const float r = 0.05f + 0.45f * t;
    return Vec( r * std::cos( 2.5f * two_pi * t ), r * std::sin( 2.5f * two_pi * t ) );
}

// Round once and a tenth more, as a hand closes a loop.
Vec LoopAt( float t )
{
    return Vec( 0.5f * std::cos( 1.1f * two_pi * t ), 0.5f * std::sin( 1.1f * two_pi * t ) );
}

Vec WaveAt( float t )
{
    return Vec( t - 0.5f, 0.5f * std::sin( 2.0f * two_pi * t ) );
}

// Twelve seeded random points joined in order: a scribble that crosses itself.
Curve Scribble( unsigned int seed )
{
    std::mt19937 random( seed );
    std::uniform_real_distribution<float> coordinate( -0.5f, 0.5f );
    std::vector<Vec> points;
    for( int i = 0; i < 12; ++i )
        points.push_back( Vec( coordinate( random ), coordinate( random ) ) );
    return [points]( float t ) {
        const float x = t * static_cast<float>( points.size() - 1 );
        const size_t i = std::min( static_cast<size_t>( x ), points.size() - 2 );
        return points[ i ] + ( points[ i + 1 ] - points[ i ] ) * ( x - static_cast<float>( i ) );
    };
}

// The curve drawn w x h pixels about the centre as the pointer reports it: whole pixels, one
// every stepPx along the way (3 is a slow hand, 25 a fast one), the curve's end included.
CStroke Drawn( const Curve& curve, float w, float h, float stepPx )
{
    const auto at = [&]( float t ) {
        const Vec p = curve( t );
        return Vec( std::round( centre.x + p.x * w ), std::round( centre.y + p.y * h ) );
    };
    CStroke stroke( 1, at( 0.0f ) );
    float travelled = 0;
    Vec last = curve( 0.0f );
    const int samples = 4000;
    for( int i = 1; i <= samples; ++i )
    {
        const float t = static_cast<float>( i ) / samples;
        const Vec p = curve( t );
        travelled += ( Vec( ( p.x - last.x ) * w, ( p.y - last.y ) * h ) ).Length();
        last = p;
        if( travelled >= stepPx || i == samples )
        {
            travelled = 0;
            if( !( at( t ) == stroke.back() ) )
                stroke.push_back( at( t ) );
        }
    }
    return stroke;
}

// Straight legs between the corners, a point every 3 pixels.
CStroke Straight( const std::vector<Vec>& corners )
{
    CStroke stroke( 1, corners.front() );
    for( size_t i = 1; i < corners.size(); ++i )
    {
        const CStroke leg = testsupport::LineStroke( corners[ i - 1 ], corners[ i ] );
        stroke.insert( stroke.end(), leg.begin() + 1, leg.end() );
    }
    return stroke;
}

struct StrokeCase
{
    std::string what;
    CStroke stroke;
};

// Every kind of stroke at every size (pixels across) and hand speed.
std::vector<StrokeCase> GeneratedStrokes()
{
    struct Kind
    {
        std::string name;
        Curve curve;
        float heightPerWidth;
    };
    std::vector<Kind> kinds;
    for( int corners = 2; corners <= 8; ++corners )
        kinds.push_back( { "a zigzag of " + std::to_string( corners ) + " corners",
                           [corners]( float t ) { return ZigzagAt( corners, t ); }, 0.25f } );
    kinds.push_back( { "a spiral", SpiralAt, 0.66f } );
    kinds.push_back( { "a loop", LoopAt, 0.66f } );
    kinds.push_back( { "a wave", WaveAt, 0.66f } );
    kinds.push_back( { "a scribble", Scribble( 7 ), 0.66f } );
    kinds.push_back( { "another scribble", Scribble( 11 ), 0.66f } );

    std::vector<StrokeCase> cases;
    for( const Kind& kind : kinds )
        for( float across : { 20.0f, 80.0f, 250.0f, 450.0f } )
        {
            const float high = std::min( across * kind.heightPerWidth, 280.0f );
            for( float step : { 3.0f, 25.0f } )
                cases.push_back( { kind.name + ", " + std::to_string( static_cast<int>( across ) ) + " px across, " +
                                       ( step < 10.0f ? "slow" : "fast" ),
                                   Drawn( kind.curve, across, high, step ) } );
        }
    // The strokes first seen lost: an N and a W whose halves enclose equal and opposite areas.
    cases.push_back( { "the N through (125,75) (225,150) (325,75) (425,150)",
                       Straight( { { 125, 75 }, { 225, 150 }, { 325, 75 }, { 425, 150 } } ) } );
    cases.push_back( { "the W through (100,60) (150,120) ... (350,120)",
                       Straight( { { 100, 60 }, { 150, 120 }, { 200, 60 }, { 250, 120 }, { 300, 60 }, { 350, 120 } } ) } );
    for( StrokeCase& c : cases )
        for( Vec& p : c.stroke )
            p = Vec( std::round( p.x ), std::round( p.y ) );
    return cases;
}

struct Extent
{
    Vec low, high;
};

Extent ScreenExtent( const CStroke& stroke )
{
    Extent e{ stroke.front(), stroke.front() };
    for( const Vec& p : stroke )
    {
        e.low = Vec( std::min( e.low.x, p.x ), std::min( e.low.y, p.y ) );
        e.high = Vec( std::max( e.high.x, p.x ), std::max( e.high.y, p.y ) );
    }
    return e;
}

// The stroke's rectangle in metres.
Extent PhysicsExtent( const CStroke& stroke )
{
    const Extent screen = ScreenExtent( stroke );
    quillo::CCamera* camera = quillo::CCamera::GetSingletonPtr();
    const Vec a = camera->ConvertScreenToPhysics( ceng::CPoint<int>( static_cast<int>( screen.low.x ), static_cast<int>( screen.low.y ) ) );
    const Vec b = camera->ConvertScreenToPhysics( ceng::CPoint<int>( static_cast<int>( screen.high.x ), static_cast<int>( screen.high.y ) ) );
    return { Vec( std::min( a.x, b.x ), std::min( a.y, b.y ) ), Vec( std::max( a.x, b.x ), std::max( a.y, b.y ) ) };
}

// The body's world bounding box, in metres.
Extent BodyExtent( const b2Body* body )
{
    b2AABB box;
    box.lowerBound.Set( 1e9f, 1e9f );
    box.upperBound.Set( -1e9f, -1e9f );
    for( const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext() )
        for( int child = 0; child < f->GetShape()->GetChildCount(); ++child )
        {
            b2AABB part;
            f->GetShape()->ComputeAABB( &part, body->GetTransform(), child );
            box.Combine( part );
        }
    return { Vec( box.lowerBound.x, box.lowerBound.y ), Vec( box.upperBound.x, box.upperBound.y ) };
}

// One body, made where the stroke was drawn and as large as it.
void ExpectBodyOfStroke( const std::vector<b2Body*>& made, const CStroke& stroke, const std::string& what )
{
    ASSERT_EQ( made.size(), 1u ) << what << ": one body";
    const Extent drawn = PhysicsExtent( stroke );
    const Extent body = BodyExtent( made[ 0 ] );
    EXPECT_GE( body.low.x, drawn.low.x - body_reach_m ) << what;
    EXPECT_GE( body.low.y, drawn.low.y - body_reach_m ) << what;
    EXPECT_LE( body.high.x, drawn.high.x + body_reach_m ) << what;
    EXPECT_LE( body.high.y, drawn.high.y + body_reach_m ) << what;
    // A box fitted inside a loop is smaller than its stroke, but never by half.
    const float drawnSide = std::max( drawn.high.x - drawn.low.x, drawn.high.y - drawn.low.y );
    const float bodySide = std::max( body.high.x - body.low.x, body.high.y - body.low.y );
    EXPECT_GE( bodySide, 0.5f * drawnSide ) << what;
}

std::vector<b2Body*> NewBodies( const quillo::CPhysicsTask& task, const std::vector<b2Body*>& before )
{
    std::vector<b2Body*> made;
    for( b2Body* body : leveltest::Bodies( task ) )
        if( std::find( before.begin(), before.end(), body ) == before.end() )
            made.push_back( body );
    return made;
}

class StrokesBecomeObjects : public flowtest::FlowFixture
{
protected:
    ~StrokesBecomeObjects() override { unlockScreenDirection(); }

    // The pointer's events for the stroke, a frame apart, after a pause since the last one.
    template <class Target>
    void Draw( Target& target, const CStroke& stroke )
    {
        clock.Advance( 1000 );
        target.MouseMove( stroke.front() );
        target.MouseButtonDown( 1 );
        for( size_t i = 1; i < stroke.size(); ++i )
        {
            clock.Advance( 17 );
            target.MouseMove( stroke[ i ] );
        }
        target.MouseButtonUp( 1 );
    }

    testsupport::CLogCapture log;
};

// A level with nothing in it: no stroke lies on a body to pin, so each becomes a body, small
// scribbles too (a pin needs a body under it).
TEST_F( StrokesBecomeObjects, InALevelEveryStrokeBecomesABodyWhereItWasDrawn )
{
    for( const StrokeCase& c : GeneratedStrokes() )
    {
        quillo::CPhysicsTask task;
        quillo::CMouseController controller;
        controller.SetPhysicsTask( &task );
        controller.LoadBrushFromFile( bed.brushFile );
        Draw( controller, c.stroke );
        ExpectBodyOfStroke( leveltest::Bodies( task ), c.stroke, c.what );
        EXPECT_TRUE( task.GetImpl()->GetUserPins()->GetPins().empty() ) << c.what;
    }
    EXPECT_FALSE( log.Contains( "makes no body" ) );
}

// The editor likewise (a pin gesture off any body makes no wall pin there either).
TEST_F( StrokesBecomeObjects, InTheEditorEveryStrokeBecomesABodyWhereItWasDrawn )
{
    {
        std::ofstream blank( "blank.xml" );
        blank << leveltest::Level( leveltest::World( "" ) );
    }
    editortest::CFakeUi ui( false );
    for( const StrokeCase& c : GeneratedStrokes() )
    {
        quillo::CLevelEditor editor( "blank.xml" );
        const std::vector<b2Body*> before = leveltest::Bodies( *editor.GetPhysicsTask() );
        Draw( editor, c.stroke );
        ExpectBodyOfStroke( NewBodies( *editor.GetPhysicsTask(), before ), c.stroke, c.what );
    }
    EXPECT_FALSE( log.Contains( "makes no body" ) );
}

} // namespace
