/*
 * Builds a headless screen with three solid 8 x 8 images, places widgets on the singleton desktop
 * and reads pixels back from each drawn frame. The checks cover the stacking of siblings, a child
 * drawn over its parent, Raise, and a move that carries a child along.
 */
#include <gtest/gtest.h>

#include "ceng/gfx/sprites/screen_frame.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/widget.h"
#include "support/pixel_near.h"

namespace {

using ceng::CRect;
using ceng::ui::CDesktopWidget;
using ceng::ui::CWidget;
using testsupport::Near;

// Two overlapping widgets on the desktop, drawn headless: the front child is on top, Raise
// brings the other forward, and moving a parent carries its child's picture along.
TEST( WidgetFrame, TheFrontChildIsDrawnOnTopAndRaiseChangesThat )
{
    testsupport::CScreenFrame frame;
    const std::string red = frame.SolidPng( "red.png", 8, 8, { 255, 0, 0, 255 } );
    const std::string blue = frame.SolidPng( "blue.png", 8, 8, { 0, 0, 255, 255 } );
    const std::string green = frame.SolidPng( "green.png", 8, 8, { 0, 255, 0, 255 } );
    CDesktopWidget* desktop = CDesktopWidget::GetSingletonPtr();
    desktop->Resize( 480, 320 );
    CWidget* back = new CWidget( desktop, CRect<int>( 20, 20, 100, 60 ), false, "back", red );
    // Added after back, so it is in front; its 80..179 by 40..99 area overlaps back's 20..119 by
    // 20..79, and (100, 50) lies in both.
    new CWidget( desktop, CRect<int>( 80, 40, 100, 60 ), false, "front", blue );
    // Relative to back, so its absolute rectangle is (25, 25, 20, 10), which holds (30, 30).
    new CWidget( back, CRect<int>( 5, 5, 20, 10 ), true, "badge", green );

    platform::CFrameImage picture = frame.Draw();
    EXPECT_TRUE( Near( picture.GetPixel( 30, 30 ), 0, 255, 0 ) ) << "the badge over its parent";
    EXPECT_TRUE( Near( picture.GetPixel( 50, 30 ), 255, 0, 0 ) ) << "the back widget, scaled to 100 x 60";
    EXPECT_TRUE( Near( picture.GetPixel( 100, 50 ), 0, 0, 255 ) ) << "the overlap shows the front widget";
    EXPECT_TRUE( Near( picture.GetPixel( 170, 90 ), 0, 0, 255 ) );
    EXPECT_TRUE( Near( picture.GetPixel( 300, 200 ), 0, 0, 0 ) ) << "nothing there";

    back->Raise();
    picture = frame.Draw();
    EXPECT_TRUE( Near( picture.GetPixel( 100, 50 ), 255, 0, 0 ) ) << "raised: the back widget on top";
    EXPECT_TRUE( Near( picture.GetPixel( 30, 30 ), 0, 255, 0 ) ) << "its badge still over it";

    // Back goes to (220, 120) and the badge to (225, 125); (100, 50) is then covered only by
    // front.
    back->MoveBy( 200, 100 );
    picture = frame.Draw();
    EXPECT_TRUE( Near( picture.GetPixel( 230, 130 ), 0, 255, 0 ) ) << "the badge moved with its parent";
    EXPECT_TRUE( Near( picture.GetPixel( 100, 50 ), 0, 0, 255 ) );
    delete desktop;
}

} // namespace
