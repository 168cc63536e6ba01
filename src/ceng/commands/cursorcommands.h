#ifndef CENG_COMMANDS_CURSORCOMMANDS_H
#define CENG_COMMANDS_CURSORCOMMANDS_H

#include "ceng/commands/consolecommand.h"

namespace ceng {

// The mouse task's cursor commands. Each passes its request to the event bridge, which hands
// it to the hardware mouse when one is set and drops it otherwise.

/// "CursorHide": hides the hardware cursor; arguments are ignored. Answers "".
class CConsoleCommandCursorHide : public CConsoleCommand
{
public:
    std::string Execute() override;
};

/// "CursorShow": shows the hardware cursor; arguments are ignored. Answers "".
class CConsoleCommandCursorShow : public CConsoleCommand
{
public:
    std::string Execute() override;
};

/// "CursorChangeTo( name )": changes the cursor to the shape of that exact name
/// ("cursor_hand"; an unknown name gives cursor_none) and answers "". A first argument that is
/// not a string, or no argument, answers an "[ERROR] ..." text.
class CConsoleCommandCursorChangeTo : public CConsoleCommand
{
public:
    std::string Execute() override;
    std::string Execute( CParameterList* params ) override;
};

/// "CaptureInput( number )": grabs the pointer input when the number, truncated toward zero,
/// is not 0, releases it otherwise, and answers "". Anything but a number first answers
/// "[ERROR] Input need to be of number".
class CConsoleCommandCaptureInput : public CConsoleCommand
{
public:
    std::string Execute() override;
    std::string Execute( CParameterList* params ) override;
};

} // namespace ceng

#endif
