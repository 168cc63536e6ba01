#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animation_fixture.h"
#include "ceng/gfx/animation/animationupdator.h"
#include "ceng/gfx/animation/externalanimator.h"
#include "ceng/gfx/sprites/sprite.h"
#include "support/fake_work_meter.h"

using ceng::CAnimatedSprite;
using ceng::CAnimationUpdator;
using testsupport::AnimatedXml;
using testsupport::AnimationXml;
using testsupport::CAnimationBed;
using testsupport::LoadAnimated;
using testsupport::SoundFrame;

namespace {

CAnimationUpdator* Updator()
{
    return CAnimationUpdator::GetSingletonPtr();
}

// A sprite whose animation plays one sound, then waits on a long frame.
std::unique_ptr<CAnimatedSprite> Chime( const std::string& file )
{
    return LoadAnimated( AnimatedXml(
        "", AnimationXml( "chime", true, SoundFrame( file ) + testsupport::RectFrame( 0, 1000 ) ) ) );
}

// A sprite whose animation "go" shows two frames of 500 ms each.
std::unique_ptr<CAnimatedSprite> Slow()
{
    return LoadAnimated(
        AnimatedXml( "", AnimationXml( "go", true, testsupport::RectFrame( 0, 500 ) + testsupport::RectFrame( 32, 500 ) ) ) );
}

// A sprite whose animation "walk" changes frame every 100 ms.
std::unique_ptr<CAnimatedSprite> Quick()
{
    return LoadAnimated( AnimatedXml( "", testsupport::WalkAnimation() ) );
}

TEST( AnimationUpdator, SpritesDueAtTheSameTimeAreUpdatedInTheOrderTheyWereAdded )
{
    CAnimationBed bed;
    const auto b = Chime( "b.wav" );
    const auto a = Chime( "a.wav" );
    const auto c = Chime( "c.wav" );
    b->Play( "chime" );
    a->Play( "chime" );
    c->Play( "chime" );
    // All three are due at once; each sound frame plays at its sprite's first update.
    Updator()->Update( 100 );
    EXPECT_EQ( bed.AudioLines(), ( std::vector<std::string>{ "PlayEffect( \"b.wav\" )", "PlayEffect( \"a.wav\" )",
                                                              "PlayEffect( \"c.wav\" )" } ) );
}

TEST( AnimationUpdator, OnlyDueSpritesAreUpdatedAndTheListIsSortedByDueTime )
{
    CAnimationBed bed;
    const auto slow = Slow();
    const auto quick = Quick();
    slow->Play( "go" );
    quick->Play( "walk" );
    Updator()->Update( 1000 );
    EXPECT_EQ( slow->GetTime(), 1000u );
    EXPECT_EQ( quick->GetTime(), 1000u );
    Updator()->Update( 1100 );
    EXPECT_EQ( quick->GetTime(), 1100u ) << "due after 100 ms";
    EXPECT_EQ( slow->GetTime(), 1000u ) << "not due before 1500 ms, though listed first";
    EXPECT_EQ( Updator()->GetLastUpdateTime(), 1100u );
}

TEST( AnimationUpdator, ASpriteWhoseTimeMovedBetweenPassesHoldsBackNoDueSprite )
{
    CAnimationBed bed;
    const auto slow = Slow();
    const auto quick = Quick();
    quick->Play( "walk" );
    slow->Play( "go" );
    Updator()->Update( 1000 );
    // Updated outside a pass, as Play2 does: quick is now due after slow, yet listed first.
    quick->SetTime( 1600 );
    quick->Update();
    ASSERT_GT( quick->GetNextUpdate(), 1550u );
    Updator()->Update( 1550 );
    EXPECT_EQ( slow->GetTime(), 1550u ) << "due at 1500 ms";
    EXPECT_EQ( quick->GetTime(), 1600u );
}

TEST( AnimationUpdator, AddingAgainKeepsOneEntryAndRemovingUnknownSpritesIsHarmless )
{
    CAnimationBed bed;
    const auto sprite = LoadAnimated( AnimatedXml( "", testsupport::WalkAnimation() ) );
    Updator()->AddSprite( sprite.get() );
    Updator()->AddSprite( sprite.get() );
    Updator()->RemoveSprite( sprite.get() );
    EXPECT_FALSE( Updator()->IsListed( sprite.get() ) );
    Updator()->RemoveSprite( sprite.get() );
    Updator()->RemoveExternal( static_cast<ceng::IExternalAnimator*>( nullptr ) );
}

// A sprite that starts playing while content's work meter is open is a new animation of the
// content's; one playing already plays on for free, and one the meter refuses stands still.
TEST( AnimationUpdator, ANewAnimationIsItsContentsWorkAndOneRefusedDoesNotPlay )
{
    CAnimationBed bed;
    const auto playing = Quick();
    playing->Play( "walk" );
    const auto refused = Quick();
    const auto allowed = Quick();
    testsupport::CFakeWorkMeter meter( 1 );
    allowed->Play( "walk" );
    playing->Play( "walk" );
    refused->Play( "walk" );
    EXPECT_EQ( meter.charged[ ceng::EWork::animator ], 2u ) << "the two new ones, not the one playing";
    EXPECT_TRUE( allowed->IsPlaying() );
    EXPECT_TRUE( Updator()->IsListed( allowed.get() ) );
    EXPECT_TRUE( playing->IsPlaying() );
    EXPECT_FALSE( refused->IsPlaying() );
    EXPECT_FALSE( Updator()->IsListed( refused.get() ) );
    EXPECT_FALSE( Updator()->AddSprite( refused.get() ) );
}

// An "Audio" task that hands every line to a hook, so a sound frame can act on sprites in the
// middle of the updater's pass.
class CAudioHook : public ceng::CTask
{
public:
    void Update() override {}
    bool Execute( const std::string& line ) override
    {
        Lines().push_back( line );
        if( Hook() )
            Hook()( line );
        return true;
    }
    static std::function<void( const std::string& )>& Hook()
    {
        static std::function<void( const std::string& )> hook;
        return hook;
    }
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
};

const ceng::CTaskRegisterer<CAudioHook> audio_hook_type( "audio_hook" );

// Starts the hook as "Audio" before the bed would start its own recorder under that name.
struct CAudioHookStarter
{
    CAudioHookStarter()
    {
        CAudioHook::Lines().clear();
        ceng::CTaskFactory::GetSingletonPtr()->StartTask( "audio_hook", "Audio", 10, nullptr );
    }
    ~CAudioHookStarter() { CAudioHook::Hook() = nullptr; }
};

class AnimationUpdatorReentry : public ::testing::Test
{
protected:
    CAudioHookStarter hook;
    CAnimationBed bed;
};

TEST_F( AnimationUpdatorReentry, ASpritePausedDuringItsOwnUpdateEndsThePass )
{
    const auto first = Chime( "first.wav" );
    const auto second = Chime( "second.wav" );
    first->Play( "chime" );
    second->Play( "chime" );
    CAudioHook::Hook() = [&first]( const std::string& line ) {
        if( line.find( "first.wav" ) != std::string::npos )
            first->Pause();
    };
    // Both are due at once; the sound frame plays at the first update.
    Updator()->Update( 100 );
    EXPECT_EQ( CAudioHook::Lines(), std::vector<std::string>{ "PlayEffect( \"first.wav\" )" } )
        << "the second sprite waits for the next pass";
    Updator()->Update( 132 );
    EXPECT_EQ( CAudioHook::Lines().back(), "PlayEffect( \"second.wav\" )" );
}

TEST_F( AnimationUpdatorReentry, ASpriteDestroyedWhileAnotherIsUpdatedIsNotTouched )
{
    const auto first = Chime( "first.wav" );
    auto second = Chime( "second.wav" );
    const auto third = Chime( "third.wav" );
    first->Play( "chime" );
    second->Play( "chime" );
    third->Play( "chime" );
    CAudioHook::Hook() = [&second]( const std::string& line ) {
        if( line.find( "first.wav" ) != std::string::npos )
            second.reset();
    };
    Updator()->Update( 100 );
    EXPECT_EQ( CAudioHook::Lines(), ( std::vector<std::string>{ "PlayEffect( \"first.wav\" )", "PlayEffect( \"third.wav\" )" } ) );
}

} // namespace

