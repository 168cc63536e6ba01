/*
 * Implements the cursor console commands by forwarding each request to the event bridge. A bad or
 * missing argument answers an "[ERROR] ..." text and makes no bridge call; success answers an
 * empty text.
 */
#include "ceng/commands/cursorcommands.h"

#include "ceng/appbridges/eventbridge.h"
#include "ceng/appbridges/hardwarecursor.h"
#include "ceng/commands/commandargs.h"

namespace ceng {

namespace {

CEventBridge* Bridge()
{
    return CEventBridge::GetSingletonPtr();
}

} // namespace

std::string CConsoleCommandCursorHide::Execute()
{
    Bridge()->MouseHideCursor();
    return std::string();
}

std::string CConsoleCommandCursorShow::Execute()
{
    Bridge()->MouseShowCursor();
    return std::string();
}

std::string CConsoleCommandCursorChangeTo::Execute()
{
    return "[ERROR] Needs a parameter to define to what we change our cursor( like arrow, cross, text... )";
}

std::string CConsoleCommandCursorChangeTo::Execute( CParameterList* params )
{
    if( !ArgIs( params, 0, CV_STRING ) )
        return "[ERROR] Could not recognize your cursor type";
    Bridge()->MouseChangeCursorTo( ceng_mouse::CHardwareCursor::fromString( params->GetStr( 0 ) ) );
    return std::string();
}

std::string CConsoleCommandCaptureInput::Execute()
{
    return "[ERROR] Input need to be of number";
}

std::string CConsoleCommandCaptureInput::Execute( CParameterList* params )
{
    // A missing or non-number first argument falls back to the no-list answer, so both cases give
    // the same error text.
    if( !ArgIs( params, 0, CV_NUMBER ) )
        return Execute();
    // Any number whose truncation is nonzero captures: 1.5 captures, 0.7 releases.
    Bridge()->MouseCaptureInput( TruncateToInt( params->GetNum( 0 ) ) != 0 );
    return std::string();
}

} // namespace ceng
