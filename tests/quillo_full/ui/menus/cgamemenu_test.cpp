/*
 * Tests the pause menu CGameMenu and the restart overlay through the desktop. Buttons are tapped
 * at their middles with simulated clicks, time is moved on with Threads, and the outcome is read
 * from the menu's public flags, its closing time, the fade sprite and the load-level strip. The
 * fixture creates the desktop and keeps the menu and overlay in unique_ptrs. Its destructor
 * releases them before deleting the desktop and the leaderboard and local service singletons.
 */
#include "quillo_full/ui/menus/cgamemenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/widget_probe.h"
#include "quillo_full/flow_fixture.h"
#include "quillo_full/ui/cblackfader.h"
#include "quillo_full/ui/menus/cloadlevelwidget.h"
#include "quillo_full/ui/menus/crestartlevelmenu.h"
#include "support/engine_pass.h"
#include "support/temp_folder.h"
#include "vo/services/local_game_service.h"
#include "vo/services/quillogamecentermanager.h"

namespace {

using quillo::CGameMenu;
using quillo::CGameMenuGameCenterDelegate;
using quillo::CRestartLevelMenu;
// A pointer to one of the main-menu widget's button members, so a table row can name which button
// to tap.
typedef ceng::ui::CButtonWidget* quillo::CMainMenuWidget::*Member;

// Taps the middle of a button through the desktop, as the player would.
void Tap( const ceng::ui::CButtonWidget* button )
{
    const ceng::CRect<int> r = button->GetRect();
    testsupport::Click( r.x + r.w / 2, r.y + r.h / 2 );
}

// The menus over a fake clock and fake graphics, the desktop of the game's size, the
// leaderboard service on or off as the test asks.
class GameMenuTest : public flowtest::FlowFixture
{
protected:
    GameMenuTest() { testsupport::Desktop(); }
    ~GameMenuTest() override
    {
        menu.reset();
        restart.reset();
        delete ceng::ui::CDesktopWidget::GetSingletonPtr();
        ceng::CSingletonPtr<CQuilloGameCenterManager>::Delete();
        ceng::CSingletonPtr<platform::CLocalGameService>::Delete();
    }

    CGameMenu& Open( bool onMap = false )
    {
        // Any earlier menu held here is destroyed when the new one takes its place.
        menu = std::make_unique<CGameMenu>( onMap );
        return *menu;
    }
    void SignIn()
    {
        // Runs the pending engine jobs so the sign-in has finished before the test opens a menu;
        // the leaderboard button is only expected after this.
        CQuilloGameCenterManager::GetSingletonPtr()->AuthenticateLocalUser();
        testsupport::RunEngineJobsAndThreads();
    }
    quillo::CMainMenuWidget* Panel() const { return menu->GetWidget(); }

