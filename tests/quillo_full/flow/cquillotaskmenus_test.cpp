// The in-level menus on a running level: the corner tab and Esc open the pause menu, its
// commands act 1400 ms into its closing, its level-select strip, the restart overlay, the
// tutorial, the movie bars and the level's console verbs.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ceng/gfx/animation/animationupdator.h"
#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/modifiedbuttonwidget.h"
#include "ceng/ui/widget_probe.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "mySDL/sdl_events.h"
#include "quillo_full/flow/cquillotaskconsole.h"
#include "quillo_full/gameplay/cmousecontroller.h"
#include "quillo_full/level_task_fixture.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/ui/cblackfader.h"
#include "quillo_full/ui/menus/cgamemenu.h"
#include "quillo_full/ui/menus/cloadlevelwidget.h"
#include "quillo_full/ui/menus/copenmenubutton.h"
#include "quillo_full/ui/menus/crestartlevelmenu.h"
#include "quillo_full/ui/menus/ctutorialrunner.h"
#include "quillo_full/world/cuserpin.h"
#include "support/temp_folder.h"

namespace {

using flowtest::CFakeLevelMap;
using flowtest::Impl;
using flowtest::Levels;
using quillo::CMainMenuWidget;

// Taps the middle of a widget through the desktop, as the player would.
void Tap( const ceng::ui::CWidget* widget )
{
    // A null widget fails the test here, but a fatal gtest assertion inside a helper only returns
    // from Tap, so the calling test carries on unless it checks for the failure itself.
    ASSERT_NE( widget, nullptr );
    const ceng::CRect<int> r = widget->GetRect();
    // The click goes to the centre of the rectangle, using integer halves. For the continue button
    // at (140, 126, 197, 28), that is (140 + 98, 126 + 14) = (238, 140).
    testsupport::Click( r.x + r.w / 2, r.y + r.h / 2 );
}

// A level with one box ("one") at the physics origin, in a file the test may change; the
// desktop the size the UI gives it; no leaderboard service.
class LevelMenus : public flowtest::LevelTask
{
protected:
    // The destructor stops the level task before it deletes the desktop singleton. That way the
    // level is shut down while the desktop its menus were placed on still exists.
    LevelMenus() { testsupport::Desktop(); }
    ~LevelMenus() override
    {
        task.Stop();
        delete ceng::ui::CDesktopWidget::GetSingletonPtr();
    }

    // A box that stays where it is put (density 0: static).
    static std::string Box( const char* x, const char* id )
    {
        // The x text and id are passed through unchanged. Each test tells its boxes apart only by
        // these ids, through Bodies().
        return leveltest::Body( x, "0", leveltest::Square( "<Density>0</Density>" ), id );
    }
    void StartOnBox()
    {
        // The path is kept in `level`. Tests compare GetLevelFile against it, and Start receives
        // its c_str, so the string has to stay alive as a member.
        level = bed.folder.Write( "level.xml", leveltest::Level( leveltest::World( Box( "0", "one" ) ) ) ).string();
        Start( level.c_str() );
    }
    // The file gets a second box, so that a load from it shows.
    void AddBoxToFile()
    {
        // Only the file changes. The running world keeps its single box until something loads the
        // level from the file again, so a second id in Bodies() is the sign that a reload
        // happened.
        bed.folder.Write( "level.xml", leveltest::Level( leveltest::World( Box( "0", "one" ) + Box( "3", "two" ) ) ) );
    }
    // The file loses it again, so that a second load shows.
    void RemoveBoxFromFile()
    {
        // Once a reload has put "two" into the world, the file goes back to one box. If the same
        // reload ran a second time, "two" would disappear, which lets the tests check that a
        // command ran only once.
        bed.folder.Write( "level.xml", leveltest::Level( leveltest::World( Box( "0", "one" ) ) ) );
    }
    // The ids are read from the current level's physics task, so this needs a running level.
    std::vector<std::string> Bodies() const { return leveltest::BodyIds( *impl()->GetPhysicsTask() ); }

    // Passes while the next one keeps the closing of menu (the pause menu or the restart
    // overlay) at most ms in: the pass after them crosses ms.
    template <class Menu>
    void PassUpTo( const Menu* menu, unsigned int ms )
    {
        // Each pass is taken to move the clock about 17 ms. For ms 1400, a closing time of 1380
        // gives 1397 <= 1400, so another pass runs. At 1397 the sum is 1414 > 1400 and the loop
        // stops, leaving the following Pass() as the one that crosses 1400.
        while( menu->GetClosingTime() + 17 <= ms )
            Pass();
    }
    // Menu() must be non-null here, because PassUpTo reads the menu's closing time on every check.
    void PassClosingTo( unsigned int ms ) { PassUpTo( Menu(), ms ); }

