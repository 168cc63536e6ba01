/*
 * Drives sprite changes from outside the sprite. Each update of the animation updater turns
 * elapsed time into a normalised t, optionally passes it through a calculator formula, and hands
 * the result to a masker that moves or fades the sprite. The base class joins the updater in its
 * constructor and leaves it in its destructor. CExternalAnimator owns its masker and keeps a start
 * time, duration, last update time and speed factor, which Update, Pause, Resume and SetSpeed all
 * adjust.
 */
#include "ceng/gfx/animation/externalanimator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ceng/gfx/animation/animationupdator.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/cast.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/work/workmeter.h"

namespace ceng {

namespace {

CAnimationUpdator* Updator()
{
    return CAnimationUpdator::GetSingletonPtr();
}

// A time computed in float, truncated toward zero and wrapped into unsigned ms the way unsigned
// time arithmetic wraps: a start before 0 still measures the right elapsed time. A value out
// of any integer range (infinite, not a number) gives 0.
unsigned int ToWrappedMs( float value )
{
    // Written negated so that a NaN fails too; 9e18 stays below the int64 limit, so the cast is
    // defined. Example: -5.0 becomes int64 -5, then 2^32 - 5 as unsigned, the same result as 0u -
    // 5.
    if( !( std::fabs( value ) < 9.0e18f ) )
        return 0;
    return static_cast<unsigned int>( static_cast<uint64_t>( static_cast<int64_t>( value ) ) );
}

const float final_value_epsilon = 0.0001f;

} // namespace

IExternalAnimator::IExternalAnimator( CSprite* sprite ) : mySprite( sprite ), myDead( !WorkAllows( EWork::animator ) )
{
    // Made with new and forgotten: one its content's meter refused is listed all the same,
    // dead, so that the updater deletes it without running it.
    Updator()->AddExternal( this, sprite );
}

IExternalAnimator::~IExternalAnimator()
{
    Updator()->RemoveExternal( this );
}

bool IExternalAnimator::UsesSprite( CSprite* sprite ) const
{
    return sprite == mySprite;
}

bool IExternalAnimator::IsDead() const
{
    return myDead;
}

void IExternalAnimator::SetDead( bool dead )
{
    myDead = dead;
}

void IExternalAnimator::Pause() {}

void IExternalAnimator::Resume() {}

void IExternalAnimator::SetSpeed( float ) {}

CExternalAnimator::CExternalAnimator( ISpriteMasker* masker, unsigned int duration, const std::string& formula,
                                      bool clamp ) :
    IExternalAnimator( masker->GetSprite() ),
    myMasker( masker ),
    myStartTime( Updator()->GetLastUpdateTime() ),
    myDuration( duration ),
    myClamp( clamp ),
    myFormula( formula ),
    myLastTime( Updator()->GetLastUpdateTime() ),
    myPaused( false ),
    mySpeedFactor( 1.0f )
{}

CExternalAnimator::~CExternalAnimator()
{
    // The base destructor runs after this body and takes the animator off the updater.
    delete myMasker;
}

void CExternalAnimator::Update( unsigned int now )
{
    if( myPaused || myDuration == 0 )
    {
        // Moves the start on by the time since the last update, so now - myStartTime stays fixed:
        // start 1000, last 1500 and now 1700 give start 1200, with elapsed still 500.
        myStartTime = myStartTime - myLastTime + now;
        myLastTime = now;
        return;
    }
    myLastTime = now;
    // The subtraction is unsigned, so a start that SetSpeed wrapped past 0 still yields the right
    // elapsed ms; start 1000, duration 400 and now 1200 give t 0.5.
    float t = static_cast<float>( now - myStartTime ) / static_cast<float>( myDuration );
    // t = 1 is applied once more on the next update, which then ends the animator.
    if( t > 1.0f )
    {
        t = 1.0f;
        SetDead( true );
    }
    CallUpdator( t );
}

void CExternalAnimator::CallUpdator( float t )
{
    float value = t;
    if( !myFormula.empty() )
        value = myCalculator( StringReplace( "t", CastToString( static_cast<double>( t ) ), myFormula ) );
    if( myClamp )
        value = std::clamp( value, 0.0f, 1.0f );
    myMasker->Update( value );
}

void CExternalAnimator::Pause()
{
    myPaused = true;
}

void CExternalAnimator::Resume()
{
    myPaused = false;
}

void CExternalAnimator::SetSpeed( float speed )
{
    if( !( speed > 0.0f ) )
    {
        CLog::GetSingletonPtr()->Write( "[WARNING] An animation speed of %g is refused; it must be above 0\n",
                                        static_cast<double>( speed ) );
        return;
    }
    // Keeps t unchanged by scaling elapsed time and duration together. Example: duration 1000,
    // start 0 and last 400 (t 0.4) with speed 2 give factor 0.5, duration 500 and start 400 -
    // 400*0.5 = 200, so t is still 200/500.
    const float last = static_cast<float>( myLastTime );
    if( mySpeedFactor != 1.0f )
    {
        // Undoes the previous factor first, so speeds do not compound: from the example above,
        // speed 1 restores duration 500*2 = 1000 and start 400 - 200*2 = 0.
        const float inverse = 1.0f / mySpeedFactor;
        myDuration = ToWrappedMs( static_cast<float>( myDuration ) * inverse + 0.5f );
        myStartTime = ToWrappedMs( last - static_cast<float>( myLastTime - myStartTime ) * inverse + 0.5f );
    }
    mySpeedFactor = 1.0f / speed;
    if( speed != 1.0f )
    {
        myDuration = ToWrappedMs( mySpeedFactor * static_cast<float>( myDuration ) + 0.5f );
        myStartTime = ToWrappedMs( last - static_cast<float>( myLastTime - myStartTime ) * mySpeedFactor );
    }
}

CSpriteMoveToUpdator::CSpriteMoveToUpdator( CSprite* sprite, const CPoint<int>& target ) :
    ISpriteMasker( sprite ),
    myTargetX( target.x ),
    myTargetY( target.y ),
    myStartX( sprite->GetX() ),
    myStartY( sprite->GetY() )
{}

void CSpriteMoveToUpdator::Update( float value )
{
    // The difference is truncated toward zero: start 10, target 20 and value 0.55 give 10 + 5 =
    // 15.
    const int x = myStartX + static_cast<int>( static_cast<float>( myTargetX - myStartX ) * value );
    const int y = myStartY + static_cast<int>( static_cast<float>( myTargetY - myStartY ) * value );
    mySprite->MoveTo( x, y );
}

CSpriteSetAlphaUpdator::CSpriteSetAlphaUpdator( CSprite* sprite, unsigned char target, int every ) :
    ISpriteMasker( sprite ),
    myTargetAlpha( target ),
    myStartAlpha( sprite->GetAlpha() ),
    myEvery( every ),
    myCounter( 0 )
{}

void CSpriteSetAlphaUpdator::Update( float value )
{
    ++myCounter;
    // Applies on every every-th call, or whenever value is within epsilon of 1. With every 3,
    // calls 1 and 2 are skipped and call 3 is applied; an every of 1 or less applies each call.
    if( std::fabs( value - 1.0f ) >= final_value_epsilon && myCounter < myEvery )
        return;
    myCounter = 0;
    // The char difference is promoted to int, so a fade down gives a negative change: start 200,
    // target 50 and value 0.5 give 200 - 75 = 125.
    const int change = static_cast<int>( static_cast<float>( myTargetAlpha - myStartAlpha ) * value );
    mySprite->SetAlpha( static_cast<unsigned char>( myStartAlpha + change ) );
}

} // namespace ceng
