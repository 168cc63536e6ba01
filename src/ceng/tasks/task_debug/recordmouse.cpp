#include "ceng/tasks/task_debug/recordmouse.h"

#include <ctime>
#include <fstream>

#include "ceng/appbridges/eventbridge.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/random/random.h"
#include "ceng/utils/string/cast.h"
#include "ceng/utils/timer/globaltimer.h"

namespace ceng {

namespace {

// "t " with the global clock's time.
std::string Stamp()
{
    return CastToString( CGlobalTimer::GetTime() ) + " ";
}

} // namespace

CRecordMouse::CRecordMouse( const std::string& file ) : myFile( file ), myPath( InputRecordingPath( file ) )
{
    CEventBridge::GetSingletonPtr()->AddMouseListener( this );

    const long seed = static_cast<long>( std::time( nullptr ) );
    if( !myPath.empty() )
    {
        std::ofstream out( myPath, std::ios::binary | std::ios::trunc );
        if( !( out << seed << '\n' ).flush() )
        {
            CLog::GetSingletonPtr()->Write( "%s Could not create the input recording \"%s\"\n", warning_prefix,
                                            myFile.c_str() );
            myPath.clear();
        }
    }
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
    std::ofstream( myPath, std::ios::binary | std::ios::app ) << line << '\n';
}

} // namespace ceng
