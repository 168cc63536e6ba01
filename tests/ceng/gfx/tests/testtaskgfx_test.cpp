/*
 * Checks the graphics test task: the task factory builds it from "gfxtest", and Start shows the
 * tester sprite at a fixed place with its pivot at the left middle. Each Update then turns the
 * sprite about that pivot, and the angle stays within 0 to 7.05. Stop frees each surface the task
 * made, and Start fails and logs an error when no graphics factory is present. The fixture's fake
 * graphics must exist before the task starts, because the task draws through them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ceng/gfx/gfx.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/gfx/sprites/sprite_fakes.h"
#include "ceng/gfx/tests/testtaskgfx.h"
#include "ceng/taskfactory.h"
#include "ceng/utils/console/parameterlist.h"
#include "support/log_capture.h"

using ceng::CRect;
using ceng::CTestTaskGfx;

namespace {

const char* const tester_image = "data/dev/rotation_tester.png";

// Creates the fake graphics for each test, giving the tester image a 96 by 200 surface, so the
// sprite's rect and pivot follow from those sizes.
class TestTaskGfx : public ::testing::Test
{
protected:
    // The bundle's tester sprite, on fake surfaces of the picture's size.
    testsupport::CFakeGfx gfx{ false, { { tester_image, CRect<int>( 0, 0, 96, 200 ) } } };
};

TEST_F( TestTaskGfx, IsStartableByTypeName )
{
    std::unique_ptr<ceng::CTask> task( ceng::CTaskFactory::GetSingletonPtr()->GetPlugFactory().GetObject( "gfxtest" ) );
    EXPECT_NE( dynamic_cast<CTestTaskGfx*>( task.get() ), nullptr );
}

TEST_F( TestTaskGfx, ShowsTheTesterSpriteWithItsPivotAtTheLeftMiddleWhateverTheParameters )
{
    ceng::CParameterList params;
    params.Add( 7.0 );
    // Runs once with no parameter list and once with a list holding 7.0, and expects the same
    // sprite and angle both times.
    for( ceng::CParameterList* given : { static_cast<ceng::CParameterList*>( nullptr ), &params } )
    {
        CTestTaskGfx task;
        ASSERT_TRUE( given ? task.Start( given ) : task.Start() );
        const CTestTaskGfx::CRotationTest* test = task.GetRotationTest();
        ASSERT_NE( test, nullptr );
        EXPECT_EQ( test->mySprite->GetRect(), CRect<int>( 120, 120, 96, 200 ) );
        EXPECT_NE( test->mySprite->GetFilename().find( "data/dev/rotation_tester.xml" ), std::string::npos );
        // The pivot sits at the left edge, x 120, and halfway down, y 120 + 200 / 2 = 220.
        EXPECT_EQ( test->mySprite->GetCenterPos().x, 120.0f );
        EXPECT_EQ( test->mySprite->GetCenterPos().y, 220.0f );
        EXPECT_EQ( test->myAngle, 0.0f );
        task.Stop();
        EXPECT_EQ( task.GetRotationTest(), nullptr );
    }
}

TEST_F( TestTaskGfx, TurnsAboutThePivotAndKeepsTheAngleBetweenZeroAndSevenPointOhFive )
{
    CTestTaskGfx task;
    task.Start();
    const CTestTaskGfx::CRotationTest& test = *task.GetRotationTest();
    testsupport::CFakePixel* image = dynamic_cast<testsupport::CFakePixel*>( test.mySprite->GetPixelData( test.mySprite.get() ) );
    ASSERT_NE( image, nullptr );

    task.Update();
    EXPECT_FLOAT_EQ( test.myAngle, 0.05f );
    // One step of 0.05 radians is 2.8648 degrees, and the sprite is expected at 360 - 2.8648 =
    // 357.135.
    EXPECT_NEAR( image->lastRotation, 360.0f - 0.05f * 57.29578f, 1e-3 ) << "turned by the angle, clockwise on screen";

    bool wrapped = false;
    float previous = test.myAngle;
    // 400 more steps of 0.05 add 20 radians, well past 7.05, so the angle must have wrapped at
    // least once.
    for( int i = 0; i < 400; ++i )
    {
        task.Update();
        ASSERT_GE( test.myAngle, 0.0f );
        ASSERT_LE( test.myAngle, 7.05f );
        wrapped = wrapped || test.myAngle < previous;
        previous = test.myAngle;
        // The pivot stays where it was put, give or take the rounding of the position.
        EXPECT_NEAR( test.mySprite->GetCenterPos().x, 120.0f, 1.0f ) << i;
        EXPECT_NEAR( test.mySprite->GetCenterPos().y, 220.0f, 1.0f ) << i;
    }
    EXPECT_TRUE( wrapped );
}

TEST_F( TestTaskGfx, StopGivesTheSpritesSurfacesBack )
{
    {
        CTestTaskGfx task;
        task.Start();
        task.Update();
        task.Stop();
    }
    // Surface ids run from 1 to nextId - 1, and the screen's id is skipped.
    for( int id = 1; id < gfx.record.nextId; ++id )
    {
        if( id == gfx.ScreenId() )
            continue;
        EXPECT_EQ( gfx.record.TimesFreed( id ), 1 ) << "surface " << id;
    }
}

TEST( TestTaskGfxAlone, WithoutTheGraphicsTaskItIsNotStarted )
{
    // This test has no fixture, so no graphics factory is set, and the assert checks that.
    ASSERT_EQ( ceng::Gfx::myFactory, nullptr );
    testsupport::CLogCapture log;
    CTestTaskGfx task;
    task.SetName( "gfxtest" );
    EXPECT_FALSE( task.Start() ) << "so the kernel parks it, and a run waiting for frames ends";
    EXPECT_EQ( task.GetRotationTest(), nullptr );
    EXPECT_EQ( log.lines, std::vector<std::string>{ "[ERROR] Task gfxtest not started: it draws with the graphics "
                                                    "task, which is not running (start \"gfx\" first).\n" } );
    task.Update(); // resumed by hand: nothing to turn
}

} // namespace
