#include "quillo_full/ui/menus/copenmenubutton.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ceng/gfx/animation/animatedsprite.h"
#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/widget_probe.h"
#include "ceng/utils/timer/globalapptimer.h"
#include "quillo_full/options/cglobaloptions.h"
#include "support/fake_clock.h"
#include "support/fresh_options.h"
#include "support/memory_surface.h"

namespace {

using quillo::COpenMenuButton;

// Fresh options, a desktop of its own and the application clock on a fake clock; the tab is
// made by Make() once the test has set "mouseOnlyMenu".
class OpenMenuButtonTest : public ::testing::Test
{
protected:
    OpenMenuButtonTest() { ceng::CGlobalAppTimer::GetSingletonPtr()->SetTime( 100000 ); }
    ~OpenMenuButtonTest() override
    {
        tab.reset();
        delete ceng::ui::CDesktopWidget::GetSingletonPtr();
    }

    COpenMenuButton& Make( int mouseOnlyMenu = 1 )
    {
        ceng::CSingleton<quillo::CGlobalOptions>::GetSingletonPtr()->gameplay->mouseOnlyMenu = mouseOnlyMenu;
        testsupport::Desktop();
        tab = std::make_unique<COpenMenuButton>();
        return *tab;
    }

    // One update after a step of ms; the top edge of the widget afterwards (or 1 without one).
    int Step( unsigned int ms = 21 )
    {
        clock.Advance( ms );
        tab->Update();
        return tab->GetWidget() != nullptr ? tab->GetWidget()->GetRect().y : 1;
    }

    // Steps until the slide stops (at most 40 steps); the tops seen on the way.
    std::vector<int> Settle()
    {
        std::vector<int> tops;
        for( int i = 0; i < 40 && tab->GetWidget()->myIsMoving; ++i )
            tops.push_back( Step() );
        return tops;
    }

