/*
 * Renders a button backed by a sprite with no window shown, playing queued input records, and
 * checks both its click signals and the drawn pixels. The sheet's left 40 pixels are red and its
 * right 40 green. The sprite shows the red cell for mouse_out and the green one for mouse_over and
 * mouse_button_up, so the pixel at (110, 110), inside the button, tells which animation is
 * current.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/desktopwidget.h"
#include "mySDL/input_records.h"
#include "mySDL/sdl_events.h"
#include "platform/frame_image.h"
#include "signal_log.h"
#include "support/headless_ui_run.h"
#include "support/pixel_near.h"
#include "support/temp_folder.h"

namespace {

using ceng::CRect;
using platform::CFrameImage;
using platform::CRgba;
using testsupport::Near;

// A 40 x 20 button whose picture has two cells: red when idle, green under the pointer.
std::string ButtonSprite( const testsupport::CTempFolder& folder )
{
    CFrameImage sheet( 80, 20 );
    for( int y = 0; y < 20; ++y )
        for( int x = 0; x < 80; ++x )
            sheet.SetPixel( x, y, x < 40 ? CRgba{ 255, 0, 0, 255 } : CRgba{ 0, 255, 0, 255 } );
    const std::string png = ( folder.Path() / "button.png" ).string();
    EXPECT_TRUE( sheet.SaveAsPng( png ) );
    // Each animation is a single 40 × 20 frame starting at cellX, so 0 picks the red half and 40
    // the green.
    const auto animation = []( const char* name, int cellX ) {
        return std::string( "<Animation name=\"" ) + name + "\" loop=\"0\">\n<Frame type=\"frame_rect\">\n<Rect x=\"" +
               std::to_string( cellX ) + "\" y=\"0\" w=\"40\" h=\"20\"/>\n<FrameLength>100</FrameLength>\n</Frame>\n" +
               "</Animation>\n";
    };
    return folder
        .Write( "button.xml", "<Button type=\"sprite_animated\">\n<ImageFilename>" + png +
                                  "</ImageFilename>\n<ImageRect x=\"0\" y=\"0\" w=\"40\" h=\"20\"/>\n"
                                  "<CurrentAnimation>mouse_out</CurrentAnimation>\n" +
                                  animation( "mouse_out", 0 ) + animation( "mouse_over", 40 ) +
                                  animation( "mouse_button_up", 40 ) + "</Button>\n" )
        .string();
}

SDL_Event Down( int x )
{
    return platform::ButtonRecord( true, 1, x );
}

SDL_Event Up( int x )
{
    return platform::ButtonRecord( false, 1, x );
}

TEST( ButtonFrame, QueuedRecordsClickOnceTheFramesShowTheHoverCellAndMovingOffClicksNothing )
{
    testsupport::CTempFolder folder;
    testsupport::CHeadlessUiRun run;
    // The button's sprite file names its picture in the player's folder.
    testsupport::CScopedEnv documents( "QUILLO_DOCUMENTS", folder.Path().c_str() );
    ceng::ui::CButtonWidget* button = new ceng::ui::CButtonWidget(
        ceng::ui::CDesktopWidget::GetSingletonPtr(), CRect<int>( 100, 100, 40, 20 ), false, "ok", ButtonSprite( folder ), 1 );
    testsupport::CSignalLog signals;
    signals.Listen( *button );

    // An empty record list still renders a frame, which gives the idle picture before any input.
    CFrameImage frame = run.Run( {} );
    EXPECT_TRUE( Near( frame.GetPixel( 110, 110 ), 255, 0, 0 ) ) << "idle cell";
    // The button ends at x = 140, so x = 145 shows the black background: only one 40-pixel cell is
    // drawn, not the whole 80-pixel sheet.
    EXPECT_TRUE( Near( frame.GetPixel( 145, 110 ), 0, 0, 0 ) ) << "one cell wide";

    frame = run.Run( { platform::MotionRecord( 110, 110 ) } );
    EXPECT_TRUE( Near( frame.GetPixel( 110, 110 ), 0, 255, 0 ) ) << "hover cell";

    // A press and a release at the same spot inside the button give exactly one click.
    frame = run.Run( { Down( 110 ), Up( 110 ) } );
    EXPECT_EQ( signals.log, ( std::vector<std::string>{ "click" } ) );
    EXPECT_TRUE( Near( frame.GetPixel( 110, 110 ), 0, 255, 0 ) ) << "still under the pointer";

    frame = run.Run( { platform::MotionRecord( 300, 200 ) } );
    EXPECT_TRUE( Near( frame.GetPixel( 110, 110 ), 255, 0, 0 ) ) << "idle again";

    // Press on the button, move off, release: the mouse-out cancels the press.
    frame = run.Run( { platform::MotionRecord( 110, 110 ), Down( 110 ), platform::MotionRecord( 300, 200 ), Up( 300 ) } );
    EXPECT_EQ( signals.Count( "click" ), 1 );
    EXPECT_TRUE( Near( frame.GetPixel( 110, 110 ), 255, 0, 0 ) );
}

} // namespace
