/*
 * Checks an input recording name that came from the console, then resolves it into the player's
 * data folder. Names that are empty, start at the root or contain a ".." component are refused.
 */
#include "ceng/tasks/task_debug/recordingdevice.h"

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "mq/mq_paths.h"

namespace ceng {

namespace {

bool HasParentComponent( const std::string& name )
{
    // "a/../b" splits into a, .. and b and is refused. "..x" is one whole component that is not
    // "..", so it passes.
    for( const std::string& component : Split( "/", name ) )
        if( component == ".." )
            return true;
    return false;
}

} // namespace

std::string InputRecordingPath( const std::string& name )
{
    if( name.empty() || name[ 0 ] == '/' || HasParentComponent( name ) )
    {
        CLog::GetSingletonPtr()->Write(
            "%s Input recording %s refused: give a plain file name in the player's folder\n", warning_prefix,
            QuotedFileName( name ).c_str() );
        return std::string();
    }
    // The returned C string lives until the pool ends, so it is copied first.
    const CAutoreleasePoolScope pool;
    // A null result from the lookup becomes "", the same value a refused name gives.
    const char* path = getDataDirectoryPassOfiPhone( name.c_str() );
    return path != nullptr ? path : "";
}

} // namespace ceng
