// A content's sprites drawn on the headless screen: each quad counts against the content's drawn
// area what it fills of the screen (turned, zoomed, cut to the screen) and its draw's setup; a
// quad wholly off the screen is not drawn and costs nothing; the game's own sprites count
// against nothing; what a content draws first is counted before the rest of it.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Direct3D/d3d_device.h"
#include "ceng/gfx/cfont.h"
#include "ceng/gfx/ctextsprite.h"
#include "ceng/gfx/font/csystemfontloader.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/icamera.h"
#include "ceng/gfx/sprites/fillscope.h"
#include "ceng/gfx/sprites/screen_frame.h"
#include "ceng/gfx/sprites/sprite.h"
#include "support/doubling_camera.h"
#include "support/fake_work_meter.h"
#include "support/log_capture.h"

using ceng::CSprite;
using platform::CRgba;

namespace {

const size_t setup_px = ceng::CDrawnArea::pixels_per_sprite;
const CRgba white{ 255, 255, 255, 255 };

// A sprite of the 100 x 100 picture on the screen layer, turned by degrees about its middle,
// its top left at (x, y).
std::unique_ptr<CSprite> Shown( const std::string& png, int x, int y, float degrees = 0.0f )
{
    auto sprite = std::make_unique<CSprite>( ceng::Gfx::LoadImage( png, ceng::types::global_color_key ) );
    sprite->Rotate( degrees );
    sprite->MoveTo( x, y );
    sprite->SetSpriteLayer( ceng::CScreenLayer::GetSingletonPtr() );
    return sprite;
}

// The log lines naming the owner.
size_t Lines( const testsupport::CLogCapture& log, const std::string& owner )
{
    size_t count = 0;
    for( const std::string& line : log.lines )
        count += line.find( owner ) != std::string::npos ? 1 : 0;
    return count;
}

// The quads the next frame draws.
uint64_t DrawnQuads( testsupport::CScreenFrame& screen )
{
    const uint64_t before = d3dDrawCounts().quads;
    ceng::CScreenLayer::GetSingletonPtr()->SetDrawAll();
    screen.Draw();
    return d3dDrawCounts().quads - before;
}

TEST( FillScope, AQuadCountsWhatItFillsOfTheScreen )
{
    testsupport::CScreenFrame screen;
    const std::string png = screen.SolidPng( "square.png", 100, 100, white );
    testsupport::CDoublingCamera doubling;
    const struct
    {
        const char* why;
        int x, y;
        float degrees;
        bool doubled;
        size_t fill;
    } cases[] = {
        { "wholly on the screen", 100, 100, 0.0f, false, 100 * 100 + setup_px },
        { "half past the left edge", -50, 100, 0.0f, false, 50 * 100 + setup_px },
        { "all but a corner past the bottom right", 430, 270, 0.0f, false, 50 * 50 + setup_px },
        { "turned an eighth of a turn about the screen's corner: a quarter of it on the screen", -50, -50, 45.0f, false,
          2500 + setup_px },
        { "turned, wholly on the screen", 100, 100, 30.0f, false, 100 * 100 + setup_px },
        { "doubled by the camera", 50, 50, 0.0f, true, 200 * 200 + setup_px },
        { "doubled past the right edge", 200, 50, 0.0f, true, 80 * 200 + setup_px },
        { "wholly past the right edge", 480, 100, 0.0f, false, 0 },
        { "doubled wholly past the bottom", 100, 170, 0.0f, true, 0 },
    };
    for( const auto& c : cases )
    {
        testsupport::CFakeWorkMeter meter;
        meter.area = std::make_shared<ceng::CDrawnArea>( 10 * 480 * 320, "Level \"fill\"" );
        const auto sprite = Shown( png, c.x, c.y, c.degrees );
        ceng::Gfx::myCamera = c.doubled ? &doubling : nullptr;
        const uint64_t quads = DrawnQuads( screen );
        ceng::Gfx::myCamera = nullptr;
        // The whole turned quad is counted to a pixel or so: its corners are floats.
        EXPECT_NEAR( static_cast<double>( meter.area->GetFrameFill() ), static_cast<double>( c.fill ), 2.0 ) << c.why;
        EXPECT_EQ( quads, c.fill > 0 ? 1u : 0u ) << c.why;
    }
}

// Past the bound a quad is not drawn, with one warning naming the content; the game's own sprite
// is drawn whatever the content drew.
TEST( FillScope, APastTheBoundQuadIsNotDrawnAndTheGamesOwnIsNotCounted )
{
    testsupport::CScreenFrame screen;
    const std::string png = screen.SolidPng( "square.png", 100, 100, white );
    testsupport::CLogCapture log;
    const auto games = Shown( png, 0, 0 );
    testsupport::CFakeWorkMeter meter;
    meter.area = std::make_shared<ceng::CDrawnArea>( 50000, "Level \"full\"" );
    const auto first = Shown( png, 50, 10 );
    const auto second = Shown( png, 60, 10 );
    EXPECT_EQ( DrawnQuads( screen ), 3u ) << "unzoomed, all three fit";
    // Doubled, each of the content's fills 41,024 pixels: the one drawn first takes the frame.
    testsupport::CDoublingCamera doubling;
    ceng::Gfx::myCamera = &doubling;
    const uint64_t quads = DrawnQuads( screen );
    ceng::Gfx::myCamera = nullptr;
    EXPECT_EQ( quads, 2u ) << "the game's own and one of the content's";
    EXPECT_EQ( meter.area->GetFrameFill(), 200 * 200 + setup_px );
    EXPECT_EQ( Lines( log, "Level \"full\"" ), 1u );
}

// A sprite drawn first is measured through its own draw when the content's frame count begins,
// before any of the rest, and then drawn without a second charge; one that does not fit is not
// drawn, and the rest of the content counts against what is left.
TEST( FillScope, WhatIsDrawnFirstIsCountedBeforeTheRest )
{
    testsupport::CScreenFrame screen;
    const std::string png = screen.SolidPng( "square.png", 100, 100, white );
    testsupport::CLogCapture log;
    testsupport::CFakeWorkMeter meter;
    const size_t square = 100 * 100 + setup_px;
    // Room for nine squares' fill less a pixel: unzoomed all of them, doubled two.
    meter.area = std::make_shared<ceng::CDrawnArea>( 9 * square - 1, "Level \"first\"" );
    // Drawn back to front: the scenery (deepest) first, the player's things after it. Doubled by
    // the camera, each stays wholly on the screen.
    const auto scenery = Shown( png, 0, 0 );
    scenery->SetZ( 200 );
    const auto ball = Shown( png, 40, 0 );
    const auto star = Shown( png, 80, 0 );
    const auto hidden = Shown( png, 120, 0 );
    hidden->SetVisibility( false );
    hidden->DrawFirst( 0 );
    star->DrawFirst( 2 );
    ball->DrawFirst( 1 );

    EXPECT_EQ( DrawnQuads( screen ), 3u );
    EXPECT_EQ( meter.area->GetFrameFill(), 3 * square ) << "each counted once; the hidden one costs nothing";

    testsupport::CDoublingCamera doubling;
    ceng::Gfx::myCamera = &doubling;
    const size_t doubled = 200 * 200 + setup_px;
    EXPECT_EQ( DrawnQuads( screen ), 2u );
    EXPECT_EQ( meter.area->GetFrameFill(), 2 * doubled ) << "the ball, then the star; no room for the scenery";
    ceng::Gfx::myCamera = nullptr;
    EXPECT_EQ( Lines( log, "Level \"first\"" ), 1u );
}

// A sprite whose first draw runs out of memory, as any draw may.
class CFailingSprite : public CSprite
{
public:
    using CSprite::CSprite;
    bool DrawTo( const CSprite& target ) override
    {
        if( myFailuresLeft > 0 )
        {
            --myFailuresLeft;
            throw std::bad_alloc();
        }
        return CSprite::DrawTo( target );
    }
    int myFailuresLeft = 1;
};

// Draws the next frame from depth calls further down the stack, each of whose frames is first
// filled with a pattern, so that nothing a frame drawn higher up left on the stack survives.
uint64_t DrawnQuadsFromDeeper( testsupport::CScreenFrame& screen, int depth )
{
    volatile unsigned char filler[ 4096 ];
    for( volatile unsigned char& byte : filler )
        byte = 0xA5;
    const uint64_t quads = depth == 0 ? DrawnQuads( screen ) : DrawnQuadsFromDeeper( screen, depth - 1 );
    // Read after the call, so that this frame stays beneath it.
    return filler[ 0 ] == 0xA5 ? quads : 0;
}

// A content's text drawn onto the screen unzoomed takes the share it holds at once, its own
// setup with its glyphs', where a count a glyph would leave that setup out; each glyph is still
// drawn. A picture beside it counts its quad.
TEST( FillScope, AnUnzoomedTextTakesItsShareAtOnce )
{
    testsupport::CScreenFrame screen;
    const std::string png = screen.SolidPng( "square.png", 100, 100, white );
    testsupport::CFakeWorkMeter meter;
    meter.area = std::make_shared<ceng::CDrawnArea>( 10 * 480 * 320, "Level \"text\"" );
    auto* font = new ceng::CFont;
    ceng::CSystemFontLoader( font, "nothing" );
    ceng::CTextSprite text( font, 100, 15, nullptr );
    text.SetText( "Fps: 60" );
    text.SetWidthByOwnTextWidth();
    text.MoveTo( 8, 200 );
    text.SetSpriteLayer( ceng::CScreenLayer::GetSingletonPtr() );
    const auto picture = Shown( png, 200, 100 );
    // The built-in font's glyphs are 8 x 15; the space has none.
    const size_t share = setup_px + 6 * ( setup_px + 8 * 15 );
    ASSERT_EQ( meter.area->GetCovered(), share + 100 * 100 + setup_px );

    EXPECT_EQ( DrawnQuads( screen ), 7u ) << "six glyphs and the picture";
    EXPECT_EQ( meter.area->GetFrameFill(), share + 100 * 100 + setup_px );
}

// An allocation that fails while what the content draws first is measured leaves the frame (the
// engine starts its pass anew); no count stays open, and the next frame, drawn from elsewhere on
// the stack, counts the content's every quad.
TEST( FillScope, AnAllocationFailureWhileMeasuringLeavesNoCountOpen )
{
    testsupport::CScreenFrame screen;
    const std::string png = screen.SolidPng( "square.png", 100, 100, white );
    testsupport::CFakeWorkMeter meter;
    // Doubled by the camera, the two squares could pass the bound (4 x 22,048 pixels), so the
    // frame's count measures what is drawn first; they fill 82,048 and both fit.
    meter.area = std::make_shared<ceng::CDrawnArea>( 85000, "Level \"failing\"" );
    testsupport::CDoublingCamera doubling;
    ceng::Gfx::myCamera = &doubling;
    // The scenery is drawn first (deepest): its count of the frame measures the ball.
    const auto scenery = Shown( png, 0, 0 );
    scenery->SetZ( 200 );
    auto ball = std::make_unique<CFailingSprite>( ceng::Gfx::LoadImage( png, ceng::types::global_color_key ) );
    ball->MoveTo( 100, 50 );
    ball->SetSpriteLayer( ceng::CScreenLayer::GetSingletonPtr() );
    ball->DrawFirst( 0 );

    EXPECT_THROW( DrawnQuads( screen ), std::bad_alloc );
    EXPECT_EQ( ball->myFailuresLeft, 0 ) << "it failed as it was measured";
    EXPECT_FALSE( ceng::CFillScope::Counts() ) << "no count is left open";

    EXPECT_EQ( DrawnQuadsFromDeeper( screen, 32 ), 2u );
    ceng::Gfx::myCamera = nullptr;
    EXPECT_EQ( meter.area->GetFrameFill(), 2 * ( 200 * 200 + setup_px ) ) << "both counted against the content";
    EXPECT_FALSE( ceng::CFillScope::Counts() );
}

} // namespace
