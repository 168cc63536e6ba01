/*
 * Tests the menu overlay: five full-screen fader frames plus a background, each frame easing its
 * alpha toward a random target over 65 steps, the background darkening by one a step up to 175.
 * Closing sets every target to 0 and lightens the background two a step. The fixture seeds the
 * random generator so the targets repeat from run to run and registers five 510 x 340 frame
 * images. A fake clock starting at 5000 paces each Animate call.
 */
#include "quillo_full/ui/menus/cmenuoverlay.h"

#include <gtest/gtest.h>

#include "ceng/utils/random/random.h"
#include "mq/mq_paths.h"
#include "support/fake_clock.h"
#include "support/memory_surface.h"

namespace {

using quillo::CMenuOverlay;

class MenuOverlayTest : public ::testing::Test
{
protected:
    MenuOverlayTest()
    {
        ceng::LGMRandom::SetSeed( 1234 );
        for( const char* frame : { "data/gfx/title_fader_00.png", "data/gfx/title_fader_02.png", "data/gfx/title_fader_03.png",
                                   "data/gfx/title_fader_04.png", "data/gfx/title_fader_05.png" } )
            graphics.AddImage( relativePathToFullResourcePath( frame ), 510, 340, testsupport::CMemorySurface::Color( 0, 0, 0, 255 ) );
    }

    // Steps the overlay n times, 18 ms apart.
    void Steps( CMenuOverlay& overlay, int n )
    {
        // Each step advances 18 ms, just past the 17 ms the overlay waits between steps.
        for( int i = 0; i < n; ++i )
        {
            clock.Advance( 18 );
            overlay.Animate();
        }
    }

    testsupport::CFakeClock clock{ 5000 };
    testsupport::CFakeGfxFactory graphics;
};

TEST_F( MenuOverlayTest, TheCoverStartsTransparentOverTheWholeScreenBehindTheWidgets )
{
    CMenuOverlay overlay;
    for( int i = 0; i < CMenuOverlay::frame_count; ++i )
    {
        const ceng::CSmartPtr<ceng::CSprite>& frame = overlay.GetFrame( i );
        // A 510 x 340 image centred on the 480 x 320 screen: (480 - 510) / 2 = -15 and (320 - 340)
        // / 2 = -10.
        EXPECT_EQ( frame->GetRect(), ceng::CRect<int>( -15, -10, 510, 340 ) ) << "centred on the screen";
        EXPECT_EQ( frame->GetZ(), 26 );
        EXPECT_EQ( frame->GetAlpha(), 0 );
        EXPECT_GE( overlay.GetTargetAlpha( i ), 0 );
        EXPECT_LE( overlay.GetTargetAlpha( i ), 96 );
    }
    // The background's z of 27 puts it one above the frames' 26.
    EXPECT_EQ( overlay.GetBackground()->GetZ(), 27 );
    EXPECT_EQ( overlay.GetBackground()->GetAlpha(), 0 );
}

TEST_F( MenuOverlayTest, FramesEaseOntoTheirTargetsInSixtyFiveStepsThenDrawNewOnes )
{
    CMenuOverlay overlay;
    int targets[ CMenuOverlay::frame_count ];
    for( int i = 0; i < CMenuOverlay::frame_count; ++i )
        targets[ i ] = overlay.GetTargetAlpha( i );

    clock.Advance( 17 );
    overlay.Animate();
    EXPECT_EQ( overlay.GetBackground()->GetAlpha(), 0 ) << "no step until more than 17 ms have passed";

    Steps( overlay, 1 );
    for( int i = 0; i < CMenuOverlay::frame_count; ++i )
        EXPECT_EQ( overlay.GetFrame( i )->GetAlpha(), targets[ i ] / 65 ) << "the first step moves 1/65 of the way";
    Steps( overlay, 64 );
    bool drewNew = false;
    for( int i = 0; i < CMenuOverlay::frame_count; ++i )
    {
        EXPECT_EQ( overlay.GetFrame( i )->GetAlpha(), targets[ i ] ) << "the 65th step divides by 1";
        drewNew = drewNew || overlay.GetTargetAlpha( i ) != targets[ i ];
    }
    EXPECT_TRUE( drewNew ) << "new targets after the 65th step";
    EXPECT_EQ( overlay.GetBackground()->GetAlpha(), 65 ) << "the background darkens by one a step";

    Steps( overlay, 200 );
    EXPECT_EQ( overlay.GetBackground()->GetAlpha(), 175 ) << "up to 175 and no further";
}

TEST_F( MenuOverlayTest, ClosingClearsTheFramesAndLightensTheBackgroundTwiceAsFast )
{
    CMenuOverlay overlay;
    Steps( overlay, 40 );
    // The closing clock reads 0 until StartClosing is called.
    EXPECT_EQ( overlay.GetClosingTime(), 0u ) << "no closing clock while open";
    overlay.StartClosing();
    // Called after closing has started, it leaves every target at 0.
    overlay.CreateRandomAlphaValues();
    clock.Advance( 700 );
    overlay.StartClosing(); // a second request does not restart the clock
    EXPECT_TRUE( overlay.IsClosing() );
    EXPECT_EQ( overlay.GetClosingTime(), 700u );
    for( int i = 0; i < CMenuOverlay::frame_count; ++i )
        EXPECT_EQ( overlay.GetTargetAlpha( i ), 0 ) << "no new targets once closing";
    Steps( overlay, 1 );
    // Forty open steps left the background at 40; one closing step takes off two.
    EXPECT_EQ( overlay.GetBackground()->GetAlpha(), 38 );
    // 19 more steps would take off 38, reaching exactly 0.
    Steps( overlay, 19 );
    EXPECT_EQ( overlay.GetBackground()->GetAlpha(), 0 ) << "down to 0 and no further";
    Steps( overlay, 30 );
    for( int i = 0; i < CMenuOverlay::frame_count; ++i )
        EXPECT_EQ( overlay.GetFrame( i )->GetAlpha(), 0 );
    EXPECT_EQ( overlay.GetBackground()->GetAlpha(), 0 );
}

} // namespace