    testsupport::CFakeClock clock{ 100000 };
    testsupport::CFreshOptions options;
    testsupport::CFakeGfxFactory graphics;
    std::unique_ptr<COpenMenuButton> tab;
};

TEST_F( OpenMenuButtonTest, TheOptionDecidesWhetherTheTabExistsAndWhereItSettles )
{
    const struct
    {
        int mouseOnlyMenu;
        bool widget;
        int settledTop;
        const char* why;
    } cases[] = {
        { 0, false, 1, "no tab at all" },
        { 1, true, -13, "slides into view" },
        { 2, true, -46, "exists but stays above the screen" },
        { -1, true, -46, "any value but 1 keeps it above" },
    };
    for( const auto& c : cases )
    {
        COpenMenuButton& button = Make( c.mouseOnlyMenu );
        EXPECT_EQ( button.GetWidget() != nullptr, c.widget ) << c.why;
        EXPECT_EQ( ceng::ui::CDesktopWidget::GetSingletonPtr()->ClampChildRect( ceng::CRect<int>( 0, -40, 10, 10 ) ).y, -40 )
            << "the desktop lets children hang above its edge: " << c.why;
        int top = 1;
        for( int i = 0; i < 30; ++i )
            top = Step();
        EXPECT_EQ( top, c.settledTop ) << c.why;
        if( button.GetWidget() != nullptr )
            button.GetWidget()->ClickOnOpen();
        EXPECT_EQ( button.ShouldWeOpenThings(), c.widget ) << "a tap opens only through a tab: " << c.why;
        tab.reset();
    }
}

TEST_F( OpenMenuButtonTest, TheSlideHalvesTheDistanceEvery20MsAndStopsOnItsTarget )
{
    COpenMenuButton& button = Make();
    EXPECT_EQ( Step( 20 ), -13 ) << "not more than 20 ms yet: the widget stands where it was made";
    const std::vector<int> tops = Settle();
    // -46.8 halves towards -13.104: -29.95, -21.53, -17.32, -15.21, -14.16, then -13.63 is
    // close enough to settle.
    EXPECT_EQ( tops, ( std::vector<int>{ -29, -21, -17, -15, -14, -13 } ) );
    EXPECT_FLOAT_EQ( button.GetWidget()->myPosition.y, -13.104f );
    EXPECT_FLOAT_EQ( button.GetWidget()->myPosition.x, 414.648f );
    EXPECT_EQ( button.GetWidget()->GetRect().x, 414 );
    EXPECT_EQ( Step( 500 ), -13 ) << "a settled tab stays";
}

TEST_F( OpenMenuButtonTest, TapsWaitForThePollAndTwoTapsOpenOnce )
{
    COpenMenuButton& button = Make();
    Settle();
    const ceng::CRect<int> rect = button.GetWidget()->myButton->GetRect();
    const int x = rect.x + rect.w / 2;
    const int y = rect.y + rect.h - 5;

    testsupport::Click( x, y );
    Step( 1000 );
    EXPECT_TRUE( button.ShouldWeOpenThings() ) << "a tap stays pending until the owner polls";
    EXPECT_FALSE( button.ShouldWeOpenThings() ) << "and is read once";

    testsupport::Click( x, y );
    testsupport::Click( x, y );
    EXPECT_TRUE( button.ShouldWeOpenThings() );
    EXPECT_FALSE( button.ShouldWeOpenThings() ) << "two taps before a poll open once";

    testsupport::Click( 100, 100 );
    EXPECT_FALSE( button.ShouldWeOpenThings() ) << "a tap elsewhere";
}

TEST_F( OpenMenuButtonTest, HoverShowAndHideMoveTheTabAndRepeatsChangeNothing )
{
    COpenMenuButton& button = Make();
    Settle();

    button.MouseMove( ceng::CPoint<int>( 470, 20 ) ); // the hit rectangle's corner counts
    EXPECT_TRUE( button.GetWidget()->myIsMoving );
    EXPECT_EQ( Settle().back(), 0 ) << "over: drops to the top edge";

    button.MouseMove( ceng::CPoint<int>( 471, 20 ) );
    EXPECT_EQ( Settle().back(), -13 ) << "out again";

    button.Show();
    EXPECT_FALSE( button.GetWidget()->myIsMoving ) << "Show on a shown tab changes nothing";

    button.Hide();
    EXPECT_TRUE( button.IsHidden() );
    EXPECT_EQ( Settle().back(), -46 );
    button.Hide();
    button.MouseMove( ceng::CPoint<int>( 440, 5 ) );
    EXPECT_FALSE( button.GetWidget()->myIsMoving ) << "Hide again and hovering while hidden change nothing";

    button.Show();
    EXPECT_EQ( Settle().back(), -13 );
}

// A tap on the lit tab opens the pause menu; the level hears no pointer while it stands, so
// the tab is told nothing until the menu closes and shows it again: then it comes back unlit.
TEST_F( OpenMenuButtonTest, ShownAgainAfterTheMenuTheTabIsNoLongerLit )
{
    COpenMenuButton& button = Make();
    Settle();
    button.MouseMove( ceng::CPoint<int>( 440, 5 ) );
    auto* sprite = dynamic_cast<ceng::CAnimatedSprite*>( button.GetWidget()->myButton->GetSprite().Get() );
    ASSERT_NE( sprite, nullptr ) << "the tab's button is an animated sprite";
    sprite->PlayAnimation( "mouse_over" );
    ASSERT_EQ( Settle().back(), 0 );

    button.Show();
    EXPECT_EQ( Settle().back(), -13 ) << "back at its resting place";
    EXPECT_EQ( sprite->GetCurrentAnimationName(), "mouse_out" );
    button.MouseMove( ceng::CPoint<int>( 440, 5 ) );
    EXPECT_EQ( Settle().back(), 0 ) << "and lights again under the pointer";
}

TEST_F( OpenMenuButtonTest, ATabWhoseDesktopIsGoneIsLeftAlone )
{
    COpenMenuButton& button = Make();
    delete ceng::ui::CDesktopWidget::GetSingletonPtr(); // the UI stops first
    EXPECT_EQ( button.GetWidget(), nullptr );
    EXPECT_FALSE( button.ShouldWeOpenThings() );
    button.Update();
    tab.reset(); // and the tab does not delete its widget twice
}

} // namespace
