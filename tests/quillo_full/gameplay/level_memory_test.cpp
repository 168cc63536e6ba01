// Every shipped level played headless for ten minutes of game time: what the game holds
// after the tenth minute is what it held after the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ceng/gfx/animation/animationupdator.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/tasks/fakethread.h"
#include "quillo_full/camera/ccameraanimator.h"
#include "quillo_full/background_fixture.h"
#include "quillo_full/drawing_fixture.h"
#include "quillo_full/gameplay/cquillogameplay.h"
#include "quillo_full/script_fixture.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/cscriptedevents.h"
#include "support/fake_clock.h"

namespace {

const int steps_per_minute = 3600;
const int minutes = 10;
const int shipped_levels = 50;

// What the game holds while a level plays: everything a level's scripts or its play can
// start and that should go again. (Bytes allocated are not compared: the test's stand-in
// surfaces keep a record of every call, which grows with the play by design.)
struct Held
{
    int sprites = 0;
    int fades = 0;
    int threads = 0;
    size_t timedScripts = 0;
    size_t elements = 0;
    int bodies = 0;

    // The larger of each count.
    void Raise( const Held& other )
    {
        sprites = std::max( sprites, other.sprites );
        fades = std::max( fades, other.fades );
        threads = std::max( threads, other.threads );
        timedScripts = std::max( timedScripts, other.timedScripts );
        elements = std::max( elements, other.elements );
        bodies = std::max( bodies, other.bodies );
    }

    std::string Text() const
    {
        char text[ 200 ];
        std::snprintf( text, sizeof( text ),
                       "%d sprites, %d fades, %d threads, %zu timed scripts, %zu elements, %d bodies", sprites, fades,
                       threads, timedScripts, elements, bodies );
        return text;
    }
};

Held WhatIsHeld( quillo::CQuilloGameplay& gameplay )
{
    Held held;
    quillo::CPhysicsTask* task = gameplay.GetPhysicsTask();
    held.sprites = ceng::CSprite::GetLiveCount();
    held.fades = ceng::CAnimationUpdator::GetSingletonPtr()->GetExternalCount();
    held.threads = backgroundtest::LiveThreads();
    held.timedScripts = task->GetScriptedEvents()->GetTimedScripts().size();
    held.elements = task->GetBackgroundHandler()->GetImpl()->myElements.size();
    held.bodies = task->GetImpl()->GetWorld()->GetBodyCount();
    return held;
}

std::string LevelName( int number )
{
    char name[ 40 ];
    std::snprintf( name, sizeof( name ), "data/levels/level%02d.xml", number );
    return name;
}

class LevelMemory : public ::testing::TestWithParam<int>
{
protected:
    LevelMemory()
    {
        scripttest::StartGameTaskStandIn();
        scripttest::CGameTaskStandIn::target = [this]( const std::string& line ) { gameplay->Execute( line ); };
        gameplay.reset( new quillo::CQuilloGameplay );
    }
    ~LevelMemory() override
    {
        gameplay.reset();
        scripttest::CGameTaskStandIn::target = nullptr;
    }

    // One frame of 17 ms: one step of the world and its scripts, and the camera's animation,
    // as the headless level player runs them.
    void Step()
    {
        clock.Advance( 17 );
        gameplay->Update();
        ceng::CSingletonPtr<quillo::CCameraAnimator>::GetSingletonPtr()->Update();
    }

    testsupport::CFakeClock clock{ 100000 };
    testsupport::CDrawingBed bed;
    std::unique_ptr<quillo::CQuilloGameplay> gameplay;
};

TEST_P( LevelMemory, TheTenthMinuteOfPlayHoldsNoMoreThanTheFirst )
{
    const std::string level = LevelName( GetParam() );
    gameplay->LoadFromFile( level );
    ASSERT_TRUE( gameplay->IsLevelLoaded() ) << level;
    // The most held in a minute, so that a level's repeating scripts are seen at every point
    // of their period in both minutes.
    Held first;
    Held last;
    for( int minute = 1; minute <= minutes; ++minute )
        for( int step = 0; step < steps_per_minute; ++step )
        {
            Step();
            if( minute == 1 )
                first.Raise( WhatIsHeld( *gameplay ) );
            else if( minute == minutes )
                last.Raise( WhatIsHeld( *gameplay ) );
        }
    const std::string why = level + ": most held in the first minute " + first.Text() + "; in the tenth " + last.Text();
    EXPECT_LE( last.sprites, first.sprites ) << why;
    EXPECT_LE( last.fades, first.fades ) << why;
    EXPECT_LE( last.threads, first.threads ) << why;
    EXPECT_LE( last.timedScripts, first.timedScripts ) << why;
    EXPECT_LE( last.elements, first.elements ) << why;
    EXPECT_LE( last.bodies, first.bodies ) << why;
}

INSTANTIATE_TEST_SUITE_P( Shipped, LevelMemory, ::testing::Range( 1, shipped_levels + 1 ) );

} // namespace
