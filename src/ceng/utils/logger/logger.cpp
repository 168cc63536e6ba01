#include "ceng/utils/logger/logger.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <list>
#include <map>
#include <utility>
#include <vector>

#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/work/workmeter.h"

namespace ceng {

const char* const error_prefix = "[ERROR]";
const char* const warning_prefix = "[WARNING]";

class CLog::CLogImpl
{
public:
    std::list<ILogListener*> myListeners;
    // Live CLogRepeatFold objects; the lines they folded, with their counts, in first-seen
    // order (the map indexes the list).
    int myFoldDepth = 0;
    std::vector<std::pair<std::string, int> > myFolded;
    std::map<std::string, size_t> myFoldedIndex;
    // Any thread may write.
    std::atomic<unsigned long> myLineCount{ 0 };

    // True when the line is a repeat within the fold, counted and not to be written.
    bool Fold( const std::string& line );
};

bool CLog::CLogImpl::Fold( const std::string& line )
{
    if( myFoldDepth == 0 || ( line.rfind( warning_prefix, 0 ) != 0 && line.rfind( error_prefix, 0 ) != 0 ) )
        return false;
    const auto known = myFoldedIndex.emplace( line, myFolded.size() );
    if( known.second )
    {
        myFolded.emplace_back( line, 1 );
        return false;
    }
    ++myFolded[ known.first->second ].second;
    return true;
}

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
    // A message is at most one line, whatever its values hold: only its last "\n" ends the
    // line, and every other line end, control character or separator is escaped.
    const bool endsLine = !text.empty() && text.back() == '\n';
    std::string& line = LineBuffer();
    line += PrintableText( endsLine ? text.substr( 0, text.size() - 1 ) : text, std::string::npos );
    if( !endsLine )
        return;
    // Listeners may write to the log themselves: hand over a finished copy.
    const std::string finished = line + "\n";
    line.clear();
    WriteLine( finished, static_cast<LogType>( myType ) );
    myType = log_normal;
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
    if( myImpl->Fold( line ) )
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
    // Taken out first: the counted lines are written unfolded.
    const std::vector<std::pair<std::string, int> > folded = std::move( impl.myFolded );
    impl.myFolded.clear();
    impl.myFoldedIndex.clear();
    for( const auto& line : folded )
        if( line.second > 1 )
            log->WriteLine( line.first.substr( 0, line.first.size() - 1 ) + " (" + std::to_string( line.second ) +
                                " times)\n",
                            CLog::log_normal );
}

} // namespace ceng
