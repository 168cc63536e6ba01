/*
 * Routes the level editor's mouse input, on the engine thread, either into a grab of an object or
 * into strokes handled by the base controller. A finger press first tries Grab. If it succeeds,
 * later moves go to the object through DragTo and the release goes to Drop. If it fails, the press
 * falls through to the base controller as a stroke, or as a background stroke that
 * EndBackgroundStroke hands to the background handler. myDragging, myDraggedObject and
 * myGrabOffset are set together in Grab and cleared together in Drop, and the indicator's pulse
 * advances only through UpdateDraggingAction.
 */
#include "quillo_full/editor/ceditormousecontroller.h"

#include <algorithm>
#include <vector>

#include "Direct3D/screen_direction.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/drawing/cmousepath.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cwallpin.h"
#include "quillo_full/world/idraggableinterface.h"

namespace quillo {

namespace {

using ceng::math::CVector2;

// Buttons are compared as single bit values, so the finger is 1 and the right button 4.
const unsigned int finger_button = 1;
const unsigned int right_button = 4;
// Indicators by draggable type 1 (wall pin), 2 (star), 3 (body).
const char* const indicator_files[ 3 ] = { "data/gfx/draggable_pin.png", "data/gfx/draggable_collectable.png",
                                           "data/gfx/draggable_ball.png" };
// Negative Z, shared by all three indicator sprites set up in the constructor.
const int indicator_z = -9;
// A pin gesture over a body in the editor sets a wall pin of this type.
const int user_pin_wall_pin_type = 2;
// With the first debug flag on at start-up, every grabbed object is written here.
const char* const grab_debug_file = "data/editor/drag_rocket.xml";

// The pulse: full until 100 ms, down to 128 at 600 ms, up to 255 at 1100 ms, then again.
const unsigned int pulse_hold_ms = 100;
const unsigned int pulse_low_ms = 600;
const unsigned int pulse_end_ms = 1100;

// The camera singleton, used for every screen to physics conversion and for the indicator's
// transform.
CCamera* Camera()
{
    return CCamera::GetSingletonPtr();
}

bool SaveEveryGrab()
{
    // A function-local static, so the flag is read only once, on the first grab; later changes to
    // the option are never seen.
    static const bool save = CGlobalOptions::GetSingletonPtr()->debug->debug;
    return save;
}

} // namespace

CEditorMouseController::CEditorMouseController() :
    myDrawingToBackground( false ),
    myBackgroundStroke( false ),
    myDragEverything( false ),
    myDragging( false ),
    myDraggedObject( nullptr ),
    myIndicatorShown( false ),
    myIndicatorTimeMs( 0 )
{
    // Bodies drawn in the editor cannot be removed by a player.
    SetRemoveable( false );
    for( int i = 0; i < 3; ++i )
    {
        myTypeIndicators[ i ] = ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( indicator_files[ i ] );
        // A sprite that fails to load leaves its slot empty, and Grab then shows no indicator for
        // that type.
        if( !myTypeIndicators[ i ].Get() )
            continue;
        myTypeIndicators[ i ]->SetZ( indicator_z );
        myTypeIndicators[ i ]->SetZoomability( false );
        myTypeIndicators[ i ]->SetVisibility( false );
    }
}

CEditorMouseController::~CEditorMouseController()
{
    // Without this release, an object still grabbed when the controller goes would stay held by
    // the physics task.
    if( myDraggedObject && myPhysicsTask )
        myPhysicsTask->ReleaseDraggableObject( myDraggedObject );
}

CVector2<float> CEditorMouseController::PointerInWorld() const
{
    return Camera()->ConvertScreenToPhysics( PointerAsInt() );
}

ceng::CPoint<int> CEditorMouseController::GetMousePositionInScreen() const
{
    const ceng::CPoint<int> p = PointerAsInt();
    const float s = Camera()->GetTransformScale();
    const CVector2<float> offset = Camera()->GetTransformOffset();
    // Example: pointer (300, 200), zoom 2 and offset (10, 0) give (60 * 2 + 10, 40 * 2 + 0) =
    // (130, 80).
    return ceng::CPoint<int>( static_cast<int>( static_cast<float>( p.x - 240 ) * s + offset.x ),
                              static_cast<int>( static_cast<float>( p.y - 160 ) * s + offset.y ) );
}

bool CEditorMouseController::Grab()
{
    if( !myPhysicsTask )
        return false;
    IDraggableInterface* object = myPhysicsTask->GetDraggableObjectAtPosition( PointerInWorld(), myDragEverything );
    if( !object )
        return false;
    if( myRopeMode )
    {
        // A rope is drawn from an object, not the object dragged.
        myPhysicsTask->ReleaseDraggableObject( object );
        return false;
    }
    myDragging = true;
    myDraggedObject = object;
    const ceng::CPoint<int> pointer = PointerAsInt();
    const ceng::CPoint<int> at = object->GetScreenPosition();
    // The object's screen position minus the pointer; MouseMove adds it back, so the object keeps
    // the spot where it was grabbed.
    myGrabOffset = ceng::CPoint<int>( at.x - pointer.x, at.y - pointer.y );

    const int type = object->GetType();
    // Types outside 1 to 3 get an empty pointer, so no indicator is shown for them.
    myIndicator = type >= 1 && type <= 3 ? myTypeIndicators[ type - 1 ] : ceng::CSmartPtr<ceng::CSprite>();
    if( myIndicator.Get() )
    {
        const ceng::CPoint<int> centre = GetMousePositionInScreen();
        myIndicator->MoveCenterTo( centre.x, centre.y );
        myIndicator->SetVisibility( true );
        myIndicator->SetAlpha( 255 );
    }
    // Restarting the pulse clock means the first 100 ms keep the full alpha set just above.
    myIndicatorTimeMs = 0;
    myIndicatorShown = true;
    if( SaveEveryGrab() )
        SaveDraggableToFile( grab_debug_file );
    return true;
}

void CEditorMouseController::Drop()
{
    // Drop runs only while myDragging is set, so the object is still held here.
    myDraggedObject->EndDragging();
    myDragging = false;
    myPhysicsTask->ReleaseDraggableObject( myDraggedObject );
    myDraggedObject = nullptr;
    if( myIndicator.Get() )
        myIndicator->SetVisibility( false );
    myIndicatorShown = false;
}

void CEditorMouseController::MouseButtonDown( unsigned int button )
{
    if( button == finger_button )
    {
        // A press during a drag is swallowed. A successful grab also ends the press, so no stroke
        // starts over a grabbed object.
        if( myDragging || Grab() )
            return;
        if( myDrawingToBackground )
            myBackgroundStroke = true;
        CMouseController::MouseButtonDown( finger_button );
    }
    else if( button == right_button )
    {
        if( !myDragging && myPhysicsTask )
            myPhysicsTask->EditorRemoveObject( PointerInWorld() );
    }
    else
        CMouseController::MouseButtonDown( button );
}

void CEditorMouseController::MouseButtonUp( unsigned int button )
{
    // The drag is checked first, so a release that drops an object never ends a background stroke.
    if( button == finger_button && myDragging )
        Drop();
    else if( button == finger_button && myBackgroundStroke )
        EndBackgroundStroke();
    else
        CMouseController::MouseButtonUp( button );
}

void CEditorMouseController::EndBackgroundStroke()
{
    // The flag is cleared first, so every exit below leaves the controller ready for the next
    // press.
    myBackgroundStroke = false;
    // No stroke began for this press, as when the base controller did not start one, so there is
    // nothing to finish.
    if( !myMouseDown )
        return;
    myMouseDown = false;
    unlockScreenDirection();
    // The points are copied out before the path is cleared.
    const std::vector<CVector2<float> > points = myMousePath->GetPathPoints();
    myMousePath->Clear();
    if( !myDrawingInterface )
        return;
    const ceng::CSmartPtr<ceng::CSprite> sprite = myDrawingInterface->EndDrawing();
    CBackgroundHandler* background = myPhysicsTask ? myPhysicsTask->GetBackgroundHandler() : nullptr;
    // The drawing has already ended here, so without a background handler the stroke is simply
    // dropped.
    if( !background )
        return;
    CQuilloDrawingData* data =
        new CQuilloDrawingData( points, myDrawingInterface->GetDrawingColor(), ceng::CPoint<int>( 0, 0 ) );
    data->myBrush = myDrawingInterface->GetBrush();
    data->myBrushFile = myDrawingInterface->GetBrushFile();
    background->AddDrawingData( data, sprite );
}

void CEditorMouseController::MouseMove( const CVector2<float>& p )
{
    if( !myDragging )
    {
        CMouseController::MouseMove( p );
        return;
    }
    // The pointer is cut to whole pixels before the grab offset is added.
    myDraggedObject->DragTo(
        ceng::CPoint<int>( static_cast<int>( p.x ) + myGrabOffset.x, static_cast<int>( p.y ) + myGrabOffset.y ) );
    // The base controller still sees the move, keeping its pointer current for the indicator and
    // for PointerInWorld.
    CMouseController::MouseMove( p );
    if( myIndicatorShown && myIndicator.Get() )
    {
        const ceng::CPoint<int> centre = GetMousePositionInScreen();
        myIndicator->MoveCenterTo( centre.x, centre.y );
    }
}

bool CEditorMouseController::IsMouseDown() const
{
    // Counting a drag as a press lets the level editor block toolbar hover and drag-ins while an
    // object is held.
    return myMouseDown || myDragging;
}

bool CEditorMouseController::IsEditor() const
{
    return true;
}

bool CEditorMouseController::AddUserPin( const CVector2<float>& position, const ceng::CSmartPtr<ceng::CSprite>& )
{
    // The pin must land on an object at that position; the sprite argument is not used.
    if( !myPhysicsTask || !myPhysicsTask->CanCreateAnyOne() || !myPhysicsTask->GetObjectAtPosition( position ) )
        return false;
    myPhysicsTask->AddWallPin( new CWallPin( Camera()->ConvertPhysicsToScreen( position ), user_pin_wall_pin_type ),
                               true );
    return true;
}

void CEditorMouseController::RotateDraggable( float angle )
{
    if( !myDragging )
        return;
    const ceng::CPoint<int> pointer = PointerAsInt();
    myDraggedObject->RotateAround( pointer, angle );
    const ceng::CPoint<int> at = myDraggedObject->GetScreenPosition();
    // Recomputed because rotating moves the object's position; without it the next MouseMove would
    // snap the object back.
    myGrabOffset = ceng::CPoint<int>( at.x - pointer.x, at.y - pointer.y );
}

int CEditorMouseController::IndicatorAlphaAt( unsigned int tMs )
{
    // t is capped at 1100, so the rising branch can never exceed 255.
    const int t = static_cast<int>( std::min( tMs, pulse_end_ms ) );
    if( tMs <= pulse_hold_ms )
        return -1;
    if( tMs < pulse_low_ms )
        return ( static_cast<int>( pulse_low_ms ) - t ) * 127 / 500 + 128;
    if( tMs < pulse_end_ms )
        return std::min( 255, ( t - static_cast<int>( pulse_low_ms ) ) * 127 / 500 + 128 );
    return 255;
}

void CEditorMouseController::UpdateDraggingAction( unsigned int elapsedMs )
{
    // The alpha comes from the time before this call's elapsed time is added, so each step shows
    // the previous position in the pulse.
    const int alpha = IndicatorAlphaAt( myIndicatorTimeMs );
    if( alpha >= 0 && myIndicator.Get() )
        myIndicator->SetAlpha( static_cast<unsigned char>( alpha ) );
    // Past the end of the pulse the clock restarts from 0 plus this step's elapsed time.
    if( myIndicatorTimeMs >= pulse_end_ms )
        myIndicatorTimeMs = 0;
    myIndicatorTimeMs += elapsedMs;
}

bool CEditorMouseController::SaveDraggableToFile( const std::string& file )
{
    // True with nothing grabbed or no physics task, so only a failed write returns false.
    return !myDraggedObject || !myPhysicsTask || myPhysicsTask->SaveDraggableToFile( myDraggedObject, file );
}

void CEditorMouseController::SetDrawingToBackground( bool on )
{
    myDrawingToBackground = on;
    // Turning the mode off mid-stroke lets the release go to the base controller as a normal
    // stroke.
    if( !on )
        myBackgroundStroke = false;
}

} // namespace quillo
