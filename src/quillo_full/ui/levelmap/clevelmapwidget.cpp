/*
 * Runs one island of the level map as a widget: a cheap-UI button per node, rendered path drawings
 * between nodes, the island's doodles and background, tap notices, and, when the global
 * map-developer option is on, thumbnails and draggable node handles. ClearForIsland runs SetIsland
 * and InitCamera and makes a fresh UI; CreateButtons and CreateConnections then build the buttons
 * and paths from the node and edge lists. A button click arrives at PrivateSignalCaller with the
 * node index, which sets the selected level and drives the shared ball roller. Every fade goes
 * through myAnimator, which Update steps in fixed 16 ms slices. Update also frees the retired
 * mouse controller, replays newly opened paths and feeds the finger to the buttons.
 */
#include "quillo_full/ui/levelmap/clevelmapwidget.h"

#include "ceng/gfx/sprites/spritecollection.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/ui/modifiedbuttonwidget.h"
#include "ceng/ui/uievent.h"
#include "ceng/utils/string/cast.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "mq/mq_paths.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/content/levelthumbnails.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/drawing/cquillodrawingresourcemanager.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/ui/cblackfader.h"
#include "quillo_full/ui/levelmap/islanddata.h"
#include "quillo_full/ui/levelmap/mappaths.h"
#include "quillo_full/ui/levelmap/pathfinder.h"
#include "quillo_full/ui/levelmap/simpleanimations.h"
#include "quillo_full/utils/numericfilters.h"

