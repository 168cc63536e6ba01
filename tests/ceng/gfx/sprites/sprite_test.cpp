#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/gfx/sprites/spritelayer.h"
#include "sprite_fakes.h"
#include "support/fake_work_meter.h"
#include "support/memory_surface.h"
#include "support/log_capture.h"

using ceng::CRect;
using ceng::CSprite;
using ceng::CSpriteLayer;
using testsupport::CFakeGfx;
using testsupport::CFakePixel;

namespace {

// A layer that only writes down what its members tell it.
class CRecordingLayer : public CSpriteLayer
{
public:
    void AddSprite( CSprite* ) override { calls.push_back( "AddSprite" ); }
    void RemoveSprite( CSprite* ) override { calls.push_back( "RemoveSprite" ); }
    void SortSprites() override { calls.push_back( "SortSprites" ); }
    void HideTo( CSprite* ) override { calls.push_back( "HideTo(sprite)" ); }
    void HideTo( int z ) override { calls.push_back( "HideTo(" + std::to_string( z ) + ")" ); }
    void HideSprite( CSprite* ) override { calls.push_back( "HideSprite" ); }
    void ShowSprite( CSprite* ) override { calls.push_back( "ShowSprite" ); }
    void ForgetHidden( const CSprite* ) override { calls.push_back( "ForgetHidden" ); }

