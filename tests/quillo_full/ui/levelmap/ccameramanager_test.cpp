/*
 * Tests the level map's camera manager on the sea map fixture. The app timer is set to 0, and a
 * two-node graph places its nodes on islands 1 and 2. Run moves the clock in 17 ms steps with an
 * update after each. The tests check gliding to an island's view, following the ball from node to
 * node and island to island, and holding off while drawing or in map developer mode.
 */
#include "quillo_full/ui/levelmap/ccameramanager.h"

#include <gtest/gtest.h>

#include "ceng/utils/timer/globalapptimer.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/ui/levelmap/graph_fixture.h"
#include "quillo_full/ui/levelmap/seamap_fixture.h"

namespace {

using quillo::CBallRoller;
using quillo::CCameraManager;
typedef ceng::math::CVector2<float> Vec;

// Islands 0 (the sea), 1 and 2 with cameras of zoom 0.5, 0.8 and 0.6 (island n may pan its
// view between (100 n, 0) and (100 n + 200, 100)); node 0 lies on island 1 at (0, 100) and
// node 1 on island 2 at (100, 100).
class CameraManager : public testsupport::SeaMapFixture
{
protected:
    CameraManager()
    {
        ceng::CGlobalAppTimer::GetSingletonPtr()->SetTime( 0 );
        Cameras( { 0.5f, 0.8f, 0.6f } );
        graph = testsupport::Graph( "cc", testsupport::Line( 2 ) );
        graph.nodes[ 0 ].island_id = 1;
        graph.nodes[ 1 ].island_id = 2;
        manager = ceng::CSmartPtr<CCameraManager>( new CCameraManager( graph.nodes ) );
        manager->LoadCameraTable( Caches() );
    }
    ~CameraManager() override
    {
        manager = ceng::CSmartPtr<CCameraManager>();
        quillo::CCamera::Delete();
    }

    // Updates every 17 ms for ms.
    void Run( unsigned int ms )
    {
        // Rounds up to whole steps: Run(100) makes 6 updates (102 ms) and Run(1600) makes 95 (1615
        // ms), just past the 1500 ms glides.
        for( unsigned int t = 0; t < ms; t += 17 )
        {
            clock.Advance( 17 );
            manager->Update();
        }
    }

    static quillo::CCamera* View() { return quillo::CCamera::GetSingletonPtr(); }

    testsupport::CGraph graph;
    ceng::CSmartPtr<CCameraManager> manager;
};

TEST_F( CameraManager, SetIslandGlidesToTheIslandsView )
{
    EXPECT_EQ( manager->GetCameraFilenameForIsland( 2 ), "data/map/camera2.xml" );
    EXPECT_EQ( manager->GetCameraFilenameForIsland( 5 ), "" );
    manager->SetIsland( 1, 1500 );
    EXPECT_EQ( manager->GetCurrentIsland(), 1 );
    // The target scale is island 1's 0.8; the view reaches it only after the glide, checked below.
    EXPECT_EQ( manager->GetMouseMoveCamera().GetCameraScale(), 0.8f );
    EXPECT_EQ( manager->GetMouseMoveCamera().GetState(), quillo::CMouseMoveCamera::state_gliding );
    Run( 1600 );
    // Island 1 may pan between (100, 0) and (300, 100), whose middle is (200, 50).
    EXPECT_FLOAT_EQ( View()->GetTransformScale(), 0.8f );
    EXPECT_EQ( View()->GetTransformOffset(), Vec( 200.0f, 50.0f ) ) << "the middle of the island's offsets";

    manager->GetMouseMoveCamera().SetState( quillo::CMouseMoveCamera::state_idle );
    // With the state forced to idle, asking for the island already shown must not start another
    // glide.
    manager->SetIsland( 1, 1500 );
    EXPECT_EQ( manager->GetMouseMoveCamera().GetState(), quillo::CMouseMoveCamera::state_idle ) << "already there";

    manager->SetIsland( 7, 1500 );
    EXPECT_EQ( manager->GetCurrentIsland(), 7 );
    EXPECT_EQ( manager->GetMouseMoveCamera().GetCameraScale(), 0.8f ) << "no camera file: the view stays";
    EXPECT_TRUE( folders.log.Contains( "[WARNING] Map camera: island 7 has no camera file" ) );
}

TEST_F( CameraManager, TheCameraFollowsTheBallFromNodeToNodeAndIsland )
{
    ceng::CSmartPtr<CBallRoller> roller( new CBallRoller( graph.nodes, graph.edges ) );
    manager->SetBallRoller( roller );
    Run( 100 );
    EXPECT_EQ( manager->GetLastBallNode(), -1 ) << "no node yet";

    // Placing the ball on node 0, on island 1 at (0, 100), should switch the camera to island 1
    // and centre it there.
    roller->SetWhereWeAre( 0 );
    Run( 1600 );
    EXPECT_EQ( manager->GetLastBallNode(), 0 );
    EXPECT_EQ( manager->GetCurrentIsland(), 1 );
    EXPECT_EQ( View()->GetTransformOffset(), manager->GetMouseMoveCamera().CenterCameraTo( Vec( 0.0f, 100.0f ) ) );

    // Node 1 lies on island 2, so the zoom should change to island 2's 0.6 as the view centres on
    // (100, 100).
    roller->SetWhereWeAre( 1 );
    Run( 1600 );
    EXPECT_EQ( manager->GetCurrentIsland(), 2 );
    EXPECT_FLOAT_EQ( View()->GetTransformScale(), 0.6f );
    EXPECT_EQ( View()->GetTransformOffset(), manager->GetMouseMoveCamera().CenterCameraTo( Vec( 100.0f, 100.0f ) ) );
}

TEST_F( CameraManager, NoFollowingInMapEditingModeOrWhileDrawing )
{
    ceng::CSmartPtr<CBallRoller> roller( new CBallRoller( graph.nodes, graph.edges ) );
    manager->SetBallRoller( roller );
    roller->SetWhereWeAre( 0 );
    // The ball already sits on node 0, so a node of -1 after each run shows the manager did not
    // follow it.
    manager->WeAreCurrentlyDrawing( true );
    Run( 100 );
    EXPECT_EQ( manager->GetLastBallNode(), -1 );
    manager->WeAreCurrentlyDrawing( false );
    Debug().mapDeveloperMode = true;
    EXPECT_FALSE( manager->IsActive() );
    Run( 100 );
    EXPECT_EQ( manager->GetLastBallNode(), -1 );
    Debug().mapDeveloperMode = false;
    Run( 100 );
    EXPECT_EQ( manager->GetLastBallNode(), 0 );
}

} // namespace