namespace quillo {

namespace {

typedef ceng::math::CVector2<float> Vec;
typedef ceng::CColor<unsigned char> Color;

// Open paths use the access colour and the default brush; denied paths use the deny colour with
// the quillo brush.
const Color map_path_color_access( 65, 65, 65, 225 );
const Color map_path_color_deny( 125, 125, 125, 200 );
const char* const map_unaccessable_brush = "data/gfx/quillo_brush.xml";
// Editing-mode thumbnails are 192x144 and centred 67.5 units above their node.
const Vec map_thumbnail_size( 192.0f, 144.0f );
const Vec map_thumbnail_move( 0.0f, -67.5f );
// The hover card: a 207x159 background with its centre point at (103.5, 187.5), moved to (0, 0),
// and the 192x144 thumbnail placed at (20, 15) with its own centre point; both live in one sprite
// collection.
const Vec map_alt_background_size( 207.0f, 159.0f );
const Vec map_alt_background_center( 103.5f, 187.5f );
const Vec map_alt_background_pos( 0.0f, 0.0f );
const Vec map_alt_thumbnail_size( 192.0f, 144.0f );
const Vec map_alt_thumbnail_center( 96.0f, 180.0f );
const Vec map_alt_thumbnail_pos( 20.0f, 15.0f );

const char* const map_alt_background = "data/gfx/ui/map_alt_background.xml";
const char* const map_handle_image = "data/gfx/ui/map_unreachables.png";
const char* const widget_name = "loadgame Window";
const ceng::CRect<int> widget_rect( -10000, -10000, 20000, 20000 );
// A node's button and handle: this far around its centre.
const int button_half = 29;
const int drawing_z = 58;
const int path_z = 59;
const int thumbnail_z = 53;
const int alt_background_z = 53;
const int alt_thumbnail_z = 52;
const unsigned char path_alpha = 128;
const unsigned char thumbnail_alpha = 200;
// New paths are drawn this long after the widget was made, each stroke over the replay time.
const unsigned int new_path_delay_ms = 500;
const unsigned int new_path_replay_ms = 2000;
// The animator always advances by this fixed amount, however long the frame really took.
const unsigned int animator_step_ms = 16;
const unsigned int death_fade_ms = 1400;
// A notice: on the screen this long, opaque for the first 1800 ms of it.
const unsigned int notice_ms = 2400;
// Handed to myNoticeHold: 0.75 of notice_ms is the opaque 1800 ms, which leaves 600 ms for the
// fade.
const float notice_hold = 0.75f;

// Read from the global options singleton on every call, so that singleton and its debug block must
// exist whenever the map builds or redraws.
bool MapEditing()
{
    return CGlobalOptions::GetSingletonPtr()->debug->mapDeveloperMode;
}

ceng::CSmartPtr<ceng::CSprite> LoadSprite( const std::string& file )
{
    return ceng::CSmartPtr<ceng::CSprite>( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( file ) );
}

// A level's small picture: the one made in the game (the player's folder, where "cache/x"
// lands as "cachex") before the bundle's.
ceng::CSmartPtr<ceng::CSprite> LoadThumbnail( const std::string& level )
{
    const std::string file = GetSmallThumbFile( level );
    if( isExistFile( file.c_str(), 1 ) )
        return LoadSprite( ceng::XmlSavePath( file ) );
    return LoadSprite( file );
}

Vec ToVec( const ceng::CPoint<int>& p )
{
    return Vec( static_cast<float>( p.x ), static_cast<float>( p.y ) );
}

// Truncates to whole units, so 207.0 becomes 207.
void ResizeTo( ceng::CSprite& sprite, const Vec& size )
{
    sprite.Resize( static_cast<int>( size.x ), static_cast<int>( size.y ) );
}

// A stroke for the path drawings; the brush loads when it is rendered.
CQuilloDrawingData* PathStroke( const std::vector<Vec>& points, const Color& colour, const char* brush )
{
    // The stroke's centre is its first point truncated to integers, or (0, 0) for an empty point
    // list.
    ceng::CPoint<int> centre( 0, 0 );
    if( !points.empty() )
        centre = ceng::CPoint<int>( static_cast<int>( points.front().x ), static_cast<int>( points.front().y ) );
    CQuilloDrawingData* stroke = new CQuilloDrawingData( points, colour, centre );
    // Path strokes cannot be erased, unlike the player's doodles.
    stroke->myIsErasable = false;
    if( brush != nullptr )
        stroke->myBrushFile = brush;
    return stroke;
}

// The collection rendered at once, whatever the slow-drawing switch says.
ceng::CSmartPtr<ceng::CSprite> RenderNow( CQuilloDrawingDataCollection* collection )
{
    // slow_drawing and its time are global settings; they are saved and put back so that other
    // drawings keep the replay mode they had.
    const bool wasSlow = slow_drawing;
    const unsigned int slowTime = slow_drawing_time;
    SetSlowDrawing( false, slowTime );
    ceng::CSmartPtr<ceng::CSprite> sprite = CreateDrawing( collection, false, 1.0f );
    SetSlowDrawing( wasSlow, slowTime );
    return sprite;
}

} // namespace

// The mouse controller is built on myUi from the start, so taps work before any ClearForIsland; no
// node has a handle yet (myFirstPressedHandle and myCurrentHandle are -1).
CLevelMapWidget::CLevelMapWidget( ceng::ui::CWidget* parent, CQuilloDrawingResourceManager& caches ) :
    ceng::ui::CWidget( parent, widget_rect, false, widget_name, "" ),
    myHidden( false ),
    myDying( false ),
    myTimeOfDeath( 0 ),
    myFirstPressedHandle( -1 ),
    myCurrentHandle( -1 ),
    myIsland( 0 ),
    myLastAnimatorStepMs( 0 ),
    myCaches( caches ),
    myMouseController( new CCheapMouseController( myUi ) ),
    myNoticeHold( notice_hold ),
    myNoticeNode( -1 ),
    myDoodling( false ),
    myCovered( false )
{
}

// Both controllers refer to myUi, which is declared before them and is therefore destroyed after
// them either way; the live controller goes first.
CLevelMapWidget::~CLevelMapWidget()
{
    myMouseController.reset();
    myRetiredMouseController.reset();
}

// Connects only the widgets and handles that exist now; CreateButtons calls it after making them.
// Null handle entries belong to nodes off the current island.
void CLevelMapWidget::Init( CLevelMapWidget* target )
{
    for( const std::unique_ptr<CCheapWidget>& widget : myUi.GetWidgets() )
        widget->myClickSignal.Connect( new ceng::CSlot( target, &CLevelMapWidget::PrivateSignalCaller ) );
    for( ceng::ui::CButtonWidget* handle : myHandles )
        if( handle != nullptr )
            handle->myDragEndSignal.Connect( new ceng::CSlot( target, &CLevelMapWidget::JustRedoIt ) );
}

// Guards every myNodes lookup whose index comes from outside: edges, the ball's node, taps and
// handle values.
bool CLevelMapWidget::ValidNode( int i ) const
{
    return i >= 0 && i < static_cast<int>( myNodes.size() );
}

// An island of -1 (map-editing mode) shows every node.
bool CLevelMapWidget::OnIsland( const LevelMapEntity& node ) const
{
    return myIsland == -1 || node.island_id == myIsland;
}

// The graph rule lives in the free function; this passes the widget's own node list together with
// the given edges.
bool CLevelMapWidget::IsConnectedToCompleted( int node, const std::vector<LevelMapConnections>& edges ) const
{
    return quillo::IsConnectedToCompleted( node, myNodes, edges );
}

void CLevelMapWidget::CreateButtons( const std::vector<LevelMapEntity>& nodes, const std::vector<LevelMapConnections>& edges )
{
    myNodes = nodes;
    myEdges = edges;
    // Sized to the node count and filled with nulls, so a handle's slot is its node index even
    // when earlier nodes are skipped.
    myHandles.assign( myNodes.size(), nullptr );
    for( int i = 0; i < static_cast<int>( myNodes.size() ); ++i )
        if( OnIsland( myNodes[ static_cast<size_t>( i ) ] ) )
            CreateButton( i );
    // Thumbnails come before the background push because DoLevelThumbnails clears myBackgrounds;
    // in the other order the island background would be dropped. Island 2 loads
    // "data/gfx/ui/map_island2_background.xml".
    DoLevelThumbnails();
    myBackgrounds.push_back( LoadSprite( "data/gfx/ui/map_island" + ceng::CastToString( myIsland ) + "_background.xml" ) );
    Init( this );
}

void CLevelMapWidget::CreateButton( int index )
{
    const LevelMapEntity& node = myNodes[ static_cast<size_t>( index ) ];
    const bool reachable = IsConnectedToCompleted( index, myEdges );
    // Completed wins over reachable: an uncompleted node with an edge to a completed one gets
    // map_select_filled. Landing and sea nodes always take the seastuff sprite.
    const char* file = node.completed ? map_select_empty : reachable ? map_select_filled : map_select_unreachable;
    if( node.type == LevelMapEntity::type_landing || node.type == LevelMapEntity::type_sea )
        file = map_select_seastuff;
    const ceng::CSmartPtr<ceng::CSprite> sprite = LoadSprite( file );
    sprite->MoveCenterTo( ToVec( node.GfxPosition ) );
    CCheapWidget* button = myUi.CreateNewWidget( sprite );
    // The id is the node index, which the click signal passes on to PrivateSignalCaller.
    button->SetId( index );
    // A node that names no level (a landing or sea node) has no picture to preview.
    if( ( node.completed || reachable ) && !node.LevelFilename.empty() )
        button->SetAltSprite( AltSprite( node ) );
    if( MapEditing() )
        CreateHandle( index );
}

// Builds a sprite collection that holds the card background and the level's thumbnail; the
// returned smart pointer is the collection.
ceng::CSmartPtr<ceng::CSprite> CLevelMapWidget::AltSprite( const LevelMapEntity& node ) const
{
    ceng::CSpriteCollection* collection = new ceng::CSpriteCollection;
    const ceng::CSmartPtr<ceng::CSprite> result( collection );
    const ceng::CSmartPtr<ceng::CSprite> background = LoadSprite( map_alt_background );
    ResizeTo( *background.Get(), map_alt_background_size );
    background->SetCenterPoint( static_cast<int>( map_alt_background_center.x ), static_cast<int>( map_alt_background_center.y ) );
    background->MoveTo( static_cast<int>( map_alt_background_pos.x ), static_cast<int>( map_alt_background_pos.y ) );
    background->SetZ( alt_background_z );
    collection->AddSprite( background );
    const ceng::CSmartPtr<ceng::CSprite> thumbnail = LoadThumbnail( node.LevelFilename );
    ResizeTo( *thumbnail.Get(), map_alt_thumbnail_size );
    thumbnail->SetCenterPoint( static_cast<int>( map_alt_thumbnail_center.x ), static_cast<int>( map_alt_thumbnail_center.y ) );
    thumbnail->MoveTo( static_cast<int>( map_alt_thumbnail_pos.x ), static_cast<int>( map_alt_thumbnail_pos.y ) );
    thumbnail->SetZ( alt_thumbnail_z );
    collection->AddSprite( thumbnail );
    return result;
}

void CLevelMapWidget::CreateHandle( int index )
{
    const LevelMapEntity& node = myNodes[ static_cast<size_t>( index ) ];
    const bool seastuff = node.type == LevelMapEntity::type_landing || node.type == LevelMapEntity::type_sea;
    // A 58x58 square centred on the node: a node at (100, 200) gets (71, 171, 58, 58). JustRedoIt
    // later recovers the centre as 71 + 58 / 2 = 100.
    const ceng::CRect<int> rect( node.GfxPosition.x - button_half, node.GfxPosition.y - button_half, 2 * button_half,
                                 2 * button_half );
    ceng::ui::CModifiedButtonWidget* handle =
        new ceng::ui::CModifiedButtonWidget( this, rect, false, "load_button", seastuff ? "" : map_handle_image, index, false );
    handle->myPressSignal.Connect( new ceng::CSlot( this, &CLevelMapWidget::HandlePressed ) );
    handle->myMouseOverSignal.Connect( new ceng::CSlot( this, &CLevelMapWidget::HandleOver ) );
    handle->myMouseOutSignal.Connect( new ceng::CSlot( this, &CLevelMapWidget::HandleOut ) );
    handle->myDragSignal.Connect( new ceng::CSlot( this, &CLevelMapWidget::HandleDragged ) );
    myHandles[ static_cast<size_t>( index ) ] = handle;
}

void CLevelMapWidget::CreateConnections( const std::vector<LevelMapConnections>& edges )
{
    myEdges = edges;
    RedrawConnections();
}

void CLevelMapWidget::RedrawConnections()
{
    // Both collections are made anew on each call, so strokes from an earlier call never build up;
    // the new-path sprite is cleared at the end so that Update replays it.
    myPathDrawing = ceng::CSmartPtr<CQuilloDrawingDataCollection>( new CQuilloDrawingDataCollection );
    myNewPathDrawing = ceng::CSmartPtr<CQuilloDrawingDataCollection>( new CQuilloDrawingDataCollection );
    for( const LevelMapConnections& edge : myEdges )
    {
        // Edges that name a node outside the list are skipped rather than drawn.
        if( !ValidNode( edge.id_first ) || !ValidNode( edge.id_second ) )
            continue;
        const LevelMapEntity& a = myNodes[ static_cast<size_t>( edge.id_first ) ];
        const LevelMapEntity& b = myNodes[ static_cast<size_t>( edge.id_second ) ];
        if( myIsland != -1 && ( a.island_id != myIsland || b.island_id != myIsland ) )
            continue;
        // An edge is new when one end is the level just finished and the other end is not
        // completed. Example: finishing node 3's level with edge 3-5 and node 5 open: the path is
        // drawn denied now and, in the new drawing, open.
        const bool isNew = ( !myFinishedLevel.empty() && a.LevelFilename == myFinishedLevel && !b.completed ) ||
                           ( !myFinishedLevel.empty() && b.LevelFilename == myFinishedLevel && !a.completed );
        const auto islandOneLanding = []( const LevelMapEntity& n ) {
            return n.type == LevelMapEntity::type_landing && n.island_id == 1;
        };
        const auto openEnd = []( const LevelMapEntity& n ) {
            return n.completed && n.type != LevelMapEntity::type_sea;
        };
        // An edge is denied when it leads from an island-1 landing to an uncompleted node, when it
        // is new, or when neither end is a completed non-sea node.
        const bool denied = ( islandOneLanding( a ) && !b.completed ) || ( islandOneLanding( b ) && !a.completed ) ||
                            isNew || ( !openEnd( a ) && !openEnd( b ) );
        if( denied )
            myPathDrawing->AddDrawing(
                PathStroke( GeneratePath( a.GfxPosition, b.GfxPosition ), map_path_color_deny, map_unaccessable_brush ) );
        else
            myPathDrawing->AddDrawing(
                PathStroke( GeneratePathThick( a.GfxPosition, b.GfxPosition ), map_path_color_access, nullptr ) );
        if( isNew )
            myNewPathDrawing->AddDrawing(
                PathStroke( GeneratePathThick( a.GfxPosition, b.GfxPosition ), map_path_color_access, nullptr ) );
    }
    // Rendered straight away, without replay; the sprite may come back null, and only a sprite
    // that exists is styled.
    myPathSprite = RenderNow( myPathDrawing.Get() );
    if( myPathSprite.Get() != nullptr )
    {
        myPathSprite->SetAlpha( path_alpha );
        myPathSprite->SetZ( path_z );
    }
    myNewPathSprite = ceng::CSmartPtr<ceng::CSprite>();
}

// Editing mode only. It rebuilds myBackgrounds from scratch with one thumbnail for each shown node
// that names a level.
void CLevelMapWidget::DoLevelThumbnails()
{
    if( !MapEditing() )
        return;
    myBackgrounds.clear();
    for( const LevelMapEntity& node : myNodes )
    {
        if( !OnIsland( node ) || node.LevelFilename.empty() )
            continue;
        const ceng::CSmartPtr<ceng::CSprite> thumbnail = LoadThumbnail( node.LevelFilename );
        thumbnail->SetAlpha( thumbnail_alpha );
        ResizeTo( *thumbnail.Get(), map_thumbnail_size );
        thumbnail->MoveCenterTo( ToVec( node.GfxPosition ) + map_thumbnail_move );
        thumbnail->SetZ( thumbnail_z );
        myBackgrounds.push_back( thumbnail );
    }
}

void CLevelMapWidget::SetIsland( int island )
{
    // In map-editing mode the island is forced to -1, so all nodes show and the drawing file is
    // that of island -1.
    myIsland = MapEditing() ? -1 : island;
    myIslandDrawing = myCaches.LoadDrawing( GetDrawingFilenameForIsland( myIsland ) );
    // A null render leaves myDrawingSprites as it was; the vector is only added to here, and
    // ClearForIsland empties it first.
    const ceng::CSmartPtr<ceng::CSprite> sprite = CreateDrawing( myIslandDrawing.Get(), false, 1.0f );
    if( sprite.Get() == nullptr )
        return;
    sprite->SetZ( drawing_z );
    myDrawingSprites.push_back( sprite );
}

void CLevelMapWidget::InitCamera()
{
    // A new manager replaces the old one on every call; it reads the camera table through the
    // caches and follows the ball.
    myCameraManager = ceng::CSmartPtr<CCameraManager>( new CCameraManager( myNodes ) );
    myCameraManager->LoadCameraTable( myCaches );
    myCameraManager->SetBallRoller( myBallRoller );
    const int ballNode = myBallRoller.Get() != nullptr ? myBallRoller->GetCurrentNode() : -1;
    int island = myIsland;
    // With the island at -1, the ball's node picks the island. If there is still none (no ball or
    // an invalid node), the manager is left without an island.
    if( island == -1 && ValidNode( ballNode ) )
        island = myNodes[ static_cast<size_t>( ballNode ) ].island_id;
    myCameraManager->SetLastBallNode( ballNode );
    if( island == -1 )
        return;
    myCameraManager->LoadIsland( island );
    if( ValidNode( ballNode ) )
    {
        // The offset that centres the node is worked out for the island's zoom, so the view
        // takes that zoom at once too: the first frame already shows the ball's level.
        CMouseMoveCamera& camera = myCameraManager->GetMouseMoveCamera();
        CCamera::GetSingletonPtr()->SetTransformScale( camera.GetCameraScale() );
        camera.SetCameraOffset( camera.CenterCameraTo( ToVec( myNodes[ static_cast<size_t>( ballNode ) ].GfxPosition ) ) );
    }
}

void CLevelMapWidget::PrivateSignalCaller( int i )
{
    // Invalid indices and inert nodes leave the selected level untouched.
    if( !ValidNode( i ) )
        return;
    const LevelMapEntity& node = myNodes[ static_cast<size_t>( i ) ];
    if( node.type == LevelMapEntity::type_inert )
        return;
    // The selection is set before any path search, so it holds even when the ball cannot move.
    mySelectedLevel = node.LevelFilename;
    if( myBallRoller.Get() != nullptr )
    {
        const int ballNode = myBallRoller->GetCurrentNode();
        // A tap on the ball's own node only asks to enter it. For another node, the ball rolls
        // along the path found, and the enter flag is set at once only for an uncompleted target.
        if( i == ballNode )
            myBallRoller->SetEnter( true );
        else
        {
            PathFinder finder( myNodes, myEdges );
            const std::vector<int> path = finder.FindPath( ballNode, i );
            if( !path.empty() )
            {
                myBallRoller->RollAlong( path );
                if( !node.completed )
                    myBallRoller->SetEnter( true );
            }
            else if( node.completed || IsConnectedToCompleted( i, myEdges ) )
                ShowNotice( map_no_path_notice, i );
            else
                ShowNotice( map_locked_notice, i );
        }
    }
    // Landing and sea nodes replace the selection with the sea-map marker after the ball is sent.
    // Example: tapping sea node 7 rolls the ball toward 7 and selects "?open_seamap?".
    if( node.type == LevelMapEntity::type_landing || node.type == LevelMapEntity::type_sea )
        mySelectedLevel = map_open_seamap;
}

void CLevelMapWidget::ShowNotice( const std::string& file, int node )
{
    myNoticeNode = node;
    // A different notice file replaces the shown notice: its sprite is dropped and its animation
    // is set to a zero-length fade to 0. The same file reuses the sprite and only restarts it.
    if( myNotice.Get() != nullptr && myNoticeFile != file )
    {
        // The other notice goes at once: its fade ends at the animator's next step.
        myNotice->SetAlpha( 0 );
        myAnimator.GetAnimationForSprite( myNotice )->ResetAnimation( new animations::CAlphaSetter( 0, 0, nullptr ), 0 );
        myNotice = ceng::CSmartPtr<ceng::CSprite>();
    }
    if( myNotice.Get() == nullptr )
    {
        myNotice = LoadSprite( file );
        myNoticeFile = file;
        // The map's camera pans and zooms the island, never the notice.
        myNotice->SetZoomability( false );
    }
    myNotice->SetAlpha( 255 );
    // Each call restarts the full 2400 ms, so a second tap keeps the notice opaque again.
    myAnimator.GetAnimationForSprite( myNotice )->ResetAnimation( new animations::CAlphaSetter( 255, 0, &myNoticeHold ), notice_ms );
}

void CLevelMapWidget::JustRedoIt()
{
    // Nodes take the centres of their handles' rects; slots with a null handle keep their old
    // position.
    for( size_t i = 0; i < myHandles.size() && i < myNodes.size(); ++i )
    {
        if( myHandles[ i ] == nullptr )
            continue;
        const ceng::CRect<int> rect = myHandles[ i ]->GetRect();
        myNodes[ i ].GfxPosition = ceng::CPoint<int>( rect.x + rect.w / 2, rect.y + rect.h / 2 );
    }
    DoLevelThumbnails();
    // In editing mode the paths are redrawn only when the redo-debug option is on.
    if( !MapEditing() || CGlobalOptions::GetSingletonPtr()->debug->mapRedoDebug )
        RedrawConnections();
}

// Even without a sprite the data is still added and saved. A missing island drawing is replaced by
// an empty collection first, and saving uses the current island's file name.
void CLevelMapWidget::AddDrawing( const ceng::CSmartPtr<ceng::CSprite>& sprite, CQuilloDrawingData* data )
{
    if( sprite.Get() != nullptr )
        myDrawingSprites.push_back( sprite );
    if( myIslandDrawing.Get() == nullptr )
        myIslandDrawing = ceng::CSmartPtr<CQuilloDrawingDataCollection>( new CQuilloDrawingDataCollection );
    myIslandDrawing->AddDrawing( data );
    myCaches.SaveDrawing( myIslandDrawing.Get(), GetDrawingFilenameForIsland( myIsland ) );
}

void CLevelMapWidget::WeAreCurrentlyDrawing( bool drawing )
{
    myDoodling = drawing;
    // Buttons are enabled only while the player neither doodles nor is covered by a menu;
    // SetCovered applies the same rule.
    if( myMouseController )
        myMouseController->SetEnabled( !myDoodling && !myCovered );
    if( myCameraManager.Get() != nullptr )
        myCameraManager->WeAreCurrentlyDrawing( drawing );
}

void CLevelMapWidget::SetCovered( bool covered )
{
    myCovered = covered;
    if( myMouseController )
        myMouseController->SetEnabled( !myDoodling && !myCovered );
    // The map stands still under the menu: a card left on it would show through.
    if( covered )
        myUi.Leave();
}

// Null sprites are ignored; the fade replaces whatever animation the sprite had, with easing from
// numeric filter 1.
void CLevelMapWidget::DoAlphaAnimation( const ceng::CSmartPtr<ceng::CSprite>& sprite, bool out, unsigned int ms )
{
    if( sprite.Get() == nullptr )
        return;
    myAnimator.GetAnimationForSprite( sprite )
        ->ResetAnimation( new animations::CAlphaSetter( out ? 255 : 0, out ? 0 : 255, GetNumericFilter( 1 ) ), ms );
}

// Covers paths, doodles, backgrounds and buttons; the notice keeps its own animation.
void CLevelMapWidget::FadeAll( bool out, unsigned int ms )
{
    DoAlphaAnimation( myPathSprite, out, ms );
    DoAlphaAnimation( myNewPathSprite, out, ms );
    for( const ceng::CSmartPtr<ceng::CSprite>& sprite : myDrawingSprites )
        DoAlphaAnimation( sprite, out, ms );
    for( const ceng::CSmartPtr<ceng::CSprite>& sprite : myBackgrounds )
        DoAlphaAnimation( sprite, out, ms );
    for( const std::unique_ptr<CCheapWidget>& button : myUi.GetWidgets() )
        DoAlphaAnimation( button->GetSprite(), out, ms );
}

// A second Hide does nothing, while ShowAgain has no such guard and restarts the fade-in every
// time.
void CLevelMapWidget::Hide( unsigned int ms )
{
    if( myHidden )
        return;
    myHidden = true;
    FadeAll( true, ms );
}

void CLevelMapWidget::ShowAgain( unsigned int ms )
{
    myHidden = false;
    FadeAll( false, ms );
}

// The first call notes the time for GetTimeSinceDeath; later calls are ignored even when they ask
// to fade.
void CLevelMapWidget::KillMe( bool fade )
{
    if( myDying )
        return;
    myDying = true;
    myTimeOfDeath = myTimer.GetTime();
    if( fade )
        FadeToBlack( death_fade_ms );
}

void CLevelMapWidget::ClearForIsland( int island )
{
    // Old doodle sprites go before SetIsland adds the new island's one.
    myDrawingSprites.clear();
    SetIsland( island );
    InitCamera();
    // The old controller is retired, not destroyed, because this may run inside its own update;
    // myUi is cleared only after that.
    DropMouseController();
    myUi.Clear();
    myMouseController.reset( new CCheapMouseController( myUi ) );
    // The new controller takes the current doodling and covered state at once.
    myMouseController->SetEnabled( !myDoodling && !myCovered );
    myNoticeNode = -1;
    mySelectedLevel.clear();
    myBackgrounds.clear();
    myPathSprite = ceng::CSmartPtr<ceng::CSprite>();
    myNewPathSprite = ceng::CSmartPtr<ceng::CSprite>();
    myPathDrawing = ceng::CSmartPtr<CQuilloDrawingDataCollection>();
    myNewPathDrawing = ceng::CSmartPtr<CQuilloDrawingDataCollection>();
    myDying = false;
}

void CLevelMapWidget::DropMouseController()
{
    // A tap may be what drops it, from inside the controller's own update.
    if( myMouseController )
        myMouseController->SetEnabled( false );
    // The retired controller lives until the start of the next Update.
    myRetiredMouseController = std::move( myMouseController );
}

void CLevelMapWidget::Update()
{
    // By now the previous frame's controller update has returned, so the retired one can be freed.
    myRetiredMouseController.reset();
    const unsigned int now = myTimer.GetTime();
    // The new paths are rendered once, on the first frame after 500 ms, and replayed over 2000 ms.
    // Example: a first frame at 600 ms renders them in that frame.
    if( now > new_path_delay_ms && myNewPathDrawing.Get() != nullptr && !myNewPathDrawing->IsEmpty() &&
        myNewPathSprite.Get() == nullptr )
    {
        const bool wasSlow = slow_drawing;
        const unsigned int slowTime = slow_drawing_time;
        SetSlowDrawing( true, new_path_replay_ms );
        myNewPathSprite = CreateDrawing( myNewPathDrawing.Get(), false, 1.0f );
        SetSlowDrawing( wasSlow, slowTime );
        if( myNewPathSprite.Get() != nullptr )
            myNewPathSprite->SetZ( drawing_z );
    }
    // The step happens only when more than 16 ms have passed: last 100, now 116 gives no step; now
    // 117 steps 16 and stores 117.
    if( now - myLastAnimatorStepMs > animator_step_ms )
    {
        myAnimator.Update( animator_step_ms );
        myLastAnimatorStepMs = now;
    }
    if( myNoticeNode != -1 && myNotice.Get() != nullptr && myNotice->GetAlpha() == 0 )
    {
        // The card of the tapped node told the same as the notice: both go, even under a
        // finger that rests on the node.
        const CCheapWidget* hovered = myUi.GetHovered();
        if( hovered != nullptr && hovered->GetId() == myNoticeNode )
            myUi.Leave();
        myNoticeNode = -1;
    }
    if( myMouseController )
        myMouseController->Update();
}

// The base widget handles the event first. In editing mode a mouse release ends any press;
// pressing handle 4 and releasing over handle 9 adds edge 4 to 9.
void CLevelMapWidget::OnEvent( ceng::ui::IEvent* event )
{
    ceng::ui::CWidget::OnEvent( event );
    if( !MapEditing() || event == nullptr || event->GetType() != ceng::ui::types::mouse_button_up )
        return;
    const int first = myFirstPressedHandle;
    myFirstPressedHandle = -1;
    if( first == -1 || myCurrentHandle == -1 || first == myCurrentHandle )
        return;
    LevelMapConnections edge;
    edge.id_first = first;
    edge.id_second = myCurrentHandle;
    myEdges.push_back( edge );
    RedrawConnections();
}

// The press marks both the start handle and the current one, so a release on the same handle adds
// no edge.
void CLevelMapWidget::HandlePressed( int value )
{
    myFirstPressedHandle = value;
    myCurrentHandle = value;
}

void CLevelMapWidget::HandleOver( int value )
{
    myCurrentHandle = value;
}

// Only the handle that is current clears it, so a late out from an old handle cannot erase a newer
// over.
void CLevelMapWidget::HandleOut( int value )
{
    if( myCurrentHandle == value )
        myCurrentHandle = -1;
}

// A drag moves only the handle widget; the node itself moves when JustRedoIt runs at the drag's
// end.
void CLevelMapWidget::HandleDragged( int dx, int dy, int value )
{
    if( ValidNode( value ) && myHandles[ static_cast<size_t>( value ) ] != nullptr )
        myHandles[ static_cast<size_t>( value ) ]->MoveBy( ceng::CPoint<int>( dx, dy ) );
}

} // namespace quillo
