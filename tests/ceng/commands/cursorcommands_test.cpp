/*
 * Drives the four cursor console commands through the console's text interface. CFakeHardware is
 * registered on the event bridge singleton and records which cursor requests reach the hardware
 * mouse. Each case gives a command line, the answer the console should return and the request
 * string expected. The fixture's destructor releases the hardware mouse after every test.
 */
#include <gtest/gtest.h>

#include <string>

#include "ceng/appbridges/eventbridge.h"
#include "ceng/commands/cursorcommands.h"
#include "ceng/utils/console/console.h"

namespace {

// Records the cursor requests that reach the hardware mouse.
class CFakeHardware : public ceng::IMouseHardware
{
public:
    void MouseCursorShow() override { requests += "show "; }
    void MouseCursorHide() override { requests += "hide "; }
    void MouseChangeCursorTo( ceng::ceng_mouse::hardware_cursor kind ) override
    {
        // Cursor kinds are recorded as their numeric enum value, so the cases compare against
        // numbers rather than names.
        requests += "change" + std::to_string( kind ) + " ";
    }
    void MouseCaptureInput( bool capture ) override { requests += capture ? "grab " : "release "; }

    std::string requests;
};

// The mouse task's console, with the four commands in their order.
class CursorCommands : public ::testing::Test
{
protected:
    // Commands are registered by name for each test; the last case shows that lookup ignores
    // letter case.
    CursorCommands()
    {
        myConsole.AddCommand( "CursorHide", &myHide );
        myConsole.AddCommand( "CursorShow", &myShow );
        myConsole.AddCommand( "CursorChangeTo", &myChange );
        myConsole.AddCommand( "CaptureInput", &myCapture );
    }
    ~CursorCommands() override { ceng::CEventBridge::GetSingletonPtr()->ReleaseHardwareMouse(); }

    ceng::CConsoleCommandCursorHide myHide;
    ceng::CConsoleCommandCursorShow myShow;
    ceng::CConsoleCommandCursorChangeTo myChange;
    ceng::CConsoleCommandCaptureInput myCapture;
    ceng::CConsole myConsole;
};

// These are the expected answers for a cursor name the command cannot match and for a CaptureInput
// argument that is not read as a number.
const char* const unknown_kind = "[ERROR] Could not recognize your cursor type";
const char* const not_a_number = "[ERROR] Input need to be of number";

TEST_F( CursorCommands, RequestsReachTheHardwareMouse )
{
    struct Case { const char* line; const char* answer; const char* requests; };
    // An unmatched cursor name still reaches the hardware as kind 0, while a number, an empty
    // argument list or a missing argument is refused with no request. CaptureInput grabs for any
    // integer that is nonzero after truncation and releases for zero. CursorHide ignores extra
    // arguments.
    const Case cases[] = {
        { "CursorChangeTo( \"cursor_hand\" )", "", "change4 " },
        { "CursorChangeTo( cursor_resize_diagonal2 )", "", "change9 " }, // a bare word is a string too
        { "CursorChangeTo( \"hand\" )", "", "change0 " },                // names are exact
        { "CursorChangeTo( \"CURSOR_HAND\" )", "", "change0 " },
        { "CursorChangeTo( 3 )", unknown_kind, "" },
        { "CursorChangeTo()", unknown_kind, "" },
        { "CursorChangeTo", "[ERROR] Needs a parameter to define to what we change our cursor( like arrow, cross, "
                            "text... )", "" },
        { "CaptureInput( 0.7 )", "", "release " }, // truncated to 0
        { "CaptureInput( -2 )", "", "grab " },
        { "CaptureInput( 1e300 )", not_a_number, "" }, // exponent notation reads as a string
        { "CaptureInput( 99999999999 )", "", "grab " },
        { "CaptureInput( \"1\" )", not_a_number, "" },
        { "CaptureInput()", not_a_number, "" },
        { "CaptureInput", not_a_number, "" },
        { "CursorHide( 1, 2 )", "", "hide " },
        { "cursorshow", "", "show " },
    };
    CFakeHardware hardware;
    // The bridge keeps this for the whole test body; the fixture destructor releases it
    // afterwards.
    ceng::CEventBridge::GetSingletonPtr()->SetHardwareMouse( &hardware );
    for( const Case& c : cases )
    {
        // This is cleared before each case, so every expectation sees only the requests made by
        // that one line.
        hardware.requests.clear();
        EXPECT_EQ( myConsole.Execute( c.line, false ), c.answer ) << c.line;
        EXPECT_EQ( hardware.requests, c.requests ) << c.line;
    }
}

TEST_F( CursorCommands, WithoutAHardwareMouseRequestsAreDropped )
{
    // With no hardware mouse set, each command still answers an empty string and reports no error.
    ceng::CEventBridge::GetSingletonPtr()->ReleaseHardwareMouse();
    for( const char* line : { "CursorHide", "CursorShow", "CursorChangeTo( \"cursor_arrow\" )", "CaptureInput( 1 )" } )
        EXPECT_EQ( myConsole.Execute( line, false ), "" ) << line;
}

} // namespace
