// The service's board drawn by the graphics task on the headless device, read back, and
// closed by a click on its Back button that comes through the event queue as the shell puts
// it there.
#include "vo/services/gamecenterscreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ceng/gfx/sprites/spritefactory.h"
#include "mySDL/input_records.h"
#include "platform/frame_image.h"
#include "support/headless_ui_run.h"
#include "support/pixel_near.h"
#include "support/temp_folder.h"

namespace {

using platform::CFrameImage;
using platform::CRgba;
using testsupport::Near;

// Ink is near-white text: each channel above 200, so neither the red sprite nor a dark panel
// counts.
bool IsInk( const CRgba& pixel )
{
    return pixel.r > 200 && pixel.g > 200 && pixel.b > 200;
}

// Counts ink in a half-open box; for example 140, 12, 200, 28 covers x 140 to 339 and y 12 to 39.
int InkIn( const CFrameImage& frame, int left, int top, int width, int height )
{
    int ink = 0;
    for( int y = top; y < top + height; ++y )
        for( int x = left; x < left + width; ++x )
            ink += IsInk( frame.GetPixel( x, y ) ) ? 1 : 0;
    return ink;
}

TEST( GameCenterScreenFrame, TheBoardCoversTheGameWithItsTitleRowsAndBackButtonUntilAClickClosesIt )
{
    testsupport::CTempFolder folder;
    testsupport::CHeadlessUiRun run;
    // A red sprite of the game in front of everything the game draws (Z 0).
    CFrameImage red( 8, 8 );
    // An 8 by 8 opaque red image, saved as PNG so the sprite factory loads it like any game image.
    for( int y = 0; y < 8; ++y )
        for( int x = 0; x < 8; ++x )
            red.SetPixel( x, y, CRgba{ 255, 0, 0, 255 } );
    const std::string redFile = ( folder.Path() / "red.png" ).string();
    ASSERT_TRUE( red.SaveAsPng( redFile ) );
    // The unique_ptr removes the sprite when the test ends.
    std::unique_ptr<ceng::CSprite> game( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( redFile ) );
    // Moved and resized to cover x 300 to 399 and y 200 to 279, so the probe at 350, 240 lies
    // inside it.
    game->MoveTo( 300, 200 );
    game->Resize( 100, 80 );
    game->SetZ( 0 );

    // A pass with no input records gives the frame as the game alone draws it.
    CFrameImage frame = run.Run( {} );
    ASSERT_TRUE( Near( frame.GetPixel( 350, 240 ), 255, 0, 0 ) ) << "the game before the screen";

    int closed = 0;
    // The lambda captures screen by reference, so it sees the pointer assigned once construction
    // finishes; on close it counts the call and deletes the screen from inside the screen's own
    // callback.
    CGameCenterScreen* screen = new CGameCenterScreen( "Leaderboard\nFastest Level 1\n\n1. Local player: 12 s", [&]() {
        ++closed;
        delete screen;
    } );
    frame = run.Run( {} );
    const CRgba panel = frame.GetPixel( 350, 240 );
    EXPECT_LT( panel.r, 120 ) << "the board hides the game";
    EXPECT_FALSE( Near( frame.GetPixel( 5, 300 ), 255, 0, 0, 60 ) );
    EXPECT_GT( InkIn( frame, 140, 12, 200, 28 ), 20 ) << "the title on the plate at the top";
    // Zero ink in both 40-pixel ends of the 200-pixel title strip means the text sits in the
    // middle.
    EXPECT_EQ( InkIn( frame, 140, 12, 40, 28 ) + InkIn( frame, 300, 12, 40, 28 ), 0 )
        << "centred: the short title leaves both ends of the plate free";
    EXPECT_GT( InkIn( frame, 104, 68, 340, 20 ), 20 ) << "the first row at the top of the panel";
    // The blank line in the text leaves an empty row between the first and third.
    EXPECT_EQ( InkIn( frame, 104, 90, 340, 16 ), 0 ) << "the blank row";
    EXPECT_GT( InkIn( frame, 104, 108, 340, 20 ), 20 ) << "the third row";
    EXPECT_EQ( InkIn( frame, 104, 130, 340, 60 ), 0 ) << "no more rows";
    EXPECT_GT( InkIn( frame, 9, 35, 67, 55 ), 20 ) << "the Back button at the top left, as on the other dialogs";
    EXPECT_EQ( InkIn( frame, 0, 100, 80, 220 ), 0 ) << "nothing else left of the panel";

    // A pointer move alone, away from the button, leaves the screen open.
    frame = run.Run( { platform::MotionRecord( 100, 100 ) } );
    EXPECT_EQ( closed, 0 ) << "moving over it is no click";
    // A click on the Back button.
    frame = run.Run( { platform::MotionRecord( 40, 60 ), platform::ButtonRecord( true, 1, 40 ),
                       platform::ButtonRecord( false, 1, 40 ) } );
    // The press and release over the Back button at 40, 60 close the screen once.
    EXPECT_EQ( closed, 1 );
    EXPECT_TRUE( Near( frame.GetPixel( 350, 240 ), 255, 0, 0 ) ) << "the game again";
    // With the screen gone its rows leave no ink.
    EXPECT_EQ( InkIn( frame, 104, 68, 340, 40 ), 0 );
}

} // namespace
