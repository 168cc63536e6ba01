/*
 * Checks CAnimatedSprite, which reads named animations from XML through the CAnimationBed helpers
 * and is driven by the CAnimationUpdator singleton. A playing sprite is listed in the updater.
 * Each Update(now) advances the listed sprites whose next update is due, setting their clip
 * rectangle to the cell of the current frame and their clock to now. The tests pin down frame
 * timing, looping and stopping, Play and Pause, the time multiplier, writing back to XML, removal
 * when a sprite is destroyed, how sound frames are charged to a work meter, and sprites that are
 * held unplayed until they are first shown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animation_fixture.h"
#include "ceng/gfx/animation/animationupdator.h"
#include "support/fake_work_meter.h"
#include "support/log_capture.h"

using ceng::CAnimatedSprite;
using ceng::CAnimationUpdator;
using ceng::CRect;
using ceng::CSprite;
using testsupport::AnimatedXml;
using testsupport::AnimationXml;
using testsupport::CAnimationBed;
using testsupport::LoadAnimated;
using testsupport::RectFrame;
using testsupport::WalkAnimation;

namespace {

// Two 32 x 32 cells side by side on a 64 x 32 sheet; each frame picks one of them as the clip
// rectangle.
const CRect<int> cell0( 0, 0, 32, 32 );
const CRect<int> cell1( 32, 0, 32, 32 );

CAnimationUpdator* Updator()
{
    return CAnimationUpdator::GetSingletonPtr();
}

TEST( AnimatedSprite, IsTheSpriteKindTheFactoryMakesForSpriteAnimated )
{
    CAnimationBed bed;
    std::unique_ptr<CSprite> sprite( ceng::CSpriteFactory::GetSingletonPtr()->NewSprite( CSprite::sprite_animated ) );
    EXPECT_EQ( sprite->GetType(), CSprite::sprite_animated );
    EXPECT_NE( dynamic_cast<CAnimatedSprite*>( sprite.get() ), nullptr );
}

TEST( AnimatedSprite, ReadWithACurrentAnimationItShowsTheFirstCellAndWaitsOnTheSecond )
{
    CAnimationBed bed;
    const auto sprite = LoadAnimated( AnimatedXml( "walk", WalkAnimation(), "<CurrentFrame>1</CurrentFrame>" ) );
    ASSERT_NE( sprite, nullptr );
    EXPECT_TRUE( sprite->IsPlaying() );
    // Loading with a current animation starts playback and lists the sprite in the updater
    // straight away.
    EXPECT_TRUE( Updator()->IsListed( sprite.get() ) );
    EXPECT_EQ( sprite->GetCurrentAnimationName(), "walk" );
    EXPECT_EQ( sprite->GetCurrentFrame(), 1 ) << "frame 0 counted as finished at once";
    EXPECT_EQ( sprite->GetClipRect(), cell0 );
    EXPECT_EQ( sprite->GetTime(), 100u ) << "the clock stands where frame 0 is due";
    EXPECT_EQ( sprite->GetNextUpdate(), 200u );
}

TEST( AnimatedSprite, TwoHundredMillisecondFramesAlternateTheirCellsOnTheUpdatersClock )
{
    CAnimationBed bed;
    const auto sprite = LoadAnimated( AnimatedXml( "walk", WalkAnimation() ) );
    // Each frame's cell shows for the length of the frame after it; the first update comes
    // when frame 1 is due (200 ms) and shows it.
    const struct
    {
        unsigned int now;
        CRect<int> shown;
        bool due;
    } passes[] = { { 16, cell0, false },  { 100, cell0, false }, { 199, cell0, false }, { 200, cell1, true },
                   { 250, cell1, false }, { 299, cell1, false }, { 300, cell0, true },  { 400, cell1, true },
                   { 416, cell1, false }, { 500, cell0, true },  { 617, cell1, true },  { 700, cell1, false },
                   { 717, cell0, true } };
    for( const auto& pass : passes )
    {
        const unsigned int clockBefore = sprite->GetTime();
        Updator()->Update( pass.now );
        EXPECT_EQ( sprite->GetClipRect(), pass.shown ) << "at " << pass.now << " ms";
        // On a pass that is not due, the clock keeps the value it had before.
        EXPECT_EQ( sprite->GetTime(), pass.due ? pass.now : clockBefore ) << "at " << pass.now << " ms";
    }
}

TEST( AnimatedSprite, SingleFrameAnimationsLoopInPlaceOrPauseAtOnce )
{
    CAnimationBed bed;
    // A single looping frame keeps playing at frame 0; played once, it shows its cell but stops
    // and leaves the updater right after loading.
    const auto looping = LoadAnimated( AnimatedXml( "still", AnimationXml( "still", true, RectFrame( 32, 100 ) ) ) );
    EXPECT_TRUE( looping->IsPlaying() );
    EXPECT_EQ( looping->GetCurrentFrame(), 0 );
    EXPECT_EQ( looping->GetClipRect(), cell1 );

    const auto once = LoadAnimated( AnimatedXml( "still", AnimationXml( "still", false, RectFrame( 32, 100 ) ) ) );
    EXPECT_FALSE( once->IsPlaying() );
    EXPECT_FALSE( Updator()->IsListed( once.get() ) );
    EXPECT_EQ( once->GetClipRect(), cell1 );
}

TEST( AnimatedSprite, WithoutACurrentAnimationNothingPlaysWhateverPlaySays )
{
    CAnimationBed bed;
    // With an empty CurrentAnimation, Play 1 has nothing to run, so the sprite stays off the
    // updater and keeps the whole sheet as its clip.
    const auto sprite = LoadAnimated( AnimatedXml( "", WalkAnimation(), "<Play>1</Play>" ) );
    EXPECT_EQ( sprite->GetCurrentAnimationName(), "" );
    EXPECT_FALSE( Updator()->IsListed( sprite.get() ) );
    EXPECT_EQ( sprite->GetClipRect(), CRect<int>( 0, 0, 64, 32 ) ) << "the whole sheet, untouched";
}

TEST( AnimatedSprite, ANonLoopingAnimationStopsOnItsLastFrameAndPlayRestartsIt )
{
    CAnimationBed bed;
    const auto sprite = LoadAnimated( AnimatedXml( "walk", WalkAnimation( false ) ) );
    // The non-looping walk reaches its last frame on the 200 ms pass and is taken off the updater.
    Updator()->Update( 200 );
    EXPECT_EQ( sprite->GetClipRect(), cell1 );
    EXPECT_FALSE( sprite->IsPlaying() ) << "the last frame finished the animation";
    EXPECT_FALSE( Updator()->IsListed( sprite.get() ) );
    Updator()->Update( 1000 );
    EXPECT_EQ( sprite->GetClipRect(), cell1 ) << "it stays on the last frame";

    // Play restarts from frame 0 with the clock at 0; the next pass sets the clock to now and
    // shows the first cell.
    sprite->Play( "walk" );
    EXPECT_TRUE( sprite->IsPlaying() );
    EXPECT_EQ( sprite->GetCurrentFrame(), 0 );
    EXPECT_EQ( sprite->GetTime(), 0u ) << "the clock starts again at the next pass";
    Updator()->Update( 1016 );
    EXPECT_EQ( sprite->GetClipRect(), cell0 );
    EXPECT_EQ( sprite->GetTime(), 1016u );
}

TEST( AnimatedSprite, PlayingTheRunningAnimationAgainDoesNotRestartIt )
{
    CAnimationBed bed;
    const auto sprite = LoadAnimated( AnimatedXml( "walk", WalkAnimation() + AnimationXml( "rest", true, RectFrame( 0, 50 ) ) ) );
    Updator()->Update( 200 );
    ASSERT_EQ( sprite->GetCurrentFrame(), 0 );
    // Play and Play2 of the animation already running leave its frame and clock alone; playing a
    // different name resets the clock to 0.
    sprite->Play( "walk" );
    sprite->Play2( "walk" );
    EXPECT_EQ( sprite->GetTime(), 200u );
    EXPECT_EQ( sprite->GetCurrentFrame(), 0 );

    sprite->Play( "rest" );
    EXPECT_EQ( sprite->GetCurrentAnimationName(), "rest" );
    EXPECT_EQ( sprite->GetTime(), 0u );
    sprite->Play( "nosuch" );
    EXPECT_EQ( sprite->GetCurrentAnimationName(), "rest" ) << "an unknown name keeps the animation";
    EXPECT_TRUE( Updator()->IsListed( sprite.get() ) );
    // Pause takes the sprite off the updater, and PlayAnimation then switches to walk and starts
    // it playing again.
    sprite->Pause();
    EXPECT_FALSE( Updator()->IsListed( sprite.get() ) );
    sprite->PlayAnimation( "walk" );
    EXPECT_EQ( sprite->GetCurrentAnimationName(), "walk" );
    EXPECT_TRUE( sprite->IsPlaying() );
}

TEST( AnimatedSprite, WithTheMultiplierOneTheClockIsTheUpdatersTime )
{
    CAnimationBed bed;
    const auto sprite = LoadAnimated( AnimatedXml( "walk", WalkAnimation() ) );
    // With multiplier 1, the clock simply takes each value it is set to.
    sprite->SetTime( 5000 );
    EXPECT_EQ( sprite->GetTime(), 5000u ) << "whatever Play2 left in the clock";
    sprite->Pause();
    // After Pause, Play2 sets the clock to 200, when the first frame is due, and ignores the 5000
    // set earlier.
    sprite->Play2( "walk" );
    EXPECT_EQ( sprite->GetTime(), 200u ) << "Play2 set the clock to when the first frame is due";
    sprite->SetTime( 7000 );
    EXPECT_EQ( sprite->GetTime(), 7000u );
}

TEST( AnimatedSprite, TheMultiplierScalesTheTimeSinceTheLastClockReading )
{
    // The first SetTime only sets the clock. Each later call adds (value - clock) * multiplier to
    // the clock, and a negative product adds nothing.
    const struct
    {
        const char* multiplier;
        unsigned int after1100;
        unsigned int after1200;
    } cases[] = {
        { "1", 1100, 1200 },
        { "0.5", 1050, 1125 },   // half of 100, then half of 150 (the mark is the clock, not now)
        { "2", 1200, 1200 },     // 200 ahead, then 0 elapsed
        { "1e10", 999, 998 },    // the product is cut at the largest unsigned value and wraps
        { "-1", 1000, 1000 },    // a negative product adds nothing
    };
    for( const auto& c : cases )
    {
        CAnimationBed bed;
        // There is no current animation, so only the clock is exercised; each multiplier gets a
        // fresh bed and sprite.
        const auto sprite = LoadAnimated( AnimatedXml( "", WalkAnimation(), std::string( "<TimeMultiply>" ) + c.multiplier +
                                                                              "</TimeMultiply>" ) );
        sprite->SetTime( 1000 );
        EXPECT_EQ( sprite->GetTime(), 1000u ) << c.multiplier << ": the first reading starts the clock";
        sprite->SetTime( 1100 );
        EXPECT_EQ( sprite->GetTime(), c.after1100 ) << c.multiplier;
        sprite->SetTime( 1200 );
        EXPECT_EQ( sprite->GetTime(), c.after1200 ) << c.multiplier;
    }
}

TEST( AnimatedSprite, PlayingWithoutAnAnimationPollsAtTheMinimumUpdateTime )
{
    CAnimationBed bed;
    const auto sprite = LoadAnimated( AnimatedXml( "", WalkAnimation(), "<MiniumUpdateTime>100</MiniumUpdateTime>" ) );
    // Play with no animation lists the sprite and polls it every MiniumUpdateTime ms, here 100,
    // with a clock that starts at 0.
    sprite->Play();
    EXPECT_EQ( sprite->GetNextUpdate(), 100u );
    Updator()->Update( 50 );
    EXPECT_EQ( sprite->GetTime(), 0u ) << "not due yet";
    Updator()->Update( 120 );
    EXPECT_EQ( sprite->GetTime(), 120u );
    // The next update is the clock plus the minimum time: 120 + 100 = 220.
    EXPECT_EQ( sprite->GetNextUpdate(), 220u );
    EXPECT_EQ( sprite->GetClipRect(), CRect<int>( 0, 0, 64, 32 ) );
}

TEST( AnimatedSprite, AnAnimationWithoutFramesShowsNothingAndIsReported )
{
    CAnimationBed bed;
    testsupport::CLogCapture log;
    // The only frame element is empty, so the animation has no frames, yet it is still selected by
    // name.
    const auto sprite = LoadAnimated( AnimatedXml( "empty", AnimationXml( "empty", true, "<Frame/>" ) ) );
    EXPECT_TRUE( log.Contains( "[WARNING] The animation \"empty\" has no frames" ) );
    EXPECT_EQ( sprite->GetCurrentAnimationName(), "empty" );
    for( unsigned int now = 0; now <= 1000; now += 16 )
        Updator()->Update( now );
    EXPECT_EQ( sprite->GetCurrentFrame(), 0 );
    EXPECT_EQ( sprite->GetClipRect(), CRect<int>( 0, 0, 64, 32 ) ) << "no frame was applied";
    // With no frames, the next update comes 250 ms after the clock, the same minimum update time
    // that is written out by default below.
    EXPECT_EQ( sprite->GetNextUpdate(), sprite->GetTime() + 250 ) << "polled like a sprite without an animation";
}

TEST( AnimatedSprite, ReadingTwiceAppendsTheAnimationsAndWritingKeepsThemAll )
{
    CAnimationBed bed;
    const auto sprite = LoadAnimated( AnimatedXml( "walk", WalkAnimation(), "<TimeMultiply>0.5</TimeMultiply>" ) );
    // A second read adds jump alongside walk and makes it current; the 0.5 multiplier from the
    // first read is kept.
    testsupport::ReadInto( *sprite, AnimatedXml( "jump", AnimationXml( "jump", true, RectFrame( 32, 40 ) ) ) );
    EXPECT_EQ( sprite->GetCurrentAnimationName(), "jump" );

    const std::string written = testsupport::WrittenXml( *sprite, "Sprite" );
    // Animations are written in the order in which they were read.
    EXPECT_LT( written.find( "name=\"walk\"" ), written.find( "name=\"jump\"" ) ) << written;
    for( const char* part : { "type=\"sprite_animated\"", "<CurrentAnimation>\njump\n", "<MiniumUpdateTime>\n250\n",
                              "<Play>\n1\n", "<TimeMultiply>\n0.5\n", "<ImageFilename>\ndata/sheet.png\n" } )
        EXPECT_NE( written.find( part ), std::string::npos ) << part << " in\n" << written;

    const auto copy = LoadAnimated( written );
    // Reading the written XML and writing it again gives the same text.
    EXPECT_EQ( testsupport::WrittenXml( *copy, "Sprite" ), written );
}

TEST( AnimatedSprite, ADestroyedSpriteLeavesTheUpdater )
{
    CAnimationBed bed;
    auto first = LoadAnimated( AnimatedXml( "walk", WalkAnimation() ) );
    const auto second = LoadAnimated( AnimatedXml( "walk", WalkAnimation() ) );
    const CAnimatedSprite* gone = first.get();
    // Destroying the sprite removes it from the updater; the Update that follows still advances
    // the other sprite.
    first.reset();
    EXPECT_FALSE( Updator()->IsListed( gone ) );
    Updator()->Update( 200 );
    EXPECT_EQ( second->GetClipRect(), cell1 );
}

TEST( AnimatedSprite, ItsSoundFramesAreChargedToTheMeterItWasMadeUnderWhereverTheyPlay )
{
    CAnimationBed bed;
    const std::string line = "Audio::PlayEffect( \"data/sfx/pop.wav\" );";
    const std::string animation =
        AnimationXml( "pop", true, RectFrame( 0, 100 ) + testsupport::SoundFrame( "data/sfx/pop.wav" ) );
    // The content's meter lets two plays through; the game's sprite, the same, is charged nothing.
    testsupport::CFakeWorkMeter meter( 2 * line.size(), testsupport::CFakeWorkMeter::unbounded,
                                       { ceng::EWork::own_line } );
    const auto content = LoadAnimated( AnimatedXml( "pop", animation ) );
    // A CWorkScope made with null takes the loads inside this scope off the meter created above.
    const ceng::CWorkScope outside( nullptr );
    const auto game = LoadAnimated( AnimatedXml( "pop", animation ) );
    ASSERT_EQ( meter.charged[ ceng::EWork::own_line ], 0u ) << "the first cell shows first";
    testsupport::TaskEvents().clear();
    for( unsigned int now = 100; now <= 1000; now += 100 )
        Updator()->Update( now );
    // Charges come in whole multiples of the play line's length. The count goes above the two
    // plays the meter allowed, so a play is charged even when it is refused.
    const size_t plays = meter.charged[ ceng::EWork::own_line ] / line.size();
    EXPECT_EQ( meter.charged[ ceng::EWork::own_line ] % line.size(), 0u ) << "each play charged its line's characters";
    EXPECT_GT( plays, 2u );
    EXPECT_EQ( bed.AudioLines().size(), plays + 2 ) << "the game's sprite each time, the content's twice";
}

// Read under a hold, a sprite waits unplayed, silent and out of the updater however long it
// is hidden; its first showing starts it exactly as a sprite read at that moment starts.
TEST( AnimatedSprite, HeldItStartsAtItsFirstShowingAsOneReadThen )
{
    const struct
    {
        const char* kind;
        std::string animation;
        // soundsAtShow is the number of audio lines expected at the moment of showing; only the
        // animation whose first frame is a sound plays one then.
        size_t soundsAtShow;
    } kinds[] = {
        { "looping", WalkAnimation(), 0 },
        { "not looping", WalkAnimation( false ), 0 },
        { "sounding first",
          AnimationXml( "walk", true, testsupport::SoundFrame( "data/sfx/pop.wav" ) + RectFrame( 32, 100 ) + RectFrame( 0, 100 ) ),
          1 },
    };
    struct CSeen
    {
        CRect<int> cell;
        int frame;
        bool playing;
        bool operator==( const CSeen& other ) const
        {
            return cell == other.cell && frame == other.frame && playing == other.playing;
        }
    };
    const unsigned int shownAt = 1000;
    for( const auto& kind : kinds )
    {
        // The same XML is loaded held and unheld, so any difference in the passes comes from the
        // hold alone.
        const std::string xml = AnimatedXml( "walk", kind.animation, "<Play>1</Play><CurrentFrame>1</CurrentFrame>" );
        // What the sprite shows in each pass from its showing on, held from the start or read
        // as it shows; each on an updater of its own.
        const auto seen = [&]( bool held ) {
            CAnimationBed bed;
            std::unique_ptr<CAnimatedSprite> sprite;
            // The hold scope covers only the load; the sprite is hidden afterwards and stays held
            // through every pass before shownAt.
            if( held )
            {
                {
                    const ceng::CSpriteHoldScope hold;
                    sprite = LoadAnimated( xml );
                }
                sprite->SetVisibility( false );
            }
            // Both runs take the same earlier passes, so the unheld sprite is loaded only after
            // them, at shownAt.
            for( unsigned int now = 16; now < shownAt; now += 16 )
                Updator()->Update( now );
            if( held )
            {
                EXPECT_TRUE( sprite->IsHeld() ) << kind.kind;
                EXPECT_FALSE( sprite->IsPlaying() ) << kind.kind;
                EXPECT_FALSE( Updator()->IsListed( sprite.get() ) ) << kind.kind;
                EXPECT_EQ( sprite->GetClipRect(), CRect<int>( 0, 0, 64, 32 ) ) << kind.kind << ": no frame applied";
                EXPECT_TRUE( bed.AudioLines().empty() ) << kind.kind << ": no sound while held";
                EXPECT_NE( testsupport::WrittenXml( *sprite, "Sprite" ).find( "<CurrentAnimation>\nwalk\n" ), std::string::npos )
                    << kind.kind << ": written as read";
                sprite->SetVisibility( true );
                EXPECT_FALSE( sprite->IsHeld() ) << kind.kind;
            }
            else
                sprite = LoadAnimated( xml );
            EXPECT_EQ( bed.AudioLines().size(), kind.soundsAtShow ) << kind.kind << ": the first frame sounds as it shows";
            std::vector<CSeen> passes;
            // The state is recorded before each pass from 1000 ms to 1600 ms, so the first entry
            // is what the sprite shows at the moment it appears.
            for( unsigned int now = shownAt; now <= shownAt + 600; now += 16 )
            {
                passes.push_back( CSeen{ sprite->GetClipRect(), sprite->GetCurrentFrame(), sprite->IsPlaying() } );
                Updator()->Update( now );
            }
            return passes;
        };
        const std::vector<CSeen> held = seen( true );
        // The two vectors must match pass for pass: cell, frame and playing flag.
        EXPECT_TRUE( held == seen( false ) ) << kind.kind;
    }
}

TEST( AnimatedSprite, PlayingAHeldSpriteEndsItsHold )
{
    CAnimationBed bed;
    std::unique_ptr<CAnimatedSprite> sprite;
    {
        const ceng::CSpriteHoldScope hold;
        sprite = LoadAnimated( AnimatedXml( "walk", WalkAnimation() + AnimationXml( "rest", true, RectFrame( 32, 50 ) ) ) );
    }
    // Playing a held sprite ends its hold at once.
    sprite->Play( "rest" );
    EXPECT_FALSE( sprite->IsHeld() );
    Updator()->Update( 100 );
    sprite->SetVisibility( true );
    EXPECT_EQ( sprite->GetCurrentAnimationName(), "rest" ) << "showing it does not start the animation read";
    // The clock was set by the 100 ms pass, so Play had already listed the sprite, and showing it
    // afterwards did not reset that clock.
    EXPECT_EQ( sprite->GetTime(), 100u );
}

} // namespace
