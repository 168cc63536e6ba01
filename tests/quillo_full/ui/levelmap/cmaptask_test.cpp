/*
 * Exercises the map task's camera controls and console. Named camera-button commands press or
 * release buttons on a CCameraMover. The mover turns pressed buttons into camera steps paced by
 * the fixture's clock. The task owns a shown level map between Start and Stop and routes console
 * lines to its commands. The camera is a singleton, so every movement assertion reads it back
 * rather than asking the mover.
 */
#include "quillo_full/ui/levelmap/cmaptask.h"

#include <gtest/gtest.h>

#include <string>

#include "ceng/utils/console/parameterlist.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/ui/levelmap/ccheapmousecontroller.h"
#include "quillo_full/ui/levelmap/cquillolevelmap.h"
#include "quillo_full/ui/levelmap/cquillolevelmapimpl.h"
#include "quillo_full/ui/levelmap/levelmap_fixture.h"

namespace {

using quillo::CCameraMover;
using quillo::CMapTaskConsole;

class MapTask : public testsupport::LevelMapFixture
{
protected:
    // The mover has no camera of its own; it moves this shared singleton, so its transform is
    // where the results show.
    quillo::CCamera* Camera() { return quillo::CCamera::GetSingletonPtr(); }
};

TEST_F( MapTask, ButtonCommandsPressAndReleaseByNameOrAnswerTheirErrorTexts )
{
    CCameraMover mover;
    CMapTaskConsole::CCameraButtonCommand down( mover, true, "CameraButtonDown" );
    CMapTaskConsole::CCameraButtonCommand up( mover, false, "CameraButtonUp" );
    // With no parameter list at all, Execute answers an error naming the command and leaves the
    // mover alone.
    EXPECT_EQ( down.Execute(), "Error, CameraButtonDown needs a parameter" );
    EXPECT_EQ( up.Execute(), "Error, CameraButtonUp needs a parameter" );

    const struct
    {
        // Chooses how the argument enters the list: true parses it with std::stod and adds a
        // number, false adds the text as a string.
        bool number;
        const char* argument;  // null: an empty list
        int button;            // pressed afterwards; -1 none
        const char* answer;
    } cases[] = {
        { false, "camera_left", quillo::camera_left, "" },
        { false, " camera _zoomin ", quillo::camera_zoomin, "" },
        { false, "camera_count", -1, "" },
        { false, "camera_sideways", -1, "Error, CameraButtonDown Couldn't figure out the given parameter." },
        { true, "3", -1, "Error, CameraButtonDown Couldn't figure out the given parameter." },
        { false, nullptr, -1, "Error, CameraButtonDown Couldn't figure out the given parameter." },
    };
    // Reading the table: spaces inside a name are dropped, so " camera _zoomin " presses
    // camera_zoomin. camera_count is accepted with an empty answer but presses no button in range.
    // An unknown name, a number and an empty list all give the same error.
    for( const auto& c : cases )
    {
        // A new mover per row keeps a press from one row out of the next row's button check.
        CCameraMover fresh;
        CMapTaskConsole::CCameraButtonCommand command( fresh, true, "CameraButtonDown" );
        ceng::CParameterList params;
        if( c.argument != nullptr && c.number )
            params.Add( std::stod( c.argument ) );
        else if( c.argument != nullptr )
            params.Add( std::string( c.argument ) );
        EXPECT_EQ( command.Execute( &params ), c.answer ) << ( c.argument ? c.argument : "(empty)" );
        // Every index below camera_count is checked, so a row passes only when exactly its button
        // is down, or none for -1.
        for( int b = 0; b < quillo::camera_count; ++b )
            EXPECT_EQ( fresh.GetButtonStatus( b ), b == c.button ) << ( c.argument ? c.argument : "(empty)" ) << " " << b;
    }

    // down and up share one mover, so the release by the same name undoes the earlier press.
    ceng::CParameterList left;
    left.Add( std::string( "camera_left" ) );
    down.Execute( &left );
    EXPECT_TRUE( mover.GetButtonStatus( quillo::camera_left ) );
    up.Execute( &left );
    EXPECT_FALSE( mover.GetButtonStatus( quillo::camera_left ) );
}

TEST_F( MapTask, TheMoverStepsTheCameraOncePer15MsWithSlowWinningOverSpeed )
{
    Camera()->SetTransformOffset( ceng::math::CVector2<float>( 240.0f, 160.0f ) );
    CCameraMover mover;
    mover.SetButtonStatus( quillo::camera_up, true );
    mover.SetButtonStatus( quillo::camera_left, true );
    mover.SetButtonStatus( quillo::camera_speed_things, true );
    mover.SetButtonStatus( quillo::camera_slow_things, true );
    mover.SetButtonStatus( quillo::camera_zoomin, true );
    // Indexes 10 and -1 lie outside the button range; the expected values below show they add
    // nothing.
    mover.SetButtonStatus( 10, true );
    mover.SetButtonStatus( -1, true );
    // 16 ms is past the 15 ms step interval, so this update takes one step. With slow and speed
    // both pressed, the slow step of 0.25 wins: up and left move the offset from (240, 160) to
    // (240.25, 160.25), and zoomin raises the scale from 1 to 1.0025.
    clock.Advance( 16 );
    mover.Update();
    EXPECT_FLOAT_EQ( Camera()->GetTransformOffset().x, 240.25f );
    EXPECT_FLOAT_EQ( Camera()->GetTransformOffset().y, 160.25f );
    EXPECT_FLOAT_EQ( Camera()->GetTransformScale(), 1.0025f );
    clock.Advance( 10 );
    mover.Update();
    EXPECT_FLOAT_EQ( Camera()->GetTransformOffset().x, 240.25f ) << "10 ms later: no step";

    mover.SetButtonStatus( quillo::camera_slow_things, false );
    mover.SetButtonStatus( quillo::camera_rotateclock, true );
    // These 6 ms make 16 since the last step, so one step follows. It is now 5 units wide with
    // only speed pressed, and rotateclock turns the angle to -0.125.
    clock.Advance( 6 );
    mover.Update();
    EXPECT_FLOAT_EQ( Camera()->GetTransformOffset().x, 245.25f ) << "speed alone: 5 a step";
    EXPECT_FLOAT_EQ( Camera()->GetTransformAngle(), -0.125f );
}

TEST_F( MapTask, TheTaskShowsTheMapAndItsConsoleTakesWholeLineVerbs )
{
    Map( "cuu", testsupport::Line( 3 ) );
    // Start builds the level map and Stop at the end drops it again, so GetLevelMap is null
    // afterwards.
    quillo::CMapTask task;
    ASSERT_TRUE( task.Start() );
    ASSERT_NE( task.GetLevelMap(), nullptr );
    EXPECT_TRUE( task.GetLevelMap()->IsShown() );
    task.Update();

    // Execute returns true for each line below, whether it is a task verb or a line handed on to
    // the console.
    EXPECT_TRUE( task.Execute( "CameraButtonDown( \"camera_right\" )" ) );
    EXPECT_TRUE( task.GetCameraMover().GetButtonStatus( quillo::camera_right ) );
    EXPECT_TRUE( task.Execute( "CameraButtonUp( \"camera_right\" )" ) );
    EXPECT_FALSE( task.GetCameraMover().GetButtonStatus( quillo::camera_right ) );
    EXPECT_TRUE( task.Execute( "DumpCameraData()" ) );
    EXPECT_TRUE( task.Execute( "RemovePathAtMousePos( )" ) ) << "goes to the console, which knows no such command";
    EXPECT_TRUE( task.Execute( "RemovePathAtMousePos()" ) );
    task.Stop();
    EXPECT_EQ( task.GetLevelMap(), nullptr );
}

TEST_F( MapTask, RemovingPathsAtThePointerDropsTheEdgesThatPassNearIt )
{
    // Three nodes with edges 0-1 and 1-2; only the first passes near the pointer.
    Map( "ccc", { { 0, 1 }, { 1, 2 } } );
    quillo::CMapTask task;
    task.Start();
    quillo::CQuilloLevelMap::CQuilloLevelMapImpl* impl = task.GetLevelMap()->GetImpl();
    ASSERT_NE( impl, nullptr );
    // Node 0 at (200, 300), node 1 at (350, 300): the pointer lies between them.
    quillo::CCheapMouseController* pointer = impl->GetWidget()->GetMouseController();
    // Camera conversion is switched off so the pointer's position is compared as given with the
    // node positions in the comment above.
    pointer->SetConvertThroughCamera( false );
    pointer->MouseMove( 270, 310 );
    task.Execute( "RemovePathAtMousePos()" );
    // One edge left, starting at node 1, means 1-2 survived and 0-1 was removed.
    ASSERT_EQ( impl->GetWidget()->GetEdges().size(), 1u );
    EXPECT_EQ( impl->GetWidget()->GetEdges()[ 0 ].id_first, 1 );
}

} // namespace
