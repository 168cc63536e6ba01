/*
 * Default parameter-list call: the list is ignored, Execute() answers.
 */
#include "ceng/commands/consolecommand.h"

namespace ceng {

std::string CConsoleCommand::Execute( CParameterList* )
{
    return Execute();
}

} // namespace ceng