    std::vector<std::string> calls;
};

TEST( SpriteRects, PlacesTheSpriteInItsTargetCutToTheScrollRect )
{
    const struct
    {
        CRect<int> scroll; // w 0: no scroll rect
        CRect<int> target;
        bool useScroll;
        CRect<int> dest;
        CRect<int> source;
        const char* why;
    } cases[] = {
        { {}, { 0, 0, 480, 320 }, true, { 30, 40, 20, 10 }, { 0, 0, 20, 10 }, "no scroll rect: whole" },
        { {}, { 10, 20, 480, 320 }, true, { 20, 20, 20, 10 }, { 0, 0, 20, 10 }, "relative to the target" },
        { { 40, 0, 100, 100 }, { 0, 0, 480, 320 }, true, { 40, 40, 10, 10 }, { 10, 0, 10, 10 },
          "half out on the left: drawn from the cut column" },
        { { 0, 45, 100, 100 }, { 0, 0, 480, 320 }, true, { 30, 45, 20, 5 }, { 0, 5, 20, 5 }, "half out at the top" },
        { { 0, 0, 40, 100 }, { 0, 0, 480, 320 }, true, { 30, 40, 10, 10 }, { 0, 0, 10, 10 }, "half out on the right" },
        { { 0, 0, 100, 45 }, { 0, 0, 480, 320 }, true, { 30, 40, 20, 5 }, { 0, 0, 20, 5 }, "half out at the bottom" },
        { { 100, 100, 50, 50 }, { 0, 0, 480, 320 }, true, { 30, 40, 0, 0 }, { 0, 0, 0, 0 }, "wholly out" },
        { { 50, 0, 50, 100 }, { 0, 0, 480, 320 }, true, { 30, 40, 0, 0 }, { 0, 0, 0, 0 }, "only touching" },
        { { 40, 0, 100, 100 }, { 0, 0, 480, 320 }, false, { 30, 40, 20, 10 }, { 0, 0, 20, 10 },
          "the scroll rect not asked for" },
    };
    for( const auto& c : cases )
    {
        CSprite sprite;
        sprite.SetRect( CRect<int>( 30, 40, 20, 10 ) );
        if( c.scroll.w != 0 )
            sprite.SetScrollRect( c.scroll );
        CSprite target;
        target.SetRect( c.target );
        CRect<int> dest;
        CRect<int> source;
        sprite.DoTheRectStuff( dest, source, target, c.useScroll );
        EXPECT_EQ( dest, c.dest ) << c.why;
        EXPECT_EQ( source, c.source ) << c.why;
    }
}

TEST( SpriteRects, AnAreaDrawIsCutToTheSpriteAndTheScrollRect )
{
    CFakeGfx gfx;
    CSprite target( gfx.NewSurface( 480, 320 ) );
    CSprite sprite( gfx.NewSurface( 40, 20 ) );
    sprite.MoveTo( 100, 100 );

    // The area sticks out to the left: only the sprite's part is drawn, from its own column 0.
    ASSERT_TRUE( sprite.DrawTo( target, CRect<int>( 90, 105, 20, 10 ) ) );
    ASSERT_EQ( gfx.record.blits.size(), 1u );
    EXPECT_EQ( gfx.record.blits[ 0 ].dest, CRect<int>( 100, 105, 10, 10 ) );
    EXPECT_EQ( gfx.record.blits[ 0 ].source, CRect<int>( 0, 5, 10, 10 ) );

    // With a scroll rect the cut moves the source on from where the area began.
    sprite.SetScrollRect( CRect<int>( 120, 0, 100, 320 ) );
    ASSERT_TRUE( sprite.DrawTo( target, CRect<int>( 110, 100, 20, 20 ) ) );
    EXPECT_EQ( gfx.record.blits[ 1 ].dest, CRect<int>( 120, 100, 10, 20 ) );
    EXPECT_EQ( gfx.record.blits[ 1 ].source, CRect<int>( 20, 0, 10, 20 ) );

    // An area outside the scroll rect leaves nothing to draw.
    EXPECT_FALSE( sprite.DrawTo( target, CRect<int>( 100, 100, 10, 10 ) ) );
    EXPECT_EQ( gfx.record.blits.size(), 2u );
}

TEST( SpriteNotification, EachChangeIsReportedOnceBeforeItIsMade )
{
    const struct
    {
        const char* what;
        std::function<void( CSprite& )> change;
        std::vector<std::string> calls;
    } cases[] = {
        { "move", []( CSprite& s ) { s.MoveTo( 5, 6 ); }, { "HideTo(sprite)" } },
        { "move twice before a draw", []( CSprite& s ) { s.MoveTo( 5, 6 ); s.MoveTo( 7, 8 ); }, { "HideTo(sprite)" } },
        { "move to where it is", []( CSprite& s ) { s.MoveTo( 0, 0 ); }, {} },
        { "the same rect", []( CSprite& s ) { s.SetRect( s.GetRect() ); }, {} },
        { "another rect", []( CSprite& s ) { s.SetRect( CRect<int>( 1, 2, 3, 4 ) ); }, { "HideTo(sprite)" } },
        { "the same Z", []( CSprite& s ) { s.SetZ( 100 ); }, {} },
        { "a nearer Z", []( CSprite& s ) { s.SetZ( 50 ); },
          { "HideTo(sprite)", "HideTo(100)", "SortSprites", "HideTo(100)" } },
        { "a deeper Z", []( CSprite& s ) { s.SetZ( 150 ); },
          { "HideTo(sprite)", "HideTo(150)", "SortSprites", "HideTo(150)" } },
        { "hide", []( CSprite& s ) { s.SetVisibility( false ); }, { "HideTo(sprite)", "HideSprite" } },
        { "show a sprite that was never hidden", []( CSprite& s ) { s.SetVisibility( true ); },
          { "HideTo(sprite)" } },
        { "hide then show", []( CSprite& s ) { s.SetVisibility( false ); s.SetVisibility( true ); },
          { "HideTo(sprite)", "HideSprite", "ShowSprite" } },
        { "the same alpha", []( CSprite& s ) { s.SetAlpha( 255 ); }, {} },
        { "another alpha", []( CSprite& s ) { s.SetAlpha( 20 ); }, { "HideTo(sprite)" } },
        { "forget the layer", []( CSprite& s ) { s.SetSpriteLayer( nullptr ); }, {} },
    };
    for( const auto& c : cases )
    {
        CFakeGfx gfx;
        CRecordingLayer layer;
        {
            CSprite sprite( gfx.NewSurface( 20, 10 ) );
            sprite.SetSpriteLayer( &layer );
            ASSERT_EQ( layer.calls, std::vector<std::string>{ "AddSprite" } );
            layer.calls.clear();
            c.change( sprite );
            EXPECT_EQ( layer.calls, c.calls ) << c.what;
            layer.calls.clear();
        }
        // Only a sprite still linked to the layer leaves it as it dies; one hidden from it is
        // forgotten by it, so that the layer keeps no sprite that is gone.
        const std::string what = c.what;
        const std::vector<std::string> leaving = what == "forget the layer" ? std::vector<std::string>{}
                                                 : what == "hide"           ? std::vector<std::string>{ "ForgetHidden" }
                                                                            : std::vector<std::string>{ "RemoveSprite" };
        EXPECT_EQ( layer.calls, leaving ) << c.what;
    }
}

TEST( SpriteNotification, ADrawClearsTheMarkSoTheNextChangeIsReportedAgain )
{
    CFakeGfx gfx;
    CRecordingLayer layer;
    CSprite target( gfx.NewSurface( 480, 320 ) );
    CSprite sprite( gfx.NewSurface( 20, 10 ) );
    sprite.SetUseBackground( true );
    sprite.SetSpriteLayer( &layer );
    EXPECT_EQ( sprite.IsUpdated(), 0 );
    sprite.MoveTo( 50, 60 );
    EXPECT_EQ( sprite.IsUpdated(), 2 ) << "marked, away from where it was last captured";
    EXPECT_EQ( sprite.GetUpdateRect( 1 ), CRect<int>( 0, 0, 0, 0 ) ) << "nothing captured yet";

    EXPECT_TRUE( sprite.Draw( target ) ) << "joining the layer made it due";
    EXPECT_FALSE( sprite.Draw( target ) ) << "nothing due any more";
    EXPECT_EQ( sprite.IsUpdated(), 0 );
    EXPECT_EQ( sprite.GetUpdateRect( 1 ), CRect<int>( 50, 60, 20, 10 ) );

    layer.calls.clear();
    sprite.SetAlpha( 100 );
    EXPECT_EQ( layer.calls, std::vector<std::string>{ "HideTo(sprite)" } );
    EXPECT_EQ( sprite.IsUpdated(), 1 ) << "marked, still where it was last captured";
    sprite.MoveTo( 70, 60 );
    EXPECT_EQ( layer.calls.size(), 1u );
    EXPECT_EQ( sprite.IsUpdated(), 2 );
    EXPECT_EQ( sprite.GetUpdateRect( 1 ), CRect<int>( 50, 60, 20, 10 ) );
    EXPECT_EQ( sprite.GetUpdateRect( 0 ), CRect<int>( 70, 60, 20, 10 ) );
}

TEST( SpriteImage, TurnsOnlyByWholeDegreesAndSkipsUnchangedAlpha )
{
    CFakeGfx gfx;
    CFakePixel* image = gfx.NewSurface( 20, 10 );
    CSprite sprite( image );

    const struct
    {
        float degrees;
        int rotations;
        const char* why;
    } turns[] = {
        { 10.0f, 1, "from 0 to 10" },
        { 10.9f, 1, "less than a degree from 10: ignored" },
        { 9.1f, 1, "less than a degree back: ignored" },
        { 11.0f, 2, "a whole degree: turned" },
        { 10.5f, 2, "half a degree back: ignored" },
    };
    for( const auto& t : turns )
    {
        sprite.Rotate( t.degrees );
        EXPECT_EQ( image->rotations, t.rotations ) << t.why;
    }
    EXPECT_FLOAT_EQ( image->lastRotation, 11.0f );

    sprite.SetAlpha( 255 );
    EXPECT_EQ( image->alphaChanges, 0 ) << "the alpha it has";
    sprite.SetAlpha( 128 );
    sprite.SetAlpha( 128 );
    EXPECT_EQ( image->alphaChanges, 1 );
    EXPECT_EQ( image->lastAlpha, 128 );
    EXPECT_EQ( sprite.GetAlpha(), 128 );

    sprite.SetZoomability( false );
    EXPECT_FALSE( image->zoomable );
}

TEST( SpriteImage, ResizesOnlyToANewSizeAndAnimatedSpritesTurnTheirOwnWay )
{
    CFakeGfx gfx;
    CFakePixel* image = gfx.NewSurface( 20, 10 );
    CSprite sprite( image );
    sprite.MoveTo( 5, 5 );
    sprite.Resize( 20, 10 );
    EXPECT_EQ( image->resizes, 0 );
    sprite.Resize( 40, 30 );
    EXPECT_EQ( image->resizes, 1 );
    EXPECT_EQ( sprite.GetRect(), CRect<int>( 5, 5, 40, 30 ) );

    class CAnimatedKind : public CSprite
    {
    public:
        using CSprite::CSprite;
        int GetType() const override { return sprite_animated; }
    };
    CFakePixel* frames = gfx.NewSurface( 20, 10 );
    CAnimatedKind animated( frames );
    animated.Rotate( 45.0f );
    EXPECT_EQ( frames->rotations, 0 );

    CSprite empty( nullptr );
    EXPECT_TRUE( empty.IsEmpty() );
    empty.Rotate( 45.0f );
    empty.Resize( 3, 3 );
    empty.SetAlpha( 3 );
    EXPECT_EQ( empty.GetAlpha(), 255 ) << "an empty sprite ignores every image change";
}

TEST( SpriteBackground, ACaptureMarksBackgroundCaptureInUse )
{
    CFakeGfx gfx;
    CSprite target( gfx.NewSurface( 480, 320 ) );
    CSprite sprite( gfx.NewSurface( 100, 30 ) );
    CSprite::myGlobalBackgroundCaptureInUse = false;
    EXPECT_FALSE( sprite.CaptureBackground( target ) );
    EXPECT_FALSE( CSprite::myGlobalBackgroundCaptureInUse ) << "capture off: nothing saved";
    sprite.SetUseBackground( true );
    sprite.MoveTo( 600, 0 );
    EXPECT_FALSE( sprite.CaptureBackground( target ) );
    EXPECT_FALSE( CSprite::myGlobalBackgroundCaptureInUse ) << "off the target: nothing saved";
    sprite.MoveTo( 10, 10 );
    EXPECT_TRUE( sprite.CaptureBackground( target ) );
    EXPECT_TRUE( CSprite::myGlobalBackgroundCaptureInUse );
    CSprite::myGlobalBackgroundCaptureInUse = false;
}

TEST( SpriteBackground, ASurfaceUpToTwentyPixelsTooLargeIsKept )
{
    const struct
    {
        int w;
        bool replaced;
        const char* why;
    } cases[] = {
        { 100, false, "the size it was made for" },
        { 80, false, "20 pixels too wide: kept" },
        { 75, true, "25 pixels too wide: replaced" },
        { 76, true, "narrower than the surface made for 75: replaced" },
        { 75, false, "back to 75: the surface made for 76 is kept" },
    };
    CFakeGfx gfx;
    CFakePixel* targetImage = gfx.NewSurface( 480, 320 );
    CSprite target( targetImage );
    CSprite sprite( gfx.NewSurface( 100, 30 ) );
    sprite.SetUseBackground( true );
    ASSERT_TRUE( sprite.CaptureBackground( target ) );
    for( const auto& c : cases )
    {
        const int before = gfx.record.nextId;
        sprite.SetRect( CRect<int>( 10, 10, c.w, 30 ) );
        ASSERT_TRUE( sprite.CaptureBackground( target ) ) << c.why;
        EXPECT_EQ( gfx.record.nextId != before, c.replaced ) << c.why;
        const testsupport::CSurfaceRecord::CBlit& capture = gfx.record.blits.back();
        EXPECT_EQ( capture.from, targetImage->Id() ) << "the target's pixels under the sprite";
        EXPECT_EQ( capture.source, CRect<int>( 10, 10, c.w, 30 ) ) << c.why;
    }

    // Hiding puts the background back where the sprite was last captured.
    EXPECT_TRUE( sprite.Hide( target ) );
    EXPECT_EQ( gfx.record.blits.back().to, targetImage->Id() );
    EXPECT_EQ( gfx.record.blits.back().dest, CRect<int>( 10, 10, 75, 30 ) );
    EXPECT_TRUE( sprite.Hide( target ) ) << "already hidden";
}

TEST( SpriteCentre, MovesByTheCentreOrThePivot )
{
    CFakeGfx gfx;
    CSprite sprite( gfx.NewSurface( 20, 10 ) );
    sprite.MoveCenterTo( 100, 100 );
    EXPECT_EQ( sprite.GetRect(), CRect<int>( 89, 94, 20, 10 ) ) << "trunc(100 - (10 + 0.5)), trunc(100 - (5 + 0.5))";
    EXPECT_FLOAT_EQ( sprite.GetCenterPos().x, 99.0f );
    EXPECT_FLOAT_EQ( sprite.GetCenterPos().y, 99.0f );

    sprite.SetCenterPoint( 5, 2 );
    sprite.MoveCenterTo( 100, 100 );
    EXPECT_EQ( sprite.GetRect(), CRect<int>( 95, 98, 20, 10 ) ) << "trunc(100 - 5 + 0.5), trunc(100 - 2 + 0.5)";
    EXPECT_FLOAT_EQ( sprite.GetCenterPos().x, 100.0f );
    EXPECT_FLOAT_EQ( sprite.GetCenterPos().y, 100.0f );
    EXPECT_FLOAT_EQ( sprite.GetCenterPointImpl()->myX, 95.0f );

    sprite.MoveCenterTo_WithoutCenterPointImpl( 100.0f, 100.0f );
    EXPECT_EQ( sprite.GetRect(), CRect<int>( 89, 94, 20, 10 ) );
}

TEST( SpriteCentre, RotateTestTurnsAboutThePivotAndIgnoresTinyChanges )
{
    const float quarter = 1.5707963f;
    const float full = 6.2831853f;
    CFakeGfx gfx;
    CFakePixel* image = gfx.NewSurface( 20, 10 );
    CSprite sprite( image );
    sprite.MoveTo( 100, 100 );
    sprite.SetCenterPoint( 0, 0 );
    EXPECT_NEAR( sprite.GetCenterPointImpl()->myAngle, full, 1e-5 ) << "(360 - 0) degrees in radians";

    // A quarter turn about the top-left corner: the middle (110, 105) goes to (95, 110).
    sprite.RotateTest( full + quarter );
    EXPECT_EQ( sprite.GetRect(), CRect<int>( 85, 105, 20, 10 ) );
    EXPECT_NEAR( image->lastRotation, -90.0f, 1e-3 ) << "360 - radians in degrees";
    EXPECT_FLOAT_EQ( sprite.GetCenterPos().x, 100.0f ) << "the pivot stays put";
    EXPECT_FLOAT_EQ( sprite.GetCenterPos().y, 100.0f );

    sprite.RotateTest( full + quarter + 0.007f );
    EXPECT_EQ( image->rotations, 1 ) << "within 0.0075 radians: ignored";
    EXPECT_EQ( sprite.GetRect(), CRect<int>( 85, 105, 20, 10 ) );

    // Without a pivot, one is made at the middle: turning about it leaves the rect in place.
    CSprite other( gfx.NewSurface( 20, 10 ) );
    other.MoveTo( 40, 40 );
    other.RotateTest( 1.0f );
    ASSERT_NE( other.GetCenterPointImpl(), nullptr );
    EXPECT_FLOAT_EQ( other.GetCenterPointImpl()->myCenterX, 10.0f );
    EXPECT_FLOAT_EQ( other.GetCenterPointImpl()->myCenterY, 5.0f );
    EXPECT_EQ( other.GetRect(), CRect<int>( 40, 40, 20, 10 ) );
}

TEST( SpriteSurfaces, EverySurfaceIsFreedOnceAndNeverTheNullSurfaceOrTheScreen )
{
    const struct
    {
        const char* what;
        bool derive;
        std::function<void( CSprite&, CFakeGfx&, ceng::IPixel* )> use;
    } cases[] = {
        { "image and base image are one surface", false,
          []( CSprite& s, CFakeGfx&, ceng::IPixel* ) { s.SetAlpha( 10 ); } },
        { "derived images replace each other", true,
          []( CSprite& s, CFakeGfx&, ceng::IPixel* ) {
              s.SetAlpha( 10 );
              s.Rotate( 30 );
              s.Resize( 5, 5 );
          } },
        { "back to the base image", true,
          []( CSprite& s, CFakeGfx&, ceng::IPixel* original ) {
              s.SetAlpha( 10 );
              s.SetPixelData( original );
              EXPECT_EQ( s.GetPixelData( &s ), original );
          } },
        { "no surface at all", true,
          []( CSprite& s, CFakeGfx&, ceng::IPixel* ) {
              s.SetAlpha( 10 );
              s.SetPixelData( nullptr );
              EXPECT_TRUE( s.IsEmpty() );
          } },
        { "a captured background", false,
          []( CSprite& s, CFakeGfx& g, ceng::IPixel* ) {
              CSprite target( g.NewSurface( 480, 320 ) );
              s.SetUseBackground( true );
              s.CaptureBackground( target );
          } },
        { "a new surface, background on", true,
          []( CSprite& s, CFakeGfx& g, ceng::IPixel* ) {
              s.SetUseBackground( true );
              s.SetAlpha( 10 );
              s.SetPixelData( g.NewSurface( 8, 8 ) );
          } },
        { "the screen given as the surface", true,
          []( CSprite& s, CFakeGfx&, ceng::IPixel* ) {
              s.SetUseBackground( true );
              s.SetAlpha( 10 );
              s.SetPixelData( ceng::Gfx::myScreen );
              s.SetAlpha( 20 );
          } },
    };
    for( const auto& c : cases )
    {
        CFakeGfx gfx( c.derive );
        {
            CFakePixel* original = gfx.NewSurface( 16, 16 );
            CSprite sprite( original );
            c.use( sprite, gfx, original );
        }
        for( int id = 1; id < gfx.record.nextId; ++id )
        {
            if( id == gfx.ScreenId() )
                continue;
            EXPECT_EQ( gfx.record.TimesFreed( id ), 1 ) << c.what << ": surface " << id;
        }
        EXPECT_EQ( gfx.record.TimesFreed( gfx.ScreenId() ), 0 ) << c.what;
        EXPECT_EQ( gfx.record.TimesFreed( -1 ), 0 ) << c.what;
        EXPECT_EQ( gfx.record.TimesFreed( -2 ), 0 ) << c.what;
    }

    CFakeGfx gfx;
    {
        CSprite plain;
        CSprite ofTheScreen( ceng::Gfx::myScreen );
        plain.SetAlpha( 3 );
        plain.Resize( 4, 4 );
    }
    EXPECT_TRUE( gfx.record.freed.empty() ) << "null surfaces and the screen are never given back";
}

} // namespace

