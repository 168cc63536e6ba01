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

CTimer::CTimer( const CTimer& timer, unsigned int t ) :
    myParent( timer.myParent ),
    myStart( 0 ),
    myPauseValue( 0 ),
    myPaused( false ),
    myLastUpdate( 0 )
{
    // The root timer reads the global clock whatever its own fields say: a running timer
    // on it from 0 reads the same. Any other timer's state means what it says on its source.
    if( timer.myParent != &timer )
        operator=( timer );
    operator-=( t );
}

CTimer CTimer::operator-( const CTimer& other ) const
{
    return operator-( other.GetTime() );
}

CTimer CTimer::operator-( unsigned int t ) const
{
    return CTimer( *this, t );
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
    // Compared in 64 bits so that a time set ahead of the source (a timer restored from a
    // file early in a session) reads what was set instead of 0.
    const std::int64_t elapsed = static_cast<std::int64_t>( myParent->GetTime() ) - myStart;
    return elapsed < 0 ? 0 : Low32( elapsed );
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
    // A frozen value below 0 reads 0 until the source has made up the difference.
    SetTime64( myPauseValue );
}

void CTimer::Reset()
{
    myPauseValue = 0;
    myStart = myParent->GetTime();
    myLastUpdate = 0;
}

void CTimer::SetTime( unsigned int t )
{
    SetTime64( t );
}

void CTimer::SetTime64( std::int64_t t )
{
    myPauseValue = t;
    myStart = static_cast<std::int64_t>( myParent->GetTime() ) - t;
}

bool CTimer::IsPaused() const
{
    return myPaused;
}

} // namespace ceng