namespace {

// An animator that counts itself while it lives and ends at its end time.
class CCountedAnimator : public ceng::IExternalAnimator
{
public:
    CCountedAnimator( ceng::CSprite* sprite, unsigned int endMs, int& alive ) :
        IExternalAnimator( sprite ), myEndMs( endMs ), myAlive( alive )
    {
        ++myAlive;
    }
    ~CCountedAnimator() override { --myAlive; }
    void Update( unsigned int now ) override { SetDead( now >= myEndMs ); }

private:
    unsigned int myEndMs;
    int& myAlive;
};

} // namespace

// A sprite's animators leave with it, and only its: ended, deleted by hand or by their sprite,
// each leaves the list once, whatever order the others leave in.
TEST( AnimationUpdator, ASpritesAnimatorsLeaveWithItAndOnlyItsWhateverOrderTheyEndIn )
{
    CAnimationBed bed;
    ceng::CSprite a;
    ceng::CSprite b;
    int alive = 0;
    const int before = Updator()->GetExternalCount();
    new CCountedAnimator( &a, 100, alive );
    ceng::IExternalAnimator* deletedByHand = new CCountedAnimator( &a, 1000, alive );
    new CCountedAnimator( &b, 1000, alive );
    new CCountedAnimator( &a, 1000, alive );
    new CCountedAnimator( &b, 100, alive );
    EXPECT_EQ( Updator()->GetExternalCount() - before, 5 );

    delete deletedByHand;
    EXPECT_EQ( alive, 4 );
    // The two that end at 100 ms go, one of each sprite.
    Updator()->Update( 200 );
    EXPECT_EQ( alive, 2 );
    Updator()->RemoveExternal( &a );
    EXPECT_EQ( alive, 1 ) << "b's animator stays";
    Updator()->RemoveExternal( &a );
    EXPECT_EQ( Updator()->GetExternalCount() - before, 1 );
    Updator()->RemoveExternal( &b );
    EXPECT_EQ( alive, 0 );
    EXPECT_EQ( Updator()->GetExternalCount(), before );
}
