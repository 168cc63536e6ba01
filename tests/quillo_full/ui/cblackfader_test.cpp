/*
 * Checks the fader's timing on a fake clock. Each test asks for a fade, then moves the clock on
 * and runs the kernel's fake thread pass by hand. After each pass it reads the shown frame from
 * the fade sprite's file name, and reads its alpha. Together the tests cover the frame order, the
 * alpha ramp, how long the cover stays, overlapping requests, placement, and which images are
 * preloaded and unloaded.
 */
#include "quillo_full/ui/cblackfader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/tasks/fakethread.h"
#include "mq/mq_paths.h"
#include "support/fake_clock.h"
#include "support/memory_surface.h"

namespace {

using quillo::FadeFromBlack;
using quillo::FadeToBlack;
using quillo::GetFadeSprite;

// The frame index (0 to 7) of the fade sprite's file, or -1 when nothing is drawn.
int ShownFrame()
{
    const ceng::CSprite* sprite = GetFadeSprite();
    if( !sprite )
        return -1;
    const std::string name = sprite->GetFilename();
    const std::string tail = "data/gfx/title_fader_0X.png";
    // Only the 21-character prefix "data/gfx/title_fader_" is compared at the tail's place, so the
    // rest of the name goes unchecked; any other sprite gives -2.
    if( name.size() < tail.size() || name.compare( name.size() - tail.size(), 21, tail, 0, 21 ) != 0 )
        return -2;
    // The fifth character from the end is the frame's digit: for "data/gfx/title_fader_06.png" it
    // is '6', giving 6.
    return name[ name.size() - 5 ] - '0';
}

int ShownAlpha()
{
    return GetFadeSprite() ? GetFadeSprite()->GetAlpha() : -1;
}

// The fader's driver on a fake clock; the kernel's thread pass is run by hand.
class BlackFader : public ::testing::Test
{
protected:
    ~BlackFader() override
    {
        // Lets the driver run out (no test fades for longer than 1.5 s), so that none
        // outlives the test's clock.
        for( int i = 0; i < 100; ++i )
            Pass( 17 );
    }

    void Pass( unsigned int ms )
    {
        clock.Advance( ms );
        ceng::CFakeThread::RunThreads( 0 );
    }

