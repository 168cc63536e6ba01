/*
 * Gives the profiler record types their starting values and fills the shared pool with 200 default
 * records during static initialisation.
 */
#include "ceng/utils/profiler/profilehandler.h"

namespace ceng {

CProfileHandler::CFunctionId::CFunctionId() : myLine( 0 ) {}

CProfileHandler::CFunctionId::CFunctionId( const std::string& function, const std::string& file,
                                           int line )
    : myFunction( function ), myFile( file ), myLine( line )
{
}

CProfileHandler::CProfileData::CProfileData()
    : myCalls( 0 ), myDepth( 0 ), myTotalTime( 0 ), myOwnTime( 0 ), myChildTime( 0 ),
      myLastTime( 0 ), myMinTime( UINT32_MAX ), myMinOwnTime( UINT32_MAX ),
      myMinChildTime( UINT32_MAX ), myMaxTime( 0 ), myMaxOwnTime( 0 ), myMaxChildTime( 0 ),
      myMaxDepth( 0 ), myStartTime( 0 ), myStopTime( 0 )
{
}

CProfileHandler::CProfileData::CRecordTimer::CRecordTimer( const CRecordTimer& other ) : CTimer()
{
    // Builds a fresh base first and then takes the other timer's state through the base
    // assignment, rather than copy-constructing the base from it.
    CTimer::operator=( other );
}

std::vector<CProfileHandler::CProfileData> CProfileHandler::myRecordPool( 200 );

} // namespace ceng
