#ifndef CENG_COMMANDS_CONSOLECOMMAND_H
#define CENG_COMMANDS_CONSOLECOMMAND_H

#include <string>

namespace ceng {

class CParameterList;

/// One word a console line can call. Commands are small stateless objects registered in a
/// console under the name the user types; the console does not own them. The answer text is
/// the command's result: "" means success with nothing to say, failures are texts beginning
/// "Error: ", "Error - " or "[ERROR] ".
class CConsoleCommand
{
public:
    virtual ~CConsoleCommand() = default;

    /// The command was called without a parameter list ("quit" or "quit(").
    virtual std::string Execute() = 0;

    /// The command was called with a parameter list ("quit()" gives an empty one). The list
    /// belongs to the console and lives until the call returns; the command may Pop() from it.
    /// The default ignores the list and answers Execute().
    virtual std::string Execute( CParameterList* params );
};

} // namespace ceng

#endif
