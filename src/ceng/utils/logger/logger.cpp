#include "ceng/utils/logger/logger.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <list>
#include <string_view>
#include <utility>

#include "ceng/utils/logger/logkindfold.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/work/workmeter.h"

namespace ceng {

const char* const error_prefix = "[ERROR]";
const char* const warning_prefix = "[WARNING]";

class CLog::CLogImpl
{
public:
    std::list<ILogListener*> myListeners;
    // Live CLogRepeatFold objects, and what they fold.
    int myFoldDepth = 0;
    CLogKindFold myFold;
    // Any thread may write.
    std::atomic<unsigned long> myLineCount{ 0 };
};

namespace {

// The unfinished line, shared by every write until its line end arrives.
std::string& LineBuffer()
{
    static std::string buffer;
    return buffer;
}

// Storage kept from line to line, so that a line written, or folded, allocates nothing: the
// text of a printf-style write, and a finished line's, free while no line is being handed over.
std::string& FormatBuffer()
{
    static std::string buffer;
    return buffer;
}

std::string& SpareLine()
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
    // The text is appended to the line before any listener is called: a listener's own write
    // finds the buffer free.
    std::string& text = FormatBuffer();
    FormatStringInto( text, format, args );
    va_end( args );
    Write( text );
}

void CLog::Write( const std::string& text )
{
    // A message is at most one line, whatever its values hold: only its last "\n" ends the
    // line, and every other line end, control character or separator is escaped.
    const bool endsLine = !text.empty() && text.back() == '\n';
    std::string& line = LineBuffer();
    AppendPrintableText( line, std::string_view( text.data(), text.size() - ( endsLine ? 1 : 0 ) ) );
    if( !endsLine )
        return;
    // Listeners may write to the log themselves: hand over the finished line, the buffer
    // emptied first; one written meanwhile takes storage of its own.
    std::string finished = std::exchange( SpareLine(), std::string() );
    finished.swap( line );
    line.clear();
    finished += '\n';
    WriteLine( finished, static_cast<LogType>( myType ) );
    myType = log_normal;
    finished.clear();
    SpareLine() = std::move( finished );
}

unsigned long CLog::GetLineCount() const
{
    return myImpl->myLineCount.load( std::memory_order_relaxed );
}

void CLog::WriteLine( const std::string& line, LogType type )
{
    myImpl->myLineCount.fetch_add( 1, std::memory_order_relaxed );
    // A line content caused is its meter's to admit: once a load, its repeats counted.
    IWorkMeter* meter = OpenWorkMeter();
    if( meter != nullptr && !meter->AdmitLogLine( line ) )
        return;
    if( myImpl->myFoldDepth > 0 && !myImpl->myFold.Admit( line ) )
        return;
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

CLogRepeatFold::CLogRepeatFold()
{
    ++CLog::GetSingletonPtr()->myImpl->myFoldDepth;
}

CLogRepeatFold::~CLogRepeatFold()
{
    CLog* log = CLog::GetSingletonPtr();
    CLog::CLogImpl& impl = *log->myImpl;
    if( --impl.myFoldDepth > 0 )
        return;
    // Taken out first: the counts are written unfolded.
    for( const std::string& line : impl.myFold.TakeSummary() )
        log->WriteLine( line, CLog::log_normal );
}

} // namespace ceng
