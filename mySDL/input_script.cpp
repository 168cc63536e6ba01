/*
 * Turns a text script into CRecord entries and pushes them into the event queue when they fall
 * due. Each entry holds a due time, counted in engine passes or in milliseconds, its prepared
 * SDL_Event records and the queue end they go to. Load reads the file under a byte limit and hands
 * the text to Parse, which strips comments, skips blank lines and gives each line to ParseLine.
 * Bad lines are reported through a CWarningLimit. The host calls PushDue repeatedly with the
 * current pass and elapsed time; myPushed makes each record go out at most once, and IsDone
 * reports when none remain.
 */
#include "mySDL/input_script.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <sstream>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/logger/warninglimit.h"
#include "ceng/utils/string/cast.h"
#include "ceng/utils/string/string_utils.h"
#include "mySDL/input_records.h"
#include "platform/regular_file.h"

namespace platform {

namespace {

// Queue ends as mySDL_PushEventAt takes them.
const int push_front = 0;
const int push_back = 1;
// Bad lines reported in full per file; a file of a million bad lines must not flood the log.
const int shown_line_warnings = 20;

// A whole token of decimal digits, optionally negative, that fits a long.
bool ReadNumber( const std::string& token, long& value )
{
    // An optional leading minus is skipped before the digit check. "-" alone and the empty token
    // fail, and more than 10 digits is refused before any conversion.
    const size_t first = !token.empty() && token[ 0 ] == '-' ? 1 : 0;
    if( token.size() == first || token.size() - first > 10 )
        return false;
    for( size_t i = first; i < token.size(); ++i )
        if( !std::isdigit( static_cast<unsigned char>( token[ i ] ) ) )
            return false;
    return ceng::TryCastFromString( token, value );
}

bool InRange( long value, long low, long high )
{
    return value >= low && value <= high;
}

// A field of the file in a warning: a line may hold megabytes, the log gets a short excerpt.
std::string Quoted( const std::string& field )
{
    const size_t shown_bytes = 40;
    return ceng::QuotedText( field, shown_bytes );
}

} // namespace

bool CInputScript::Load( const std::string& path )
{
    // A device such as /dev/zero would be read until memory runs out, a pipe would hold the
    // start for ever, and a folder holds no records.
    std::string text;
    std::string problem;
    if( !platform::ReadRegularFile( path, max_input_script_bytes, text, problem ) )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[ERROR] Input script %s not read: %s.\n",
                                              ceng::QuotedFileName( path ).c_str(), problem.c_str() );
        return false;
    }
    // A file whose every line is bad still returns true; only the warnings show it.
    Parse( text, path );
    return true;
}

void CInputScript::Parse( const std::string& text, const std::string& name )
{
    std::istringstream lines( text );
    std::string line;
    ceng::CWarningLimit warnings( name, shown_line_warnings );
    // number counts every line, blank and comment lines included, so warnings name the file's own
    // line numbers.
    for( int number = 1; std::getline( lines, line ); ++number )
    {
        // Everything from the first # onward is dropped, even in the middle of a field.
        const size_t comment = line.find( '#' );
        if( comment != std::string::npos )
            line.erase( comment );
        if( line.find_first_not_of( " \t\r" ) == std::string::npos )
            continue;
        CRecord record;
        std::string problem;
        if( ParseLine( line, record, problem ) )
            myRecords.push_back( record );
        else
            warnings.Warn( "line " + std::to_string( number ) + ": " + problem + "; the line is skipped" );
    }
}

