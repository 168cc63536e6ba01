/*
 * Tests the animator that steps sprite animations by elapsed milliseconds. CreateNewAnimation
 * makes an updatable for a sprite, and ResetAnimation gives it an animation and a duration. Each
 * Update then passes every animation its progress as a fraction of its duration. CProgressLog
 * records those fractions, and CMortalSprite reports its own destruction, so tests can see when
 * the animator lets go of a finished entry and of the sprite it held.
 */
#include "quillo_full/ui/levelmap/csimpleanimator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "quillo_full/ui/levelmap/simpleanimations.h"
#include "quillo_full/ui/levelmap/sprite_fixture.h"

namespace {

using quillo::CSimpleAnimator;
using quillo::CSimpleUpdatable;
using testsupport::CSpriteBed;

// Keeps every progress it is given.
class CProgressLog : public quillo::ISimpleAnimation
{
public:
    explicit CProgressLog( std::vector<float>& log ) : myLog( log ) {}
    void Update( float t, const ceng::CSmartPtr<ceng::CSprite>& ) override { myLog.push_back( t ); }

private:
    // Held by reference: the fixture's progress vector is declared before the animator, so it is
    // destroyed after it and outlives every log.
    std::vector<float>& myLog;
};

// A sprite that says when it is gone.
class CMortalSprite : public ceng::CSprite
{
public:
    // Sets the flag on construction, so the flag tracks exactly the sprite's lifetime.
    explicit CMortalSprite( bool& alive ) : myAlive( alive ) { myAlive = true; }
    ~CMortalSprite() override { myAlive = false; }

private:
    bool& myAlive;
};

class SimpleAnimator : public ::testing::Test
{
protected:
    CSpriteBed bed;
    std::vector<float> progress;
    CSimpleAnimator animator;

