/*
 * Runs a level editor that switches between editing a level and test-playing it. The private
 * implementation also serves as the toolbar's command set. While editing, input goes to a
 * CEditorMouseController and the physics task is updated with a zero step. While testing, input
 * goes to a CQuilloGameplay built over the same physics task. Starting a test takes a snapshot of
 * the level and rebuilds the world from it. Stopping the test rebuilds from that same snapshot and
 * makes a fresh controller, so nothing done during the test survives. A save made during a test
 * writes the snapshot. The public CLevelEditor methods forward to the implementation, and several
 * of them act only in one mode.
 */
#include "quillo_full/editor/cleveleditor.h"

#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/random/random.h"
#include "ceng/utils/rect/point.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "ceng/utils/timer/globaltimer.h"
#include "ceng/utils/xml/cplayerfile.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/editor/ceditormousecontroller.h"
#include "quillo_full/editor/editoruiseam.h"
#include "quillo_full/editor/groundmodeview.h"
#include "quillo_full/editor/ileveleditorcommandset.h"
#include "quillo_full/gameplay/cquillogameplay.h"
#include "quillo_full/utils/csavefailurenotice.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cundohandler.h"
#include "quillo_full/world/cwallpin.h"
#include "quillo_full/world/idraggableinterface.h"
#include "quillo_full/world/levelstars.h"

namespace quillo {

namespace {

using ceng::math::CVector2;
// Palette entries carry an alpha of 0.
typedef ceng::CColor<unsigned char> Colour;

// myColourIndex always stays within 0 to 10 of this palette.
const int palette_size = 11;
const Colour palette[ palette_size ] = {
    Colour( 55, 68, 223, 0 ),  Colour( 221, 107, 23, 0 ), Colour( 102, 162, 26, 0 ), Colour( 1, 92, 247, 0 ),
    Colour( 0, 0, 211, 0 ),    Colour( 207, 61, 6, 0 ),   Colour( 99, 163, 70, 0 ),   Colour( 205, 143, 73, 0 ),
    Colour( 71, 33, 144, 0 ),  Colour( 43, 125, 87, 0 ),  Colour( 18, 90, 77, 0 ) };

const char* const game_pin_sprite = "data/gfx/game_pin_01.xml";
// Button values are bits; the wheel arrives as presses of 8 and 16.
const unsigned int finger_button = 1;
const unsigned int wheel_up_button = 8;
const unsigned int wheel_down_button = 16;
// Radians a grabbed object turns per wheel step.
const float wheel_rotation = 0.1f;
// The grab indicator pulses at most this often (ms).
const unsigned int pulse_interval_ms = 16;
// Random wall pin types of AddAWallPin.
const int wall_pin_type_min = 2;
// Bounds passed to ceng::Random by CLevelEditor::AddAWallPin.
const int wall_pin_type_max = 5;

CCamera* Camera()
{
    return CCamera::GetSingletonPtr();
}

} // namespace

// Holds all editor state behind CLevelEditor and implements the toolbar's commands, including the
// drag-in additions that finish by grabbing the new object.
class CLevelEditor::CLevelEditorImpl : public ILevelEditorCommandSet
{
public:
    explicit CLevelEditorImpl( const std::string& file );
    ~CLevelEditorImpl() override;

    void AddBallOnDrag( int x, int y ) override;
    void AddStarOnDrag( int x, int y ) override;
    void AddWallPinOnDrag( int x, int y, int pinType ) override;
    void AddElementFromFileOnDrag( const std::string& file, int x, int y ) override;
    void StartSimulation() override { SetRunningEditor( false ); }
    void StopSimulation() override { SetRunningEditor( true ); }
    Colour NextDrawingColor() override;

    void PrevDrawingColor();
    void Reset();
    void Update();
    void SetRunningEditor( bool editing );
    bool SaveToFile( const std::string& file );

    void MouseMove( const CVector2<float>& p );
    void MouseButtonDown( unsigned int button );
    void MouseButtonUp( unsigned int button );
    template <class Event>
    void MouseView( Event event );