namespace {

std::vector<const CSprite*> theReleased;

TEST( SpriteRelease, TheInstalledListenerHearsOfEverySpriteAsItGoes )
{
    CSprite::SetReleaseListener( []( CSprite* s ) { theReleased.push_back( s ); } );
    std::vector<const CSprite*> expected;
    {
        CSprite sprite;
        CSpriteLayer layer;
        expected = { &layer, &sprite };
    }
    CSprite::SetReleaseListener( nullptr );
    {
        CSprite unheard;
    }
    EXPECT_EQ( theReleased, expected ) << "every kind of sprite, and none once the listener is gone";
}

TEST( SpriteImage, AClipRectSizesTheSprite )
{
    CFakeGfx gfx;
    CRecordingLayer layer;
    CSprite sprite( gfx.NewSurface( 40, 20 ) );
    sprite.MoveTo( 3, 4 );
    sprite.SetSpriteLayer( &layer );
    layer.calls.clear();
    sprite.SetClipRect( CRect<int>( 0, 0, 40, 20 ) );
    EXPECT_TRUE( layer.calls.empty() ) << "the clip rectangle it has";
    sprite.SetClipRect( CRect<int>( 20, 0, 20, 10 ) );
    EXPECT_EQ( layer.calls, std::vector<std::string>{ "HideTo(sprite)" } );
    EXPECT_EQ( sprite.GetClipRect(), CRect<int>( 20, 0, 20, 10 ) );
    EXPECT_EQ( sprite.GetRect(), CRect<int>( 3, 4, 20, 10 ) );
    sprite.SetSpriteLayer( nullptr );
}

} // namespace

