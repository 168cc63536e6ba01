/*
 * Checks the tutorial runner's timeline on a fake clock. A text appears more than 2000 ms after
 * the runner's last change and leaves after 15000 ms unanswered, or when its lesson's release
 * comes. The runner finishes after the fourth text. The fixture sends the screen layer's shown
 * sprites into a set, so that tests can ask what is visible. At sets the clock relative to
 * myStart, which Restarted moves to the present after each change of text.
 */
#include "quillo_full/ui/menus/ctutorialrunner.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ceng/gfx/animation/animationupdator.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "quillo_full/options/cglobaloptions.h"
#include "support/fake_clock.h"
#include "support/fresh_options.h"
#include "support/memory_surface.h"
#include "support/shown_sprites.h"

namespace {

using quillo::CTutorialRunner;

// A runner on a fake clock; Wait moves the clock and updates the runner.
class TutorialRunnerTest : public ::testing::Test
{
protected:
    TutorialRunnerTest()
    {
        // Every sprite the screen layer shows is recorded in shown, which Shows reads.
        ceng::CScreenLayer::GetSingletonPtr()->SetImpl( std::make_unique<testsupport::CShownSprites>( shown ) );
    }
    ~TutorialRunnerTest() override
    {
        // The runner goes first. The animation updator then runs far ahead so that pending fades
        // end before the screen layer's impl is removed.
        runner.reset();
        ceng::CAnimationUpdator::GetSingletonPtr()->Update( clock.Now() + 100000 ); // fades end
        ceng::CScreenLayer::GetSingletonPtr()->SetImpl( nullptr );
    }

    // Moves the clock to ms after the runner's last change and updates it.
    void At( unsigned int ms )
    {
        clock.Set( myStart + ms );
        runner->Update();
    }
    // The runner's clock starts again (after a change of text) at the current time.
    void Restarted() { myStart = clock.Now(); }

    std::string TextFile() const
    {
        // Returns an empty string when no text is shown, so the find checks then fail instead of
        // dereferencing null.
        return runner->GetText().Get() != nullptr ? runner->GetText()->GetFilename() : "";
    }
    bool Shows( const ceng::CSmartPtr<ceng::CSprite>& sprite ) const { return shown.count( sprite.Get() ) == 1; }