    // A null result means no pause menu is open, and the tests use that as their sign that the
    // menu has opened or has gone. The menu is still returned while it is closing.
    quillo::CGameMenu* Menu() const { return impl()->GetGameMenu(); }
    // The panel holds the menu's buttons. Some of them are null, depending on where the menu was
    // opened.
    CMainMenuWidget* Panel() const { return Menu()->GetWidget(); }

    // The member is set after the base fixture has been constructed but before any test starts a
    // level, and it lasts until the fixture is destroyed.
    testsupport::CScopedEnv noService{ "QUILLO_NO_SCORES", "1" };
    std::string level;
};

TEST_F( LevelMenus, TheTabOpensThePauseMenuWhichStopsTheLevelUntilItHasClosed )
{
    StartOnBox();
    quillo::COpenMenuButton* tab = impl()->GetOpenMenuButton();
    ASSERT_NE( tab, nullptr ) << "\"mouseOnlyMenu\" is 1 by default";
    for( int i = 0; i < 20; ++i )
        Pass();
    Tap( tab->GetWidget()->myButton );
    // Tapping the tab only asks for the menu; the level builds the menu during its own pass.
    EXPECT_EQ( Menu(), nullptr ) << "the level opens it at its next pass";
    Pass();
    ASSERT_NE( Menu(), nullptr );
    // The open menu holds the level's single pause.
    EXPECT_EQ( impl()->GetPauseCount(), 1 );
    EXPECT_EQ( Panel()->myContinueButton->GetRect(), ceng::CRect<int>( 140, 126, 197, 28 ) );

    // Paused: the level clock stands and the pointer does not draw.
    const float clock = Levels()->runClearTime;
    for( int i = 0; i < 60; ++i )
        Pass();
    EXPECT_EQ( Levels()->runClearTime, clock );
    // Pointer input sent while the menu is open does not reach the mouse controller, so no stroke
    // begins.
    impl()->MouseMove( 100, 100 );
    impl()->MouseButtonDown( 1 );
    EXPECT_FALSE( impl()->GetMouseController()->IsMouseDown() );

    Tap( Panel()->myContinueButton );
    // Continue does not remove the menu straight away. It starts a closing phase, during which the
    // menu still exists and the level stays paused.
    EXPECT_TRUE( Menu()->IsClosing() );
    // For Continue, the menu is only removed after its closing passes 1500 ms, which is later than
    // the 1400 ms at which the other commands act.
    PassClosingTo( 1500 );
    ASSERT_NE( Menu(), nullptr ) << "still there at 1500 ms";
    Pass();
    EXPECT_EQ( Menu(), nullptr ) << "gone after 1500 ms";
    EXPECT_EQ( impl()->GetPauseCount(), 0 );
    EXPECT_TRUE( impl()->IsMenuAllowed() );
    EXPECT_FALSE( tab->IsHidden() );
    // Only after the menu has gone does one more pass move the level clock again.
    Pass();
    EXPECT_GT( Levels()->runClearTime, clock ) << "the level goes on";
}

TEST_F( LevelMenus, RestartFromTheMenuReloadsTheLevelOnceTheScreenIsDarkDropsQueuedInputAndLetsGoOfTheButton )
{
    StartOnBox();
    Pass();
    // A stroke is begun and left in progress, with the button down, before Esc opens the menu.
    impl()->MouseMove( 100, 100 );
    impl()->MouseButtonDown( 1 );
    impl()->MouseMove( 140, 100 );
    ASSERT_TRUE( impl()->GetMouseController()->IsMouseDown() );
    task.Execute( "EscPressed()" );
    ASSERT_NE( Menu(), nullptr ) << "Esc opens the menu, also in the middle of a stroke";
    // The file is changed after the menu has opened, so only the reload brought about by Restart
    // can pick up the second box.
    AddBoxToFile();

    Tap( Panel()->myRestartButton );
    // Restart starts the fade to black at once, although the reload only happens 1400 ms into the
    // closing.
    EXPECT_EQ( flowtest::FadeFrame(), 7 ) << "the screen fades to black";
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    // This click is queued during the fade. The reload has to clear it, so that it cannot reach
    // the freshly loaded level.
    mySDL_PushEventAt( click, 1 );
    PassClosingTo( 1400 );
    EXPECT_EQ( Bodies(), ( std::vector<std::string>{ "one" } ) ) << "nothing before 1400 ms";
    Pass();
    EXPECT_EQ( Bodies(), ( std::vector<std::string>{ "two", "one" } ) ) << "loaded again from the file";
    SDL_Event left{};
    EXPECT_EQ( SDL_PollEvent( &left ), 0 ) << "queued input is dropped";
    // Although the stroke began before the menu opened, the restart releases the held button.
    EXPECT_FALSE( impl()->GetMouseController()->IsMouseDown() ) << "the button is let go";
    EXPECT_EQ( Menu(), nullptr ) << "the menu goes with the restart: the level takes the next press";
    EXPECT_EQ( impl()->GetPauseCount(), 0 );
    RemoveBoxFromFile();
    for( int i = 0; i < 10; ++i )
        Pass();
    // Ten more passes after the file has lost "two" leave the world unchanged, so the restart
    // command was not run a second time.
    EXPECT_EQ( Bodies(), ( std::vector<std::string>{ "two", "one" } ) ) << "the command ran once";

    // A later "LoadNextLevel()" still ends the level the usual way.
    task.Execute( "LoadNextLevel()" );
    // The restart closes the menu completely, so the normal way of ending the level still works
    // afterwards.
    EXPECT_TRUE( impl()->IsLevelEnding() );
}

TEST_F( LevelMenus, QuitAsksForTheTitleOnceTheScreenIsDark )
{
    StartOnBox();
    impl()->OpenMenu();
    Tap( Panel()->myQuitButton );
    PassClosingTo( 1400 );
    // gameLines gathers the commands the level sends to the game. It stays empty until the quit
    // takes effect.
    EXPECT_TRUE( gameLines.empty() ) << "not before 1400 ms";
    Pass();
    // The only command sent is the switch to the title menu, and the level task is released along
    // with it.
    EXPECT_EQ( gameLines, ( std::vector<std::string>{ "StartSubTask( Menu )" } ) );
    EXPECT_EQ( impl(), nullptr ) << "the level is gone";
}

TEST_F( LevelMenus, SelectLevelOpensTheStripOverThePausedLevelAndAChosenLevelLoadsAtOnce )
{
    const std::string second =
        bed.folder.Write( "second.xml", leveltest::Level( leveltest::World( Box( "3", "two" ) ) ) ).string();
    // Level number 2 of the game's list is made to point at the second file, so choosing 2 on the
    // strip loads that file.
    WriteGameLevelList( { { 2, second } } );
    StartOnBox();
    impl()->OpenMenu();
    Tap( Panel()->mySelectLevelButton );
    // The strip appears only once the menu's closing passes 1500 ms, not at 1400.
    PassClosingTo( 1500 );
    EXPECT_EQ( Menu()->GetLoadLevelStrip(), nullptr ) << "not before 1500 ms";
    Pass();
    quillo::CLoadLevelWidget* strip = Menu()->GetLoadLevelStrip();
    ASSERT_NE( strip, nullptr ) << "the menu stays for its strip";
    EXPECT_EQ( strip->GetName(), "loadgame Window" );
    EXPECT_EQ( strip->GetRect(), ceng::CRect<int>( 0, 0, 480, 320 ) );
    EXPECT_TRUE( gameLines.empty() ) << "the level is not left";
    EXPECT_EQ( impl()->GetPauseCount(), 1 );
    for( int i = 0; i < 120; ++i )
        Pass();
    // The strip does not close on its own. Across 120 passes it remains the same object.
    ASSERT_EQ( Menu()->GetLoadLevelStrip(), strip ) << "the strip waits for the player";

    // Number 2 on the strip, through the desktop as the player taps it.
    const ceng::CRect<int> numbers = strip->myStrip->GetRect();
    // The offset is measured from the strip's own rectangle, so the tap follows the strip wherever
    // it has been placed.
    testsupport::Click( numbers.x + 68 + 24, numbers.y + 22 );
    EXPECT_TRUE( strip->myIsDying );
    // The strip's closing starts at this tap, which makes this clock time the reference for the
    // 1450 ms checks further down.
    const unsigned int closedAtMs = nowMs;
    Pass();
    EXPECT_EQ( impl()->GetLevelFile(), second ) << "loaded at once";
    EXPECT_EQ( Bodies(), ( std::vector<std::string>{ "two" } ) );
    EXPECT_EQ( Levels()->GetCurrentLevel(), 2 );
    // Once the load has used the chosen-level flag, the flag is cleared again, so later passes do
    // not load the level a second time.
    EXPECT_FALSE( Menu()->myLevelChosen ) << "the command ran once";

    // The strip goes 1450 ms after its closing began, the menu with it, and the level runs.
    ASSERT_TRUE( PassUntil( [this] { return Menu() == nullptr; } ) );
    EXPECT_GT( nowMs - closedAtMs, 1450u );
    // Because passes are 17 ms long, the menu goes on the first pass past 1450 ms, at most one
    // pass late.
    EXPECT_LE( nowMs - closedAtMs, 1450u + 17 );
    EXPECT_EQ( impl()->GetPauseCount(), 0 );
    EXPECT_EQ( impl()->GetLevelFile(), second );
    EXPECT_TRUE( gameLines.empty() );
}

TEST_F( LevelMenus, TheStripsExitButtonAndEscLeadBackToTheLevel )
{
    const struct
    {
        bool esc; // else the exit button
        const char* why;
    } cases[] = { { false, "the exit button" }, { true, "Esc" } };
    for( const auto& c : cases )
    {
        // The level is started again for each case, so both cases begin on a fresh world with one
        // box.
        StartOnBox();
        impl()->OpenMenu();
        Tap( Panel()->mySelectLevelButton );
        ASSERT_TRUE( PassUntil( [this] { return Menu()->GetLoadLevelStrip() != nullptr; } ) ) << c.why;
        quillo::CLoadLevelWidget* strip = Menu()->GetLoadLevelStrip();
        if( c.esc )
            task.Execute( "EscPressed()" );
        else
            Tap( strip->myExitButton );
        EXPECT_TRUE( strip->myIsDying ) << c.why;
        // The exit button and Esc close only the strip. The pause menu under it closes afterwards
        // by itself.
        ASSERT_NE( Menu(), nullptr ) << c.why << ": only the strip closes";
        ASSERT_TRUE( PassUntil( [this] { return Menu() == nullptr; } ) ) << c.why;
        EXPECT_EQ( impl()->GetPauseCount(), 0 ) << c.why;
        // Leaving the strip loads nothing: the same file and the same bodies remain.
        EXPECT_EQ( impl()->GetLevelFile(), level ) << c.why;
        EXPECT_EQ( Bodies(), ( std::vector<std::string>{ "one" } ) ) << c.why << ": the level as it was";
        EXPECT_TRUE( gameLines.empty() ) << c.why;
    }
}

TEST_F( LevelMenus, OnTheMapTheMenuIsTheMapMenuAndMapDrawingWaitsForItToGo )
{
    StartOnBox();
    CFakeLevelMap* map = new CFakeLevelMap;
    // Ownership of the map passes to the level through the unique_ptr. The raw pointer is kept
    // only to inspect the calls the map records.
    impl()->SetLevelMap( std::unique_ptr<quillo::ILevelMap>( map ) );
    impl()->OpenMap( "", false );
    // The calls made while the map opened are discarded, so only the ones caused by the menu are
    // checked.
    map->calls.clear();

    task.Execute( "EscPressed()" );
    ASSERT_NE( Menu(), nullptr );
    // The map and the menu each add one pause, which gives 2.
    EXPECT_EQ( impl()->GetPauseCount(), 2 ) << "the map and the menu";
    // The menu opened over the map has no Restart button, and its select-level button serves as
    // "To the Map".
    EXPECT_EQ( Panel()->myRestartButton, nullptr );
    ASSERT_NE( Panel()->mySelectLevelButton, nullptr ) << "\"To the Map\"";
    EXPECT_EQ( map->calls, ( std::vector<std::string>{ "SetMouseDrawingEnabled 0" } ) );

    // The click signal is fired directly, without tapping through the desktop.
    Panel()->mySelectLevelButton->myClickSignal();
    PassClosingTo( 1500 );
    Pass();
    EXPECT_EQ( Menu(), nullptr );
    EXPECT_EQ( impl()->GetPauseCount(), 1 ) << "the map stays";
    // Once the menu has gone, drawing on the map is switched back on, and the map's own pause
    // remains.
    EXPECT_EQ( map->calls.back(), "SetMouseDrawingEnabled 1" );
}

TEST_F( LevelMenus, ToTheMapTakesTheLevelsTabAwayUntilALevelIsChosenThere )
{
    StartOnBox();
    quillo::COpenMenuButton* tab = impl()->GetOpenMenuButton();
    ASSERT_NE( tab, nullptr );
    CFakeLevelMap* map = new CFakeLevelMap;
    impl()->SetLevelMap( std::unique_ptr<quillo::ILevelMap>( map ) );
    impl()->OpenMenu();
    Panel()->myMapButton->myClickSignal();
    PassClosingTo( 1500 );
    Pass();
    ASSERT_EQ( Menu(), nullptr );
    ASSERT_TRUE( map->shown );
    // Closing the menu would normally bring the tab back, but not once the map has been opened.
    EXPECT_TRUE( tab->IsHidden() ) << "the menu's end does not bring the level's tab back over the map";

    // On the map the tab slides away above the screen; Esc's menu there does not bring it back.
    for( int i = 0; i < 30; ++i )
        Pass();
    // After 30 passes, the bottom edge of the tab (y + h) is above the top of the screen.
    EXPECT_LT( tab->GetWidget()->GetRect().y + tab->GetWidget()->GetRect().h, 0 ) << "above the screen";
    task.Execute( "EscPressed()" );
    // The first Esc opens a menu over the map and the second closes it. Its ending must not bring
    // the tab back either.
    task.Execute( "EscPressed()" );
    PassClosingTo( 1500 );
    Pass();
    ASSERT_EQ( Menu(), nullptr );
    EXPECT_TRUE( tab->IsHidden() );

    // Choosing a level through the map's callback returns to the level and shows the tab again.
    map->callback->SelectedLevel( level );
    EXPECT_FALSE( tab->IsHidden() ) << "back with the level";
}

TEST_F( LevelMenus, OneMenuAndOneOverlayAtATimeSoThatThePauseCountComesBackToZero )
{
    StartOnBox();
    impl()->OpenMenu();
    impl()->OpenMenu();
    EXPECT_EQ( impl()->GetPauseCount(), 1 ) << "a second opening is ignored";
    task.Execute( "EscPressed()" ); // closes
    task.Execute( "EscPressed()" ); // the closing menu is still there: closes again, ignored
    EXPECT_EQ( impl()->GetPauseCount(), 1 );
    // A Reset is ignored while a pause menu exists, even one that is closing.
    task.Execute( "Reset()" );
    EXPECT_EQ( impl()->GetRestartLevelMenu(), nullptr ) << "no restart overlay over the menu, closing or not";
    PassClosingTo( 1500 );
    Pass();
    EXPECT_EQ( impl()->GetPauseCount(), 0 );
    // Once the menu has gone, Reset opens the restart overlay, which takes the single pause.
    task.Execute( "Reset()" );
    EXPECT_EQ( impl()->GetPauseCount(), 1 ) << "one restart overlay";
    // Opening the overlay a second time, or the menu on top of it, is ignored, so the pause count
    // stays at 1.
    impl()->OpenRestartLevelMenu();
    impl()->OpenMenu();
    // With the overlay open, Esc declines the restart offer rather than opening the pause menu.
    task.Execute( "EscPressed()" );
    EXPECT_EQ( Menu(), nullptr ) << "no pause menu over the restart overlay";
    EXPECT_EQ( impl()->GetPauseCount(), 1 );
    for( int i = 0; i < 100; ++i )
        Pass();
    EXPECT_EQ( impl()->GetPauseCount(), 0 ) << "Esc declined the overlay";
    task.Execute( "Reset()" );
    EXPECT_EQ( impl()->GetPauseCount(), 1 ) << "the overlay waits for its tap";
    // After a tap the overlay restarts the level. Within 100 passes both the restart and the
    // overlay's closing have finished.
    Tap( impl()->GetRestartLevelMenu()->GetTapTarget() );
    for( int i = 0; i < 100; ++i )
        Pass();
    EXPECT_EQ( impl()->GetRestartLevelMenu(), nullptr );
    EXPECT_EQ( impl()->GetPauseCount(), 0 );
}

TEST_F( LevelMenus, TheRestartOverlayRestartsTheLevelAfterATapOnceTheScreenIsDark )
{
    StartOnBox();
    task.Execute( "Reset()" );
    quillo::CRestartLevelMenu* overlay = impl()->GetRestartLevelMenu();
    ASSERT_NE( overlay, nullptr );
    EXPECT_EQ( impl()->GetPauseCount(), 1 );
    AddBoxToFile();
    for( int i = 0; i < 30; ++i )
        Pass();
    // Without a tap the overlay keeps waiting, and it does not read the file.
    EXPECT_EQ( Bodies(), ( std::vector<std::string>{ "one" } ) ) << "nothing without a tap";

    Tap( overlay->GetTapTarget() );
    // The overlay has its own closing time, and the restart runs on the first pass after it
    // crosses 1400 ms.
    PassUpTo( overlay, 1400 );
    EXPECT_EQ( Bodies(), ( std::vector<std::string>{ "one" } ) ) << "nothing before 1400 ms";
    Pass();
    EXPECT_EQ( Bodies(), ( std::vector<std::string>{ "two", "one" } ) );
    EXPECT_EQ( impl()->GetRestartLevelMenu(), nullptr ) << "the overlay goes with the restart";
    EXPECT_EQ( impl()->GetPauseCount(), 0 );
    RemoveBoxFromFile();
    for( int i = 0; i < 10; ++i )
        Pass();
    EXPECT_EQ( Bodies(), ( std::vector<std::string>{ "two", "one" } ) ) << "the restart ran once";
}

TEST_F( LevelMenus, TheRestartOfferIsDeclinedByEscOrByTheRestartKeyAgain )
{
    for( const char* verb : { "EscPressed()", "Reset()" } )
    {
        StartOnBox();
        for( int i = 0; i < 10; ++i )
            Pass();
        task.Execute( "Reset()" );
        quillo::CRestartLevelMenu* overlay = impl()->GetRestartLevelMenu();
        ASSERT_NE( overlay, nullptr ) << verb;
        AddBoxToFile();
        // Esc, and also Reset a second time, close the overlay without choosing the restart.
        task.Execute( verb );
        EXPECT_TRUE( overlay->IsClosing() ) << verb;
        EXPECT_FALSE( overlay->myRestartChosen ) << verb;
        EXPECT_EQ( Menu(), nullptr ) << verb << ": no pause menu under the overlay";
        // A value of -1 from FadeFrame means no fade is running, so declining does not darken the
        // screen.
        EXPECT_EQ( flowtest::FadeFrame(), -1 ) << verb << ": no fade to black";
        // A second press while the overlay is closing has no effect either; in particular, Esc
        // does not open the pause menu.
        task.Execute( verb ); // while the overlay goes: nothing more
        EXPECT_EQ( Menu(), nullptr ) << verb;

        for( int i = 0; i < 100; ++i )
            Pass();
        EXPECT_EQ( impl()->GetRestartLevelMenu(), nullptr ) << verb << ": no overlay left";
        EXPECT_EQ( Menu(), nullptr ) << verb;
        EXPECT_EQ( impl()->GetPauseCount(), 0 ) << verb;
        EXPECT_EQ( Bodies(), ( std::vector<std::string>{ "one" } ) ) << verb << ": not restarted";
        const float clock = Levels()->runClearTime;
        Pass();
        EXPECT_GT( Levels()->runClearTime, clock ) << verb << ": the level runs";
        // Stopping the task lets the next verb start its own level from scratch.
        task.Stop();
    }
}

TEST_F( LevelMenus, TheVerbsAreWholeLinesAndEveryOtherLineReachesTheGameplay )
{
    StartOnBox();
    // The console is built on the running level and answers only its own verbs.
    Impl::CQuilloTaskConsole console( impl() );
    const struct
    {
        const char* line;
        bool verb;
    } lines[] = {
        { "CheatAllStars()", true },  { "TogglePhysicsCollisions()", true }, { "SaveLevel()", true },
        { "LoadLevel()", true },      { "AddAGamePin()", true },             { "DebugExplosion()", true },
        { "HideCantCreateAnymore()", true },
        { "CheatAllStars( )", false }, { " CheatAllStars()", false },         { "cheatallstars()", false },
        { "CheatAllStars", false },   { "OptionsReload", false },            { "", false },
    };
    for( const auto& l : lines )
        EXPECT_EQ( console.Execute( l.line ), l.verb ) << "\"" << l.line << "\"";

    // A line that is no verb goes on to the gameplay's own commands.
    quillo::CGlobalOptions::GetSingletonPtr()->gameplay->mouseOnlyMenu = 0;
    // The level console rejects this line, yet task.Execute still returns true, because the
    // gameplay's own commands handle it.
    EXPECT_TRUE( task.Execute( "OptionsReload" ) );
    EXPECT_EQ( quillo::Gameplay().mouseOnlyMenu, 1 ) << "the options were read again";
}

TEST_F( LevelMenus, EachVerbDoesItsPart )
{
    StartOnBox();
    bool& wireframe = quillo::CGlobalOptions::GetSingletonPtr()->debug->physicsShowWireframeCollisions;
    const bool before = wireframe;
    task.Execute( "TogglePhysicsCollisions()" );
    EXPECT_NE( wireframe, before );
    task.Execute( "TogglePhysicsCollisions()" );
    EXPECT_EQ( wireframe, before );

    task.Execute( "CheatAllStars()" );
    // CheatAllStars marks level 1 as completed in the level list.
    EXPECT_TRUE( Levels()->IsLevelCompleted( 1 ) );

    task.Execute( "SaveLevel()" );
    // SaveLevel writes the current world to this temporary file.
    EXPECT_TRUE( std::filesystem::exists( ceng::XmlSavePath( "temp/temp_crap.xml" ) ) );
    AddBoxToFile();
    task.Execute( "LoadLevel()" );
    // LoadLevel reads the temporary file, so the box just added to the level file does not show
    // up.
    EXPECT_EQ( Bodies(), ( std::vector<std::string>{ "one" } ) ) << "the saved world, not the file";

    // The box "one" lies at the physics origin, (240, 243) on the screen.
    impl()->MouseMove( 240, 243 );
    task.Execute( "AddAGamePin()" );
    // A radius of 0 finds the pin only if it lies exactly at the origin.
    EXPECT_NE( impl()->GetPhysicsTask()->GetImpl()->GetUserPins()->GetUserPinAtPosition( { 0.0f, 0.0f }, 0.0f ), nullptr );

    task.Execute( "ShowCantCreateAnymore()" );
    quillo::CTutorialRunner* runner = impl()->GetTutorialRunner();
    ASSERT_NE( runner, nullptr );
    // ShowCantCreateAnymore creates a runner that is already finished and only carries the note;
    // the Hide verb removes the note.
    EXPECT_TRUE( runner->IsFinished() ) << "a runner only for the note";
    EXPECT_NE( runner->GetNote().Get(), nullptr );
    task.Execute( "HideCantCreateAnymore()" );
    EXPECT_EQ( runner->GetNote().Get(), nullptr );

    task.Execute( "LoadNextLevel()" );
    EXPECT_TRUE( impl()->IsLevelEnding() ) << "the level fades out";

    task.Execute( "SwapToBetweenEditorAndGame()" );
    // Swapping only records a request for the editor. The test clears it again by hand.
    EXPECT_EQ( impl()->GetSwitchRequest(), Impl::switch_to_editor );
    impl()->ClearSwitchRequest();
}

TEST_F( LevelMenus, ResetOpensTheRestartOverlayOnlyUntilTheLevelIsFinished )
{
    Start( Fixture( "star_under_ball.xml" ).c_str() );
    task.Execute( "Reset()" );
    ASSERT_NE( impl()->GetRestartLevelMenu(), nullptr );
    Tap( impl()->GetRestartLevelMenu()->GetTapTarget() );
    // The restart chosen by the tap has finished once the overlay is gone.
    while( impl()->GetRestartLevelMenu() )
        Pass();

    // Once the physics task reports the level as finished, Reset no longer opens the overlay or
    // adds a pause.
    ASSERT_TRUE( PassUntil( [this] { return impl()->GetPhysicsTask()->IsLevelFinished(); } ) );
    task.Execute( "Reset()" );
    EXPECT_EQ( impl()->GetRestartLevelMenu(), nullptr ) << "finished: nothing";
    EXPECT_EQ( impl()->GetPauseCount(), 0 );
}

TEST_F( LevelMenus, TheLessonOnTheScreenGoesWithItsLevelWhenTheMapOpens )
{
    StartOnBox();
    impl()->StartTutorial();
    quillo::CTutorialRunner* runner = impl()->GetTutorialRunner();
    ASSERT_NE( runner, nullptr );
    ASSERT_TRUE( PassUntil( [runner] { return runner->GetText().Get() != nullptr; } ) );

    impl()->SetLevelMap( std::unique_ptr<quillo::ILevelMap>( new CFakeLevelMap ) );
    impl()->OpenMap( "", false );
    // Opening the map removes the tutorial runner, together with its lesson and note.
    EXPECT_EQ( impl()->GetTutorialRunner(), nullptr ) << "no lesson and no note over the map";
}

TEST_F( LevelMenus, TheFirstLevelsLessonIsGoneBeforeTheNextLevelShowsItsOwn )
{
    StartOnBox();
    ceng::CAnimationUpdator* animations = ceng::CAnimationUpdator::GetSingletonPtr();
    // Each pass also steps the animation updator on the fake clock. The text's alpha is checked
    // after these steps.
    const auto PassAndAnimate = [ this, animations ] {
        Pass();
        animations->Update( clock.Now() );
    };
    impl()->StartTutorial();
    quillo::CTutorialRunner* runner = impl()->GetTutorialRunner();
    ASSERT_NE( runner, nullptr );
    // This allows up to 300 passes for the lesson text to appear and fade in to full alpha.
    for( int i = 0; i < 300 && !( runner->GetText().Get() && runner->GetText()->GetAlpha() == 255 ); ++i )
        PassAndAnimate();
    const ceng::CSmartPtr<ceng::CSprite> text = runner->GetText();
    ASSERT_NE( text.Get(), nullptr );
    ASSERT_EQ( text->GetAlpha(), 255 ) << "the lesson is up";

    // The level fades out under the cover, the next one loads and fades in, its lesson's plate
    // with it (as much as the cover lets through): frame by frame, never beside the first's.
    task.Execute( "LoadNextLevel()" );
    ASSERT_TRUE( impl()->IsLevelEnding() );
    int uncoveredFrames = 0;
    for( int frame = 0; frame < 240; ++frame )
    {
        PassAndAnimate();
        // Frames are skipped while the old level is still ending or while the cover hides
        // everything (uncovered alpha 0). Only frames on which the next level can be seen are
        // checked.
        if( impl()->IsLevelEnding() || quillo::GetUncoveredAlpha() == 0 )
            continue;
        ++uncoveredFrames;
        // On any frame where the next level shows, the first level's text must already be at alpha
        // 0.
        EXPECT_EQ( text->GetAlpha(), 0 ) << "frame " << frame << ": the next level shows at "
                                         << int( quillo::GetUncoveredAlpha() );
    }
    EXPECT_GT( uncoveredFrames, 60 ) << "the next level faded in";
}

TEST_F( LevelMenus, TheTutorialHearsTheReleasesAndEscAnswersItsLastLesson )
{
    StartOnBox();
    impl()->StartTutorial();
    quillo::CTutorialRunner* runner = impl()->GetTutorialRunner();
    ASSERT_NE( runner, nullptr );
    ASSERT_TRUE( PassUntil( [runner] { return runner->GetText().Get() != nullptr; } ) );
    // The first lesson only shows after more than 2000 ms.
    EXPECT_GT( nowMs, 2000u );

    // A release at about 2500 ms answers the first lesson; it takes effect at 3500 ms.
    while( nowMs < 2500 )
        Pass();
    impl()->MouseMove( 100, 100 );
    impl()->MouseButtonDown( 1 );
    impl()->MouseButtonUp( 1 );
    // The release at about 2500 ms moves the runner to state 1 only at 3500 ms, within one 17 ms
    // pass.
    ASSERT_TRUE( PassUntil( [runner] { return runner->GetState() == 1; } ) );
    EXPECT_GT( nowMs, 3500u );
    EXPECT_LE( nowMs, 3500u + 17 );

    // Calling SwapNext before the next lesson's text exists does nothing, so the state stays at 1.
    runner->SwapNext(); // no text yet: nothing
    // For states 1 and 2, the test waits for the text, lets 120 passes go by and then swaps, which
    // ends at state 3.
    for( int state = 1; state < 3; ++state )
    {
        ASSERT_TRUE( PassUntil( [runner] { return runner->GetText().Get() != nullptr; } ) );
        for( int i = 0; i < 120; ++i )
            Pass();
        runner->SwapNext();
    }
    ASSERT_EQ( runner->GetState(), 3 );
    ASSERT_TRUE( PassUntil( [runner] { return runner->GetText().Get() != nullptr; } ) );
    for( int i = 0; i < 120; ++i )
        Pass();
    task.Execute( "EscPressed()" );
    EXPECT_NE( Menu(), nullptr );
    // In the last lesson Esc both finishes the runner and opens the pause menu.
    EXPECT_TRUE( runner->IsFinished() ) << "Esc answered the last lesson";
}

TEST_F( LevelMenus, MovieBarsComeAndGoAndAResetLetsThemGo )
{
    StartOnBox();
    ceng::CAnimationUpdator* animations = ceng::CAnimationUpdator::GetSingletonPtr();
    // The animations are brought up to the clock before the bars open, so that the first bar
    // starts from its opening position of -37.
    animations->Update( clock.Now() );
    impl()->OpenMovieBars();
    ASSERT_EQ( impl()->GetMovieBars().size(), 2u );
    EXPECT_EQ( impl()->GetMovieBars()[ 0 ]->GetY(), -37 );
    // Each pass is followed by a step of the animation updator, and the bars' positions are
    // checked against those steps.
    for( int i = 0; i < 150; ++i )
    {
        Pass();
        animations->Update( clock.Now() );
    }
    EXPECT_NEAR( impl()->GetMovieBars()[ 1 ]->GetY(), 289, 1 );
    impl()->CloseMovieBars();
    for( int i = 0; i < 150; ++i )
    {
        Pass();
        animations->Update( clock.Now() );
    }
    EXPECT_NEAR( impl()->GetMovieBars()[ 1 ]->GetY(), 331, 1 );
    impl()->RestartLevel();
    // A restart of the level removes both bars.
    EXPECT_TRUE( impl()->GetMovieBars().empty() );
}

} // namespace