// What content makes while its work meter is open is its to pay for: each sprite one unit of
// EWork::sprite and a place among its live sprites for as long as it lives. A sprite the meter
// refuses, for its step's work spent or its live sprites at their bound, is not to be made.
TEST( SpriteWork, ASpriteCostsItsContentOneAndCountsWhileItLives )
{
    struct Case
    {
        const char* why;
        size_t allowed;
        size_t maxLive;
        // Which of three sprites made in turn the meter allows.
        std::vector<bool> allowedSprites;
    };
    const Case cases[] = {
        { "within the meter's work and bound", 10, 10, { true, true, true } },
        { "the step's work spent after two", 2, 10, { true, true, false } },
        { "two live sprites at most", 10, 2, { true, true, false } },
    };
    for( const Case& c : cases )
    {
        testsupport::CFakeWorkMeter meter( c.allowed, c.maxLive );
        std::vector<std::unique_ptr<CSprite> > made;
        std::vector<bool> allowed;
        for( int i = 0; i < 3; ++i )
        {
            made.push_back( std::make_unique<CSprite>() );
            allowed.push_back( made.back()->IsAllowed() );
        }
        EXPECT_EQ( allowed, c.allowedSprites ) << c.why;
        EXPECT_EQ( meter.charged[ ceng::EWork::sprite ], 3u ) << c.why << ": each asked, refused or not";
        // AllowedOrNull lets go of a refused one at once; those made keep their places.
        std::unique_ptr<CSprite> last( ceng::AllowedOrNull( made.back().release() ) );
        made.pop_back();
        EXPECT_EQ( last != nullptr, allowed.back() ) << c.why;
        EXPECT_EQ( *meter.live, static_cast<size_t>( std::count( allowed.begin(), allowed.end(), true ) ) ) << c.why;
        last.reset();
        made.clear();
        EXPECT_EQ( *meter.live, 0u ) << c.why << ": every sprite gone, its place with it";
    }
    // The game's own sprites, outside any meter, are always made.
    CSprite outside;
    EXPECT_TRUE( outside.IsAllowed() );
    EXPECT_EQ( ceng::AllowedOrNull( nullptr ), nullptr );
}