    testsupport::CFakeClock clock{ 50000 };
    testsupport::CFreshOptions options;
    testsupport::CFakeGfxFactory graphics;
    std::set<const ceng::CSprite*> shown;
    unsigned int myStart = 50000;
    // Built after clock and options, because members are initialised in declaration order, so the
    // runner starts at 50000 on the fake clock.
    std::unique_ptr<CTutorialRunner> runner = std::make_unique<CTutorialRunner>();
};

TEST_F( TutorialRunnerTest, EachTextAppearsAfterTwoSecondsAndGoesAfterFifteen )
{
    // At 2000 there is no text and at 2001 there is; in the same way, state 0 still holds at 15000
    // and moves on at 15001.
    At( 2000 );
    EXPECT_EQ( runner->GetText().Get(), nullptr ) << "not before more than 2000 ms";
    At( 2001 );
    ASSERT_NE( runner->GetText().Get(), nullptr );
    EXPECT_NE( TextFile().find( "text_draw_a_box.xml" ), std::string::npos );
    EXPECT_EQ( runner->GetText()->GetAlpha(), 0 ) << "it fades in";
    At( 15000 );
    EXPECT_EQ( runner->GetState(), 0 );
    At( 15001 );
    EXPECT_EQ( runner->GetState(), 1 ) << "an unanswered text goes after 15000 ms";
    EXPECT_EQ( runner->GetText().Get(), nullptr );
    EXPECT_FALSE( runner->WasAdvancedByPlayer() );
    Restarted();
    At( 2001 );
    EXPECT_NE( TextFile().find( "text_use_right_click.xml" ), std::string::npos );
}

TEST_F( TutorialRunnerTest, AnEarlyAnswerTakesEffectAt3500Ms )
{
    // A left release at 2500 is held rather than dropped, and it takes effect once the text has
    // been up past 3500 ms.
    At( 2500 );
    runner->OnMouseReleased( 1, 0, 0 );
    EXPECT_EQ( runner->GetState(), 0 ) << "the text has been up too short";
    At( 3500 );
    EXPECT_EQ( runner->GetState(), 0 );
    At( 3501 );
    EXPECT_EQ( runner->GetState(), 1 ) << "the waiting answer takes effect";

    // A late answer takes effect at once.
    Restarted();
    At( 5000 );
    runner->OnMouseReleased( 4, 0, 0 );
    EXPECT_EQ( runner->GetState(), 2 );
    EXPECT_TRUE( runner->WasAdvancedByPlayer() );
}

TEST_F( TutorialRunnerTest, EachLessonTakesItsOwnAnswer )
{
    quillo::options::COptionsGameplay& gameplay = *quillo::CGlobalOptions::GetSingletonPtr()->gameplay;
    const struct
    {
        int state;
        bool touchpad;
        unsigned int button;
        unsigned int apartMs;
        bool advances;
        const char* why;
    } cases[] = {
        { 0, false, 1, 5000, true, "state 0: a left release" },
        { 0, false, 4, 5000, false, "state 0: not a right release" },
        { 1, false, 4, 5000, true, "state 1: a right release" },
        { 1, false, 1, 100, false, "state 1: a left release, touchpad off" },
        { 1, true, 1, 749, true, "state 1: touchpad, two releases less than 750 ms apart" },
        { 1, true, 1, 750, false, "state 1: touchpad, 750 ms apart is too slow" },
        { 2, false, 4, 5000, false, "state 2 takes no release" },
    };
    for( const auto& c : cases )
    {
        gameplay.touchpadControlsInUse = c.touchpad;
        runner = std::make_unique<CTutorialRunner>();
        Restarted();
        // Each step reaches the next state with SwapNext at 4000 ms, restarting the clock after
        // the change.
        for( int state = 0; state < c.state; ++state )
        {
            At( 4000 );
            runner->SwapNext();
            Restarted();
        }
        At( 4000 );
        ASSERT_EQ( runner->GetState(), c.state ) << c.why;
        // The two times differ by apartMs. With the touchpad on, a left release advances state 1
        // only when the gap is under 750 ms: 749 advances, 750 does not.
        runner->OnMouseReleased( c.button, 100000 + c.apartMs, 100000 );
        EXPECT_EQ( runner->GetState(), c.state + ( c.advances ? 1 : 0 ) ) << c.why;
    }
}

TEST_F( TutorialRunnerTest, TheRunnerFinishesAfterTheFourthText )
{
    for( int state = 0; state < 4; ++state )
    {
        At( 4000 );
        EXPECT_FALSE( runner->IsFinished() );
        runner->SwapNext();
        Restarted();
    }
    EXPECT_TRUE( runner->IsFinished() );
    At( 30000 );
    EXPECT_EQ( runner->GetText().Get(), nullptr ) << "nothing more is shown";
}

TEST_F( TutorialRunnerTest, TheNoteTakesTheTextsPlaceAndFreezesTheLesson )
{
    At( 2001 );
    const ceng::CSmartPtr<ceng::CSprite> text = runner->GetText();
    // The note hides the current text instead of discarding it. The same sprite is shown again
    // after the hide, and state 0 holds past the 15000 ms timeout while the note is up.
    runner->OnShowCantCreateAnymore();
    ASSERT_NE( runner->GetNote().Get(), nullptr );
    EXPECT_NE( runner->GetNote()->GetFilename().find( "text_cant_draw_anymore.xml" ), std::string::npos );
    EXPECT_TRUE( Shows( runner->GetNote() ) );
    EXPECT_FALSE( Shows( text ) ) << "the note shows in place of the text";
    At( 20000 );
    EXPECT_EQ( runner->GetState(), 0 ) << "nothing moves on while the note is up";

    runner->OnHideCantCreateAnymore();
    EXPECT_EQ( runner->GetNote().Get(), nullptr );
    EXPECT_TRUE( Shows( text ) ) << "the text comes back";
    runner->OnHideCantCreateAnymore(); // without a note: nothing

    // A runner made only for the note shows nothing else.
    runner = std::make_unique<CTutorialRunner>();
    // SetFinished before the note keeps the runner from starting lessons, so no text appears at
    // 5000.
    runner->SetFinished();
    runner->OnShowCantCreateAnymore();
    runner->OnHideCantCreateAnymore();
    Restarted();
    At( 5000 );
    EXPECT_EQ( runner->GetText().Get(), nullptr );
}

} // namespace

TEST_F( TutorialRunnerTest, EndedLessonsTakeTheirTextAtOnceAndShowNoOther )
{
    At( 4000 );
    // Updating the animation updator at the current time completes the fade-in. EndLessons then
    // drops alpha from 255 to 0 without a fade.
    ceng::CAnimationUpdator::GetSingletonPtr()->Update( clock.Now() );
    const ceng::CSmartPtr<ceng::CSprite> text = runner->GetText();
    ASSERT_NE( text.Get(), nullptr );
    ASSERT_EQ( text->GetAlpha(), 255 ) << "faded in";
    runner->EndLessons();
    EXPECT_EQ( runner->GetText().Get(), nullptr );
    EXPECT_EQ( text->GetAlpha(), 0 ) << "gone at once, not fading beside the next level's lesson";
    EXPECT_TRUE( runner->IsFinished() );
    // However long the next level runs, no lesson of the first comes back.
    for( unsigned int ms : { 4000u, 20000u, 60000u } )
    {
        At( ms );
        EXPECT_EQ( runner->GetText().Get(), nullptr ) << ms;
    }
    // The note still can show, and go.
    runner->OnShowCantCreateAnymore();
    EXPECT_NE( runner->GetNote().Get(), nullptr );
    runner->OnHideCantCreateAnymore();
    EXPECT_EQ( runner->GetText().Get(), nullptr );
}

TEST_F( TutorialRunnerTest, APausedLessonWaits )
{
    At( 2001 );
    ASSERT_NE( runner->GetText().Get(), nullptr );
    runner->SetPaused( true );
    At( 30000 ); // far past the 15 s a lesson waits for its answer
    EXPECT_EQ( runner->GetState(), 0 );
    EXPECT_NE( runner->GetText().Get(), nullptr );
    runner->SetPaused( false );
    // Advances myStart by the 27999 ms spent paused. Measured in unpaused time, state 0 still
    // holds at 15000 and has moved on by 15002.
    myStart += 30000 - 2001; // the paused time does not count
    At( 15000 );
    EXPECT_EQ( runner->GetState(), 0 );
    At( 15002 );
    EXPECT_EQ( runner->GetState(), 1 );
}
