// The leaderboard window: one board at a time, the others dimmed, and a window deleted while
// its board is open is not called back.
#include "quillo_full/ui/menus/cleaderboardwidget.h"

#include <gtest/gtest.h>

#include <memory>

#include "ceng/gfx/ctextsprite.h"
#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/widget_probe.h"
#include "quillo_full/flow_fixture.h"
#include "support/engine_pass.h"
#include "support/temp_folder.h"
#include "vo/services/gamecenterdelegate.h"
#include "vo/services/gamecenterscreen.h"
#include "vo/services/local_game_service.h"
#include "vo/services/quillogamecentermanager.h"

namespace {

using quillo::CLeaderboardWidget;

// Builds leaderboard windows with the score service on or off, and after each test deletes the
// desktop and both service singletons, then runs pending engine jobs.
class LeaderboardWidget : public flowtest::FlowFixture
{
protected:
    ~LeaderboardWidget() override
    {
        delete ceng::ui::CDesktopWidget::GetSingletonPtr();
        ceng::CSingletonPtr<CQuilloGameCenterManager>::Delete();
        ceng::CSingletonPtr<platform::CLocalGameService>::Delete();
        testsupport::RunEngineJobsAndThreads();
    }

    CLeaderboardWidget* Make( bool service )
    {
        // A value of "1" turns the service off. Each call replaces the previous scope object, so
        // only the latest setting holds.
        serviceOff = std::make_unique<testsupport::CScopedEnv>( "QUILLO_NO_SCORES", service ? nullptr : "1" );
        if( service )
        {
            // Signing in happens only when the service is on, and its jobs are run before the
            // window is built.
            CQuilloGameCenterManager::GetSingletonPtr()->AuthenticateLocalUser();
            testsupport::RunEngineJobsAndThreads();
        }
        return new CLeaderboardWidget( testsupport::Desktop(), ceng::CRect<int>( 0, 0, 480, 320 ), "option Window" );
    }
    // The tests read 255 as a fully shown button and 64 as a dimmed one.
    static int Alpha( const ceng::ui::CButtonWidget* button ) { return button->GetSprite()->GetAlpha(); }
    // Clicks the open board away; its close reaches the delegate at the next engine pass.
    void CloseBoard()
    {
        // Fails the test if no board screen is open, since there would be nothing to click away.
        CGameCenterScreen* screen =
            CQuilloGameCenterManager::GetSingletonPtr()->GetGameCenterDelegate()->GetScreen();
        ASSERT_NE( screen, nullptr );
        const ceng::CRect<int> r = screen->GetRect();
        testsupport::Click( r.x + 10, r.y + 10 );
        testsupport::RunEngineJobsAndThreads();
    }

    std::unique_ptr<testsupport::CScopedEnv> serviceOff;
};

TEST_F( LeaderboardWidget, FiveGroupButtonsStackedAtTheCentre )
{
    CLeaderboardWidget* window = Make( true );
    // The five buttons are centred at x 240, at y 80, 115, 150, 185 and 220, which is 35 px apart.
    for( int i = 0; i < CLeaderboardWidget::group_count; ++i )
    {
        const ceng::CRect<int> r = window->myGroupButtons[ i ]->GetRect();
        EXPECT_NEAR( r.x + r.w / 2.0, 240, 1 ) << i;
        EXPECT_NEAR( r.y + r.h / 2.0, 80 + 35 * i, 1 ) << i;
    }
    EXPECT_EQ( window->myExitButton->GetRect().y, 235 );
    // The title plate at the top is not left empty.
    const auto* text = dynamic_cast<const ceng::CTextSprite*>( window->myTitle.Get() );
    ASSERT_NE( text, nullptr );
    EXPECT_EQ( text->GetText(), "Best Times" );
    const ceng::CRect<int> title = window->myTitle->GetRect();
    EXPECT_NEAR( title.x + title.w / 2.0, 240, 1 );
    EXPECT_NEAR( title.y + title.h / 2.0, 20, 1 );
}

TEST_F( LeaderboardWidget, APressWaitsForTheBoardAndDimsTheOthers )
{
    CLeaderboardWidget* window = Make( true );
    // Middle is index 2 of the five group buttons, so it stays at 255 and the other four drop to
    // 64.
    window->OnClickMiddle();
    ASSERT_TRUE( window->myIsWaiting );
    for( int i = 0; i < CLeaderboardWidget::group_count; ++i )
        EXPECT_EQ( Alpha( window->myGroupButtons[ i ] ), i == 2 ? 255 : 64 ) << i;

    window->OnClickEasy(); // ignored while the board is open
    // Easy is index 1; it stays dimmed because the press was refused.
    EXPECT_EQ( Alpha( window->myGroupButtons[ 1 ] ), 64 );

    CloseBoard();
    EXPECT_FALSE( window->myIsWaiting );
    for( int i = 0; i < CLeaderboardWidget::group_count; ++i )
        EXPECT_EQ( Alpha( window->myGroupButtons[ i ] ), 255 ) << i;
    window->OnClickEasy();
    EXPECT_TRUE( window->myIsWaiting );
}

TEST_F( LeaderboardWidget, WithoutTheServiceItKeepsWaiting )
{
    // With the service off no board opens, so the close that clears myIsWaiting never arrives.
    CLeaderboardWidget* window = Make( false );
    window->OnClickIntroduction();
    testsupport::RunEngineJobsAndThreads();
    EXPECT_TRUE( window->myIsWaiting );
}

TEST_F( LeaderboardWidget, AWindowDeletedWhileItsBoardIsOpenIsNotCalledBack )
{
    CLeaderboardWidget* window = Make( true );
    window->OnClickHard();
    // The window is deleted while its board is still open; the delegate must not call back into it
    // when the board closes.
    delete window;
    CloseBoard(); // under ASan a call into the deleted window would fail here
    // A new window after that close starts out not waiting.
    CLeaderboardWidget* next = Make( true );
    EXPECT_FALSE( next->myIsWaiting );
}

TEST_F( LeaderboardWidget, WhileDyingPressesAreIgnored )
{
    CLeaderboardWidget* window = Make( true );
    window->KillMe();
    EXPECT_TRUE( window->myIsDying );
    const ceng::CRect<int> r = window->myGroupButtons[ 0 ]->GetRect();
    testsupport::Click( r.x + r.w / 2, r.y + r.h / 2 );
    // Neither the tap nor the direct call starts a wait once KillMe has run.
    window->OnClickIntroduction();
    EXPECT_FALSE( window->myIsWaiting );
}

} // namespace