    // Keeps QUILLO_NO_SCORES unset for the whole test, which leaves the score service on.
    testsupport::CScopedEnv serviceOn{ "QUILLO_NO_SCORES", nullptr };
    std::unique_ptr<CGameMenu> menu;
    std::unique_ptr<CRestartLevelMenu> restart;
};

TEST_F( GameMenuTest, EachButtonNotesItsCommandFadesToBlackAndClosesTheMenu )
{
    // Each row gives the button to tap, the one flag it should set (nullptr for none) and whether
    // a fade sprite should appear.
    const struct
    {
        Member button;
        bool CGameMenu::*flag;
        bool fades;
        const char* why;
    } cases[] = {
        { &quillo::CMainMenuWidget::myContinueButton, nullptr, false, "Resume Game only closes" },
        { &quillo::CMainMenuWidget::myRestartButton, &CGameMenu::myRestart, true, "Restart Game" },
        { &quillo::CMainMenuWidget::mySelectLevelButton, &CGameMenu::mySelectLevel, true, "Select Level" },
        { &quillo::CMainMenuWidget::myQuitButton, &CGameMenu::myQuitToTitle, true, "Quit to Title" },
    };
    for( const auto& c : cases )
    {
        // The long wait lets the previous row's fade finish, and the extra 17 ms pass clears its
        // sprite before the next row starts.
        Threads( 5000 ); // any earlier fade is over
        Threads( 17 );
        ASSERT_EQ( quillo::GetFadeSprite(), nullptr ) << c.why;
        CGameMenu& opened = Open();
        EXPECT_EQ( opened.GetWidget()->GetName(), "mainmenu Window" );
        EXPECT_EQ( opened.GetWidget()->GetRect(), ceng::ui::CDesktopWidget::GetSingletonPtr()->GetRect() );
        Tap( Panel()->*c.button );
        EXPECT_TRUE( opened.IsClosing() ) << c.why;
        // Exactly the row's flag is true; for Resume all three stay false.
        for( bool CGameMenu::*flag : { &CGameMenu::myRestart, &CGameMenu::mySelectLevel, &CGameMenu::myQuitToTitle } )
            EXPECT_EQ( opened.*flag, flag == c.flag ) << c.why;
        EXPECT_EQ( quillo::GetFadeSprite() != nullptr, c.fades ) << c.why;
        // Every overlay frame must be heading to alpha 0.
        for( int i = 0; i < quillo::CMenuOverlay::frame_count; ++i )
            EXPECT_EQ( opened.GetOverlay().GetTargetAlpha( i ), 0 ) << "the overlay clears: " << c.why;
    }
}

TEST_F( GameMenuTest, ASecondChoiceWhileClosingIsIgnored )
{
    CGameMenu& opened = Open();
    Tap( Panel()->myContinueButton );
    Threads( 300 );
    const unsigned int closingMs = opened.GetClosingTime();
    // The closing time counts from the tap, so it reads 300 after a 300 ms wait.
    EXPECT_EQ( closingMs, 300u );
    // The buttons are dead after a tap; the slots refuse too.
    Tap( Panel()->myContinueButton );
    opened.Command_Resume();
    opened.Command_QuitToMenu();
    opened.Command_RestartLevel();
    opened.Command_LoadLevel();
    EXPECT_EQ( opened.GetClosingTime(), closingMs ) << "the second Resume does not restart the closing";
    EXPECT_FALSE( opened.myQuitToTitle );
    EXPECT_FALSE( opened.myRestart );
    EXPECT_FALSE( opened.mySelectLevel );
}

TEST_F( GameMenuTest, SelectLevelOpensTheStripAt1500MsAndEscClosesOnlyTheStrip )
{
    CGameMenu& opened = Open();
    Tap( Panel()->mySelectLevelButton );
    EXPECT_TRUE( opened.HasLoadLevelStrip() ) << "due: the menu must wait for it";
    // Advances in 17 ms frames while the next frame would still land at or before 1500. After 88
    // frames the time is 1496, the loop stops, and the strip must still be absent; one more frame
    // reaches 1513 and opens it.
    while( opened.GetClosingTime() + 17 <= 1500 )
    {
        Threads( 17 );
        opened.Update();
    }
    EXPECT_EQ( opened.GetLoadLevelStrip(), nullptr ) << "not before 1500 ms";
    Threads( 17 );
    opened.Update();
    quillo::CLoadLevelWidget* strip = opened.GetLoadLevelStrip();
    ASSERT_NE( strip, nullptr );
    EXPECT_FALSE( opened.mySelectLevel ) << "opened once";
    EXPECT_FALSE( strip->myContinueMode ) << "its exit leads back to the level";

    // Closing the menu marks the open strip as dying as well.
    opened.KillMe();
    EXPECT_TRUE( strip->myIsDying );
    const unsigned int closingMs = opened.GetClosingTime();
    // Deleted once more than 1450 ms of its own clock have passed since it began closing.
    for( int i = 0; i < 85; ++i )
    {
        Threads( 17 );
        opened.Update();
    }
    // 85 frames make 1445 ms, so the strip is still kept; the 86th frame passes 1450 and the strip
    // is deleted.
    ASSERT_EQ( opened.GetLoadLevelStrip(), strip ) << "1445 ms";
    Threads( 17 );
    opened.Update();
    EXPECT_EQ( opened.GetLoadLevelStrip(), nullptr );
    EXPECT_FALSE( opened.HasLoadLevelStrip() );
    EXPECT_GT( opened.GetClosingTime(), closingMs ) << "the menu itself was closing all along";
    EXPECT_FALSE( opened.myLevelChosen );
}

TEST_F( GameMenuTest, TheFirstLevelChosenOnTheStripIsNotedAndClosesTheStrip )
{
    CGameMenu& opened = Open();
    Tap( Panel()->mySelectLevelButton );
    while( opened.GetLoadLevelStrip() == nullptr && opened.GetClosingTime() < 5000 )
    {
        Threads( 17 );
        opened.Update();
    }
    quillo::CLoadLevelWidget* strip = opened.GetLoadLevelStrip();
    ASSERT_NE( strip, nullptr );
    // The tap at x = 2 * 68 + 5 is expected to choose level 3 and start the strip's close.
    strip->PrivateSignalCallerXY( 2 * 68 + 5, 10 );
    EXPECT_TRUE( opened.myLevelChosen );
    EXPECT_EQ( opened.myChosenLevel, 3 );
    EXPECT_TRUE( strip->myIsDying );

    // Once chosen, later choices are ignored, also after the level task has taken the first.
    opened.myLevelChosen = false;
    opened.Command_FromLoadLevel( 7 );
    EXPECT_FALSE( opened.myLevelChosen );
    EXPECT_EQ( opened.myChosenLevel, 3 );
}

TEST_F( GameMenuTest, OnTheMapToTheMapResumesAndQuitQuits )
{
    // On the map there is no Restart button, and the select-level button acts as a plain resume.
    // Its signal is fired directly instead of through a tap.
    Open( true );
    EXPECT_EQ( Panel()->myRestartButton, nullptr );
    Panel()->mySelectLevelButton->myClickSignal();
    EXPECT_TRUE( menu->IsClosing() );
    EXPECT_FALSE( menu->myQuitToTitle );

    Open( true );
    Panel()->myQuitButton->myClickSignal();
    EXPECT_TRUE( menu->myQuitToTitle );
}

TEST_F( GameMenuTest, TheLeaderboardBringsTheButtonsBackWhenItClosesAndForgetsADeletedMenu )
{
    SignIn();
    Open();
    ASSERT_NE( Panel()->myLeaderboardButton, nullptr );
    Tap( Panel()->myLeaderboardButton );
    EXPECT_FALSE( menu->IsClosing() ) << "the board opens over the menu";
    // While the board is open, the delegate points at this menu.
    EXPECT_EQ( CGameMenuGameCenterDelegate::Get().GetMenu(), menu.get() );

    // A tap closes the board; its close reaches the menu at the next engine pass.
    testsupport::Click( 10, 10 );
    Threads( 17 );
    // The Restart tap works only because the board's close reached the menu during the 17 ms pass.
    Tap( Panel()->myRestartButton );
    EXPECT_TRUE( menu->myRestart ) << "the board closed: the buttons work again";

    // A menu deleted while its board is open: the board's close must not reach it.
    Open();
    Tap( Panel()->myLeaderboardButton );
    // Deleting the menu must clear the delegate's pointer to it, so the later close has no menu to
    // reach.
    menu.reset();
    EXPECT_EQ( CGameMenuGameCenterDelegate::Get().GetMenu(), nullptr );
    testsupport::Click( 10, 10 );
    Threads( 17 );
}

TEST_F( GameMenuTest, TheRestartOverlayRestartsOnATapAndOnlyOnce )
{
    // The restart overlay's tap target covers the full 480 x 320 screen, so a tap anywhere
    // restarts.
    restart = std::make_unique<CRestartLevelMenu>();
    ceng::ui::CButtonWidget* target = restart->GetTapTarget();
    ASSERT_NE( target, nullptr );
    EXPECT_EQ( target->GetRect(), ceng::CRect<int>( 0, 0, 480, 320 ) );
    EXPECT_FALSE( restart->IsClosing() );
    testsupport::Click( 50, 300 );
    EXPECT_TRUE( restart->myRestartChosen );
    EXPECT_TRUE( restart->IsClosing() );
    EXPECT_NE( quillo::GetFadeSprite(), nullptr ) << "the screen fades to black";
    Threads( 600 );
    restart->myRestartChosen = false;
    restart->Command_Restart();
    EXPECT_FALSE( restart->myRestartChosen ) << "a second tap while closing is ignored";
    // Neither the second command nor the 600 ms wait restarts the closing; the closing time keeps
    // counting from the first tap.
    EXPECT_EQ( restart->GetClosingTime(), 600u );
}

} // namespace