// Each shown sprite counts a draw's setup besides its pixels.
const size_t setup_px = ceng::CDrawnArea::pixels_per_sprite;
// What a shown 20 x 20 sprite covers.
const size_t square_px = 400 + setup_px;

// Sprites of content whose drawn area holds bound pixels, shown on one layer.
struct CDrawnAreaBed
{
    CDrawnAreaBed( size_t bound, const std::string& owner )
    {
        meter.area = std::make_shared<ceng::CDrawnArea>( bound, owner );
    }

    CFakeGfx gfx;
    CSpriteLayer layer;
    testsupport::CLogCapture log;
    testsupport::CFakeWorkMeter meter;
};

// A shown sprite of content takes the screen area it covers from its content's drawn area and
// gives it back as it is hidden, shrinks or goes; one that would pass the bound, as it is shown
// or as it grows, is not drawn (one warning), until a change to it, or room given back, finds
// room for it.
TEST( SpriteWork, AShownSpriteCoversItsAreaAndOnePastTheBoundIsNotDrawn )
{
    CFakeGfx gfx;
    CSpriteLayer layer;
    testsupport::CLogCapture log;
    testsupport::CFakeWorkMeter meter;
    meter.area = std::make_shared<ceng::CDrawnArea>( 999 + 2 * setup_px, "Level \"hostile\"" );
    CSprite first( gfx.NewSurface( 20, 20 ) );
    CSprite second( gfx.NewSurface( 30, 20 ) );
    EXPECT_EQ( meter.area->GetCovered(), 0u ) << "made but not shown, it covers nothing";
    first.SetSpriteLayer( &layer );
    second.SetSpriteLayer( &layer );
    EXPECT_EQ( meter.area->GetCovered(), 400 + setup_px );
    EXPECT_TRUE( first.IsWithinDrawnArea() );
    EXPECT_FALSE( second.IsWithinDrawnArea() ) << "600 more would pass the 999";
    EXPECT_FALSE( second.DrawTo( first ) );

    const struct
    {
        const char* why;
        std::function<void()> change;
        size_t covered;
        bool firstDrawn;
        bool secondDrawn;
    } steps[] = {
        { "the first hidden, the second grown into its room", [&] { first.SetVisibility( false ); second.Resize( 30, 30 ); },
          900 + setup_px, true, true },
        { "the first shown again past the bound", [&] { first.SetVisibility( true ); }, 900 + setup_px, false, true },
        { "the second shrunk, the first changed into the room", [&] { second.Resize( 10, 10 ); first.Resize( 20, 21 ); },
          520 + 2 * setup_px, true, true },
        { "the first grown past the bound as an animation would", [&] { first.Resize( 40, 40 ); }, 100 + setup_px, false, true },
        { "the second hidden, its area given back to the first, which waited", [&] { second.SetVisibility( false ); },
          1600 + setup_px, true, true },
        { "the first grown past the bound again", [&] { first.Resize( 60, 60 ); }, 0, false, true },
        { "the first changed into the room", [&] { first.Resize( 30, 30 ); }, 900 + setup_px, true, true },
    };
    for( const auto& step : steps )
    {
        step.change();
        EXPECT_EQ( meter.area->GetCovered(), step.covered ) << step.why;
        EXPECT_EQ( first.IsWithinDrawnArea(), step.firstDrawn ) << step.why;
        EXPECT_EQ( second.IsWithinDrawnArea(), step.secondDrawn ) << step.why;
    }
    EXPECT_EQ( std::count_if( log.lines.begin(), log.lines.end(),
                              []( const std::string& line ) { return line.find( "the most it may draw" ) != std::string::npos; } ),
               1 )
        << "one warning, naming the level";
    EXPECT_TRUE( log.Contains( "[WARNING] Level \"hostile\"" ) );

    // The game's own sprites, made outside any meter, cover nothing of it.
    const ceng::CWorkScope game( nullptr );
    CSprite own( gfx.NewSurface( 480, 320 ) );
    own.SetSpriteLayer( &layer );
    EXPECT_TRUE( own.IsWithinDrawnArea() );
    EXPECT_EQ( meter.area->GetCovered(), 900 + setup_px );
}

