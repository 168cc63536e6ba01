#include "ceng/appbridges/consolebridge.h"

#include "ceng/applicationfactory.h"
#include "ceng/taskfactory.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"

namespace ceng {

std::string CConsoleBridge::Execute( const std::string& line, bool echo )
{
    if( !echo )
        return CConsole::Execute( line, false );

    // Inner pieces of the line run without echo, so the line is logged once however it splits.
    CLog* log = CApplicationFactory::GetSingletonPtr()->GetLogger();
    log->Write( line + "\n" );
    const std::string result = CConsole::Execute( line, false );
    if( result.empty() )
        return result;
    // An answer of several pieces ("a; b") is a line each: one write per line, as every write
    // to the log is at most one line.
    for( size_t start = 0;; )
    {
        const size_t end = result.find( '\n', start );
        log->Write( result.substr( start, end - start ) + "\n" );
        if( end == std::string::npos )
            break;
        start = end + 1;
    }
    return result;
}

std::string CConsoleBridge::ExecuteNamespace( const std::string& ns, const std::string& rest )
{
    // Task names hold no blanks; those around the name come from the line's layout, as in
    // "a(); Game::Foo()", whose second piece starts with one.
    if( CTaskFactory::GetSingletonPtr()->ExecuteCommand( RemoveWhiteSpace( ns ), rest ) )
        return std::string();
    return "No namespace named space\n";
}

} // namespace ceng