    // Replaces the animation made with the updatable by a log of the same duration.
    CSimpleUpdatable* Logged( const ceng::CSmartPtr<ceng::CSprite>& sprite, unsigned int durationMs )
    {
        CSimpleUpdatable* updatable = animator.CreateNewAnimation( sprite, durationMs );
        updatable->ResetAnimation( new CProgressLog( progress ), durationMs );
        return updatable;
    }
};

// Steps of 40 ms on 100 ms give 0.4, then 0.8, then 1.2 clamped to 1.0. The finished entry stays
// counted until the fourth step drops it, and its sprite is destroyed with it.
TEST_F( SimpleAnimator, TheStepThatFinishesAppliesOneAndTheNextStepDropsItWithItsSprite )
{
    bool alive = false;
    Logged( ceng::CSmartPtr<ceng::CSprite>( new CMortalSprite( alive ) ), 100 );
    animator.Update( 40 );
    animator.Update( 40 );
    animator.Update( 40 );
    EXPECT_EQ( progress, std::vector<float>( { 0.4f, 0.8f, 1.0f } ) );
    EXPECT_EQ( animator.GetCount(), 1 ) << "finished, but kept until the next step";
    EXPECT_TRUE( alive );
    animator.Update( 40 );
    EXPECT_EQ( animator.GetCount(), 0 );
    EXPECT_FALSE( alive ) << "the animator held the only reference";
    EXPECT_EQ( progress.size(), 3u );
}

TEST_F( SimpleAnimator, AReversedFadeReturnsToItsStartAndFinishesBelowZero )
{
    const ceng::CSmartPtr<ceng::CSprite> sprite = bed.Sprite( 0, 0, 10, 10 );
    CSimpleUpdatable* fade = animator.CreateNewAnimation( sprite, 0 );
    fade->ResetAnimation( new quillo::animations::CAlphaSetter( 0, 255, nullptr ), 1000 );
    // 400 of 1000 ms from 0 to 255 gives alpha 102.
    animator.Update( 400 );
    EXPECT_EQ( sprite->GetAlpha(), 102 );
    fade->SetReversed( true );
    // Reversed, 200 ms takes the time back to 200 of 1000, so the alpha is 51.
    animator.Update( 200 );
    EXPECT_EQ( sprite->GetAlpha(), 51 );
    animator.Update( 200 );
    EXPECT_EQ( sprite->GetAlpha(), 0 ) << "back at the start after 400 ms";
    EXPECT_FALSE( fade->IsFinished() ) << "a time of exactly 0 is not below 0";
    // One more millisecond puts the time below 0, which finishes the fade, and the alpha stays at
    // its start.
    animator.Update( 1 );
    EXPECT_TRUE( fade->IsFinished() );
    EXPECT_EQ( sprite->GetAlpha(), 0 );
}

TEST_F( SimpleAnimator, AFollowUpJoinsTheEndAndIsSteppedInTheSameWalk )
{
    const ceng::CSmartPtr<ceng::CSprite> sprite = bed.Sprite( 0, 0, 10, 10 );
    CSimpleUpdatable* first = Logged( sprite, 100 );
    std::vector<float> later;
    std::unique_ptr<CSimpleUpdatable> followUp( new CSimpleUpdatable( 0, sprite ) );
    followUp->ResetAnimation( new CProgressLog( later ), 50 );
    first->SetFollowUp( std::move( followUp ) );
    Logged( sprite, 1000 );

    // At 150 ms the first animation is finished at 1.0 and the second reads 0.15. The follow-up
    // waits.
    animator.Update( 150 );
    EXPECT_TRUE( later.empty() ) << "waits until its predecessor is dropped";
    // This step drops the first animation and appends its follow-up, which gets the same 10 ms, so
    // 10 of 50 ms gives 0.2. The second animation reads 160 of 1000 ms, 0.16, and two entries
    // remain.
    animator.Update( 10 );
    EXPECT_EQ( animator.GetCount(), 2 );
    EXPECT_EQ( later, std::vector<float>( { 0.2f } ) ) << "stepped in the walk that dropped the first";
    EXPECT_EQ( progress, std::vector<float>( { 1.0f, 0.15f, 0.16f } ) );
}

TEST_F( SimpleAnimator, ResettingStartsAnewAndDropsTheFollowUp )
{
    const ceng::CSmartPtr<ceng::CSprite> sprite = bed.Sprite( 0, 0, 10, 10 );
    CSimpleUpdatable* updatable = Logged( sprite, 100 );
    updatable->SetFollowUp( std::unique_ptr<CSimpleUpdatable>( new CSimpleUpdatable( 10, sprite ) ) );
    updatable->SetReversed( true );
    animator.Update( 200 );
    EXPECT_TRUE( updatable->IsFinished() );
    // Reset clears the finished and reversed flags and drops the follow-up.
    updatable->ResetAnimation( new CProgressLog( progress ), 0 );
    EXPECT_FALSE( updatable->IsFinished() );
    EXPECT_FALSE( updatable->IsReversed() );
    EXPECT_EQ( updatable->TakeFollowUp(), nullptr );
    animator.Update( 0 );
    EXPECT_EQ( progress.back(), 1.0f ) << "a duration of 0 applies the end";
}

// Lookup goes by the sprite object, so it returns the first of a's two entries. An unknown sprite
// gets a new entry with no animation, which makes three.
TEST_F( SimpleAnimator, AnimationsOfASpriteAreFoundByTheSpriteObject )
{
    const ceng::CSmartPtr<ceng::CSprite> a = bed.Sprite( 0, 0, 10, 10 );
    const ceng::CSmartPtr<ceng::CSprite> b = bed.Sprite( 0, 0, 10, 10 );
    CSimpleUpdatable* first = animator.CreateNewAnimation( a, 100 );
    animator.CreateNewAnimation( a, 100 );
    EXPECT_EQ( animator.GetAnimationForSprite( ceng::CSmartPtr<ceng::CSprite>( a ) ), first );
    CSimpleUpdatable* made = animator.GetAnimationForSprite( b );
    EXPECT_EQ( made->GetSprite().Get(), b.Get() );
    EXPECT_FALSE( made->HasAnimation() );
    EXPECT_EQ( animator.GetCount(), 3 );
    animator.Clear();
    EXPECT_EQ( animator.GetCount(), 0 );
}

} // namespace
