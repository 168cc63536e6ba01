/*
 * Tests the manager task, which runs one screen at a time, picked by name. The first argument of
 * Start, or a StartSubTask line, names it: "Game", "Editor", "Menu" or "MenuLL"; any other name
 * leaves the manager without a screen. The fixture hands it the lines the application console
 * routes to "Game". Lines it does not know go on to the level's commands, and its variables read
 * and write the live options. A level can ask for its own replacement from inside its update
 * through CAppLineCommand; the switch then waits until that update has returned.
 */
#include "quillo_full/flow/cquillomanagertask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Direct3D/screen_direction.h"
#include "ceng/applicationfactory.h"
#include "ceng/commands/consolecommand.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/console/parameterlist.h"
#include "quillo_full/drawing/cmousecursor.h"
#include "quillo_full/flow/cquillomainmenutask.h"
#include "quillo_full/flow/cquillomainmenutaskimpl.h"
#include "quillo_full/flow/cquillotask.h"
#include "quillo_full/flow/cquillotaskimpl.h"
#include "quillo_full/flow_fixture.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/world/clevelconsole.h"

namespace {

using quillo::CQuilloManagerTask;
using quillo::CQuilloTask;

// A command of the level console, as one of the game's own would be, that hands its line to
// the application console: how a level asks for another screen from within its update.
class CAppLineCommand : public ceng::CConsoleCommand
{
public:
    // Registered in the level console as "AppLine", so a level script's AppLine() sends line out
    // to the application console and returns that console's answer.
    std::string Execute() override
    {
        return ceng::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute( line, false );
    }
    // Set by LevelRunning. One command object serves every level, so the last call to LevelRunning
    // decides the line.
    std::string line;
};

// The manager, reached as "Game" from the application console as the start-up script's task
// would be.
class ManagerTask : public flowtest::FlowFixture
{
protected:
    ManagerTask()
    {
        // Hands the manager each line routed to "Game", as the start-up script's task would
        // receive it.
        onGameLine = [this]( const std::string& line ) { manager->Execute( line ); };
        // The command is registered by the address of the member and removed in the destructor,
        // before the member is destroyed.
        quillo::CLevelConsole::GetSingletonPtr()->AddCommand( "AppLine", &appLine );
    }
    ~ManagerTask() override
    {
        quillo::CLevelConsole::GetSingletonPtr()->RemoveCommand( "AppLine" );
        onGameLine = nullptr;
        // Stopped before it is destroyed. When it has no screen, Stop also removes its console, so
        // "Game::" lines no longer reach the options.
        manager->Stop();
        manager.reset();
    }

    // Lines prefixed "Game::" go from the application console to the manager through onGameLine.
    static std::string Run( const std::string& line )
    {
        return ceng::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute( line, false );
    }

    // Starts the manager with these string arguments.
    void Start( const std::vector<std::string>& args )
    {
        // Each string becomes one parameter. { "Game", file } starts the level screen with file as
        // its argument.
        ceng::CParameterList params;
        for( const std::string& arg : args )
            params.Add( arg );
        manager->Start( &params );
    }

    // The level the manager's level screen plays, or "" without one.
    std::string LevelPlayed() const
    {
        // The cast gives null when the screen is another kind or there is none. GetImpl gives null
        // once the level screen is stopped. Both cases give "".
        const CQuilloTask* level = dynamic_cast<CQuilloTask*>( manager->GetSubTask() );
        return level && level->GetImpl() ? level->GetImpl()->GetLevelFile() : "";
    }

    // A level whose start-up script has the application console run the line, from within
    // the level screen's update.
    std::string LevelRunning( const std::string& name, const std::string& line )
    {
        // The stored line runs when the level fires event_startup in its first update, not when it
        // is loaded.
        appLine.line = line;
        return bed.folder
            .Write( name, leveltest::Level( "<Events><OnEvent event=\"event_startup\"><ExecuteScript>AppLine()"
                                            "</ExecuteScript></OnEvent></Events>\n" ) )
            .string();
    }

    CAppLineCommand appLine;

