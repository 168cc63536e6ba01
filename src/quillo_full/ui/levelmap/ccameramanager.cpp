/*
 * Keeps the level map's camera on the right island and on the ball. LoadCameraTable reads the
 * island-to-camera-file table, and LoadIsland loads one island's file into the mouse-move camera.
 * Once a frame, Update polls the shared ball roller and glides to each newly reached node. Every
 * glide hands a target to the camera's animator, then switches the camera to its gliding state.
 */
#include "quillo_full/ui/levelmap/ccameramanager.h"

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "quillo_full/drawing/cxmlresourcemanager.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/ui/levelmap/cballroller.h"

namespace quillo {

CCameraManager::CCameraManager( const std::vector<LevelMapEntity>& nodes ) :
    myNodes( nodes ),
    myLastBallNode( -1 ),
    myCurrentIsland( -1 ),
    myDrawing( false )
{
}

void CCameraManager::LoadCameraTable( CXmlResourceManager& cache )
{
    cache.XmlLoadFromFile( myCameraTable, islands_and_cameras_file, islands_and_cameras_root );
}

std::string CCameraManager::GetCameraFilenameForIsland( int island ) const
{
    return myCameraTable.GetCameraFilenameForIsland( island );
}

void CCameraManager::LoadIsland( int island )
{
    // Set before the file check, so an island without a file still counts as current and a later
    // SetIsland for it does nothing.
    myCurrentIsland = island;
    const std::string file = GetCameraFilenameForIsland( island );
    if( file.empty() )
    {
        ceng::CLog::GetSingletonPtr()->Write( "%s Map camera: island %d has no camera file in %s\n",
                                              ceng::warning_prefix, island,
                                              ceng::QuotedFileName( islands_and_cameras_file ).c_str() );
        return;
    }
    myCamera.LoadFromFile( file );
}

void CCameraManager::SetIsland( int island, unsigned int ms )
{
    if( island == myCurrentIsland )
        return;
    LoadIsland( island );
    GlideTo( myCamera.GetCameraTarget(), ms );
}

void CCameraManager::Update()
{
    if( !IsActive() )
        return;
    myCamera.Update();
    if( myBallRoller.Get() == nullptr )
        return;
    const int node = myBallRoller->GetCurrentNode();
    // Comparing with myLastBallNode makes each node trigger its glides once. An out-of-range node
    // is ignored without being recorded.
    if( node == myLastBallNode || node < 0 || node >= static_cast<int>( myNodes.size() ) )
        return;
    myLastBallNode = node;
    const LevelMapEntity& entity = myNodes[ static_cast<size_t>( node ) ];
    SetIsland( entity.island_id, map_camera_glide_ms );
    // Starts from the island's camera target and changes only its offset to centre the node. Both
    // glides go to the same animator, the node glide last.
    CCameraTarget target = myCamera.GetCameraTarget();
    target.offset = myCamera.CenterCameraTo(
        CMouseMoveCamera::Vec( static_cast<float>( entity.GfxPosition.x ), static_cast<float>( entity.GfxPosition.y ) ) );
    GlideTo( target, map_camera_glide_ms );
}

bool CCameraManager::IsActive() const
{
    // The global debug flag is read on every call, so switching map developer mode takes effect on
    // the next frame.
    return !myDrawing && !CGlobalOptions::GetSingletonPtr()->debug->mapDeveloperMode;
}

void CCameraManager::GlideTo( const CCameraTarget& target, unsigned int ms )
{
    myCamera.GetAnimator().AnimateTo( target, ms );
    myCamera.SetState( CMouseMoveCamera::state_gliding );
}

} // namespace quillo