// What content draws first (its ball, then its stars) claims its room however late it is shown or
// ranked: the scenery shown last gives way to it. Past that it is like any other sprite: grown
// past the room it waits whole, taking no room that another holds, and it is first among what
// waits for the room given back.
TEST( SpriteWork, WhatIsDrawnFirstIsAdmittedBeforeTheRestWheneverItIsRanked )
{
    CDrawnAreaBed bed( 2 * square_px, "Level \"ranked\"" );
    CSprite older( bed.gfx.NewSurface( 20, 20 ) );
    CSprite newer( bed.gfx.NewSurface( 20, 20 ) );
    CSprite ball( bed.gfx.NewSurface( 20, 20 ) );
    CSprite star( bed.gfx.NewSurface( 20, 20 ) );
    older.SetSpriteLayer( &bed.layer );
    newer.SetSpriteLayer( &bed.layer );
    ball.SetSpriteLayer( &bed.layer );
    EXPECT_FALSE( ball.IsWithinDrawnArea() ) << "unranked, the ball comes after the scenery";

    const struct
    {
        const char* why;
        std::function<void()> change;
        bool older, newer, ball, star;
    } steps[] = {
        { "the ball ranked: the scenery shown last gives way", [&] { ball.DrawFirst( 0 ); }, true, false, true, true },
        { "a star ranked after it, then shown: the other scenery gives way",
          [&] { star.DrawFirst( 1 ); star.SetSpriteLayer( &bed.layer ); }, false, false, true, true },
        { "the ball grown past the room: it waits whole, the star keeps its room, the scenery shown first takes what "
          "the ball gave back",
          [&] { ball.Resize( 30, 30 ); }, true, false, false, true },
        { "the ball back to its size: no room is left for it", [&] { ball.Resize( 20, 20 ); }, true, false, false, true },
        { "the star hidden: the ball, first of what waits, takes its room", [&] { star.SetVisibility( false ); }, true,
          false, true, true },
    };
    for( const auto& step : steps )
    {
        step.change();
        EXPECT_EQ( older.IsWithinDrawnArea(), step.older ) << step.why;
        EXPECT_EQ( newer.IsWithinDrawnArea(), step.newer ) << step.why;
        EXPECT_EQ( ball.IsWithinDrawnArea(), step.ball ) << step.why;
        EXPECT_EQ( star.IsWithinDrawnArea(), step.star ) << step.why;
        EXPECT_LE( bed.meter.area->GetCovered(), 2 * square_px ) << step.why;
    }
    EXPECT_EQ( bed.meter.area->GetCovered(), 2 * square_px );
    EXPECT_TRUE( bed.log.Contains( "[WARNING] Level \"ranked\"" ) );
}