    std::unique_ptr<CQuilloManagerTask> manager{ new CQuilloManagerTask };
};

TEST_F( ManagerTask, StartsTheScreenItsFirstArgumentNamesWithTheRestAsThatScreensArguments )
{
    EXPECT_TRUE( manager->SuspendIfAppLosesFocus() );
    Start( { "Game", Fixture( "ramp_to_star.xml" ) } );
    ASSERT_NE( dynamic_cast<CQuilloTask*>( manager->GetSubTask() ), nullptr );
    EXPECT_EQ( manager->GetSubTask()->GetName(), "Game" );
    EXPECT_EQ( LevelPlayed(), Fixture( "ramp_to_star.xml" ) );
}

// The fade frames and brush images, as the graphics factory was asked to load them ahead.
size_t FadeImagePreloads( const std::vector<std::string>& preloads )
{
    // rfind( prefix, 0 ) == 0 tests whether the file name starts with the prefix.
    return static_cast<size_t>( std::count_if( preloads.begin(), preloads.end(), []( const std::string& file ) {
        return file.rfind( "data/gfx/title_fader_0", 0 ) == 0 || file.rfind( "data/gfx/quillo_brush_0", 0 ) == 0;
    } ) );
}

TEST_F( ManagerTask, TheFadeImagesAreLoadedAtItsSecondUpdateOnceAndNotBeforeTheFirstFrameIsShown )
{
    Start( { "Game", Fixture( "ramp_to_star.xml" ) } );
    EXPECT_EQ( FadeImagePreloads( bed.factory.myPreloads ), 0u ) << "the first screen shows none of them";
    // Each Advance is one 17 ms pass. The count goes 0, 0, 15, 15 over the first three updates.
    clock.Advance( 17 );
    manager->Update();
    EXPECT_EQ( FadeImagePreloads( bed.factory.myPreloads ), 0u ) << "the first pass's frame is shown as it ends";
    clock.Advance( 17 );
    manager->Update();
    ASSERT_EQ( FadeImagePreloads( bed.factory.myPreloads ), 15u ) << "eight fade frames and seven brush images";
    clock.Advance( 17 );
    manager->Update();
    EXPECT_EQ( FadeImagePreloads( bed.factory.myPreloads ), 15u ) << "loaded once";
}

TEST_F( ManagerTask, WithoutArgumentsItHasNoScreenUntilASwitchStartsOne )
{
    manager->Start();
    EXPECT_EQ( manager->GetSubTask(), nullptr );
    manager->Update();
    // With no screen, even an unknown line returns true.
    EXPECT_TRUE( manager->Execute( "NoSuchCommand()" ) ) << "with no screen every line counts as handled";

    Run( "Game::StartSubTask( Game, \"" + Fixture( "ramp_to_star.xml" ) + "\" )" );
    EXPECT_EQ( LevelPlayed(), Fixture( "ramp_to_star.xml" ) );
}

TEST_F( ManagerTask, OnlyTheExactNamesOfTheTableStartAScreenAndAnyOtherLeavesNone )
{
    struct
    {
        std::string line;
        bool level;
        const char* why;
    } cases[] = {
        { "StartSubTask( Game, \"" + Fixture( "ramp_to_star.xml" ) + "\" )", true, "the level screen" },
        { "StartSubTask( Editor, \"" + Fixture( "ramp_to_star.xml" ) + "\", 1 )", true, "the level editor" },
        { "StartSubTask( game )", false, "names compare case included" },
        { "StartSubTask( 12 )", false, "a number is no name" },
        { "StartSubTask( Game )", true, "a level screen without a level name plays the first not completed" },
        { "StartSubTask( Nowhere, 1, 2 )", false, "an unknown name" },
        { "StartSubTask()", false, "an empty list names nothing" },
    };
    // The manager is started once without arguments. Each round then calls Start again to put a
    // level screen back before its line is tried.
    manager->Start();
    for( const auto& c : cases )
    {
        Start( { "Game", Fixture( "ramp_to_star.xml" ) } );
        ASSERT_NE( manager->GetSubTask(), nullptr );
        EXPECT_TRUE( manager->Execute( c.line ) ) << c.why;
        EXPECT_EQ( manager->GetSubTask() != nullptr, c.level ) << c.why;
    }
    Start( { "Game", Fixture( "ramp_to_star.xml" ) } );
    // Without parentheses the line carries no argument list and leaves the screen running.
    EXPECT_TRUE( manager->Execute( "StartSubTask" ) );
    EXPECT_NE( manager->GetSubTask(), nullptr ) << "without an argument list nothing changes";
}

TEST_F( ManagerTask, AScreenAskingForItsReplacementFromItsOwnUpdateIsReplacedOnceThatUpdateHasReturned )
{
    const std::string second = Fixture( "ramp_to_star.xml" );
    const std::string first = LevelRunning( "first.xml", "Game::StartSubTask( Game, \"" + second + "\" )" );
    Start( { "Game", first } );
    ASSERT_EQ( LevelPlayed(), first );

    // The start-up script runs in the level's first update; under the address sanitizer any
    // use of the deleted level after the switch fails this test.
    clock.Advance( 17 );
    // The level's first update runs its startup script, which asks for the switch. The second
    // level is in place once Update returns.
    manager->Update();
    EXPECT_EQ( LevelPlayed(), second );
    clock.Advance( 17 );
    manager->Update();
    EXPECT_EQ( LevelPlayed(), second );
}

TEST_F( ManagerTask, ALevelLeavingForAnUnknownScreenLeavesTheManagerWithoutOneUntilTheNextSwitch )
{
    Start( { "Game", LevelRunning( "leaves.xml", "Game::StartSubTask( Nowhere )" ) } );
    clock.Advance( 17 );
    manager->Update();
    // The unknown name removed the level, and a further Update with no screen still returns
    // normally.
    EXPECT_EQ( manager->GetSubTask(), nullptr );
    manager->Update();

    Run( "Game::StartSubTask( Game, \"" + Fixture( "ramp_to_star.xml" ) + "\" )" );
    EXPECT_EQ( LevelPlayed(), Fixture( "ramp_to_star.xml" ) );
}

TEST_F( ManagerTask, TheScreenDirectionCommandsLeaveALevelAsItIsAndTurnTheEditor )
{
    // Direction 0 is the normal one. Only the editor answers RvsScr and NmlScr, and both are
    // accepted with or without "()".
    setScreenDirection( 0 );
    manager->Start();
    EXPECT_TRUE( manager->Execute( "RvsScr()" ) );
    EXPECT_EQ( getScreenDirection(), 0 ) << "no screen";
    Start( { "Game", Fixture( "ramp_to_star.xml" ) } );
    EXPECT_TRUE( manager->Execute( "RvsScr()" ) );
    EXPECT_EQ( getScreenDirection(), 0 ) << "a level keeps its direction";
    setScreenDirection( 1 );
    EXPECT_TRUE( manager->Execute( "NmlScr" ) );
    EXPECT_EQ( getScreenDirection(), 1 );
    setScreenDirection( 0 );

    Start( { "Editor", Fixture( "ramp_to_star.xml" ) } );
    EXPECT_EQ( manager->GetSubTask()->GetName(), "Editor" );
    EXPECT_TRUE( manager->Execute( "RvsScr()" ) );
    EXPECT_EQ( getScreenDirection(), 1 ) << "the editor turns";
    EXPECT_TRUE( manager->Execute( "NmlScr()" ) );
    EXPECT_EQ( getScreenDirection(), 0 );
}

TEST_F( ManagerTask, ItsVariablesReadAndChangeTheLiveOptions )
{
    manager->Start();
    quillo::CGlobalOptions* live = quillo::CGlobalOptions::GetSingletonPtr();
    Run( "Game::gameplay_ballClickTimeout = 3000" );
    EXPECT_EQ( live->gameplay->ballClickTimeout, 3000u );
    Run( "Game::debug_physicsShowWireframeCollisions = 1" );
    EXPECT_TRUE( live->debug->physicsShowWireframeCollisions );
    Run( "Game::gameplay_rocketImpactThreshold = 2.5" );
    EXPECT_FLOAT_EQ( live->gameplay->rocketImpactThreshold, 2.5f );

    live->gameplay->mouseOnlyMenu = 7;
    // A bare variable name counts as handled.
    EXPECT_TRUE( manager->Execute( "gameplay_mouseOnlyMenu" ) );
    EXPECT_EQ( ceng::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute( "Game::gameplay_mouseOnlyMenu", false ),
               "" )
        << "lines for a task answer nothing on the application console";
}

TEST_F( ManagerTask, LinesTheManagerDoesNotKnowReachTheLevelsCommands )
{
    Start( { "Game", Fixture( "ramp_to_star.xml" ) } );
    quillo::CMouseCursor* cursor = quillo::CMouseCursor::GetSingletonPtr();
    const int saved = cursor->GetSavedStateCount();
    Run( "Game::MousePushCursor( 1 )" );
    // MousePushCursor is unknown to the manager, so it reaches the level's commands and pushes one
    // cursor state.
    EXPECT_EQ( cursor->GetSavedStateCount(), saved + 1 );
}

TEST_F( ManagerTask, StopWithAScreenStopsOnlyTheScreenAndWithoutOneTearsTheConsoleDown )
{
    Start( { "Game", Fixture( "ramp_to_star.xml" ) } );
    manager->Stop();
    const CQuilloTask* level = dynamic_cast<CQuilloTask*>( manager->GetSubTask() );
    ASSERT_NE( level, nullptr ) << "the screen is kept";
    EXPECT_EQ( level->GetImpl(), nullptr ) << "but stopped";
    // After Stop the kept console still writes the options.
    Run( "Game::gameplay_ballClickTimeout = 1234" );
    EXPECT_EQ( quillo::Gameplay().ballClickTimeout, 1234u ) << "the console is kept";

    Run( "Game::StartSubTask( Nowhere )" );
    ASSERT_EQ( manager->GetSubTask(), nullptr );
    manager->Stop();
    // With no screen, Stop removed the console, so this assignment changes nothing and 1234 stays.
    Run( "Game::gameplay_ballClickTimeout = 99" );
    EXPECT_EQ( quillo::Gameplay().ballClickTimeout, 1234u ) << "the console is gone";
}

TEST_F( ManagerTask, MenuAndMenuLLRunTheTitleScreen )
{
    // "MenuLL" opens the level-select window as soon as the title menu is up (no intro: the
    // marker of an earlier start is there).
    std::ofstream( flowtest::Documents() / "havePrintedINTRO" ).flush();
    const struct
    {
        const char* name;
        bool levelSelect;
    } cases[] = { { "Menu", false }, { "MenuLL", true } };
    for( const auto& c : cases )
    {
        Start( { c.name } );
        const auto* menu = dynamic_cast<quillo::CQuilloMainMenuTask*>( manager->GetSubTask() );
        ASSERT_NE( menu, nullptr ) << c.name;
        // Both names give a screen named "Menu"; only "MenuLL" opens the level-select window, at
        // the first update.
        EXPECT_EQ( menu->GetName(), "Menu" );
        ASSERT_NE( menu->GetImpl(), nullptr );
        clock.Advance( 17 );
        manager->Update();
        EXPECT_EQ( menu->GetImpl()->GetLoadLevelWindow() != nullptr, c.levelSelect ) << c.name;
        manager->Stop();
    }
    // The title screens made a desktop widget, which is deleted here so the next test starts
    // without it.
    delete ceng::ui::CDesktopWidget::GetSingletonPtr();
}

TEST_F( ManagerTask, TheContentToolsRunFromItsConsole )
{
    WriteGameLevelList( { { 1, Fixture( "ramp_to_star.xml" ) } } );
    manager->Start();
    EXPECT_TRUE( manager->Execute( "DevUpdateLevelMap()" ) );
    // DevUpdateLevelMap writes this file into the documents folder, and the file names the levels
    // of the list.
    std::ifstream map( flowtest::Documents() / "datamapmap_data.xml" );
    const std::string text( ( std::istreambuf_iterator<char>( map ) ), std::istreambuf_iterator<char>() );
    EXPECT_NE( text.find( Fixture( "ramp_to_star.xml" ) ), std::string::npos ) << "the map names the list's level";
    // Only the handled result of DevCreateThumbnails is checked.
    EXPECT_TRUE( manager->Execute( "DevCreateThumbnails()" ) );
}

} // namespace
