// The service's screen drawn by the graphics task on the headless device, read back, and
// closed by a click that comes through the event queue as the shell puts it there.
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

bool IsInk( const CRgba& pixel )
{
    return pixel.r > 200 && pixel.g > 200 && pixel.b > 200;
}

int InkIn( const CFrameImage& frame, int left, int top, int width, int height )
{
    int ink = 0;
    for( int y = top; y < top + height; ++y )
        for( int x = left; x < left + width; ++x )
            ink += IsInk( frame.GetPixel( x, y ) ) ? 1 : 0;
    return ink;
}

TEST( GameCenterScreenFrame, TheScreenCoversTheGameWithItsTextUntilAClickClosesIt )
{
    testsupport::CTempFolder folder;
    testsupport::CHeadlessUiRun run;
    // A red sprite of the game in front of everything the game draws (Z 0).
    CFrameImage red( 8, 8 );
    for( int y = 0; y < 8; ++y )
        for( int x = 0; x < 8; ++x )
            red.SetPixel( x, y, CRgba{ 255, 0, 0, 255 } );
    const std::string redFile = ( folder.Path() / "red.png" ).string();
    ASSERT_TRUE( red.SaveAsPng( redFile ) );
    std::unique_ptr<ceng::CSprite> game( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( redFile ) );
    game->MoveTo( 300, 200 );
    game->Resize( 100, 80 );
    game->SetZ( 0 );

    CFrameImage frame = run.Run( {} );
    ASSERT_TRUE( Near( frame.GetPixel( 350, 240 ), 255, 0, 0 ) ) << "the game before the screen";

    int closed = 0;
    CGameCenterScreen* screen = new CGameCenterScreen( "Leaderboard\nNo score yet.", [&]() {
        ++closed;
        delete screen;
    } );
    frame = run.Run( {} );
    const CRgba covered = frame.GetPixel( 350, 240 );
    EXPECT_LT( covered.r, 120 ) << "the backdrop hides the game";
    EXPECT_TRUE( Near( frame.GetPixel( 5, 5 ), covered.r, covered.g, covered.b, 40 ) ) << "one backdrop over all";
    EXPECT_GT( InkIn( frame, 20, 20, 200, 18 ), 20 ) << "the first line";
    EXPECT_GT( InkIn( frame, 20, 38, 200, 20 ), 20 ) << "the second line below it";
    EXPECT_EQ( InkIn( frame, 0, 0, 480, 18 ), 0 ) << "inside the margin";
    EXPECT_EQ( InkIn( frame, 240, 20, 220, 40 ), 0 ) << "short lines";

    frame = run.Run( { platform::MotionRecord( 100, 100 ) } );
    EXPECT_EQ( closed, 0 ) << "moving over it is no click";
    frame = run.Run( { platform::ButtonRecord( true, 1, 100 ), platform::ButtonRecord( false, 1, 100 ) } );
    EXPECT_EQ( closed, 1 );
    EXPECT_TRUE( Near( frame.GetPixel( 350, 240 ), 255, 0, 0 ) ) << "the game again";
    EXPECT_EQ( InkIn( frame, 20, 20, 200, 40 ), 0 );
}

} // namespace
