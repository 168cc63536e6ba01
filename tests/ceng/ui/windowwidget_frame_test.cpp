/*
 * Draws a 300 x 200 window on a 480 x 320 desktop through a headless screen frame and checks
 * sampled pixels against rough colour classes: a bluish title bar and maximize button, a reddish
 * close button, a dark but not black body, and black beside the window. The three predicates at
 * the top define those classes, and Near compares a pixel with one exact colour within a
 * tolerance. After the window is resized, the frame is drawn again, so the later samples read the
 * new picture.
 */
#include <gtest/gtest.h>

#include "ceng/gfx/sprites/screen_frame.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/windowwidget.h"
#include "support/pixel_near.h"

namespace {

using ceng::CRect;
using ceng::ui::CDesktopWidget;
using ceng::ui::CWindowWidget;
using platform::CRgba;
using testsupport::Near;

bool Reddish( const CRgba& p )
{
    // A red-dominant pixel: strong red with both green and blue low, which is how the close button
    // is recognised.
    return p.r > 120 && p.g < 110 && p.b < 110;
}

bool Bluish( const CRgba& p )
{
    // Blue must beat red by more than 30, so greys and the white outline, whose channels are about
    // equal, do not count as bluish.
    return p.b > 60 && p.b > p.r + 30;
}

bool Dark( const CRgba& p )
{
    // An exactly black pixel also passes, so the body check adds a separate test that the pixel is
    // not black.
    return p.r < 50 && p.g < 50 && p.b < 60;
}

// The console window's own images, drawn headless: body, title bar and the two buttons in
// their 20-pixel places, over the title bar; after a resize the buttons follow the right edge.
TEST( WindowWidgetFrame, ShowsItsBodyTitleBarAndButtons )
{
    testsupport::CScreenFrame frame;
    CDesktopWidget* desktop = CDesktopWidget::GetSingletonPtr();
    desktop->Resize( 480, 320 );
    // The rect is (x, y, width, height), so the window covers x 40 to 340 and y 40 to 240; the
    // sample points below are picked inside or outside these bounds.
    CWindowWidget* window = new CWindowWidget( desktop, CRect<int>( 40, 40, 300, 200 ), false, "Test", "data/gui/background.png" );

    platform::CFrameImage picture = frame.Draw();
    EXPECT_TRUE( Bluish( picture.GetPixel( 100, 52 ) ) ) << "the title bar";
    EXPECT_TRUE( Bluish( picture.GetPixel( 294, 46 ) ) ) << "the maximize button";
    EXPECT_TRUE( Near( picture.GetPixel( 300, 48 ), 240, 240, 240, 40 ) ) << "its white outline";
    // x 317 falls within the last 25 pixels before the right edge at 340, where the close button
    // sits.
    EXPECT_TRUE( Reddish( picture.GetPixel( 317, 46 ) ) ) << "the close button";
    EXPECT_TRUE( Dark( picture.GetPixel( 310, 64 ) ) ) << "the buttons end 20 pixels down";
    EXPECT_TRUE( Dark( picture.GetPixel( 150, 150 ) ) && !Near( picture.GetPixel( 150, 150 ), 0, 0, 0, 4 ) ) << "the body";
    EXPECT_TRUE( Near( picture.GetPixel( 400, 150 ), 0, 0, 0 ) ) << "nothing beside the window";

    // The top-left corner stays at (40, 40), so the right edge moves to 240 and the close button
    // to about x 217.
    window->Resize( 200, 100 );
    picture = frame.Draw();
    EXPECT_TRUE( Reddish( picture.GetPixel( 217, 46 ) ) ) << "the close button follows the right edge";
    EXPECT_TRUE( Near( picture.GetPixel( 300, 150 ), 0, 0, 0 ) );
    // The desktop is a singleton, and it is deleted here so that a later test does not inherit it.
    delete desktop;
}

} // namespace