// A star shown large pushes out the scenery shown last; as it shrinks the scenery it pushed out
// takes the room back, in its order, and is drawn again without a change of its own (a star
// grown for half a second hid a band of scenery for good). Grown again past the room, the star
// waits and the scenery stays.
TEST( SpriteWork, SceneryARankedSpritePushedOutIsDrawnAgainAsTheRoomComesBack )
{
    CDrawnAreaBed bed( 3 * square_px, "Level \"growing\"" );
    CSprite older( bed.gfx.NewSurface( 20, 20 ) );
    CSprite newer( bed.gfx.NewSurface( 20, 20 ) );
    CSprite star( bed.gfx.NewSurface( 50, 50 ) );
    star.DrawFirst( 1 );
    older.SetSpriteLayer( &bed.layer );
    newer.SetSpriteLayer( &bed.layer );
    ASSERT_EQ( bed.meter.area->GetCovered(), 2 * square_px ) << "the scenery drawn";
    star.SetSpriteLayer( &bed.layer );

    const struct
    {
        const char* why;
        int starSide;
        bool star, older, newer;
        size_t covered;
    } steps[] = {
        { "the star shown large claims its room: both give way", 50, true, false, false, 2500 + setup_px },
        { "shrunk half way: the scenery shown first comes back", 30, true, true, false, 900 + setup_px + square_px },
        { "back to its size: all drawn again", 20, true, true, true, 3 * square_px },
        { "grown again past the room: it waits, the scenery stays", 30, false, true, true, 2 * square_px },
    };
    for( const auto& step : steps )
    {
        star.Resize( step.starSide, step.starSide );
        EXPECT_EQ( star.IsWithinDrawnArea(), step.star ) << step.why;
        EXPECT_EQ( older.IsWithinDrawnArea(), step.older ) << step.why;
        EXPECT_EQ( newer.IsWithinDrawnArea(), step.newer ) << step.why;
        EXPECT_EQ( bed.meter.area->GetCovered(), step.covered ) << step.why;
    }
}

// A frame's animations change many sprites before it draws any: the area admits its shares
// anew at most once for them all, as the draw looks at them, and not at all when no change
// asks for it (an animation's next frame of the same size; stars past the bound that wait on).
TEST( SpriteWork, TheSharesAreAdmittedAnewAtMostOnceAFrame )
{
    CDrawnAreaBed bed( 30 * square_px, "Level \"animated\"" );
    // Fifty stars of a two-frame sheet, ranked, past the bound on their own, and scenery.
    std::vector<std::unique_ptr<CSprite> > stars;
    std::vector<std::unique_ptr<CSprite> > scenery;
    for( int i = 0; i < 50; ++i )
    {
        stars.push_back( std::make_unique<CSprite>( bed.gfx.NewSurface( 40, 20 ) ) );
        stars.back()->SetClipRect( CRect<int>( 0, 0, 20, 20 ) );
        stars.back()->DrawFirst( static_cast<size_t>( i ) + 1 );
        stars.back()->SetSpriteLayer( &bed.layer );
    }
    for( int i = 0; i < 200; ++i )
    {
        scenery.push_back( std::make_unique<CSprite>( bed.gfx.NewSurface( 10, 10 ) ) );
        scenery.back()->SetSpriteLayer( &bed.layer );
    }
    // What a frame's draw asks of each sprite.
    const auto draw = [&]() {
        size_t drawn = 0;
        for( const auto* group : { &stars, &scenery } )
            for( const std::unique_ptr<CSprite>& sprite : *group )
                drawn += sprite->IsWithinDrawnArea() ? 1 : 0;
        return drawn;
    };
    EXPECT_EQ( draw(), 30u ) << "the first thirty stars, no scenery";

    const struct
    {
        const char* why;
        std::function<void( CSprite& star, int frame )> change;
        unsigned long readmissions;
        size_t drawn[ 2 ]; // in even and odd frames
    } frames[] = {
        { "a two-frame animation steps: the same size each frame",
          []( CSprite& star, int frame ) { star.SetClipRect( CRect<int>( frame % 2 * 20, 0, 20, 20 ) ); }, 0, { 30, 30 } },
        { "every star shrinks and grows in turn",
          []( CSprite& star, int frame ) { star.SetClipRect( CRect<int>( 0, 0, frame % 2 == 0 ? 10 : 20, 20 ) ); }, 1,
          { 34, 30 } },
    };
    for( const auto& kind : frames )
    {
        for( int frame = 0; frame < 4; ++frame )
        {
            const unsigned long before = bed.meter.area->GetReadmissions();
            for( const std::unique_ptr<CSprite>& star : stars )
                kind.change( *star, frame );
            const size_t drawn = draw();
            EXPECT_EQ( bed.meter.area->GetReadmissions() - before, kind.readmissions ) << kind.why << ", frame " << frame;
            EXPECT_EQ( drawn, kind.drawn[ frame % 2 ] ) << kind.why << ", frame " << frame;
            EXPECT_LE( bed.meter.area->GetCovered(), 30 * square_px ) << kind.why;
        }
    }
}