    testsupport::CFakeClock clock{ 50000 };
    testsupport::CFakeGfxFactory graphics;
};

TEST_F( BlackFader, AFadeToBlackStepsFromTheLastFrameToTheFirstWhileItsAlphaRises )
{
    // The expected values fit frame = 8p rounded down (at most 7) and alpha = 280 x (1 - p) capped
    // at 255, with p the share of the fade still to run: at 920 ms, 0.92 x 280 = 257.6 is capped
    // to 255.
    struct
    {
        unsigned int atMs;
        int frame;
        int alpha;
        const char* why;
    } steps[] = {
        { 0, 7, 0, "the first frame is up before the call returns: the lightest, clear" },
        { 250, 6, 70, "p = 0.75: frame 6, alpha 0.25 x 280" },
        { 500, 4, 140, "half way: frame 4, alpha 140" },
        { 900, 0, 252, "p = 0.1: frame 0, alpha 252" },
        { 920, 0, 255, "the ramp reaches 255 at 91 %" },
        { 1000, 0, 255, "done: the darkest frame stays" },
        { 1240, 0, 255, "still covered 240 ms after the end" },
    };
    FadeToBlack( 1000 );
    unsigned int now = 0;
    for( const auto& step : steps )
    {
        // Passes only the time since the last step, so the first step, at 0 ms, runs a pass
        // without moving the clock.
        Pass( step.atMs - now );
        now = step.atMs;
        EXPECT_EQ( ShownFrame(), step.frame ) << step.why;
        EXPECT_EQ( ShownAlpha(), step.alpha ) << step.why;
    }
    // 1240 + 17 = 1257 ms, just past the 1000 ms fade plus 250 ms.
    Pass( 17 );
    EXPECT_EQ( GetFadeSprite(), nullptr ) << "the cover goes 250 ms after the fade has run its time";
}

TEST_F( BlackFader, EveryOneOfTheEightFramesIsShownInTurnOnTheDriversSeventeenMillisecondRuns )
{
    FadeToBlack( 1000 );
    // 60 passes of 17 ms take 1020 ms, covering the whole fade; each frame lasts 125 ms, so none
    // can fall between two passes. Only changes are recorded.
    std::vector<int> shown{ ShownFrame() };
    for( int run = 0; run < 60; ++run )
    {
        Pass( 17 );
        if( ShownFrame() != shown.back() )
            shown.push_back( ShownFrame() );
    }
    EXPECT_EQ( shown, ( std::vector<int>{ 7, 6, 5, 4, 3, 2, 1, 0 } ) );
}

TEST_F( BlackFader, TheCoverIsDrawnInFrontOfEverythingAroundTheScreensCentre )
{
    graphics.AddImage( relativePathToFullResourcePath( "data/gfx/title_fader_00.png" ), 170, 114,
                       testsupport::CMemorySurface::Color( 0, 0, 0, 255 ) );
    FadeToBlack( 0 );
    const ceng::CSprite* cover = GetFadeSprite();
    ASSERT_NE( cover, nullptr );
    ASSERT_FALSE( graphics.myMade.empty() );
    // The registered 170 x 114 picture is expected to be stretched to 510 x 340 and placed at
    // ((510 - 480) / 2, (340 - 320) / 2) = (15, 10) up and left, overhanging each edge.
    EXPECT_EQ( graphics.myMade.back()->myResizes.back(), ceng::CRect<int>( 0, 0, 510, 340 ) )
        << "a little larger than the 480 x 320 screen";
    EXPECT_EQ( cover->GetRect().x, -15 ) << "centred on the screen, so it covers all of it";
    EXPECT_EQ( cover->GetRect().y, -10 );
    EXPECT_EQ( cover->GetZ(), -15 ) << "widgets start at Z 25, texts at 0: a lower Z is nearer";
}

TEST_F( BlackFader, AFadeOfNoTimeCoversTheScreenAtOnceForAQuarterSecond )
{
    FadeToBlack( 0 );
    EXPECT_EQ( ShownFrame(), 0 );
    EXPECT_EQ( ShownAlpha(), 255 );
    // 240 ms is still inside the 250 ms the cover stays; 17 ms more reach 257 ms, past it.
    Pass( 240 );
    EXPECT_EQ( ShownFrame(), 0 );
    Pass( 17 );
    EXPECT_EQ( GetFadeSprite(), nullptr );
}

TEST_F( BlackFader, AFadeFromBlackDuringAFadeToBlackStartsDarkAndClearsTheScreen )
{
    FadeToBlack( 1000 );
    Pass( 400 );
    // At 400 ms the old fade shows frame 4, yet the new fade is expected to start from the darkest
    // frame at full alpha.
    FadeFromBlack( 1000 );
    EXPECT_EQ( ShownFrame(), 0 );
    EXPECT_EQ( ShownAlpha(), 255 ) << "280 limited";
    Pass( 500 );
    EXPECT_EQ( ShownFrame(), 4 );
    EXPECT_EQ( ShownAlpha(), 140 );
    Pass( 500 );
    EXPECT_EQ( GetFadeSprite(), nullptr ) << "a finished fade from black draws nothing";
}

TEST_F( BlackFader, ANewRequestPushesTheEndOfTheCoverOut )
{
    // The first cover ends at 450 ms; asked again at 400 ms, it ends at 400 + 450 = 850 ms,
    // between the passes to 800 and 860 ms.
    FadeToBlack( 200 );
    Pass( 400 );
    ASSERT_NE( GetFadeSprite(), nullptr ) << "covered until 450 ms";
    FadeToBlack( 200 );
    Pass( 400 );
    EXPECT_EQ( ShownFrame(), 0 ) << "the second fade ends 450 ms after it was asked for, at 850 ms";
    Pass( 60 );
    EXPECT_EQ( GetFadeSprite(), nullptr );
}

TEST_F( BlackFader, AFadeAskedForWhileTheStoppedDriverWaitsToBeDeletedStillCovers )
{
    FadeToBlack( 0 );
    Pass( 260 );
    ASSERT_EQ( GetFadeSprite(), nullptr ) << "the driver has stopped; the kernel deletes it on its next pass";
    FadeToBlack( 0 );
    Pass( 17 );
    EXPECT_EQ( ShownFrame(), 0 ) << "the new fade went to a driver of its own";
}

// Counts what the fader asks the graphics factory to preload and let go of.
class CPreloadRecorder : public testsupport::CFakeGfxFactory
{
public:
    void PreloadImage( const std::string& file ) override { preloaded.push_back( file ); }
    void UnloadImage( const std::string& file ) override { unloaded.push_back( file ); }

    std::vector<std::string> preloaded;
    std::vector<std::string> unloaded;
};

TEST( FadeImages, TheEightFramesAndSevenBrushesArePreloadedAndOnlyTheFramesUnloaded )
{
    CPreloadRecorder graphics;
    quillo::PreloadFadeImages();
    quillo::UnloadFadeImages();
    // Eight fader frames and seven brushes make 15; only the first eight are expected back.
    ASSERT_EQ( graphics.preloaded.size(), 15u );
    EXPECT_EQ( graphics.preloaded.front(), "data/gfx/title_fader_00.png" );
    EXPECT_EQ( graphics.preloaded[ 7 ], "data/gfx/title_fader_07.png" );
    EXPECT_EQ( graphics.preloaded[ 8 ], "data/gfx/quillo_brush_00.png" );
    EXPECT_EQ( graphics.preloaded.back(), "data/gfx/quillo_brush_06.png" );
    EXPECT_EQ( graphics.unloaded, std::vector<std::string>( graphics.preloaded.begin(), graphics.preloaded.begin() + 8 ) );
}

} // namespace
