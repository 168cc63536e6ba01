/*
 * Runs one showing of the level map. Construction registers for mouse input, pushes the drawing
 * cursor and loads the colour palette; destruction undoes these in reverse and saves the palette,
 * and in map editing the map too. Init loads the map's nodes and edges, and InitStuff builds the
 * island widget, the ball roller, the island selector and either the big-star animation or the
 * island opening. Each Update steps these in turn; once the widget has been dying long enough,
 * HandOver parks the callback and the chosen level for the owner to take with TakeHandOver. Pen
 * and eraser buttons draw or erase doodles on the visible island or on the sea map.
 */
#include "quillo_full/ui/levelmap/cquillolevelmapimpl.h"

#include <algorithm>
#include <fstream>

#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/inputdevice/mouse.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/drawing/cmousecursor.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/ui/levelmap/ccheapmousecontroller.h"
#include "quillo_full/ui/levelmap/iquillolevelcallback.h"
#include "quillo_full/ui/levelmap/simpleanimations.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "quillo_full/utils/numericfilters.h"

namespace quillo {

namespace {

typedef ceng::math::CVector2<float> Vec;

const char* const map_background_sprite = "data/gfx/ui/quillo_map_background.xml";
const char* const map_black_hole_sprite = "data/gfx/ui/map_black_hole.xml";
const char* const map_big_star_sprite = "data/gfx/ui/map_big_star.xml";
// The big star fades from alpha 255 to 0, grows from 80 x 75 to 320 x 305 and rises 250 pixels,
// all over the same 1500 ms.
const unsigned int big_star_ms = 1500;
const Vec big_star_from( 80.0f, 75.0f );
const Vec big_star_to( 320.0f, 305.0f );
const float big_star_rise = 250.0f;
const unsigned int map_fade_ms = 1500;
// HandOver needs strictly more than this since death: 1400 ms waits, while 1401 ms hands over.
const unsigned int hand_over_after_ms = 1400;
// The island opening switches to the sea map almost at once instead of fading for map_fade_ms.
const unsigned int lock_switch_ms = 1;
// Paths within a distance of about 22.4 pixels (the square root of 500) of the pointer are
// removed.
const float remove_path_distance_squared = 500.0f;
// MouseButtonDown treats these two values as drawing buttons; 2, 8 and 16 cycle the colours
// instead.
const unsigned int pen_button = 1;
const unsigned int eraser_button = 4;
// The live stroke lies in front of the map's backgrounds and drawings, the finished one
// with the island's drawings.
const int live_stroke_z = 57;
const int doodle_z = 58;
// The development aid's island slots and bounds.
const int island_slots = 9;
// Margins around one island's nodes for the camera and background notes, with every result clamped
// to the map bounds.
const Vec camera_margin( 200.0f, 150.0f );
const Vec background_margin( 150.0f, 115.0f );
const Vec map_bounds_low( -2488.0f, -1865.0f );
const Vec map_bounds_high( 2510.0f, 1884.0f );

// Reads the option on every call, so a change takes effect at once.
bool MapEditing()
{
    return CGlobalOptions::GetSingletonPtr()->debug->mapDeveloperMode;
}

ceng::CSmartPtr<ceng::CSprite> LoadSprite( const std::string& file )
{
    return ceng::CSmartPtr<ceng::CSprite>( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( file ) );
}

Vec ToVec( const ceng::CPoint<int>& p )
{
    return Vec( static_cast<float>( p.x ), static_cast<float>( p.y ) );
}

// Squared distance from p to the segment a-b.
float SegmentDistanceSquared( const Vec& p, const Vec& a, const Vec& b )
{
    const Vec ab = b - a;
    const float length = ab.LengthSquared();
    float t = length > 0.0f ? ( ( p.x - a.x ) * ab.x + ( p.y - a.y ) * ab.y ) / length : 0.0f;
    t = std::max( 0.0f, std::min( 1.0f, t ) );
    return ( p - ( a + ab * t ) ).LengthSquared();
}

// Camera and background bounds of one island slot.
struct PreviewDataStuff
{
    // Low and high start at opposite extremes, so the first Widen sets both to that point; used
    // marks slots that hold any node.
    Vec low = Vec( 100000.0f, 100000.0f );
    Vec high = Vec( -100000.0f, -100000.0f );
    bool used = false;

