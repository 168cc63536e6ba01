/*
 * Checks which bound console lines run as keys go down and up. Bind, BindOnDown and BindOnUp sit
 * on a private console so each test calls them directly. Note sits on the application console,
 * where bound lines run. Key events enter through the event bridge but act only when the keyboard
 * device updates, so Frame clears the notes, runs one update and returns what it ran. The last
 * test uses the started task instead, whose update runs in a kernel loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceng/appbridges/eventbridge.h"
#include "ceng/applicationfactory.h"
#include "ceng/commands/consolecommand.h"
#include "ceng/inputdevice/keyboard.h"
#include "ceng/kernel.h"
#include "ceng/taskfactory.h"
#include "ceng/tasks/task_input/taskkeyboard.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/console/parameterlist.h"
#include "support/log_capture.h"

namespace {

using ceng::CKeyboard;
using ceng::CTaskKeyboard;
typedef std::vector<std::string> Notes;

// "Note( text )" on the application console: what the bound lines ran, in order.
class CNote : public ceng::CConsoleCommand
{
public:
    std::string Execute() override { return std::string(); }
    std::string Execute( ceng::CParameterList* params ) override
    {
        // Only the first argument is kept, as text; an empty list still leaves an empty note, so
        // the call shows in the order.
        notes.push_back( params->size() > 0 ? params->GetStr( 0 ) : std::string() );
        return std::string();
    }
    Notes notes;
};

// Refused bind lines answer with this whole line, newline included, and the cases compare to it
// exactly.
const char* const bind_error = "[ERROR] You cannot bind unless you give us something to bind to something\n";

class KeyboardTask : public ::testing::Test
{
protected:
    KeyboardTask()
    {
        App()->AddCommand( "Note", &myNote );
        myConsole.AddCommand( "Bind", &myBind );
        myConsole.AddCommand( "BindOnDown", &myBindOnDown );
        myConsole.AddCommand( "BindOnUp", &myBindOnUp );
    }
    // Note is removed because myNote dies with the fixture while the application console lives on.
    ~KeyboardTask() override
    {
        App()->RemoveCommand( "Note" );
        CKeyboard::Delete();
    }

    static ceng::CConsole* App() { return ceng::CApplicationFactory::GetSingletonPtr()->GetConsole(); }

    static void Press( int key ) { ceng::CEventBridge::GetSingletonPtr()->KeyDown( key, 0 ); }
    static void Release( int key ) { ceng::CEventBridge::GetSingletonPtr()->KeyUp( key, 0 ); }

    // One frame of the keyboard device; the notes its bound lines made.
    Notes Frame()
    {
        myNote.notes.clear();
        // Bound lines run here, in the device update, not when the key event arrives.
        CKeyboard::GetSingletonPtr()->Update();
        return myNote.notes;
    }

    CNote myNote;
    CTaskKeyboard::CCommandBind myBind;
    CTaskKeyboard::CCommandBindOnDown myBindOnDown;
    CTaskKeyboard::CCommandBindOnUp myBindOnUp;
    // Declared last, so it is destroyed before the command objects whose addresses it holds.
    ceng::CConsole myConsole;
};

TEST_F( KeyboardTask, BindCommands )
{
    struct Case { const char* line; const char* answer; int key; Notes expected; };
    const Case cases[] = {
        { "Bind( \"space\", \"Note( hit )\" )", "", 32, { "hit" } },
        { "Bind( space, \"Note( hit )\" )", "", 32, { "hit" } },                   // a bare word is a name too
        { "Bind( 32, \"Note( hit )\" )", "", 32, { "hit" } },                      // a number is the key itself
        { "Bind( 32.9, \"Note( hit )\" )", "", 32, { "hit" } },
        { "BindOnDown( \"a\", \"Note( hit )\" )", "", 97, { "hit" } },
        { "BindOnUp( \"escape\", \"Note( up )\" )", "", 27, { "up" } },
        { "Bind( \"nosuchkey\", \"Note( zero )\" )", "", 0, { "zero" } },         // unknown names bind key 0
        { "Bind( \"space\", \"Note( hit )\", \"high\" )", "", 32, { "hit" } },     // level 10
        { "Bind( 400, \"Note( hit )\" )", "", 400, {} },                           // no such key: nothing bound
        { "Bind", bind_error, 32, {} },
        { "Bind()", bind_error, 32, {} },
        { "Bind( \"space\" )", bind_error, 32, {} },
        { "Bind( \"space\", 5 )", bind_error, 32, {} },
        { "Bind( \"\", \"Note( hit )\" )", bind_error, 0, {} },
        { "Bind( \"   \", \"Note( hit )\" )", bind_error, 0, {} },
        { "BindOnUp()", bind_error, 32, {} },
        { "BindOnDown( \"space\" )", bind_error, 32, {} },
    };
    testsupport::CLogCapture capture;
    for( const Case& c : cases )
    {
        EXPECT_EQ( myConsole.Execute( c.line, false ), c.answer ) << c.line;
        Press( c.key );
        Notes notes = Frame();
        Release( c.key );
        const Notes released = Frame();
        // Down and up frames are joined, so the BindOnUp escape case gets its { "up" } from the
        // release frame alone.
        notes.insert( notes.end(), released.begin(), released.end() );
        EXPECT_EQ( notes, c.expected ) << c.line;
        // A fresh device per case keeps space bindings from earlier cases out of the later refused
        // cases, which expect no notes.
        CKeyboard::Delete();
    }
    EXPECT_TRUE( capture.Contains( "[WARNING] Keyboard: key number 400 does not exist" ) );
}

TEST_F( KeyboardTask, ALowerLevelReleaseBindingRunsFirst )
{
    EXPECT_EQ( myConsole.Execute( "BindOnUp( \"escape\", \"Note( ten )\" )", false ), "" );
    EXPECT_EQ( myConsole.Execute( "BindOnUp( \"escape\", \"Note( three )\", 3 )", false ), "" );
    EXPECT_EQ( myConsole.Execute( "Bind( \"escape\", \"Note( down )\", 1 )", false ), "" );
    // Press and release fall in one frame, so one update runs all three: the down binding first,
    // then the release bindings, lowest level first.
    Press( 27 );
    Release( 27 );
    EXPECT_EQ( Frame(), ( Notes{ "down", "three", "ten" } ) );
}

TEST_F( KeyboardTask, ACombinationRunsOnceWhenCompleteAndHidesTheKeyFromLaterBindings )
{
    EXPECT_EQ( myConsole.Execute( "Bind( \"left_ctrl  s\", \"Note( save )\" )", false ), "" ); // two spaces act as one
    EXPECT_EQ( myConsole.Execute( "Bind( \"s\", \"Note( letter )\", 20 )", false ), "" );
    // s alone runs only its own binding, and its release runs nothing.
    Press( 115 );
    EXPECT_EQ( Frame(), Notes{ "letter" } );
    Release( 115 );
    EXPECT_EQ( Frame(), Notes{} );
    Press( 306 );
    EXPECT_EQ( Frame(), Notes{} );
    // With 306 held, s completes the combination: save runs once and the level-20 binding of s
    // never sees the key.
    Press( 115 );
    EXPECT_EQ( Frame(), Notes{ "save" } );
}

TEST_F( KeyboardTask, AReleaseCombinationRunsWhenAKeyGoesUpWhileTheOthersAreHeld )
{
    EXPECT_EQ( myConsole.Execute( "BindOnUp( \"left_ctrl s\", \"Note( released )\" )", false ), "" );
    EXPECT_EQ( myConsole.Execute( "BindOnUp( \"s\", \"Note( letter )\", 20 )", false ), "" );
    // Both bindings wait for a release, so pressing runs nothing.
    Press( 306 );
    Press( 115 );
    EXPECT_EQ( Frame(), Notes{} );
    Release( 115 );
    EXPECT_EQ( Frame(), Notes{ "released" } ); // complete: the later release binding does not see it
    Release( 306 );
    EXPECT_EQ( Frame(), Notes{} );             // s is already up
    Press( 115 );
    Release( 115 );
    EXPECT_EQ( Frame(), Notes{ "letter" } );   // ctrl not held
}

TEST_F( KeyboardTask, TheTaskBindsThroughItsNameAndRunsBindingsInItsUpdate )
{
    CTaskKeyboard unstarted;
    EXPECT_FALSE( unstarted.Execute( "Bind( \"space\", \"Note( early )\" )" ) );

    ASSERT_TRUE( ceng::CTaskFactory::GetSingletonPtr()->StartTask( "keyboard", "Keyboard", 10, nullptr ) );
    // Started under the name Keyboard, the task's Bind is reached through the Keyboard:: prefix.
    EXPECT_EQ( App()->Execute( "Keyboard::Bind( \"space\", \"Note( late )\" )", false ), "" );
    Press( 32 );
    EXPECT_TRUE( myNote.notes.empty() ); // not before the task's update
    // One kernel pass runs the task's update, which runs the bound line.
    ceng::CKernel::GetSingletonPtr()->SingleLoop();
    EXPECT_EQ( myNote.notes, Notes{ "late" } );
}

} // namespace
