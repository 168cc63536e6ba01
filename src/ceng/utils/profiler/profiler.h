#ifndef CENG_UTILS_PROFILER_PROFILER_H
#define CENG_UTILS_PROFILER_PROFILER_H

#include <string>

namespace ceng {

/// Receives the start and stop of every profiled place while it is installed with
/// CProfiler::SetHandler. A handler that installs itself should put the handler it found
/// back when it is destroyed.
class IProfileHandler
{
public:
    virtual ~IProfileHandler() = default;
    /// A profiled place is entered: its function, source line, source file and a free
    /// detail text.
    virtual void StartProfile( const std::string& function, unsigned int line,
                               const std::string& file, const std::string& detail ) = 0;
    /// The place entered last is left: its source line and the time spent in it, in ms.
    virtual void StopProfile( unsigned int line, unsigned int elapsedMs ) = 0;
};

/// The process-wide slot of the profile handler. Engine thread only.
class CProfiler
{
public:
    /// Installs handler (not owned; null removes any handler).
    static void SetHandler( IProfileHandler* handler );
    /// The installed handler, or null.
    static IProfileHandler* GetHandler();

    static IProfileHandler* myHandler;
    /// The function and file being profiled, for handlers that report them.
    static std::string FunctionName;
    static std::string Filename;
};

} // namespace ceng

#endif
