#include "ceng/utils/timer/timer.h"

#include "ceng/utils/timer/globaltimer.h"

namespace ceng {

namespace {

// Start and frozen value are compared and handed on through their low 32 bits.
unsigned int Low32( std::int64_t value )
{
    return static_cast<unsigned int>( value );
}

} // namespace

CTimer::CTimer() :
    myParent( CGlobalTimer::GetGlobalTimer() ),
    myStart( CGlobalTimer::GetTime() ),
    myPauseValue( 0 ),
    myPaused( false ),
    myLastUpdate( 0 )
{
}

CTimer::CTimer( const CTimer& source ) :
    myParent( &source ),
    myStart( source.GetTime() ),
    myPauseValue( 0 ),
    myPaused( false ),
    myLastUpdate( 0 )
{
}

CTimer::CTimer( int ) :
    myParent( this ),
    myStart( CGlobalTimer::GetTime() ),
    myPauseValue( 0 ),
    myPaused( false ),
    myLastUpdate( 0 )
{
}

CTimer& CTimer::operator=( const CTimer& other )
{
    myStart = other.myStart;
    myPaused = other.myPaused;
    myPauseValue = other.myPauseValue;
    myLastUpdate = other.myLastUpdate;
    return *this;
}

CTimer& CTimer::operator-=( const CTimer& other )
{
    return operator-=( other.GetTime() );
}

CTimer& CTimer::operator-=( unsigned int t )
{
    myStart += t;
    myPauseValue -= t;
    return *this;
}

unsigned int CTimer::GetTime() const
{
    if( myPaused )
        return myPauseValue >= 0 ? Low32( myPauseValue ) : 0;
    const unsigned int now = myParent->GetTime();
    const unsigned int start = Low32( myStart );
    return start > now ? 0 : now - start;
}

float CTimer::GetSeconds() const
{
    return static_cast<float>( GetTime() ) / 1000.0f;
}

unsigned int CTimer::GetDerivate() const
{
    return GetTime() - myLastUpdate;
}

float CTimer::GetDerivateSeconds() const
{
    return static_cast<float>( GetDerivate() ) / 1000.0f;
}

void CTimer::Updated()
{
    myLastUpdate = GetTime();
}

void CTimer::Pause()
{
    if( myPaused )
        return;
    myPauseValue = GetTime();
    myPaused = true;
}

void CTimer::Resume()
{
    if( !myPaused )
        return;
    myPaused = false;
    // A frozen value below 0 becomes a time far ahead of the source, so the timer reads 0
    // until the source has made up the difference.
    SetTime( Low32( myPauseValue ) );
}

void CTimer::Reset()
{
    myPauseValue = 0;
    myStart = myParent->GetTime();
    myLastUpdate = 0;
}

void CTimer::SetTime( unsigned int t )
{
    const unsigned int now = myParent->GetTime();
    myPauseValue = t;
    myStart = static_cast<std::int64_t>( now ) - static_cast<std::int64_t>( t );
}

bool CTimer::IsPaused() const
{
    return myPaused;
}

} // namespace ceng
