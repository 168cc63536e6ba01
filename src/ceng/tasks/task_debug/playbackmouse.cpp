/*
 * Plays back a CRecordMouse text recording. ReadWhole and ParseEvent turn each line into a queued
 * event. Each Update hands the due events to the event bridge through Deliver. The constructor
 * swaps the global timer implementation for a CPlaybackTimer that this class writes, and keeps the
 * previous source in myRealTime. PutRealTimeBack restores that source once, when the queue drains
 * or in the destructor.
 */
#include "ceng/tasks/task_debug/playbackmouse.h"

#include <climits>
#include <sstream>
#include <vector>

#include "ceng/appbridges/eventbridge.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/random/random.h"
#include "ceng/utils/string/cast.h"
#include "ceng/utils/string/string_utils.h"
#include "platform/regular_file.h"

namespace ceng {

namespace {

// A whole piece of decimal digits, with an optional leading "-", within [low, high].
bool ReadWhole( const std::string& piece, long long low, long long high, long long& value )
{
    // The optional leading '-' is skipped only for the digit check. "-" alone fails the size test,
    // and "+5" or " 5" fail because '+' and space are not digits.
    const size_t digits = piece.compare( 0, 1, "-" ) == 0 ? 1 : 0;
    if( piece.size() == digits || piece.find_first_not_of( "0123456789", digits ) != std::string::npos )
        return false;
    long long read = 0;
    // Digits alone do not bound the value, so the range test is still needed. For example,
    // "4294967296" is all digits but exceeds UINT_MAX as a time.
    if( !TryCastFromString( piece, read ) || read < low || read > high )
        return false;
    value = read;
    return true;
}

// One event line; false, with the reason, when it has no defined time, kind or button.
bool ParseEvent( const std::string& line, CPlaybackMouse::CPlaybackHelper& event, std::string& problem )
{
    const std::vector<std::string> pieces = Split( " ", line );
    long long time = 0;
    // The 0 to UINT_MAX range lets the later cast to unsigned int keep the value unchanged.
    if( pieces.size() < 2 || !ReadWhole( pieces[ 0 ], 0, UINT_MAX, time ) )
    {
        problem = "no time and kind";
        return false;
    }
    event.myTime = static_cast<unsigned int>( time );
    const std::string& kind = pieces[ 1 ];
    if( kind == "mm" )
    {
        event.myKind = CPlaybackMouse::CPlaybackHelper::move;
        // Pieces after the fourth are ignored, so "10 mm 1 2 extra" is a move to (1, 2).
        if( pieces.size() < 4 )
            return true;
        long long x = 0;
        long long y = 0;
        if( !ReadWhole( pieces[ 2 ], INT_MIN, INT_MAX, x ) || !ReadWhole( pieces[ 3 ], INT_MIN, INT_MAX, y ) )
        {
            problem = "a position that is not two whole numbers";
            return false;
        }
        event.myX = static_cast<int>( x );
        event.myY = static_cast<int>( y );
        return true;
    }
    if( kind != "md" && kind != "mu" )
    {
        problem = "an unknown kind " + QuotedText( kind );
        return false;
    }
    // Only "md" and "mu" reach this line, so one comparison chooses between press and release.
    event.myKind = kind == "md" ? CPlaybackMouse::CPlaybackHelper::press : CPlaybackMouse::CPlaybackHelper::release;
    long long button = 0;
    // A press or release with no third piece is rejected, unlike a move without coordinates.
    if( pieces.size() < 3 || !ReadWhole( pieces[ 2 ], 0, UINT_MAX, button ) )
    {
        problem = "no button";
        return false;
    }
    event.myButton = static_cast<unsigned int>( button );
    return true;
}

void Deliver( const CPlaybackMouse::CPlaybackHelper& event )
{
    CEventBridge* bridge = CEventBridge::GetSingletonPtr();
    switch( event.myKind )
    {
    case CPlaybackMouse::CPlaybackHelper::move:
        bridge->MouseMove( event.myX, event.myY, 0, 0 );
        break;
    case CPlaybackMouse::CPlaybackHelper::press:
        bridge->MouseButtonDown( event.myButton );
        break;
    // A release and any other kind end up here. ParseEvent produces only the three kinds.
    default:
        bridge->MouseButtonUp( event.myButton );
        break;
    }
}

} // namespace

// myRealTime copies the current time source before the constructor body replaces it, so the
// previous source can be put back later.
CPlaybackMouse::CPlaybackMouse( const std::string& file ) :
    myFile( file ),
    myClock( new CPlaybackTimer ),
    myRealTime( CGlobalTimer::myImpl ),
    myRealTimeBack( false ),
    myLife( std::make_shared<char>( 0 ) )
{
    const std::string path = InputRecordingPath( file );
    if( !path.empty() )
        Load( path );
    // When no source was installed, a CGlobalTimerImplTimeH is created so that PutRealTimeBack has
    // a real source to restore.
    if( myRealTime.Get() == nullptr )
        myRealTime = new CGlobalTimerImplTimeH;
    // The clock is taken even when Load found no events; the first Update then sees an empty queue
    // and gives the clock back.
    CGlobalTimer::myImpl = myClock;
}

CPlaybackMouse::~CPlaybackMouse()
{
    PutRealTimeBack();
}

bool CPlaybackMouse::IsDrivingTheClock() const
{
    return CGlobalTimer::myImpl.Get() == myClock.Get();
}

void CPlaybackMouse::Load( const std::string& path )
{
    // Only a regular file, opened without waiting: a pipe or a device would block the game.
    std::string text;
    std::string problem;
    if( !platform::ReadRegularFile( path, max_input_recording_bytes, text, problem ) )
    {
        CLog::GetSingletonPtr()->Write( "%s Could not read the input recording %s: %s\n", warning_prefix,
                                        QuotedFileName( myFile ).c_str(), problem.c_str() );
        return;
    }
    std::istringstream in( text );
    std::string line;
    if( !std::getline( in, line ) )
    {
        CLog::GetSingletonPtr()->Write( "%s Could not read the input recording %s: it is empty\n", warning_prefix,
                                        QuotedFileName( myFile ).c_str() );
        return;
    }
    // The seed line is read before any event line, matching the order in which CRecordMouse writes
    // them.
    LGMRandom::SetSeed( static_cast<double>( CastFromString<long long>( line ) ) );

    for( int number = 2; std::getline( in, line ); ++number )
    {
        // Removes the carriage return of a CRLF file so that the last piece of the line still
        // parses.
        if( !line.empty() && line.back() == '\r' )
            line.pop_back();
        CPlaybackHelper event;
        std::string problem;
        if( ParseEvent( line, event, problem ) )
            myEvents.push_back( event );
        else
            CLog::GetSingletonPtr()->Write( "%s Input recording %s line %d skipped: %s\n", warning_prefix,
                                            QuotedFileName( myFile ).c_str(), number, problem.c_str() );
    }
}

void CPlaybackMouse::Update()
{
    if( myRealTimeBack )
        return;

    // Deliver can lead to this object being destroyed, which releases myLife. The weak copy then
    // expires, and the loop returns without touching any member.
    const std::weak_ptr<char> alive = myLife;
    // GetTime reads the playback clock, which still shows the value the previous Update wrote.
    while( !myEvents.empty() && CGlobalTimer::GetTime() >= myEvents.front().myTime )
    {
        const CPlaybackHelper event = myEvents.front();
        myEvents.pop_front();
        Deliver( event );
        if( alive.expired() )
            return;
    }

    // The clock reads its source minus the global offset, so an event's time is offset back
    // into source units before it holds the clock.
    unsigned int now = myRealTime->GetTime();
    if( !myEvents.empty() )
    {
        // For example, with an offset of 100 and a next event at 500, the source is held at 600 or
        // less. The global time then reads at most 500, so the event is due on the next Update.
        const unsigned int next = myEvents.front().myTime + CGlobalTimer::myOffSet;
        if( now > next )
            now = next;
    }
    // myClock only ever holds the CPlaybackTimer created in the constructor.
    static_cast<CPlaybackTimer*>( myClock.Get() )->myTime = now;
    // The last value written stays in the playback clock, but the global clock now reads the
    // restored source.
    if( myEvents.empty() )
        PutRealTimeBack();
}

void CPlaybackMouse::PutRealTimeBack()
{
    // The flag makes later calls, including the one from the destructor, return at once.
    if( myRealTimeBack )
        return;
    myRealTimeBack = true;
    // When another object has installed its own time source meanwhile, that source is left in
    // place.
    if( IsDrivingTheClock() )
        CGlobalTimer::myImpl = myRealTime;
}

} // namespace ceng