// An animation at the bound that outgrows the room left waits as a whole in its large frames
// (for good where what waited took the room it gave back); the sprites beside it keep what they
// show frame after frame (one first in the order made two after it swap, every frame).
TEST( SpriteWork, AnAnimationAtTheBoundLeavesTheSpritesBesideItAsTheyAre )
{
    // Sides of 10, 20 and 30 cover 1,124, 1,424 and 1,924 pixels with their setup.
    const size_t bound = 4500;
    const int small_side = 10;
    const int large_side = 30;
    const struct
    {
        const char* why;
        std::vector<int> steadySides; // shown in this order, the animation among them at animatedAt
        size_t animatedAt;
        std::vector<bool> steadyShown; // in every frame of the animation
        bool shownSmall, shownLarge;
    } cases[] = {
        { "shown first, two after it at the bound, a small one waiting: that one takes the room it gives back",
          { 20, 20, 10 }, 0, { true, true, true }, false, false },
        { "shown between two, a large one waiting", { 20, 20, 30 }, 1, { true, true, false }, true, false },
        { "shown last", { 20, 20 }, 2, { true, true }, true, false },
        { "room for both its sizes", { 20 }, 0, { true }, true, true },
    };
    for( const auto& c : cases )
    {
        CDrawnAreaBed bed( bound, "Level \"animated\"" );
        std::vector<std::unique_ptr<CSprite> > steady;
        std::unique_ptr<CSprite> animated;
        for( size_t i = 0; i <= c.steadySides.size(); ++i )
        {
            if( i == c.animatedAt )
            {
                animated = std::make_unique<CSprite>( bed.gfx.NewSurface( small_side, small_side ) );
                animated->SetSpriteLayer( &bed.layer );
            }
            if( i < c.steadySides.size() )
            {
                steady.push_back( std::make_unique<CSprite>( bed.gfx.NewSurface( c.steadySides[ i ], c.steadySides[ i ] ) ) );
                steady.back()->SetSpriteLayer( &bed.layer );
            }
        }
        // Drawn once before it animates: each decided in the order shown.
        bed.meter.area->GetCovered();
        for( int frame = 0; frame < 8; ++frame )
        {
            const bool large = frame % 2 == 0;
            animated->Resize( large ? large_side : small_side, large ? large_side : small_side );
            std::vector<bool> shown;
            for( const std::unique_ptr<CSprite>& sprite : steady )
                shown.push_back( sprite->IsWithinDrawnArea() );
            EXPECT_EQ( shown, c.steadyShown ) << c.why << ", frame " << frame;
            EXPECT_EQ( animated->IsWithinDrawnArea(), large ? c.shownLarge : c.shownSmall ) << c.why << ", frame " << frame;
            EXPECT_LE( bed.meter.area->GetCovered(), bound ) << c.why;
        }
    }
}

// The device's surfaces keep their size when resized and draw at a scale: a sprite grown so
// (as a sprite file's Resize grows a small picture) covers its grown area.
TEST( SpriteWork, ASpriteGrownByItsSurfacesScaleCoversItsGrownArea )
{
    CFakeGfx gfx;
    CSpriteLayer layer;
    testsupport::CLogCapture log;
    testsupport::CFakeWorkMeter meter;
    meter.area = std::make_shared<ceng::CDrawnArea>( 1000 + setup_px, "Level \"grown\"" );
    CSprite sprite( new testsupport::CMemorySurface( 10, 10 ) );
    sprite.SetSpriteLayer( &layer );
    EXPECT_EQ( meter.area->GetCovered(), 100 + setup_px );
    sprite.Resize( 40, 40 );
    EXPECT_EQ( meter.area->GetCovered(), 0u ) << "1,600 would pass the 1,000: not drawn";
    EXPECT_FALSE( sprite.IsWithinDrawnArea() );
    sprite.Resize( 40, 20 );
    EXPECT_EQ( meter.area->GetCovered(), 800 + setup_px );
    EXPECT_TRUE( sprite.IsWithinDrawnArea() );
}
