/*
 * Tests the debug console window. A fixture opens it on a fresh desktop under a fake clock and
 * sends key-down events to its text input: 13 for Enter, 273 and 274 for the up and down arrows.
 * Enter runs the line on the application's console, echoes the line and its answer to the log, and
 * adds the line to a history. Up and Down browse that history by a position counted back from the
 * newest line. The tests also cover the window's layout, closing and reopening, deleting the
 * desktop under it, and the debug task removing a closed window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../ui/widget_probe.h"
#include "ceng/applicationfactory.h"
#include "ceng/taskfactory.h"
#include "ceng/tasks/task_debug/consolewindow.h"
#include "ceng/tasks/task_debug/taskdebug.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/textinputwidget.h"
#include "ceng/ui/windowwidget.h"
#include "ceng/utils/console/console.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"

namespace {

using ceng::CConsoleWindow;
using ceng::CRect;
using ceng::ui::CDesktopWidget;
namespace types = ceng::ui::types;

// An open console window on a fresh desktop.
struct CConsoleFixture
{
    CConsoleFixture()
    {
        testsupport::Desktop();
        // The first toggle opens the window; a second toggle closes it.
        console.ToggleConsole();
    }
    // Deleting the desktop destroys the widgets, while the console window keeps its history.
    ~CConsoleFixture() { delete CDesktopWidget::GetSingletonPtr(); }

    void Key( int key, char character = 0 )
    {
        ceng::ui::CKeyboardEvent event( types::key_down, key, static_cast<signed char>( character ) );
        console.GetInput()->OnKeyboardEvent( &event );
    }
    void Enter( const std::string& line )
    {
        // Sets the input's text directly, then sends Enter.
        console.GetInput()->SetText( line );
        Key( 13 );
    }
    std::string Shown() { return console.GetInput()->GetText(); }

    testsupport::CFakeClock clock;
    CConsoleWindow console;
};

TEST( ConsoleWindow, OpensTheDevToolWindowWithTheInputAlongItsBottom )
{
    CConsoleFixture f;
    ceng::ui::CWindowWidget* window = f.console.GetWindow();
    ASSERT_NE( window, nullptr );
    EXPECT_EQ( window->GetName(), "Dev-tool" );
    EXPECT_EQ( window->GetParent(), CDesktopWidget::GetSingletonPtr() );
    // The input lies 2 pixels inside the window's sides and bottom: x = 10 + 2, y = 10 + 200 - 20
    // - 2 = 188, width = 400 - 4.
    EXPECT_EQ( window->GetRect(), CRect<int>( 10, 10, 400, 200 ) );
    ceng::ui::CTextInputWidget* input = f.console.GetInput();
    ASSERT_NE( input, nullptr );
    EXPECT_EQ( input->GetName(), "Dev-tool: input" );
    EXPECT_EQ( input->GetParent(), window->GetHandle() );
    EXPECT_EQ( input->GetRect(), CRect<int>( 12, 188, 396, 20 ) );

    // Resizing the window keeps the input along the client area's bottom.
    window->Resize( 300, 150 );
    // At 300 x 150: y = 10 + 150 - 20 - 2 = 138 and width = 300 - 4.
    EXPECT_EQ( input->GetRect(), CRect<int>( 12, 138, 296, 20 ) );

    // The second toggle destroys both widgets and leaves the desktop with no children.
    f.console.ToggleConsole();
    EXPECT_EQ( f.console.GetWindow(), nullptr );
    EXPECT_EQ( f.console.GetInput(), nullptr );
    EXPECT_TRUE( CDesktopWidget::GetSingletonPtr()->GetChildren().empty() );
}

TEST( ConsoleWindow, EnterRunsTheLineWithEchoAndKeepsIt )
{
    CConsoleFixture f;
    testsupport::CLogCapture log;
    f.Enter( "console_probe = 7" );
    // The input is cleared and the browse position is back at 0, the unsent line.
    EXPECT_EQ( f.Shown(), "" );
    EXPECT_EQ( f.console.GetHistory(), ( std::vector<std::string>{ "console_probe = 7" } ) );
    EXPECT_EQ( f.console.GetHistoryPosition(), 0 );
    EXPECT_EQ( log.lines, ( std::vector<std::string>{ "console_probe = 7\n", "7\n" } ) ) << "the line, then its answer";
    EXPECT_EQ( ceng::CApplicationFactory::GetSingletonPtr()->GetConsole()->GetVariableValue( "console_probe" ), "7" );

    f.Enter( "" );
    EXPECT_EQ( f.console.GetHistory().size(), 2u ) << "an empty line is kept too";
}

TEST( ConsoleWindow, UpAndDownBrowseTheHistory )
{
    struct Case { const char* keys; const char* shown; int position; const char* why; };
    // With history [a, b] and c typed.
    const Case cases[] = {
        { "u", "b", 1, "the unsent c is kept; the newest run line shows" },
        { "u u", "a", 2, "" },
        { "u u u", "a", 2, "the oldest is the limit" },
        { "u u u d", "b", 1, "" },
        { "u u u d d", "c", 0, "back to the unsent line" },
        { "u u u d d d", "c", 0, "down at the newest does nothing" },
        { "d", "c", 0, "down before browsing does nothing" },
    };
    // Position 0 is the line being typed, 1 is b and 2 is a. The first Up appends the unsent c to
    // the history, so after any Up the history holds three lines.
    for( const Case& c : cases )
    {
        CConsoleFixture f;
        f.Enter( "a" );
        f.Enter( "b" );
        f.console.GetInput()->SetText( "c" );
        for( const char* key = c.keys; *key != '\0'; ++key )
        {
            if( *key == 'u' )
                f.Key( 273 );
            else if( *key == 'd' )
                f.Key( 274 );
        }
        EXPECT_EQ( f.Shown(), c.shown ) << c.keys << ": " << c.why;
        EXPECT_EQ( f.console.GetHistoryPosition(), c.position ) << c.keys;
        // Only the cases that begin with Up have stored c.
        const std::vector<std::string> kept = c.keys[ 0 ] == 'u' ? std::vector<std::string>{ "a", "b", "c" }
                                                                  : std::vector<std::string>{ "a", "b" };
        EXPECT_EQ( f.console.GetHistory(), kept ) << c.keys;
    }
}

TEST( ConsoleWindow, UpFromAnEmptyInputShowsTheNewestLineFirst )
{
    CConsoleFixture f;
    // With no history, neither key changes the empty input or stores anything.
    f.Key( 273 );
    f.Key( 274 );
    EXPECT_EQ( f.Shown(), "" ) << "no history: nothing";
    EXPECT_TRUE( f.console.GetHistory().empty() );

    f.Enter( "a" );
    f.Enter( "b" );
    // Browsing up from an empty input does not store the empty line, unlike the typed c in the
    // previous test.
    f.Key( 273 );
    EXPECT_EQ( f.Shown(), "b" );
    f.Key( 273 );
    EXPECT_EQ( f.Shown(), "a" );
    f.Key( 274 );
    EXPECT_EQ( f.Shown(), "b" );
    EXPECT_EQ( f.console.GetHistory(), ( std::vector<std::string>{ "a", "b" } ) ) << "nothing repeated";
}

TEST( ConsoleWindow, ReopeningKeepsTheHistoryAndStartsFromTheNewest )
{
    CConsoleFixture f;
    f.Enter( "a" );
    f.Enter( "b" );
    f.Key( 273 );
    f.Key( 273 );
    // With the window closed, running a line and browsing have no input to work on and change
    // nothing.
    f.console.ToggleConsole();
    f.console.ExecuteLine();
    f.console.TravelHistoryUp();
    f.console.TravelHistoryDown();
    f.console.ToggleConsole();
    // Reopening starts at position 0 with an empty input and the history intact.
    EXPECT_EQ( f.console.GetHistoryPosition(), 0 );
    EXPECT_EQ( f.Shown(), "" );
    f.Key( 273 );
    EXPECT_EQ( f.Shown(), "b" );
}

TEST( ConsoleWindow, SurvivesTheWidgetTreeBeingThrownAway )
{
    CConsoleFixture f;
    f.Enter( "a" );
    delete CDesktopWidget::GetSingletonPtr(); // the ui task stopping
    // The console notices its widgets are gone and reports no window.
    EXPECT_EQ( f.console.GetWindow(), nullptr );
    // Browsing without a window does nothing; the kept history then shows on the new window's
    // input.
    f.console.TravelHistoryUp();
    f.console.ToggleConsole();
    ASSERT_NE( f.console.GetWindow(), nullptr ) << "a new window on the new desktop";
    f.Key( 273 );
    EXPECT_EQ( f.Shown(), "a" );
}

TEST( ConsoleWindow, ALineMayCloseTheConsoleItCameFrom )
{
    testsupport::CFakeClock clock;
    testsupport::Desktop();
    // Started through the task factory under the name Debug, so console lines can call
    // Debug::ToggleConsole().
    ASSERT_TRUE( ceng::CTaskFactory::GetSingletonPtr()->StartTask( "debug", "Debug", 10, nullptr ) );
    auto* task = static_cast<ceng::CTaskDebug*>( ceng::CTaskFactory::GetSingletonPtr()->GetTaskByName( "Debug" ) );
    ceng::CConsole* app = ceng::CApplicationFactory::GetSingletonPtr()->GetConsole();
    app->Execute( "Debug::ToggleConsole()", false );
    CConsoleWindow* console = task->GetConsoleWindow();
    ASSERT_NE( console->GetInput(), nullptr );

    console->GetInput()->SetText( "Debug::ToggleConsole()" );
    ceng::ui::CKeyboardEvent enter( types::key_down, 13, 13 );
    // Enter runs a line that closes the very window holding the input; the line is still recorded
    // in the history.
    console->GetInput()->OnKeyboardEvent( &enter );
    EXPECT_EQ( console->GetWindow(), nullptr );
    EXPECT_EQ( console->GetHistory(), ( std::vector<std::string>{ "Debug::ToggleConsole()" } ) );
    // There is no fixture here, so the desktop is deleted by hand.
    delete CDesktopWidget::GetSingletonPtr();
}

TEST( ConsoleWindow, TheDebugTaskTakesAwayAClosedWindowAndOpensANewOneWithTheHistory )
{
    testsupport::CFakeClock clock;
    testsupport::Desktop();
    ceng::CTaskDebug task;
    ASSERT_TRUE( task.Start() );
    task.Execute( "ToggleConsole" );
    CConsoleWindow* console = task.GetConsoleWindow();
    console->GetInput()->SetText( "a" );
    console->ExecuteLine();

    testsupport::Click( 390, 20 ); // the close button
    // Clicking close only marks the window dead; the console keeps holding it until the debug
    // task's Update takes it away.
    ASSERT_NE( console->GetWindow(), nullptr );
    EXPECT_TRUE( console->GetWindow()->IsDead() );
    task.Update();
    EXPECT_EQ( console->GetWindow(), nullptr );
    EXPECT_TRUE( CDesktopWidget::GetSingletonPtr()->GetChildren().empty() );

    // The new window starts with the history of the closed one.
    task.Execute( "ToggleConsole" );
    ASSERT_NE( console->GetInput(), nullptr );
    console->TravelHistoryUp();
    EXPECT_EQ( console->GetInput()->GetText(), "a" );
    task.Stop();
    EXPECT_TRUE( CDesktopWidget::GetSingletonPtr()->GetChildren().empty() ) << "stopping the task closes the window";
    delete CDesktopWidget::GetSingletonPtr();
}

} // namespace