bool CInputScript::ParseLine( const std::string& line, CRecord& record, std::string& problem ) const
{
    std::istringstream fields( line );
    std::string when, type, extra;
    // A missing time or type leaves an empty string, which then fails the time check or matches no
    // type.
    fields >> when >> type;
    long numbers[ 3 ] = { 0, 0, 0 };
    // Up to three numbers fill in order; the loop stops at the first missing token, leaving the
    // rest 0.
    for( long& number : numbers )
    {
        std::string token;
        if( !( fields >> token ) )
            break;
        if( !ReadNumber( token, number ) )
        {
            problem = Quoted( token ) + " is not a whole number";
            return false;
        }
    }
    // Any token beyond the three numbers rejects the line.
    if( fields >> extra )
    {
        problem = "more than five fields";
        return false;
    }

    long at = 0;
    // "p30" is read by pass as 30, and "500ms" by time as 500. A time field such as "p5ms" fails
    // both readings, because "5ms" and "p5" are not numbers.
    const bool byPass = when.size() > 1 && when[ 0 ] == 'p';
    const bool byMs = when.size() > 2 && when.compare( when.size() - 2, 2, "ms" ) == 0;
    if( !( byPass && ReadNumber( when.substr( 1 ), at ) ) && !( byMs && ReadNumber( when.substr( 0, when.size() - 2 ), at ) ) )
    {
        problem = Quoted( when ) + " is no time (write p<pass> or <milliseconds>ms)";
        return false;
    }
    // "-5ms" gets through ReadNumber, so a negative time is refused here.
    if( at < 0 )
    {
        problem = "a time cannot be negative";
        return false;
    }
    record.myByPass = byPass;
    record.myWhen = static_cast<unsigned long>( at );
    // Every record goes to the back of the queue except quit, which is moved to the front below.
    record.myWhere = push_back;
    record.myPushed = false;

    const long x = numbers[ 0 ];
    const long y = numbers[ 1 ];
    const long code = numbers[ 2 ];
    // Positions must fit the 16-bit record fields (0 to 65535), and scroll deltas are bounded to
    // plus or minus one million.
    const long max16 = std::numeric_limits<Uint16>::max();
    const bool isPosition = InRange( x, 0, max16 ) && InRange( y, 0, max16 );
    const bool isDelta = InRange( x, -1000000, 1000000 ) && InRange( y, -1000000, 1000000 );
    std::vector<SDL_Event>& events = record.myEvents;
    // Type and numbers are checked together: a known type with out-of-range numbers, such as
    // "motion -1 5", falls through to the error branch.
    if( type == "motion" && isPosition )
        events.push_back( MotionRecord( static_cast<int>( x ), static_cast<int>( y ) ) );
    else if( ( type == "down" || type == "up" ) && isPosition && InRange( code, 1, 7 ) )
        events.push_back( ButtonRecord( type == "down", static_cast<int>( code ), static_cast<int>( x ) ) );
    else if( ( type == "key_down" || type == "key_up" ) && InRange( code, 0, std::numeric_limits<int>::max() ) )
    {
        // Keys with a character carry it, as the platform delivers them.
        const int character = code >= 1 && code <= 127 && type == "key_down" ? static_cast<int>( code ) : 0;
        events.push_back( KeyRecord( type == "key_down", static_cast<int>( code ), 0, 0, character ) );
    }
    else if( type == "scroll" && isDelta )
        events.push_back( UserRecord( user_code_scroll, static_cast<int>( x ), static_cast<int>( y ) ) );
    else if( type == "zoom" && isPosition && InRange( code, 0, std::numeric_limits<int>::max() ) )
        events.push_back( UserRecord( user_code_zoom, ZoomCentre( static_cast<int>( x ), static_cast<int>( y ) ), static_cast<int>( code ) ) );
    else if( type == "shake" )
        events = ShakeRecords();
    else if( type == "quit" )
    {
        events.push_back( QuitRecord() );
        // A scripted quit goes ahead of every record already queued.
        record.myWhere = push_front;
    }
    else if( type == "reversed" || type == "normal" )
        events.push_back( UserRecord( type == "reversed" ? user_code_screen_reversed : user_code_screen_normal, 0, 0 ) );
    else
    {
        problem = Quoted( type ) + " with these numbers is no record (see the format)";
        return false;
    }
    return true;
}

int CInputScript::PushDue( long pass, unsigned long elapsedMs )
{
    int pushed = 0;
    for( CRecord& record : myRecords )
    {
        if( record.myPushed )
            continue;
        // A negative pass never makes a pass record due. Pass and time records are judged
        // independently, so one call can push both kinds.
        const bool due = record.myByPass ? pass >= 0 && static_cast<unsigned long>( pass ) >= record.myWhen
                                         : elapsedMs >= record.myWhen;
        if( !due )
            continue;
        for( const SDL_Event& event : record.myEvents )
            mySDL_PushEventAt( event, record.myWhere );
        // The record is marked only once all its events are queued.
        record.myPushed = true;
        ++pushed;
    }
    return pushed;
}

bool CInputScript::IsDone() const
{
    // A script with no records counts as done at once.
    for( const CRecord& record : myRecords )
        if( !record.myPushed )
            return false;
    return true;
}

} // namespace platform
