#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ceng/ui/desktopwidget.h"
#include "mySDL/input_records.h"
#include "platform/frame_image.h"
#include "ceng/ui/modifiedbuttonwidget.h"
#include "quillo_full/ui/menus/cloadlevelwidget.h"
#include "quillo_full/ui/menus/cmainmenuwidget.h"
#include "quillo_full/ui/menus/copenmenubutton.h"
#include "support/fresh_options.h"
#include "support/headless_ui_run.h"
#include "support/pixel_near.h"
#include "support/temp_folder.h"

namespace {

using platform::CFrameImage;

// Saves the frame where QUILLO_TEST_FRAMES names a folder, for a look by eye.
void Keep( const CFrameImage& frame, const char* name )
{
    if( const char* folder = std::getenv( "QUILLO_TEST_FRAMES" ) )
        frame.SaveAsPng( std::string( folder ) + "/" + name + ".png" );
}

// Light enough to be a caption's glyph (the font is white).
bool Light( const platform::CRgba& pixel )
{
    return pixel.r > 200 && pixel.g > 200 && pixel.b > 200;
}

// True when a light pixel lies on the row between x0 and x1.
bool CaptionOnRow( const CFrameImage& frame, int y, int x0, int x1 )
{
    for( int x = x0; x < x1; ++x )
        if( Light( frame.GetPixel( x, y ) ) )
            return true;
    return false;
}

// The menu widget over the whole screen, opened on one of its menus: the frame once its
// 5000 ms fade-in is over.
CFrameImage ShowMenu( testsupport::CHeadlessUiRun& run, void ( quillo::CMainMenuWidget::*open )() )
{
    auto* panel = new quillo::CMainMenuWidget( ceng::ui::CDesktopWidget::GetSingletonPtr(),
                                               ceng::CRect<int>( 0, 0, 480, 320 ), "mainmenu Window" );
    ( panel->*open )();
    return run.Run( {}, 330 );
}

TEST( MenusFrame, ThePauseMenuShowsCaptionedPlatesThatLightUpUnderThePointer )
{
    testsupport::CFreshOptions options;
    testsupport::CScopedEnv noService( "QUILLO_NO_SCORES", "1" );
    testsupport::CHeadlessUiRun run;
    CFrameImage frame = ShowMenu( run, &quillo::CMainMenuWidget::CreateGameMenu );
    Keep( frame, "pause_menu" );

    // "Resume Game" at (140, 126, 197, 28): a slate plate with a light rim and a caption.
    EXPECT_TRUE( testsupport::Near( frame.GetPixel( 150, 140 ), 34, 40, 56, 30 ) ) << "the plate";
    EXPECT_TRUE( CaptionOnRow( frame, 140, 180, 300 ) ) << "the caption across the plate's middle";
    EXPECT_FALSE( CaptionOnRow( frame, 110, 140, 337 ) ) << "nothing above the first button";
    EXPECT_TRUE( testsupport::Near( frame.GetPixel( 100, 140 ), 0, 0, 0 ) ) << "nothing left of the menu";

    frame = run.Run( { platform::MotionRecord( 200, 165 ) }, 5 );
    Keep( frame, "pause_menu_hover" );
    EXPECT_TRUE( testsupport::Near( frame.GetPixel( 150, 165 ), 40, 110, 120, 30 ) ) << "Restart Game under the pointer";
    EXPECT_TRUE( testsupport::Near( frame.GetPixel( 150, 140 ), 34, 40, 56, 30 ) ) << "Resume Game stays idle";
}

TEST( MenusFrame, TheMapMenuShowsItsTwoCaptionedPlatesOnTheScreen )
{
    testsupport::CFreshOptions options;
    testsupport::CScopedEnv noService( "QUILLO_NO_SCORES", "1" );
    testsupport::CHeadlessUiRun run;
    const CFrameImage frame = ShowMenu( run, &quillo::CMainMenuWidget::CreateMapMenu );
    Keep( frame, "map_menu" );
    EXPECT_TRUE( CaptionOnRow( frame, 140, 180, 300 ) ) << "To the Map";
    EXPECT_TRUE( CaptionOnRow( frame, 164, 180, 300 ) ) << "Quit to Title";
    EXPECT_TRUE( testsupport::Near( frame.GetPixel( 150, 140 ), 34, 40, 56, 30 ) ) << "the first plate";
    EXPECT_FALSE( CaptionOnRow( frame, 188, 140, 337 ) ) << "nothing below the second";
}

TEST( MenusFrame, TheTitleMenuShowsItsCaptionedLabelsAndTheFlower )
{
    testsupport::CFreshOptions options;
    testsupport::CScopedEnv noService( "QUILLO_NO_SCORES", "1" );
    testsupport::CHeadlessUiRun run;
    auto* panel = new quillo::CMainMenuWidget( ceng::ui::CDesktopWidget::GetSingletonPtr(),
                                               ceng::CRect<int>( 0, 0, 480, 320 ), "mainmenu Window" );
    panel->CreateMainMenu( true );
    CFrameImage frame = run.Run( {}, 330 );
    Keep( frame, "title_menu" );
    // Each caption lies in its button's rectangle; the apple sits at the label's corner.
    const struct
    {
        int y, x0, x1;
        const char* caption;
    } captions[] = {
        { 82, 363, 449, "Continue" },      { 65, 268, 358, "New Game" },       { 103, 234, 355, "Select Level" },
        { 138, 348, 469, "Level Editor" }, { 152, 239, 315, "Options" },       { 189, 275, 395, "How to Play" },
        { 300, 380, 468, "Web Page" },
    };
    for( const auto& c : captions )
        EXPECT_TRUE( CaptionOnRow( frame, c.y, c.x0, c.x1 ) ) << c.caption;
    EXPECT_TRUE( testsupport::Near( frame.GetPixel( 254 + 9, 37 + 13 ), 200, 40, 40, 40 ) ) << "the New Game apple";

    frame = run.Run( { platform::MotionRecord( 300, 65 ) }, 5 );
    Keep( frame, "title_menu_hover" );
    EXPECT_TRUE( testsupport::Near( frame.GetPixel( 269, 60 ), 255, 230, 150, 40 ) ) << "New Game's glowing rim";
}

TEST( MenusFrame, TheLevelStripShowsOnlyWholeNumbersFromTheFirstLevelToTheLast )
{
    testsupport::CFreshOptions options;
    testsupport::CHeadlessUiRun run;
    auto* window = new quillo::CLoadLevelWidget( ceng::ui::CDesktopWidget::GetSingletonPtr(),
                                                 ceng::CRect<int>( 0, 0, 480, 320 ), "loadgame Window", false );
    ASSERT_EQ( window->myLastLevel, 50 );
    // Where the strip is moved, and the numbers that then lie wholly between x 43 and the next
    // arrow (442): number n's box spans 48 pixels from the strip's x + 68 (n - 1).
    const struct
    {
        int move;
        int first, last;
        const char* where;
    } cases[] = {
        { 0, 1, 6, "at the start: 7 would reach past the screen's edge" },
        { -34, 2, 6, "half a number on: 1 under the previous arrow, 7 under the next" },
        { -100000, 46, 50, "at the end: 45 would lie under the previous arrow" },
    };
    for( const auto& c : cases )
    {
        window->MoveButtons( c.move );
        const CFrameImage frame = run.Run( {}, 3 );
        Keep( frame, c.first == 1 ? "strip_start" : c.last == 50 ? "strip_end" : "strip_between" );
        const int stripX = window->myStrip->GetRect().x;
        // Every digit pixel on the strip's rows (inside the window's frame) lies in the box
        // of a number that is shown, and each of those numbers is there.
        int stray = 0;
        std::vector<int> digits( 52, 0 );
        for( int y = 246; y < 310; ++y )
            for( int x = 6; x < 474; ++x )
            {
                if( !Light( frame.GetPixel( x, y ) ) )
                    continue;
                const int fromStrip = x - stripX;
                const int number = fromStrip >= 0 ? fromStrip / 68 + 1 : 0;
                if( fromStrip < 0 || fromStrip % 68 >= 48 || number < c.first || number > c.last )
                    ++stray;
                else
                    ++digits[ static_cast<size_t>( number ) ];
            }
        EXPECT_EQ( stray, 0 ) << c.where;
        for( int n = c.first; n <= c.last; ++n )
            EXPECT_GT( digits[ static_cast<size_t>( n ) ], 20 ) << c.where << ": number " << n;
    }
}

TEST( MenusFrame, TheCornerTabHangsAtTheTopRightAndDropsUnderThePointer )
{
    testsupport::CFreshOptions options;
    testsupport::CHeadlessUiRun run;
    quillo::COpenMenuButton tab;
    // The tab's slide is paced by the application clock, which the run's fake clock drives.
    for( int pass = 0; pass < 20; ++pass )
    {
        run.Run( {}, 2 );
        tab.Update();
    }
    CFrameImage frame = run.Run( {}, 1 );
    Keep( frame, "tab" );
    EXPECT_TRUE( testsupport::Near( frame.GetPixel( 420, 5 ), 34, 40, 56, 30 ) ) << "the tab's card";
    EXPECT_TRUE( Light( frame.GetPixel( 441, 11 ) ) ) << "the middle of its three bars";
    EXPECT_TRUE( testsupport::Near( frame.GetPixel( 441, 30 ), 0, 0, 0 ) ) << "it shows 26 pixels";

    tab.MouseMove( ceng::CPoint<int>( 441, 10 ) );
    for( int pass = 0; pass < 20; ++pass )
    {
        run.Run( {}, 2 );
        tab.Update();
    }
    frame = run.Run( { platform::MotionRecord( 441, 10 ) }, 3 );
    Keep( frame, "tab_over" );
    EXPECT_TRUE( testsupport::Near( frame.GetPixel( 441, 38 ), 200, 205, 215, 40 ) ) << "dropped: its rim at the bottom";
}

} // namespace
