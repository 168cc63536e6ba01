// The ball's kick in the level task: a level reached by finishing the one before takes its
// first tap on the ball as a kick, as early as the level shows.
#include <gtest/gtest.h>

#include <box2d/b2_body.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "mySDL/sdl_events.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/gameplay/cmousecontroller.h"
#include "quillo_full/level_task_fixture.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"

namespace {

using flowtest::LevelTask;

const std::filesystem::path here = std::filesystem::path( __FILE__ ).parent_path();

class BallKickFlow : public LevelTask
{
protected:
    BallKickFlow() { mySDL_ClearAllEvent(); }
    ~BallKickFlow() override { mySDL_ClearAllEvent(); }

    const b2Body* Ball() const { return impl()->GetPhysicsTask()->GetImpl()->GetBallPhysicsObject(); }

    // Where the ball is on the screen, in screen pixels.
    ceng::CPoint<int> BallOnScreen() const
    {
        const b2Vec2 p = Ball()->GetPosition();
        return quillo::CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( ceng::math::CVector2<float>( p.x, p.y ) );
    }

    // Plays an events file of a level (frames from the level's first step, as levelrun plays
    // them) from the pass the level is uncovered, handing its records to the level task as
    // the engine's mouse would (SDL button 3 is the engine's button 4).
    void PlayEvents( const std::filesystem::path& file )
    {
        ASSERT_TRUE( PassUntil( [this] { return !impl()->IsHeldUntilUncovered(); } ) );
        std::ifstream in( file );
        std::string line;
        long frame = 1;
        while( std::getline( in, line ) )
        {
            std::istringstream words( line );
            std::string when, type;
            int x = 0, y = 0, button = 0;
            if( !( words >> when >> type >> x >> y ) || when[ 0 ] != 'p' )
                continue;
            words >> button;
            for( const long due = std::stol( when.substr( 1 ) ); frame < due; ++frame )
                Pass();
            const unsigned int bit = button == 3 ? 4 : 1;
            impl()->MouseMove( x, y );
            if( type == "down" )
                impl()->MouseButtonDown( bit );
            else if( type == "up" )
                impl()->MouseButtonUp( bit );
        }
    }

    // Finishes level 2 by its solution and taps the ball of level 3 as it fades in or once it
    // is uncovered.
    void TapTheBallOfTheNextLevel( bool whileFadingIn );
};

// Level 2 finished by its solution, level 3 follows: a tap on its ball kicks it, whether it
// comes in the first frame the level shows (still fading in) or once the level is uncovered.
void BallKickFlow::TapTheBallOfTheNextLevel( bool whileFadingIn )
{
    Start( "data/levels/level02.xml" );
    impl()->SetLevelMap( nullptr );
    PlayEvents( here / "../data/solutions/level02.txt" );
    ASSERT_TRUE( PassUntil( [this] { return impl()->GetLevelFile() == "data/levels/level03.xml"; }, 30000 ) )
        << "level 2's solution finishes it and level 3 follows";
    if( !whileFadingIn )
    {
        ASSERT_TRUE( PassUntil( [this] { return !impl()->IsHeldUntilUncovered(); } ) );
    }
    ASSERT_EQ( impl()->IsHeldUntilUncovered(), whileFadingIn );

    const ceng::CPoint<int> ball = BallOnScreen();
    impl()->MouseMove( ball.x, ball.y );
    impl()->MouseButtonDown( 1 );
    Pass();
    impl()->MouseButtonUp( 1 );
    Pass();
    EXPECT_NE( impl()->GetMouseController()->GetClickTimer(), nullptr ) << "the ball rests after a kick";
    EXPECT_GT( Ball()->GetLinearVelocity().x, 1.0f ) << "the kick pushes it right";
}

TEST_F( BallKickFlow, TheFirstTapOnTheBallOfTheNextLevelKicksItAsTheLevelFadesIn )
{
    TapTheBallOfTheNextLevel( true );
}

TEST_F( BallKickFlow, TheFirstTapOnTheBallOfTheNextLevelKicksItOnceUncovered )
{
    TapTheBallOfTheNextLevel( false );
}

} // namespace
