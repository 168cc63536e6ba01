// The ball's kick in the level task: a level reached by finishing the one before takes its
// first tap on the ball as a kick, as early as the level shows; a rest begun in the level
// before, or before a restart, is over when the level opens.
#include <gtest/gtest.h>

#include <box2d/b2_body.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "mySDL/sdl_events.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/gameplay/cmousecontroller.h"
#include "quillo_full/level_task_fixture.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "support/shown_sprites.h"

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

    // A press and release on the ball where it is, a pass each.
    void TapTheBall()
    {
        const ceng::CPoint<int> ball = BallOnScreen();
        impl()->MouseMove( ball.x, ball.y );
        impl()->MouseButtonDown( 1 );
        Pass();
        impl()->MouseButtonUp( 1 );
        Pass();
    }

    void ExpectKicked()
    {
        EXPECT_NE( impl()->GetMouseController()->GetClickTimer(), nullptr ) << "the ball rests after a kick";
        EXPECT_GT( Ball()->GetLinearVelocity().x, 1.0f ) << "the kick pushes it right";
    }

    // Finishes level 2 by its solution and taps the ball of level 3 as it fades in or once it
    // is uncovered.
    void TapTheBallOfTheNextLevel( bool whileFadingIn );
    // Kicks the ball of level 2 as the level ends, or just before it is started again, and
    // taps the ball of the level that opens.
    void KickThenOpenTheLevel( bool restart );
};

// The sprites the screen would draw, while it lives.
struct CShownOnScreen
{
    CShownOnScreen() { ceng::CScreenLayer::GetSingletonPtr()->SetImpl( std::make_unique<testsupport::CShownSprites>( sprites ) ); }
    ~CShownOnScreen() { ceng::CScreenLayer::GetSingletonPtr()->SetImpl( nullptr ); }

    bool RestBarShown() const
    {
        for( const ceng::CSprite* sprite : sprites )
            if( sprite->GetFilename().find( "ballkick_bar" ) != std::string::npos && sprite->GetAlpha() > 0 )
                return true;
        return false;
    }

    std::set<const ceng::CSprite*> sprites;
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

    TapTheBall();
    ExpectKicked();
}

TEST_F( BallKickFlow, TheFirstTapOnTheBallOfTheNextLevelKicksItAsTheLevelFadesIn )
{
    TapTheBallOfTheNextLevel( true );
}

TEST_F( BallKickFlow, TheFirstTapOnTheBallOfTheNextLevelKicksItOnceUncovered )
{
    TapTheBallOfTheNextLevel( false );
}

void BallKickFlow::KickThenOpenTheLevel( bool restart )
{
    const CShownOnScreen screen;
    Start( "data/levels/level02.xml" );
    impl()->SetLevelMap( nullptr );
    if( restart )
    {
        ASSERT_TRUE( PassUntil( [this] { return !impl()->IsHeldUntilUncovered(); } ) );
        TapTheBall();
        ASSERT_NE( impl()->GetMouseController()->GetClickTimer(), nullptr );
        ASSERT_TRUE( screen.RestBarShown() ) << "the rest's bar shows";
        impl()->RestartLevel();
    }
    else
    {
        PlayEvents( here / "../data/solutions/level02.txt" );
        ASSERT_TRUE( PassUntil( [this] { return impl()->IsLevelEnding(); }, 30000 ) ) << "level 2's solution finishes it";
        TapTheBall();
        ASSERT_NE( impl()->GetMouseController()->GetClickTimer(), nullptr ) << "kicked as the level ends";
        ASSERT_TRUE( screen.RestBarShown() ) << "the rest's bar shows";
        ASSERT_TRUE( PassUntil( [this] { return impl()->GetLevelFile() == "data/levels/level03.xml"; } ) );
    }
    EXPECT_EQ( impl()->GetMouseController()->GetClickTimer(), nullptr ) << "no rest carried over";
    ASSERT_TRUE( PassUntil( [this] { return !impl()->IsHeldUntilUncovered(); } ) );
    EXPECT_FALSE( screen.RestBarShown() ) << "no rest bar as the level opens";
    TapTheBall();
    ExpectKicked();
}

// A kick's rest is its level's: the ball kicked as level 2 ends (its last second, the fade
// out, is shorter than a rest) rests no more once level 3 opens, nor the ball kicked just
// before its level is started again: no bar shows, and the first tap on the ball kicks it.
TEST_F( BallKickFlow, TheNextLevelOwesNoRestToAKickAsTheLevelBeforeEnded )
{
    KickThenOpenTheLevel( false );
}

TEST_F( BallKickFlow, ARestartOwesNoRestToAKickBefore )
{
    KickThenOpenTheLevel( true );
}

} // namespace
