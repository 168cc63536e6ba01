/*
 * Drives CGuiElement through the real event task. Each gesture becomes SDL records, which are
 * queued and then consumed by one Update of CTaskEventD3D. The sprite's rectangle afterwards shows
 * whether the element dragged it. The cases cover: a drag starts only on button 1 inside the
 * sprite's rectangle, which includes the left and top edges but not the right and bottom ones; the
 * pointer's offset is kept; and only button 1's release ends the drag. They also cover mirrored
 * input on a reversed screen, the blocking of targets registered later, and destruction during a
 * drag. CRecorder targets show which events reach the targets around the element.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Direct3D/screen_direction.h"
#include "ceng/gfx/d3d/globald3d.h"
#include "ceng/gfx/p2gui/guielement.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/inputdevice/imouseable.h"
#include "ceng/inputdevice/mouse.h"
#include "ceng/tasks/task_d3d/taskeventd3d.h"
#include "mySDL/input_records.h"
#include "mySDL/sdl_events.h"

namespace {

using ceng::CMouse;
using ceng::CRect;
using ceng::CSprite;
using ceng::p2gui::CGuiElement;
typedef std::vector<std::string> Log;

// One step of a gesture, in screen pixels: a motion, or a button (1 to 7) going down or up.
struct Step
{
    // Only a move uses x and y, and only down and up use button. The helpers below set the unused
    // fields to zero.
    enum Kind { move, down, up } kind;
    int x;
    int y;
    int button;
};

Step Move( int x, int y ) { return Step{ Step::move, x, y, 0 }; }
Step Down( int button ) { return Step{ Step::down, 0, 0, button }; }
Step Up( int button ) { return Step{ Step::up, 0, 0, button }; }

// The records the shell pushes for a gesture on a screen turned to direction: a reversed
// screen sees the finger at the mirrored point.
std::vector<SDL_Event> Records( const std::vector<Step>& steps, int direction )
{
    std::vector<SDL_Event> records;
    for( const Step& step : steps )
    {
        if( step.kind != Step::move )
            records.push_back( platform::ButtonRecord( step.kind == Step::down, step.button, 0 ) );
        else if( direction == 1 )
            records.push_back( platform::MotionRecord( 480 - step.x, 320 - step.y ) );
        else
            records.push_back( platform::MotionRecord( step.x, step.y ) );
    }
    return records;
}

// A hit-tested (or, when asked, constant) target that writes what it hears into its log and
// can run an action inside its next move.
class CRecorder : public ceng::CMouseableImpl
{
public:
    // Registers itself with the mouse singleton as soon as it is built. A constant target is added
    // through AddConstantMouseable instead of the hit-tested list.
    explicit CRecorder( const CRect<int>& rect, bool constant = false ) : myRect( rect )
    {
        if( constant )
            CMouse::GetSingletonPtr()->AddConstantMouseable( this );
        else
            CMouse::GetSingletonPtr()->AddMouseable( this );
    }

    void MouseMove( int x, int y ) override
    {
        log.push_back( "move " + std::to_string( x ) + " " + std::to_string( y ) );
        // The action is copied and cleared before it runs. It fires only once, and it may destroy
        // another target or set a new action without this one being overwritten while it runs.
        if( onNextMove )
        {
            const std::function<void()> run = onNextMove;
            onNextMove = nullptr;
            run();
        }
    }
    void MouseButtonDown( unsigned int button ) override { log.push_back( "down " + std::to_string( button ) ); }
    void MouseButtonUp( unsigned int button ) override { log.push_back( "up " + std::to_string( button ) ); }
    // The rectangle used to hit-test this target. whole_screen makes it hit everywhere.
    CRect<int> GetRect() const override { return myRect; }

    Log log;
    std::function<void()> onNextMove;

private:
    CRect<int> myRect;
};

// The same 480 × 320 screen that Records mirrors across.
const CRect<int> whole_screen( 0, 0, 480, 320 );

// The event task on a normal 480 x 320 screen with an empty queue, and a 50 x 40 sprite at
// (100, 100) for the elements to drag.
class GuiElement : public ::testing::Test
{
protected:
    // Clears the event queue and unlocks the screen direction before setting it to 0. The task is
    // then started, and the sprite is placed at (100, 100) with a size of 50 × 40, where the cases
    // expect it.
    GuiElement()
    {
        mySDL_ClearAllEvent();
        unlockScreenDirection();
        setScreenDirection( 0 );
        myTask.Start();
        sprite.SetRect( CRect<int>( 100, 100, 50, 40 ) );
    }
    // Resets the direction and the queue and deletes the global D3D state, so the next test starts
    // from a fresh screen.
    ~GuiElement() override
    {
        myTask.Stop();
        setScreenDirection( 0 );
        mySDL_ClearAllEvent();
        ceng::impl::CGlobalD3D::Delete();
    }

    // Queues the gesture's records and runs one pass of the event task over them.
    void Pass( const std::vector<Step>& steps, int direction = 0 )
    {
        // The direction is set to match the one Records mirrors the points for, so the task reads
        // the records on that screen.
        setScreenDirection( direction );
        for( const SDL_Event& record : Records( steps, direction ) )
            mySDL_PushEventAt( record, 1 );
        // A single update consumes the whole queued gesture.
        myTask.Update();
    }

    CRect<int> SpriteAt() const { return sprite.GetRect(); }

    ceng::CTaskEventD3D myTask;
    CSprite sprite;
};

TEST_F( GuiElement, DragsItsSpriteThroughQueuedRecordsOnBothScreenDirections )
{
    struct Case
    {
        const char* why;
        std::vector<Step> steps;
        int x, y;
    };
    // In the first case, a press at (110, 105) on the sprite at (100, 100) keeps an offset of (10,
    // 5). The move to (150, 120) then puts the sprite at (140, 115). A press at (150, 140) lies on
    // the right and bottom edges, so it misses.
    const Case cases[] = {
        { "the sprite keeps its offset from the pointer", { Move( 110, 105 ), Down( 1 ), Move( 150, 120 ) }, 140, 115 },
        { "moves off the rectangle still drag", { Move( 110, 105 ), Down( 1 ), Move( 400, 300 ) }, 390, 295 },
        { "a release anywhere ends the drag",
          { Move( 110, 105 ), Down( 1 ), Move( 400, 300 ), Up( 1 ), Move( 20, 20 ) }, 390, 295 },
        { "button 2 starts no drag", { Move( 110, 105 ), Down( 2 ), Move( 150, 120 ), Up( 2 ) }, 100, 100 },
        { "button 3 (a double tap) starts no drag", { Move( 110, 105 ), Down( 3 ), Move( 150, 120 ), Up( 3 ) }, 100, 100 },
        { "a release of button 2 does not end a drag",
          { Move( 110, 105 ), Down( 1 ), Move( 150, 120 ), Up( 2 ), Move( 160, 130 ) }, 150, 125 },
        { "a press beside the sprite starts no drag", { Move( 90, 90 ), Down( 1 ), Move( 150, 120 ), Up( 1 ) }, 100, 100 },
        { "the right and bottom edges are outside", { Move( 150, 140 ), Down( 1 ), Move( 200, 200 ) }, 100, 100 },
        { "the left and top edges are inside", { Move( 100, 100 ), Down( 1 ), Move( 120, 130 ) }, 120, 130 },
        { "a second drag starts where the first left the sprite",
          { Move( 110, 105 ), Down( 1 ), Move( 150, 120 ), Up( 1 ), Move( 145, 120 ), Down( 1 ), Move( 245, 220 ),
            Up( 1 ) },
          240, 215 },
    };
    for( int direction = 0; direction <= 1; ++direction )
    {
        for( const Case& c : cases )
        {
            // Each case starts with the sprite back at (100, 100) and a new element, so no drag
            // carries over from the case before.
            sprite.MoveTo( 100, 100 );
            CGuiElement element( &sprite );
            Pass( c.steps, direction );
            EXPECT_EQ( SpriteAt(), CRect<int>( c.x, c.y, 50, 40 ) ) << c.why << ", screen direction " << direction;
        }
    }
}

TEST_F( GuiElement, OnTheReversedScreenFollowsTheMirroredPoint )
{
    CGuiElement element( &sprite );
    // The finger touches (370, 215) of the turned screen, which is (110, 105) of the picture.
    setScreenDirection( 1 );
    // Raw records are pushed here instead of using Records: (370, 215) and (330, 200) mirror to
    // (110, 105) and (150, 120). That gives the same (140, 115) as the drag on a normal screen.
    for( const SDL_Event& record : { platform::MotionRecord( 370, 215 ), platform::ButtonRecord( true, 1, 370 ),
                                     platform::MotionRecord( 330, 200 ) } )
        mySDL_PushEventAt( record, 1 );
    myTask.Update();
    EXPECT_EQ( SpriteAt(), CRect<int>( 140, 115, 50, 40 ) );
}

TEST_F( GuiElement, BlocksTargetsRegisteredAfterIt )
{
    CRecorder before( whole_screen );
    CGuiElement element( &sprite );
    CRecorder after( whole_screen );
    // after gets no event while the pointer is over the sprite. (110, 105) is inside the sprite at
    // (100, 100), and (150, 120) is inside it after it moves to (140, 115). Only (300, 300), which
    // is outside, gets through.
    Pass( { Move( 110, 105 ), Down( 1 ), Move( 150, 120 ), Up( 1 ), Move( 300, 300 ) } );
    EXPECT_EQ( before.log, ( Log{ "move 110 105", "down 1", "move 150 120", "up 1", "move 300 300" } ) );
    EXPECT_EQ( after.log, Log{ "move 300 300" } ) << "the dragged sprite stays under the pointer, so it keeps blocking";
}

TEST_F( GuiElement, DestroyedWhileDraggingIsNeverCalledAgain )
{
    auto element = std::make_unique<CGuiElement>( &sprite );
    CRecorder behind( whole_screen );
    Pass( { Move( 110, 105 ), Down( 1 ), Move( 150, 120 ) } );
    // Destroyed while it is dragging. The events that follow go only to behind, and the sprite
    // stays where the drag left it.
    element.reset();
    behind.log.clear();
    Pass( { Move( 200, 200 ), Up( 1 ), Move( 210, 210 ) } );
    EXPECT_EQ( SpriteAt(), CRect<int>( 140, 115, 50, 40 ) );
    EXPECT_EQ( behind.log, ( Log{ "move 200 200", "up 1", "move 210 210" } ) );
}

TEST_F( GuiElement, DestroyedByAnotherTargetInTheMiddleOfAMove )
{
    auto element = std::make_unique<CGuiElement>( &sprite );
    CRecorder watcher( whole_screen, true ); // a constant target, called before the element
    Pass( { Move( 110, 105 ), Down( 1 ), Move( 150, 120 ) } );
    // The watcher is called before the element. Its first move destroys the element, so that move
    // at (250, 220) must not reach the freed element.
    watcher.onNextMove = [ &element ]() { element.reset(); };
    Pass( { Move( 250, 220 ), Move( 260, 230 ), Up( 1 ) } );
    EXPECT_EQ( element, nullptr );
    EXPECT_EQ( SpriteAt(), CRect<int>( 140, 115, 50, 40 ) ) << "the move that removed it did not reach it";
}

TEST_F( GuiElement, RepeatedPressesKeepOneRegistrationSoOneReleaseEndsTheDrag )
{
    auto element = std::make_unique<CGuiElement>( &sprite );
    // Three presses and a single release. The release ends the drag, so the move to (300, 300)
    // leaves the sprite at (140, 115).
    Pass( { Move( 110, 105 ), Down( 1 ), Down( 1 ), Down( 1 ), Move( 150, 120 ), Up( 1 ), Move( 300, 300 ) } );
    EXPECT_EQ( SpriteAt(), CRect<int>( 140, 115, 50, 40 ) );
    // Pressed again and destroyed mid-drag: no registration may outlive it.
    Pass( { Move( 150, 120 ), Down( 1 ), Down( 1 ) } );
    // Destroyed after repeated presses. A registration left behind would send the next move to
    // freed memory.
    element.reset();
    Pass( { Move( 200, 200 ), Up( 1 ) } );
    EXPECT_EQ( SpriteAt(), CRect<int>( 140, 115, 50, 40 ) );
}

// Through both bases, the element reports its sprite's rectangle and Z, and as a target it blocks
// events.
TEST_F( GuiElement, AnswersForItsSpriteAsSpriteAndAsTarget )
{
    sprite.SetZ( 42 );
    CGuiElement element( &sprite );
    const CSprite& asSprite = element;
    const ceng::IMouseable& asTarget = element;
    EXPECT_EQ( asSprite.GetRect(), CRect<int>( 100, 100, 50, 40 ) );
    EXPECT_EQ( asTarget.GetRect(), CRect<int>( 100, 100, 50, 40 ) );
    EXPECT_EQ( asSprite.GetZ(), 42 );
    EXPECT_EQ( asTarget.GetZ(), 42 );
    EXPECT_TRUE( asTarget.MouseBlockEvents() );
}

TEST_F( GuiElement, WithoutASpriteIsNeverHitAndIgnoresAPress )
{
    // With no sprite, the element reports an empty rectangle and Z 0. It is therefore never hit
    // and blocks nothing.
    CGuiElement element( nullptr );
    const CSprite& asSprite = element;
    EXPECT_EQ( asSprite.GetRect(), CRect<int>() );
    EXPECT_EQ( asSprite.GetZ(), 0 );

    CRecorder after( whole_screen );
    Pass( { Move( 0, 0 ), Down( 1 ), Move( 10, 10 ), Up( 1 ) } );
    EXPECT_EQ( after.log, ( Log{ "move 0 0", "down 1", "move 10 10", "up 1" } ) ) << "nothing is blocked";

    // Pressed directly, it has nothing to move and must not start following the pointer.
    element.MouseButtonDown( 1 );
    Pass( { Move( 20, 20 ) } );
    EXPECT_EQ( asSprite.GetRect(), CRect<int>() );
}

} // namespace
