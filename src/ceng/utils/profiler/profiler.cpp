/*
 * Defines the process-wide handler slot, null until SetHandler runs, and the shared function and
 * file name strings, empty at start.
 */
#include "ceng/utils/profiler/profiler.h"

namespace ceng {

IProfileHandler* CProfiler::myHandler = nullptr;
std::string CProfiler::FunctionName;
std::string CProfiler::Filename;

void CProfiler::SetHandler( IProfileHandler* handler )
{
    myHandler = handler;
}

IProfileHandler* CProfiler::GetHandler()
{
    return myHandler;
}

} // namespace ceng