    void Widen( const Vec& p )
    {
        low = Vec( std::min( low.x, p.x ), std::min( low.y, p.y ) );
        high = Vec( std::max( high.x, p.x ), std::max( high.y, p.y ) );
        used = true;
    }
};

// Clamps each axis on its own; for example, x = -2600 becomes -2488.
Vec Limit( const Vec& p )
{
    return Vec( std::max( map_bounds_low.x, std::min( map_bounds_high.x, p.x ) ),
                std::max( map_bounds_low.y, std::min( map_bounds_high.y, p.y ) ) );
}

} // namespace

CQuilloLevelMap::CQuilloLevelMapImpl::CQuilloLevelMapImpl( IQuilloLevelCallback* callback,
                                                          CQuilloDrawingResourceManager& caches ) :
    myCallback( callback ),
    myHandOverTo( nullptr ),
    myDrawing( false ),
    myErasing( false ),
    myDrawingEnabled( true ),
    myCaches( caches )
{
    // Live strokes are drawn at z 57 and finished doodles at z 58.
    CDrawingInterface& pen = myDrawer.GetDrawingInterface();
    pen.SetDrawingZ( live_stroke_z );
    pen.SetOutputDrawingZ( doodle_z );
    ceng::CMouse::GetSingletonPtr()->AddConstantMouseable( this );
    myCaches.XmlLoadFromFile( myColors, map_colors_file, map_colors_root );
    CMouseCursor::GetSingletonPtr()->PushCursorState( CMouseCursor::cursor_draw_icon );
    myDrawer.SetEnabled( true );
    // Set after the palette load at 415, so the pen starts with the saved current colour.
    pen.SetDrawingColor( myColors.GetCurrentColor() );
}

CQuilloLevelMap::CQuilloLevelMapImpl::~CQuilloLevelMapImpl()
{
    CMouseCursor::GetSingletonPtr()->PopCursorState();
    ceng::CMouse::GetSingletonPtr()->RemoveConstantMouseable( this );
    myCaches.XmlSaveToFile( myColors, map_colors_file, map_colors_root );
    // Saved under the editing suffix, and only once Init has given a map file.
    if( MapEditing() && !myMapFile.empty() )
        myCaches.XmlSaveToFile( *this, myMapFile + map_editing_suffix, map_data_root );
}

void CQuilloLevelMap::CQuilloLevelMapImpl::Init( const std::string& mapFile, bool justFinished )
{
    // An empty name means none was handed to this showing.
    if( myLevelName.empty() )
    {
        // The map opens on the first level of the list (record 0 holds no level).
        myLevelName = ceng::CSingleton<CQuilloLevelList>::GetSingletonPtr()->GetLevelFile( 1 );
        if( myLevelName.empty() )
            myLevelName = map_default_level;
    }
    myMapFile = mapFile;
    myStarDisplay.OpenPermanently();
    CLevelMapData data;
    myCaches.XmlLoadFromFile( data, mapFile, map_data_root );
    // Copies are kept so that ChangeIsland, RemoveConnectionsAtPos and Serialize can work without
    // reloading.
    myNodes = data.nodes;
    myEdges = data.edges;
    InitStuff( myNodes, myEdges, justFinished );
}

void CQuilloLevelMap::CQuilloLevelMapImpl::InitStuff( const std::vector<LevelMapEntity>& nodes,
                                                     const std::vector<LevelMapConnections>& edges, bool justFinished )
{
    // The first node with this level wins; without one, start stays -1, no ball roller or big star
    // is made, and the start island is 0.
    int start = -1;
    int startIsland = 0;
    for( size_t i = 0; i < nodes.size(); ++i )
        if( nodes[ i ].LevelFilename == myLevelName )
        {
            start = static_cast<int>( i );
            startIsland = nodes[ i ].island_id;
            break;
        }

    myBackground = LoadSprite( map_background_sprite );
    myBlackHole = LoadSprite( map_black_hole_sprite );
    myBlackHole->SetZoomability( false );

    CLevelMapWidget* widget = new CLevelMapWidget( ceng::ui::CDesktopWidget::GetSingletonPtr(), myCaches );
    myWidget.Reset( widget );
    if( justFinished )
        widget->SetFinishedLevel( myLevelName );
    widget->SetIsland( startIsland );
    widget->CreateButtons( nodes, edges );
    widget->CreateConnections( edges );

    mySelector.reset( new CIslandSelector( myCaches ) );

    // The island opening and the big star exclude each other: a finished level plays the opening
    // when the selector has a special star amount, and the big star otherwise.
    const bool islandOpens = mySelector->HasSpecialStarAmount() && justFinished;
    if( start >= 0 )
    {
        myBallRoller = ceng::CSmartPtr<CBallRoller>( new CBallRoller( nodes, edges ) );
        myBallRoller->SetWhereWeAre( start );
        if( !mySelector->HasSpecialStarAmount() && justFinished )
        {
            const Vec node = ToVec( nodes[ static_cast<size_t>( start ) ].GfxPosition );
            myBigStar = LoadSprite( map_big_star_sprite );
            myBigStar->MoveCenterTo( node );
            CSimpleAnimator& animator = widget->GetAnimator();
            // All three animations share one filter and one duration, so they run in step.
            INumericFilter* smooth = GetNumericFilter( 1 );
            animator.CreateNewAnimation( myBigStar, big_star_ms )
                ->ResetAnimation( new animations::CAlphaSetter( 255, 0, smooth ), big_star_ms );
            animator.CreateNewAnimation( myBigStar, big_star_ms )
                ->ResetAnimation( new animations::CResizer( big_star_from, big_star_to, smooth ), big_star_ms );
            // With the node at (300, 200), the star rises to (300, -50).
            animator.CreateNewAnimation( myBigStar, big_star_ms )
                ->ResetAnimation( new animations::CMover( node, node - Vec( 0.0f, big_star_rise ), smooth, true ),
                                  big_star_ms );
        }
    }

    // The roller is still null here when the level was not found.
    widget->SetBallRoller( myBallRoller );
    widget->InitCamera();
    // In map editing the camera moves to island 0, the same as when Enter opens the sea map.
    if( MapEditing() )
        widget->GetCameraManager()->SetIsland( 0, map_fade_ms );
    // Done after InitCamera so that the selector drives the camera manager the widget has just set
    // up.
    mySelector->SetCameraManager( widget->GetCameraManager() );
    // Needs the widget, its camera manager and the selector, which all exist by now.
    if( islandOpens )
        DoIslandLockOpenAnimation( startIsland );
}

void CQuilloLevelMap::CQuilloLevelMapImpl::SetMouseDrawingEnabled( bool enabled )
{
    myDrawingEnabled = enabled;
    if( CLevelMapWidget* widget = myWidget.Get() )
        widget->SetCovered( !enabled );
}

void CQuilloLevelMap::CQuilloLevelMapImpl::Update()
{
    // A chosen island is switched before the widget updates, so the widget updates with the new
    // island's buttons within the same frame.
    myStarDisplay.Update();
    if( mySelector )
    {
        mySelector->Update();
        // -1 means no island is chosen.
        if( mySelector->GetChosenIsland() != -1 )
            ChangeIsland( mySelector->TakeChosenIsland() );
    }
    CLevelMapWidget* widget = myWidget.Get();
    if( widget == nullptr )
        return;
    widget->Update();
    if( widget->GetCameraManager().Get() != nullptr )
        widget->GetCameraManager()->Update();
    if( myBallRoller.Get() != nullptr )
    {
        myBallRoller->Update();
        // The check on IsDying keeps an already dying widget from being entered again, and map
        // editing never enters a level.
        if( myBallRoller->GetEnter() && !widget->IsDying() && !MapEditing() )
            Enter();
    }
    // Called every frame; it returns early until its conditions hold.
    HandOver();
}

void CQuilloLevelMap::CQuilloLevelMapImpl::ChangeIsland( int island )
{
    CLevelMapWidget* widget = myWidget.Get();
    if( widget == nullptr )
        return;
    widget->ClearForIsland( island );
    // After an island opening, ending the lock animation leaves the ball where it is; otherwise
    // the ball stops on the island's landing node, the last one listed, or on -1 when the island
    // has none.
    if( mySelector->IsLockAnimation() )
        mySelector->EndLockAnimation();
    else if( myBallRoller.Get() != nullptr )
    {
        int landing = -1;
        for( size_t i = 0; i < myNodes.size(); ++i )
            if( myNodes[ i ].type == LevelMapEntity::type_landing && myNodes[ i ].island_id == island )
                landing = static_cast<int>( i );
        myBallRoller->Stop();
        myBallRoller->SetWhereWeAre( landing );
    }
    widget->CreateButtons( myNodes, myEdges );
    widget->CreateConnections( myEdges );
    // Only a hidden widget, such as one left hidden by Enter or the island opening, fades back in.
    if( widget->IsHidden() )
        widget->ShowAgain( map_fade_ms );
    mySelector->SetCameraManager( widget->GetCameraManager() );
    mySelector->Hide();
}

// Called only from Update, with the widget and the ball roller present. A normal level starts the
// widget dying, which HandOver waits on; the sea-map entry instead keeps the widget, hides it and
// shows the selector over 1500 ms.
void CQuilloLevelMap::CQuilloLevelMapImpl::Enter()
{
    CLevelMapWidget* widget = myWidget.Get();
    if( widget->GetSelectedLevel() != map_open_seamap )
    {
        widget->KillMe( true );
        return;
    }
    widget->KillMe( false );
    if( widget->GetCameraManager().Get() != nullptr )
        widget->GetCameraManager()->SetIsland( 0, map_fade_ms );
    widget->DropMouseController();
    widget->Hide( map_fade_ms );
    mySelector->Show( map_fade_ms );
    // Clears the flag so that the next frame does not enter again.
    myBallRoller->SetEnter( false );
}

void CQuilloLevelMap::CQuilloLevelMapImpl::HandOver()
{
    CLevelMapWidget* widget = myWidget.Get();
    // Handing over needs a dying widget, more than 1400 ms since death, a callback not yet handed
    // over and a mouse controller that is still present. Clearing myCallback below makes this
    // happen at most once per showing.
    if( !widget->IsDying() || widget->GetTimeSinceDeath() <= hand_over_after_ms || myCallback == nullptr ||
        widget->GetMouseController() == nullptr )
        return;
    if( widget->GetSelectedLevel() == map_open_seamap )
    {
        // Without the mouse controller, later calls return early at the check above.
        widget->DropMouseController();
        return;
    }
    myHandOverTo = myCallback;
    myCallback = nullptr;
    myHandOverLevel = widget->GetSelectedLevel();
}

// True at most once for each hand-over, because the parked callback is cleared here.
bool CQuilloLevelMap::CQuilloLevelMapImpl::TakeHandOver( IQuilloLevelCallback*& callback, std::string& level )
{
    if( myHandOverTo == nullptr )
        return false;
    callback = myHandOverTo;
    level = myHandOverLevel;
    myHandOverTo = nullptr;
    return true;
}

// Does the same as Enter's sea-map branch, but switches in 1 ms and tells the selector which
// island to open.
void CQuilloLevelMap::CQuilloLevelMapImpl::DoIslandLockOpenAnimation( int island )
{
    CLevelMapWidget* widget = myWidget.Get();
    if( widget == nullptr )
        return;
    widget->KillMe( false );
    if( widget->GetCameraManager().Get() == nullptr )
        return;
    widget->GetCameraManager()->SetIsland( 0, lock_switch_ms );
    widget->DropMouseController();
    widget->Hide( lock_switch_ms );
    mySelector->Show( lock_switch_ms );
    mySelector->SetPendingIsland( island );
}

void CQuilloLevelMap::CQuilloLevelMapImpl::Serialize( ceng::CXmlFileSys* fs )
{
    CLevelMapData data;
    const CLevelMapWidget* widget = myWidget.Get();
    // While the widget exists, its nodes and edges may differ from the loaded copies, so the
    // widget's versions are written.
    data.nodes = widget != nullptr ? widget->GetNodes() : myNodes;
    data.edges = widget != nullptr ? widget->GetEdges() : myEdges;
    data.Serialize( fs );
}

CQuilloLevelMap::CQuilloLevelMapImpl::Vec CQuilloLevelMap::CQuilloLevelMapImpl::WorldPointer() const
{
    // Converts the last screen pointer into map coordinates through the game camera.
    return CCamera::GetSingletonPtr()->ConvertMousePosition( myPointer );
}

bool CQuilloLevelMap::CQuilloLevelMapImpl::PointerOnButton() const
{
    // A visible island widget takes precedence; otherwise a visible selector is checked, and with
    // neither visible the pointer is on no button.
    CLevelMapWidget* widget = myWidget.Get();
    const Vec p = WorldPointer();
    if( widget != nullptr && !widget->IsHidden() )
        return widget->GetCheapUi().FindWidgetAtPos( p ) != nullptr;
    if( mySelector && !mySelector->IsHidden() )
        return mySelector->GetCheapUi().FindWidgetAtPos( p ) != nullptr;
    return false;
}

void CQuilloLevelMap::CQuilloLevelMapImpl::MouseButtonDown( unsigned int button )
{
    if( button != pen_button && button != eraser_button )
    {
        // Other buttons only cycle the colours: 8 or 2 goes to the next colour, 16 to the
        // previous, and the rest are ignored.
        if( button == 8 || button == 2 )
            NextDrawingColor();
        else if( button == 16 )
            PrevDrawingColor();
        return;
    }
    // Nothing starts while a stroke or an erase is running, while drawing is disabled or off in
    // the options, or while the pointer is over a button.
    if( myDrawing || myErasing || !myDrawingEnabled || !CGlobalOptions::GetSingletonPtr()->gameplay->mapCanWeDrawOnZoomOut ||
        PointerOnButton() )
        return;
    CLevelMapWidget* widget = myWidget.Get();
    const bool onIsland = widget != nullptr && !widget->IsHidden();
    // Drawing needs a visible island or sea map.
    if( !onIsland && !( mySelector && !mySelector->IsHidden() ) )
        return;
    if( onIsland )
        widget->WeAreCurrentlyDrawing( true );
    else
        mySelector->WeAreCurrentlyDrawing( true );
    if( button == pen_button )
    {
        myDrawing = true;
        myDrawer.OnMouseDown( myPointer, WorldPointer() );
        return;
    }
    myErasing = true;
    if( onIsland )
    {
        // The eraser works on the doodles of the visible island, or else on the sea drawing from
        // the cache.
        myDrawer.GetEraser().SetSprites( widget->GetIslandDrawingSprites() );
        myDrawer.GetEraser().SetCollection( widget->GetIslandDrawing() );
    }
    else
    {
        myDrawer.GetEraser().SetSprites( mySelector->GetSeaSprites() );
        myDrawer.GetEraser().SetCollection( myCaches.LoadDrawing( sea_drawing_file ) );
    }
    myDrawer.EraserDown( WorldPointer() );
}

void CQuilloLevelMap::CQuilloLevelMapImpl::MouseMove( int x, int y )
{
    myPointer = ceng::CPoint<int>( x, y );
    // Kept both as whole pixels for the drawer and as floats.
    myPointerF = Vec( static_cast<float>( x ), static_cast<float>( y ) );
    if( myDrawing )
        myDrawer.OnMouseMove( myPointer, WorldPointer() );
    if( myErasing )
        myDrawer.EraserMove( WorldPointer() );
}

void CQuilloLevelMap::CQuilloLevelMapImpl::MouseButtonUp( unsigned int button )
{
    // A button release ends only the action that same button started; any other release is
    // ignored.
    if( button == pen_button && myDrawing )
        EndStroke();
    else if( button == eraser_button && myErasing )
        EndErase();
}

void CQuilloLevelMap::CQuilloLevelMapImpl::EndStroke()
{
    myDrawing = false;
    // The points are copied before OnMouseUp removes the live stroke.
    const std::vector<Vec> points = myDrawer.GetPath().GetPathPoints();
    // The live stroke goes; the doodle is drawn from its map points like the island's others.
    myDrawer.OnMouseUp();
    CLevelMapWidget* widget = myWidget.Get();
    const bool onIsland = widget != nullptr && !widget->IsHidden();
    if( !points.empty() )
    {
        // The first point truncated to whole pixels: (12.7, 40.2) gives (12, 40).
        const ceng::CPoint<int> centre( static_cast<int>( points.front().x ), static_cast<int>( points.front().y ) );
        CQuilloDrawingData* data =
            new CQuilloDrawingData( points, myDrawer.GetDrawingInterface().GetDrawingColor(), centre );
        const ceng::CSmartPtr<ceng::CSprite> sprite = CreateDrawing( data, false, 1.0f );
        if( sprite.Get() != nullptr )
            sprite->SetZ( doodle_z );
        // The data goes to the island or the sea map; when neither can take it, it is deleted
        // here.
        if( onIsland )
            widget->AddDrawing( sprite, data );
        else if( mySelector )
            mySelector->AddDrawing( sprite, data );
        else
            delete data;
    }
    if( onIsland )
        widget->WeAreCurrentlyDrawing( false );
    else if( mySelector )
        mySelector->WeAreCurrentlyDrawing( false );
}

void CQuilloLevelMap::CQuilloLevelMapImpl::EndErase()
{
    myErasing = false;
    myDrawer.EraserUp();
    CLevelMapWidget* widget = myWidget.Get();
    if( widget != nullptr && !widget->IsHidden() )
    {
        // The cache saves the drawing file of the island shown, or the sea drawing when the island
        // is hidden.
        myCaches.SaveDrawing( nullptr, GetDrawingFilenameForIsland( widget->GetIsland() ) );
        widget->WeAreCurrentlyDrawing( false );
    }
    else if( mySelector )
    {
        myCaches.SaveDrawing( nullptr, sea_drawing_file );
        mySelector->WeAreCurrentlyDrawing( false );
    }
}

void CQuilloLevelMap::CQuilloLevelMapImpl::SetDrawingColor( const ceng::CColor<unsigned char>& colour )
{
    myDrawer.GetDrawingInterface().SetDrawingColor( colour );
}

void CQuilloLevelMap::CQuilloLevelMapImpl::PrevDrawingColor()
{
    SetDrawingColor( myColors.GetPrevColor() );
}

void CQuilloLevelMap::CQuilloLevelMapImpl::NextDrawingColor()
{
    SetDrawingColor( myColors.GetNextColor() );
}

void CQuilloLevelMap::CQuilloLevelMapImpl::RemoveConnectionsAtPos()
{
    CLevelMapWidget* widget = myWidget.Get();
    if( widget == nullptr || widget->GetMouseController() == nullptr )
        return;
    // Uses the mouse controller's position, not myPointer. For an edge from (0, 0) to (100, 0), a
    // pointer at (50, 20) is at distance squared 400 and removes the edge, while one at (50, 30)
    // is at 900 and keeps it.
    const Vec p = widget->GetMouseController()->GetMousePos();
    std::vector<LevelMapConnections> kept;
    for( const LevelMapConnections& edge : myEdges )
        if( SegmentDistanceSquared( p, GetPositionForId( edge.id_first ), GetPositionForId( edge.id_second ) ) >=
            remove_path_distance_squared )
            kept.push_back( edge );
    myEdges = kept;
    widget->CreateConnections( myEdges );
    // The edited edges are rebuilt as connections and the widget is redone so that the change
    // shows at once.
    widget->JustRedoIt();
}

CQuilloLevelMap::CQuilloLevelMapImpl::Vec CQuilloLevelMap::CQuilloLevelMapImpl::GetPositionForId( int id ) const
{
    const CLevelMapWidget* widget = myWidget.Get();
    const std::vector<LevelMapEntity>& nodes = widget != nullptr ? widget->GetNodes() : myNodes;
    // An unknown id measures from the origin.
    if( id < 0 || id >= static_cast<int>( nodes.size() ) )
        return Vec( 0.0f, 0.0f );
    return ToVec( nodes[ static_cast<size_t>( id ) ].GfxPosition );
}

CQuilloLevelMap::CQuilloLevelMapImpl::Vec CQuilloLevelMap::CQuilloLevelMapImpl::ReverseEngineerCameraPos( const Vec& p )
{
    // Subtracts p from the fixed pair: (100, 50) gives (412, 334).
    return Vec( 512.0f - p.x, 384.0f - p.y );
}

void CQuilloLevelMap::CQuilloLevelMapImpl::CalculateCameraPositions()
{
    // Map authoring only: nothing in the game reads the notes.
    if( !MapEditing() )
        return;
    // Nodes with an island outside 0 .. 8 are logged and skipped.
    PreviewDataStuff slots[ island_slots ];
    for( const LevelMapEntity& node : myNodes )
    {
        if( node.island_id < 0 || node.island_id >= island_slots )
        {
            ceng::CLog::GetSingletonPtr()->Write( "[WARNING] Level map: node %d has island %d, outside 0 .. %d\n",
                                                  node.id, node.island_id, island_slots - 1 );
            continue;
        }
        slots[ node.island_id ].Widen( ToVec( node.GfxPosition ) );
    }
    std::ofstream out( ceng::XmlSavePath( map_camera_notes_file ) );
    if( !out )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[ERROR] Level map: cannot write %s\n",
                                              ceng::QuotedFileName( map_camera_notes_file ).c_str() );
        return;
    }
    for( int island = 0; island < island_slots; ++island )
    {
        const PreviewDataStuff& slot = slots[ island ];
        if( !slot.used )
            continue;
        // The camera note for the low corner comes from the low corner of the nodes, so camera_min
        // is larger than camera_max. For nodes spanning (0, 0) .. (400, 300), camera_min is 512 -
        // (-200), 384 - (-150) = (712, 534), camera_max is (512 - 600, 384 - 450) = (-88, -66),
        // and the background is at (-150, -115) with a size of 700 x 530.
        const Vec cameraLow = ReverseEngineerCameraPos( Limit( slot.low - camera_margin ) );
        const Vec cameraHigh = ReverseEngineerCameraPos( Limit( slot.high + camera_margin ) );
        const Vec backLow = Limit( slot.low - background_margin );
        const Vec backHigh = Limit( slot.high + background_margin );
        out << "island: " << island << "\n"
            << "camera_min x=\"" << cameraLow.x << "\" y=\"" << cameraLow.y << "\"\n"
            << "camera_max x=\"" << cameraHigh.x << "\" y=\"" << cameraHigh.y << "\"\n"
            << "background_pos x=\"" << backLow.x << "\" y=\"" << backLow.y << "\"\n"
            << "background_size size_x=\"" << ( backHigh.x - backLow.x ) << "\" size_y=\"" << ( backHigh.y - backLow.y )
            << "\"\n";
    }
}

} // namespace quillo
