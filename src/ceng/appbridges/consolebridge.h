#ifndef CENG_APPBRIDGES_CONSOLEBRIDGE_H
#define CENG_APPBRIDGES_CONSOLEBRIDGE_H

#include <string>

#include "ceng/utils/console/console.h"

namespace ceng {

/// The console the application factory hands out: a CConsole that logs lines run with echo,
/// and sends a line "task::rest" to the task started under that exact name, so that every
/// such console reaches every task.
class CConsoleBridge : public CConsole
{
public:
    CConsoleBridge() = default;
    ~CConsoleBridge() override = default;

    /// Runs the line as CConsole does. With echo, the line and then its answer (when not
    /// empty) are written to the log: the line as one line, the answer as one line per "\n"
    /// it holds and one more. Without echo nothing is logged.
    std::string Execute( const std::string& line, bool echo ) override;

    /// Hands rest to the task named ns (blanks around it ignored) through the task factory. Answers "" when the task
    /// took the line, else "No namespace named space\n" (a missing task is also logged as an
    /// error by the task factory). The task's own answer is not passed back.
    std::string ExecuteNamespace( const std::string& ns, const std::string& rest ) override;
};

} // namespace ceng

#endif