    CMouseController* ActiveMouseController() const;
    ceng::CPoint<int> Pointer() const;
    CVector2<float> PointerInWorld() const { return Camera()->ConvertScreenToPhysics( Pointer() ); }
    void AddWallPin( int pinType );
    void AddObjectFromFile( const std::string& file );
    // After a drag-in: the new object under the pointer is grabbed and the toolbar closes.
    void GrabAfterDragIn();
    void RebuildFrom( const ceng::CSmartPtr<ceng::CXmlNode>& snapshot );

    // Recreated on each return from a test; always present.
    std::unique_ptr<CEditorMouseController> myMouseController;
    // Null while editing: it is made only by a switch to testing and destroyed on the way back.
    std::unique_ptr<CQuilloGameplay> myGameplay;
    // Null when there is no UI factory or the factory makes no toolbar, so every use checks it.
    std::unique_ptr<ILevelEditorToolbar> myToolbar;
    std::unique_ptr<CPhysicsTask> myPhysicsTask;
    std::string myFile;
    bool myEditing;
    // Index into the palette, changed only by NextDrawingColor and PrevDrawingColor.
    int myColourIndex;
    // The level as it stood when the last test began; it is empty until the first test.
    ceng::CSmartPtr<ceng::CXmlNode> myEditSnapshot;
    // The editor makes none; Undo and Redo then change nothing.
    std::unique_ptr<CUndoHandler> myUndoHandler;
    // Advanced only while editing, so the first pulse after a test gets the whole time spent
    // testing.
    unsigned int myLastPulseMs;
    // Strokes become fixed ground; kept here, as the controller is made anew after each test.
    bool myDrawingStatic;
    CGroundModeView myGroundModeView;
};

CLevelEditor::CLevelEditorImpl::CLevelEditorImpl( const std::string& file ) :
    myPhysicsTask( new CPhysicsTask ),
    myFile( file ),
    myEditing( true ),
    myColourIndex( 0 ),
    myLastPulseMs( ceng::CGlobalTimer::GetTime() ),
    myDrawingStatic( false )
{
    // Made here, after the physics task, because the controller needs that task.
    myMouseController.reset( new CEditorMouseController );
    myMouseController->SetPhysicsTask( myPhysicsTask.get() );
    if( IEditorUiFactory* ui = GetEditorUiFactory() )
    {
        myToolbar = ui->CreateToolbar();
        if( myToolbar )
            myToolbar->SetCommandMaster( this );
    }
    // While editing, pins are not set up automatically and game pins are not checked;
    // SetRunningEditor turns game pin checks on for a test.
    myPhysicsTask->SetAutomaticPinInit( false );
    myPhysicsTask->SetCheckForGamePins( false );
    // myEditing is already true here, so Reset's SetRunningEditor does nothing and only the load
    // and the colour apply.
    Reset();
}

CLevelEditor::CLevelEditorImpl::~CLevelEditorImpl()
{
    // The gameplay driver and the controller hold the physics task: they go first.
    myGameplay.reset();
    // Members are destroyed in reverse order of declaration, which would free the physics task
    // before these two; the explicit resets reverse that. The toolbar also goes first, since it
    // was given this object as its command master.
    myMouseController.reset();
    myToolbar.reset();
}

void CLevelEditor::CLevelEditorImpl::Reset()
{
    // Leaves any test first, so the load below replaces an editing world.
    SetRunningEditor( true );
    myPhysicsTask->LoadFromFile( myFile, true );
    // Next then Prev leaves the index as it was but pushes its colour to the active controller;
    // example: 3 goes to 4 and back to 3.
    NextDrawingColor();
    PrevDrawingColor();
}

void CLevelEditor::CLevelEditorImpl::Update()
{
    if( myEditing )
    {
        myPhysicsTask->Update( 0.0f );
        myGroundModeView.ShowEditing( myDrawingStatic, *myPhysicsTask );
    }
    else
        myGameplay->Update();
    if( myToolbar )
        myToolbar->Update();

    const unsigned int now = ceng::CGlobalTimer::GetTime();
    // Unsigned subtraction keeps the difference right across a timer wrap; pulses step at most
    // every 16 ms and only while editing.
    if( now - myLastPulseMs > pulse_interval_ms && myEditing )
    {
        if( myMouseController->IsDragging() )
            myMouseController->UpdateDraggingAction( now - myLastPulseMs );
        myLastPulseMs = now;
    }
}

void CLevelEditor::CLevelEditorImpl::RebuildFrom( const ceng::CSmartPtr<ceng::CXmlNode>& snapshot )
{
    // An empty pointer, such as no snapshot yet, leaves the world untouched.
    if( snapshot.Get() )
        myPhysicsTask->SetAsData( snapshot.Get(), true );
}

void CLevelEditor::CLevelEditorImpl::SetRunningEditor( bool editing )
{
    // Repeated calls with the same mode do nothing, which keeps the snapshot from being retaken.
    if( editing == myEditing )
        return;
    myEditing = editing;
    if( !editing )
    {
        if( myUndoHandler )
            myUndoHandler->SetEnabled( false );
        myGroundModeView.ShowTesting( *myPhysicsTask );
        // Taken before the rebuild, so the world under test is built from the same data that
        // editing resumes from.
        myEditSnapshot = myPhysicsTask->GetAsData();
        RebuildFrom( myEditSnapshot );
        myPhysicsTask->CheckForPins();
        myPhysicsTask->ResetRestableObjects();
        myPhysicsTask->SetCheckForGamePins( true );
        // The old driver is destroyed before the new one is made.
        myGameplay.reset();
        myGameplay.reset( new CQuilloGameplay( myPhysicsTask.get() ) );
        myGameplay->SetPhysicsTask( myPhysicsTask.get() );
    }
    else
    {
        if( myUndoHandler )
            myUndoHandler->SetEnabled( true );
        myGameplay.reset();
        myPhysicsTask->SetCheckForGamePins( false );
        // Discards everything done during the test by rebuilding from the snapshot taken when it
        // began.
        RebuildFrom( myEditSnapshot );
        // The old controller's grab (if any) named an object of the world just replaced.
        myMouseController.reset();
        // The new controller loses background drawing and drag-everything; only the static setting
        // is restored here.
        myMouseController.reset( new CEditorMouseController );
        myMouseController->SetPhysicsTask( myPhysicsTask.get() );
        myMouseController->SetStatic( myDrawingStatic );
    }
    if( myToolbar )
        myToolbar->SetEditable( editing );
    // Re-applies the current colour to whichever controller is active now.
    NextDrawingColor();
    PrevDrawingColor();
}

bool CLevelEditor::CLevelEditorImpl::SaveToFile( const std::string& file )
{
    // The name is kept even when the save below fails.
    myFile = file;
    // A level under test is saved as it stood when the test began, without the moved bodies
    // and the strokes of the test.
    std::unique_ptr<ceng::CXmlNode> edited;
    ceng::CXmlNode* level = myEditSnapshot.Get();
    if( myEditing || level == nullptr )
    {
        // While editing, or before any test, the level is read fresh from the physics task and
        // owned here for this call.
        edited.reset( myPhysicsTask->GetAsData() );
        level = edited.get();
    }
    // A file there that the game cannot read (broken, oversized) may still be the player's
    // only copy of a level: it is kept aside before the save replaces it. A level the game
    // could not load again is not saved at all, and the file there stays as it was.
    ceng::CPlayerFile saved( file, "editor's level", max_level_file_bytes );
    saved.Load();
    if( !saved.Save( level ) )
        return false;
    // However far into the file its stars lie, the star total counts them without reading it.
    KnowSavedLevelStars( file, level );
    return true;
}

CMouseController* CLevelEditor::CLevelEditorImpl::ActiveMouseController() const
{
    // Falls back to the editor controller if a test has no gameplay driver.
    if( myEditing || !myGameplay )
        return myMouseController.get();
    return myGameplay->GetMouseController();
}

ceng::CPoint<int> CLevelEditor::CLevelEditorImpl::Pointer() const
{
    // Always the editor controller's pointer, even during a test; it is truncated toward zero.
    const CVector2<float>& p = myMouseController->GetPointer();
    return ceng::CPoint<int>( static_cast<int>( p.x ), static_cast<int>( p.y ) );
}

Colour CLevelEditor::CLevelEditorImpl::NextDrawingColor()
{
    // Wraps 10 to 0.
    myColourIndex = ( myColourIndex + 1 ) % palette_size;
    ActiveMouseController()->SetDrawingColor( palette[ myColourIndex ] );
    return palette[ myColourIndex ];
}

void CLevelEditor::CLevelEditorImpl::PrevDrawingColor()
{
    // In C++ (0 - 1) % 11 is -1, so the correction below turns it into 10.
    myColourIndex = ( myColourIndex - 1 ) % palette_size;
    if( myColourIndex < 0 )
        myColourIndex += palette_size;
    ActiveMouseController()->SetDrawingColor( palette[ myColourIndex ] );
}

void CLevelEditor::CLevelEditorImpl::MouseMove( const CVector2<float>& p )
{
    if( myEditing )
        myMouseController->MouseMove( p );
    else
        myGameplay->MouseMove( p );
    // The toolbar tracks hover only while no stroke or drag is in progress.
    if( !ActiveMouseController()->IsMouseDown() && myToolbar )
        myToolbar->CheckMouseMovement( ceng::CPoint<int>( static_cast<int>( p.x ), static_cast<int>( p.y ) ) );
}

void CLevelEditor::CLevelEditorImpl::MouseButtonDown( unsigned int button )
{
    if( !myEditing )
    {
        myGameplay->MouseButtonDown( button );
        return;
    }
    // A press over the toolbar never reaches the controller, but the wheel handling below still
    // runs.
    if( !myToolbar || !myToolbar->IsMouseCursorDoingSomethingHere( Pointer() ) )
        myMouseController->MouseButtonDown( button );
    if( button == wheel_up_button )
    {
        NextDrawingColor();
        // The wheel changes the colour and also turns a grabbed object; RotateDraggable does
        // nothing without a grab.
        myMouseController->RotateDraggable( wheel_rotation );
    }
    else if( button == wheel_down_button )
    {
        PrevDrawingColor();
        myMouseController->RotateDraggable( -wheel_rotation );
    }
}

void CLevelEditor::CLevelEditorImpl::MouseButtonUp( unsigned int button )
{
    if( myEditing )
        myMouseController->MouseButtonUp( button );
    else
        myGameplay->MouseButtonUp( button );
}

template <class Event>
void CLevelEditor::CLevelEditorImpl::MouseView( Event event )
{
    if( myEditing )
        event( *myMouseController );
    else
        event( *myGameplay );
    if( !myToolbar )
        return;
    // The windows' areas follow the view.
    const float s = Camera()->GetTransformScale();
    const CVector2<float> offset = Camera()->GetTransformOffset();
    // Example: zoom 2 and offset (100, 40) give an offset of (240 - 50, 160 - 20) = (190, 140).
    myToolbar->SetOffset( static_cast<int>( 240.0f - offset.x / s ), static_cast<int>( 160.0f - offset.y / s ) );
    myToolbar->SetScale( s );
}

void CLevelEditor::CLevelEditorImpl::AddWallPin( int pinType )
{
    // The pin is placed at the pointer's screen position.
    myPhysicsTask->AddWallPin( new CWallPin( Pointer(), pinType ), true );
}

void CLevelEditor::CLevelEditorImpl::AddObjectFromFile( const std::string& file )
{
    IDraggableInterface* object = myPhysicsTask->LoadDraggableObject( file, PointerInWorld() );
    if( !object )
        return;
    // The loaded object comes back held, so it is ended and released to leave it placed, not
    // dragging.
    object->EndDragging();
    myPhysicsTask->ReleaseDraggableObject( object );
}

void CLevelEditor::CLevelEditorImpl::GrabAfterDragIn()
{
    // A simulated finger press, so Grab picks up the object just placed under the pointer.
    myMouseController->MouseButtonDown( finger_button );
    if( myToolbar )
        myToolbar->CloseToolbar();
}

void CLevelEditor::CLevelEditorImpl::AddBallOnDrag( int, int )
{
    // The x and y arguments are ignored in favour of the pointer; nothing is added during a press
    // or drag, or at the object limit.
    if( myMouseController->IsMouseDown() || !myPhysicsTask->CanCreateAnyOne() )
        return;
    myPhysicsTask->AddTheBall( PointerInWorld(), true );
    GrabAfterDragIn();
}

void CLevelEditor::CLevelEditorImpl::AddStarOnDrag( int, int )
{
    if( myMouseController->IsMouseDown() || !myPhysicsTask->CanCreateAnyOne() )
        return;
    myPhysicsTask->AddCollectable( PointerInWorld(), true );
    GrabAfterDragIn();
}

void CLevelEditor::CLevelEditorImpl::AddWallPinOnDrag( int, int, int pinType )
{
    if( myMouseController->IsMouseDown() || !myPhysicsTask->CanCreateAnyOne() )
        return;
    AddWallPin( pinType );
    GrabAfterDragIn();
}

void CLevelEditor::CLevelEditorImpl::AddElementFromFileOnDrag( const std::string& file, int, int )
{
    // Unlike the other drag-ins, this one has no object limit check.
    if( myMouseController->IsMouseDown() )
        return;
    AddObjectFromFile( file );
    GrabAfterDragIn();
}

// The public face.

CLevelEditor::CLevelEditor( const std::string& file ) : myImpl( new CLevelEditorImpl( file ) )
{
}

// Defined here, where CLevelEditorImpl is complete, as the unique pointer's deleter requires.
CLevelEditor::~CLevelEditor() = default;

void CLevelEditor::Update()
{
    myImpl->Update();
}

void CLevelEditor::MouseMove( const CVector2<float>& p )
{
    myImpl->MouseMove( p );
}

void CLevelEditor::MouseButtonDown( unsigned int button )
{
    myImpl->MouseButtonDown( button );
}

void CLevelEditor::MouseButtonUp( unsigned int button )
{
    myImpl->MouseButtonUp( button );
}

void CLevelEditor::MouseScroll( int dx, int dy )
{
    myImpl->MouseView( [ & ]( auto& target ) { target.MouseScroll( dx, dy ); } );
}

void CLevelEditor::MouseZoom( int unused, int amount )
{
    myImpl->MouseView( [ & ]( auto& target ) { target.MouseZoom( unused, amount ); } );
}

void CLevelEditor::MouseZoom( unsigned short x, unsigned short y, int amount )
{
    myImpl->MouseView( [ & ]( auto& target ) { target.MouseZoom( x, y, amount ); } );
}

bool CLevelEditor::SaveToFile( const std::string& file )
{
    return myImpl->SaveToFile( file );
}

void CLevelEditor::LoadFromFile( const std::string& file )
{
    myImpl->myFile = file;
    // Reset leaves any test and loads the new file.
    myImpl->Reset();
}

void CLevelEditor::Reset()
{
    myImpl->Reset();
}

const std::string& CLevelEditor::GetFilename() const
{
    return myImpl->myFile;
}

bool CLevelEditor::GetEditorRunning() const
{
    return myImpl->myEditing;
}

void CLevelEditor::ToggleSimulation()
{
    myImpl->SetRunningEditor( !myImpl->myEditing );
}

void CLevelEditor::Execute( const std::string& line )
{
    // Commands run only while a test's gameplay driver exists.
    if( myImpl->myGameplay )
        myImpl->myGameplay->Execute( line );
}

CMouseController* CLevelEditor::GetMouseController() const
{
    return myImpl->ActiveMouseController();
}

void CLevelEditor::SetDrawingColor( const Colour& colour )
{
    // Always the editor controller, even during a test.
    myImpl->myMouseController->SetDrawingColor( colour );
}

void CLevelEditor::LoadBrushFromFile( const std::string& file )
{
    myImpl->myMouseController->LoadBrushFromFile( file );
}

void CLevelEditor::SetDrawingRope( bool on )
{
    myImpl->myMouseController->SetRopeMode( on );
}

void CLevelEditor::SetDrawingStatic( bool on )
{
    // Stored in the implementation as well, so the setting survives the controller being remade
    // after a test.
    myImpl->myDrawingStatic = on;
    myImpl->myMouseController->SetStatic( on );
}

void CLevelEditor::SetDrawingToBackground( bool on )
{
    // Ignored while testing, and not restored when editing resumes.
    if( myImpl->myEditing )
        myImpl->myMouseController->SetDrawingToBackground( on );
}

void CLevelEditor::SetDraggingEverybody( bool on )
{
    if( myImpl->myEditing )
        myImpl->myMouseController->SetDragEverything( on );
}

void CLevelEditor::AddTheBall()
{
    // Placed at the pointer without being grabbed, unlike AddBallOnDrag.
    if( myImpl->myPhysicsTask->CanCreateAnyOne() )
        myImpl->myPhysicsTask->AddTheBall( myImpl->PointerInWorld(), true );
}

void CLevelEditor::AddCollectable()
{
    if( myImpl->myPhysicsTask->CanCreateAnyOne() )
        myImpl->myPhysicsTask->AddCollectable( myImpl->PointerInWorld(), true );
}

void CLevelEditor::AddAWallPin()
{
    if( myImpl->myPhysicsTask->CanCreateAnyOne() )
        myImpl->AddWallPin( ceng::Random( wall_pin_type_min, wall_pin_type_max ) );
}

void CLevelEditor::AddAGamePin()
{
    if( !myImpl->myPhysicsTask->CanCreateAnyOne() )
        return;
    // The sprite is fetched from the factory on every call.
    const ceng::CSmartPtr<ceng::CSprite> sprite( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( game_pin_sprite ) );
    myImpl->myPhysicsTask->AddGamePin( myImpl->PointerInWorld(), sprite, true );
}

void CLevelEditor::AddObjectFromFile( const std::string& file )
{
    myImpl->AddObjectFromFile( file );
}

bool CLevelEditor::SaveObjectToFile( const std::string& file )
{
    // During a test this returns true without writing anything.
    return !myImpl->myEditing || myImpl->myMouseController->SaveDraggableToFile( file );
}

void CLevelEditor::Undo()
{
    // An empty result from the handler leaves the world unchanged through RebuildFrom.
    if( myImpl->myUndoHandler )
        myImpl->RebuildFrom( myImpl->myUndoHandler->Undo() );
}

void CLevelEditor::Redo()
{
    if( myImpl->myUndoHandler )
        myImpl->RebuildFrom( myImpl->myUndoHandler->Redo() );
}

int CLevelEditor::GetDrawingColorIndex() const
{
    return myImpl->myColourIndex;
}

Colour CLevelEditor::GetPaletteColor( int index )
{
    // Example: -1 gives -1 % 11 = -1, which maps to 10; 25 gives 3.
    const int i = index % palette_size;
    return palette[ i < 0 ? i + palette_size : i ];
}

void CLevelEditor::PrevDrawingColor()
{
    myImpl->PrevDrawingColor();
}

ILevelEditorCommandSet* CLevelEditor::GetCommandSet() const
{
    return myImpl.get();
}

CPhysicsTask* CLevelEditor::GetPhysicsTask() const
{
    return myImpl->myPhysicsTask.get();
}

ILevelEditorToolbar* CLevelEditor::GetToolbar() const
{
    return myImpl->myToolbar.get();
}

// The key of the plate shown by SaveForThePlayer when a save fails.
const char* const editor_not_saved_notice = "EDITOR-NOT-SAVED";

bool SaveForThePlayer( CLevelEditor& editor, const std::string& file )
{
    // Returns the editor's save result and shows the plate only on failure.
    if( editor.SaveToFile( file ) )
        return true;
    // The log is not the player's: without the notice a failed save looks like a good one.
    ShowNotSavedPlate( editor_not_saved_notice );
    return false;
}

} // namespace quillo
