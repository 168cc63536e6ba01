#include "ceng/utils/logger/logger.h"

#include <algorithm>
#include <cstdarg>
#include <list>

#include "ceng/utils/string/string_utils.h"

namespace ceng {

const char* const error_prefix = "[ERROR]";
const char* const warning_prefix = "[WARNING]";

class CLog::CLogImpl
{
public:
    std::list<ILogListener*> myListeners;
};

namespace {

// The unfinished line, shared by every write until its line end arrives.
std::string& LineBuffer()
{
    static std::string buffer;
    return buffer;
}

} // namespace

CLog::CLog() : myImpl( new CLogImpl ), myType( log_normal ) {}

CLog::~CLog()
{
    delete myImpl;
}

void CLog::Write( const char* format, ... )
{
    va_list args;
    va_start( args, format );
    const std::string text = FormatStringV( format, args );
    va_end( args );
    Write( text );
}

void CLog::Write( const std::string& text )
{
    std::string& line = LineBuffer();
    for( size_t i = 0; i < text.size(); ++i )
    {
        const char c = text[ i ];
        if( c != '\n' && c != '\r' && c != '\0' )
        {
            line += c;
            continue;
        }
        if( c == '\n' && i + 1 < text.size() && text[ i + 1 ] == '\r' )
            ++i;
        // Listeners may write to the log themselves: hand over a finished copy.
        const std::string finished = line + "\n";
        line.clear();
        WriteLine( finished, static_cast<LogType>( myType ) );
        myType = log_normal;
    }
}

void CLog::WriteLine( const std::string& line, LogType type )
{
    for( ILogListener* listener : myImpl->myListeners )
        listener->WriteLine( line, type );
}

void CLog::AddListener( ILogListener* listener )
{
    if( listener )
        myImpl->myListeners.push_back( listener );
}

void CLog::RemoveListener( ILogListener* listener )
{
    auto i = std::find( myImpl->myListeners.begin(), myImpl->myListeners.end(), listener );
    if( i != myImpl->myListeners.end() )
        myImpl->myListeners.erase( i );
}

} // namespace ceng
