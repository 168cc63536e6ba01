/*
 * Writes the recording format that CPlaybackMouse reads. The constructor registers with the event
 * bridge, writes the seed line and seeds the random generator. After that, each mouse callback
 * builds one line stamped with the global clock and appends it through AppendLine. An empty myPath
 * turns every later write into a no-op.
 */
#include "ceng/tasks/task_debug/recordmouse.h"

#include <ctime>
#include <string>

#include "ceng/appbridges/eventbridge.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/random/random.h"
#include "ceng/utils/string/cast.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/timer/globaltimer.h"
#include "platform/file_replace.h"

namespace ceng {

namespace {

// "t " with the global clock's time.
std::string Stamp()
{
    // The stamp comes first in each line. For example, time 1500 and a move to (10, 20) give "1500
    // mm 10 20".
    return CastToString( CGlobalTimer::GetTime() ) + " ";
}

} // namespace

CRecordMouse::CRecordMouse( const std::string& file ) : myFile( file ), myPath( InputRecordingPath( file ) )
{
    CEventBridge::GetSingletonPtr()->AddMouseListener( this );

    // One seed value goes both into the file and into the generator, so playback can reproduce the
    // same random sequence.
    const long seed = static_cast<long>( std::time( nullptr ) );
    if( !myPath.empty() )
    {
        // Replaced, not opened for writing: a link planted there is not written through.
        std::string problem;
        if( !platform::ReplaceFileContents( myPath, std::to_string( seed ) + "\n", problem ) )
        {
            CLog::GetSingletonPtr()->Write( "%s Could not create the input recording %s: %s\n", warning_prefix,
                                            QuotedFileName( myFile ).c_str(), problem.c_str() );
            // Clearing the path makes AppendLine skip every later event instead of failing on each
            // one.
            myPath.clear();
        }
    }
    // The generator is seeded even when no file could be written, so the recorded session behaves
    // the same either way.
    LGMRandom::SetSeed( static_cast<double>( seed ) );
}

CRecordMouse::~CRecordMouse() = default;

void CRecordMouse::Update() {}

void CRecordMouse::MouseMove( int x, int y )
{
    AppendLine( Stamp() + "mm " + CastToString( x ) + " " + CastToString( y ) );
}

void CRecordMouse::MouseButtonDown( unsigned int button )
{
    AppendLine( Stamp() + "md " + CastToString( button ) );
}

void CRecordMouse::MouseButtonUp( unsigned int button )
{
    AppendLine( Stamp() + "mu " + CastToString( button ) );
}

void CRecordMouse::AppendLine( const std::string& line ) const
{
    if( myPath.empty() )
        return;
    std::string problem;
    // The problem text is not logged or returned, so a failed append is silent and the next event
    // tries again.
    platform::AppendToFile( myPath, line + "\n", problem );
}

} // namespace ceng
