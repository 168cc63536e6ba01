/*
 * Steps sprite animations in milliseconds. Each CSimpleUpdatable moves its own signed clock and
 * applies the ISimpleAnimation it owns at the progress reached. CSimpleAnimator owns a list of
 * these entries, drops finished ones on the next step and appends their follow-ups so a chain
 * carries on. Callers create an entry, then give it an animation with ResetAnimation; an entry
 * without one only moves its clock.
 */
#include "quillo_full/ui/levelmap/csimpleanimator.h"

#include <cstdint>

#include "ceng/utils/math/math_utils.h"
#include "quillo_full/ui/levelmap/simpleanimations.h"

namespace quillo {

CSimpleUpdatable::CSimpleUpdatable( unsigned int durationMs, const ceng::CSmartPtr<ceng::CSprite>& sprite ) :
    myFinished( false ),
    myReversed( false ),
    mySprite( sprite ),
    myDuration( durationMs ),
    myElapsed( 0 )
{
}

CSimpleUpdatable::~CSimpleUpdatable() = default;

void CSimpleUpdatable::ResetAnimation( ISimpleAnimation* animation, unsigned int durationMs )
{
    myAnimation.reset( animation );
    myDuration = durationMs;
    myElapsed = 0;
    myFinished = false;
    myReversed = false;
    // A reset entry starts a fresh chain: any follow-up queued for the old animation is deleted
    // with it.
    myFollowUp.reset();
}

void CSimpleUpdatable::Update( unsigned int dtMs )
{
    // Wide arithmetic: the time is signed, the duration and the step are not.
    const std::int64_t duration = myDuration;
    std::int64_t elapsed = myElapsed;
    if( myReversed )
    {
        elapsed -= dtMs;
        myFinished = myFinished || elapsed < 0;
    }
    else
    {
        elapsed += dtMs;
        myFinished = myFinished || elapsed > duration;
    }
    // Kept in the int range so a long run cannot wrap. E.g. duration 1000, time 990, step 20 gives
    // 1010: the entry is finished, 1010 is stored and t = 1 is applied.
    myElapsed = static_cast<int>( ceng::math::Clamp<std::int64_t>( elapsed, INT32_MIN, INT32_MAX ) );

    float t = myReversed ? 0.0f : 1.0f;
    // A duration of 0 would divide by zero, so t keeps the fixed end chosen above.
    if( duration > 0 )
        t = ceng::math::Clamp( static_cast<float>( elapsed ) / static_cast<float>( duration ), 0.0f, 1.0f );
    if( myAnimation != nullptr && mySprite.Get() != nullptr )
        myAnimation->Update( t, mySprite );
}

void CSimpleUpdatable::SetFollowUp( std::unique_ptr<CSimpleUpdatable> followUp )
{
    myFollowUp = std::move( followUp );
}

std::unique_ptr<CSimpleUpdatable> CSimpleUpdatable::TakeFollowUp()
{
    return std::move( myFollowUp );
}

CSimpleAnimator::CSimpleAnimator() = default;

CSimpleAnimator::~CSimpleAnimator()
{
    Clear();
}

CSimpleUpdatable* CSimpleAnimator::CreateNewAnimation( const ceng::CSmartPtr<ceng::CSprite>& sprite, unsigned int durationMs )
{
    myUpdatables.emplace_back( new CSimpleUpdatable( durationMs, sprite ) );
    return myUpdatables.back().get();
}

CSimpleUpdatable* CSimpleAnimator::GetAnimationForSprite( const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    for( const std::unique_ptr<CSimpleUpdatable>& updatable : myUpdatables )
        if( updatable->GetSprite().Get() == sprite.Get() )
            return updatable.get();
    // With duration 0 and no animation, this entry finishes on its first step with dtMs above 0,
    // unless ResetAnimation gives it a duration first.
    return CreateNewAnimation( sprite, 0 );
}

void CSimpleAnimator::Update( unsigned int dtMs )
{
    // By index: follow-ups are appended during the walk and stepped in it.
    size_t i = 0;
    while( i < myUpdatables.size() )
    {
        if( !myUpdatables[ i ]->IsFinished() )
        {
            myUpdatables[ i ]->Update( dtMs );
            ++i;
            continue;
        }
        // i is not advanced: erasing shifts the next entry into slot i, and a pushed follow-up is
        // reached by this same walk.
        std::unique_ptr<CSimpleUpdatable> finished = std::move( myUpdatables[ i ] );
        myUpdatables.erase( myUpdatables.begin() + static_cast<std::ptrdiff_t>( i ) );
        std::unique_ptr<CSimpleUpdatable> followUp = finished->TakeFollowUp();
        if( followUp != nullptr )
            myUpdatables.push_back( std::move( followUp ) );
    }
}

void CSimpleAnimator::Clear()
{
    myUpdatables.clear();
}

} // namespace quillo
