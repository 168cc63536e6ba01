#include "quillo_full/gameplay/cmousecontroller.h"

#include <algorithm>
#include <memory>

#include "Direct3D/screen_direction.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/utils/random/random.h"
#include "ceng/utils/timer/globaltimer.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/drawing/cmousecursor.h"
#include "quillo_full/drawing/cmousepath.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/drawing/cshape.h"
#include "quillo_full/drawing/cshaperecognition.h"
#include "quillo_full/gameplay/imousecontrollerlistener.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cquillographicsbridge.h"
#include "quillo_full/world/cuserpin.h"

namespace quillo {

using ceng::math::CVector2;

namespace {

// A stroke must reach this far (screen pixels) along x or y to be anything.
const float min_stroke_extent_px = 5.0f;
// A stroke that starts on a pin is carried to the pins' anchors when its ends lie further
// than this from them (squared metres).
const float rope_fix_distance_sq = 0.04f;
// The smallest side of a box made around a stroke that recognition could not use (metres).
const float min_box_side = 0.05f;
// A release this soon after fewer moves is quick (moves since the press).
const int quick_max_moves = 3;
// The view zoom stays within these.
const float min_zoom = 1.0f;
const float max_zoom = 10.0f;

// True when a shape's bounds are below "userPinMaxWidths" (metres): a pin, not a body.
bool IsPinSized( const CShape& shape )
{
    const types::hack_AABB& bounds = shape.GetBounds();
    const float w = bounds.max_x - bounds.min_x;
    const float h = bounds.max_y - bounds.min_y;
    const CVector2<float>& pinSize = Gameplay().userPinMaxWidths;
    return w >= 0.0f && w < pinSize.x && h >= 0.0f && h < pinSize.y;
}

CCamera* Camera()
{
    return CCamera::GetSingletonPtr();
}

CMouseCursor* Cursor()
{
    return CMouseCursor::GetSingletonPtr();
}

bool CursorHidden()
{
    return Cursor()->GetCursorType() == CMouseCursor::cursor_hidden_cursor;
}

ceng::CPoint<int> AsInt( const CVector2<float>& p )
{
    return ceng::CPoint<int>( static_cast<int>( p.x ), static_cast<int>( p.y ) );
}

// A screen point (pixels, truncated to whole pixels first) in metres.
CVector2<float> ScreenToPhysics( const CVector2<float>& p )
{
    return Camera()->ConvertScreenToPhysics( AsInt( p ) );
}

CVector2<float> PhysicsToScreen( const CVector2<float>& metres )
{
    const ceng::CPoint<int> p = Camera()->ConvertPhysicsToScreen( metres );
    return CVector2<float>( static_cast<float>( p.x ), static_cast<float>( p.y ) );
}

ceng::CColor<unsigned char> RedBlueSwapped( const ceng::CColor<unsigned char>& c, unsigned char alpha )
{
    return ceng::CColor<unsigned char>( c.b, c.g, c.r, alpha );
}

// What a stroke becomes: the recognised shape, or a box made around the stroke when the shape
// is of no use (metres, radians; vertices relative to position).
struct CStrokeObject
{
    int type = CShape::type_box;
    CVector2<float> position;
    float angle = 0.0f;
    CVector2<float> size;
    std::vector<CVector2<float> > vertices;
};

CStrokeObject FromShape( const CShape& shape )
{
    CStrokeObject object;
    object.type = shape.GetType();
    object.position = shape.GetPosition();
    object.angle = shape.GetAngle();
    object.size = shape.GetSize();
    object.vertices = shape.GetVertices( CVector2<float>( 0.0f, 0.0f ), 0.0f );
    return object;
}

// An upright box around the points (metres), each side at least min_box_side.
CStrokeObject GetBoundingBoxShape( const std::vector<CVector2<float> >& points )
{
    CVector2<float> low( 100000.0f, 100000.0f );
    CVector2<float> high( -100000.0f, -100000.0f );
    for( const CVector2<float>& p : points )
    {
        low.x = std::min( low.x, p.x );
        low.y = std::min( low.y, p.y );
        high.x = std::max( high.x, p.x );
        high.y = std::max( high.y, p.y );
    }
    CStrokeObject box;
    box.size = CVector2<float>( std::max( high.x - low.x, min_box_side ), std::max( high.y - low.y, min_box_side ) );
    box.position = low + box.size * 0.5f;
    return box;
}

// Keeps a pan offset (screen pixels) such that the view at zoom z still covers the screen.
CVector2<float> LimitPan( CVector2<float> offset, float z )
{
    offset.x = std::max( std::min( offset.x, 240.0f * z ), 480.0f - 240.0f * z );
    offset.y = std::max( std::min( offset.y, 160.0f * z ), 320.0f - 160.0f * z );
    return offset;
}

float LimitZoom( float z )
{
    return std::max( std::min( z, max_zoom ), min_zoom );
}

} // namespace

CMouseController::CMouseController() :
    myPhysicsTask( nullptr ),
    myMouseDown( false ),
    myMoveCount( 0 ),
    myMousePath( new CMousePath ),
    myDrawingInterface( new CDrawingInterface( true ) ),
    myRemoveable( true ),
    myRandomColorAfterStroke( false ),
    myLastButtonUpMs( 0 ),
    myLastPressOnBall( false ),
    myLastPressMs( 0 ),
    myLastPressAt( 0.0f, 0.0f ),
    myOverBall( false ),
    myCursorFeedback( true ),
    myStatic( false ),
    myRopeMode( false ),
    myListener( nullptr )
{
    Cursor()->PushCursorState( CMouseCursor::cursor_draw_icon );
    unlockScreenDirection();
}

CMouseController::~CMouseController()
{
    if( myRefusedSign )
        Cursor()->PopCursorState();
    Cursor()->PopCursorState();
    unlockScreenDirection();
}

void CMouseController::MouseMove( const CVector2<float>& p )
{
    ++myMoveCount;
    myPointer = p;
    if( myMouseDown )
    {
        if( myDrawingInterface )
            myDrawingInterface->DrawTo( AsInt( p ) );
        myMousePath->AddPoint( p );
    }
    CheckMouseCursorChanges();
}

void CMouseController::MouseButtonDown( unsigned int button )
{
    myMoveCount = 0;
    const CVector2<float> pp = ScreenToPhysics( myPointer );
    const bool secondTapOfBall = IsSecondTapOfBall( button );

    if( ( button == 1 || button == 4 ) && myOverBall )
    {
        const CVector2<float> direction( button == 1 ? 1.0f : -1.0f, 0.0f );
        if( KickTheBall( PointerAsInt(), direction ) )
            return;
        ShowKickRefused();
    }
    if( secondTapOfBall )
        return;

    if( CursorHidden() )
        return;

    if( button == 1 && !myMouseDown )
    {
        myMouseDown = true;
        lockScreenDirection();
        myMousePath->AddPoint( myPointer );
        if( myDrawingInterface )
            myDrawingInterface->StartDrawing( PointerAsInt() );
        if( myPhysicsTask )
            myMousePath->SetStartPin( myPhysicsTask->GetUserPinAtPosition( pp, Gameplay().ropeUserPinExtraRadius ) );
    }
    else if( button == 4 && Gameplay().useTheRightMouseButton )
    {
        RemoveStuff( PointerAsInt() );
        if( myListener )
            myListener->OnMouseRightClick( PointerAsInt() );
    }
}

void CMouseController::MouseButtonUp( unsigned int button )
{
    const unsigned int now = ceng::CGlobalTimer::GetTime();
    const bool quick = now - myLastButtonUpMs < Gameplay().touchpadDoubleClickTime && myMoveCount < quick_max_moves;
    myLastButtonUpMs = now;

    if( myMouseDown && button == 1 )
    {
        myMouseDown = false;
        unlockScreenDirection();
        const bool taken = HandleTheUserDrawing( quick, myMousePath.get() );
        if( myMoveCount != 0 && taken && myRandomColorAfterStroke )
            SetRandomDrawingColor();
    }
}

bool CMouseController::HandleTheUserDrawing( bool quick, CMousePath* path )
{
    const options::COptionsGameplay& options = Gameplay();
    const std::vector<CVector2<float> > points = path->GetPathPoints();

    // 1. Too short, or no room for another object.
    const float extent = std::max( path->GetPRight().x - path->GetPLeft().x, path->GetPBottom().y - path->GetPTop().y );
    if( points.size() < 2 || extent < min_stroke_extent_px || !myPhysicsTask || !myPhysicsTask->CanCreateAnyOne() )
    {
        path->Clear();
        if( myDrawingInterface )
            myDrawingInterface->CancelDrawing();
        return false;
    }

    // 2. A stroke from one pin to another is carried onto both pins' anchors. The pin the
    // stroke started on may have gone with its body while the stroke was drawn.
    CUserPin* startPin = path->GetStartPin();
    if( !myPhysicsTask->HasUserPin( startPin ) )
        startPin = nullptr;
    if( !quick && options.ropeAllowRopeFixing && startPin && path->GetSimplifiedPathPoints().size() >= 2 )
    {
        const CVector2<float> a = ScreenToPhysics( path->GetSimplifiedPathPoints().front() );
        const CVector2<float> b = ScreenToPhysics( path->GetSimplifiedPathPoints().back() );
        const CUserPin* endPin = myPhysicsTask->GetUserPinAtPosition( b, options.ropeUserPinExtraRadius );
        if( endPin && endPin != startPin )
        {
            if( ( a - startPin->GetAnchorPosition() ).LengthSquared() > rope_fix_distance_sq )
                path->PrependSimplifiedPoint( PhysicsToScreen( startPin->GetAnchorPosition() ) );
            if( ( b - endPin->GetAnchorPosition() ).LengthSquared() > rope_fix_distance_sq )
                path->AppendSimplifiedPoint( PhysicsToScreen( endPin->GetAnchorPosition() ) );
        }
    }

    // 3, 4. The recorder hears the stroke before it is recognised.
    if( myListener )
        myListener->OnMouseDrawing( path );
    const CShape shape = CShapeRecognition().Recognition( *path );

    // 5. The stroke's sprite as painted live. Without one it is painted from the points once
    // it is known what shows it: a body's sprite goes straight onto the surface it keeps.
    ceng::CSmartPtr<ceng::CSprite> sprite;
    if( myDrawingInterface )
        sprite = myDrawingInterface->EndDrawing();
    std::unique_ptr<CQuilloDrawingData> plain;
    if( !sprite.Get() )
    {
        const CVector2<float> middle = ( path->GetRectMin() + path->GetRectMax() ) * 0.5f;
        plain.reset( new CQuilloDrawingData( points, GetDrawingColor(), AsInt( middle ) ) );
    }
    // Paints the stroke from its points as drawn, once.
    const auto paintPlain = [&sprite, &plain]() {
        if( !plain )
            return;
        sprite = CreateDrawing( plain.get(), false, 1.0f );
        plain.reset();
    };

    // 6. With touchpad controls a quick stroke is a removal. Its picture is painted all the
    // same: the brush's turns draw on the game's random numbers, which replays repeat.
    if( options.touchpadControlsInUse && quick )
    {
        paintPlain();
        path->Clear();
        RemoveStuff( PointerAsInt() );
        if( myListener )
            myListener->OnMouseRightClick( PointerAsInt() );
        return false;
    }

    // 7. A small scribble sets a pin, which shows the stroke as painted.
    if( points.size() > 2 && IsPinSized( shape ) )
    {
        paintPlain();
        if( CheckForAPin( shape, sprite ) )
        {
            path->Clear();
            return true;
        }
    }

    // 8. Shapes of no use become a box around the stroke.
    CStrokeObject object = FromShape( shape );
    const bool outline = object.type == CShape::type_polygon || object.type == CShape::type_line;
    if( !outline && object.size.x == 0.0f && object.size.y == 0.0f )
    {
        std::vector<CVector2<float> > metres;
        for( const CVector2<float>& p : points )
            metres.push_back( ScreenToPhysics( p ) );
        metres.push_back( ScreenToPhysics( path->GetRectMin() ) );
        metres.push_back( ScreenToPhysics( path->GetRectMax() ) );
        object = GetBoundingBoxShape( metres );
    }
    else if( object.type == CShape::type_polygon && object.vertices.size() <= 2 )
    {
        // Around the vertices where they were drawn.
        object = GetBoundingBoxShape( shape.GetVertices( shape.GetPosition(), shape.GetAngle() ) );
    }

    // 9.
    path->Clear();

    // 10. A line from one pin to another becomes a rope.
    if( options.ropeInUse && object.vertices.size() >= 2 )
    {
        const CUserPin* startOnPin =
            myPhysicsTask->GetUserPinAtPosition( object.vertices.front() + object.position, options.ropeUserPinExtraRadius );
        const CUserPin* endOnPin =
            myPhysicsTask->GetUserPinAtPosition( object.vertices.back() + object.position, options.ropeUserPinExtraRadius );
        if( startOnPin && endOnPin && ( options.ropeOnePinRopesInUse || startOnPin != endOnPin ) )
            object.type = CShape::type_rope;
        if( myRopeMode )
            object.type = CShape::type_rope;
    }

    // The body keeps the stroke as it is stored, and its sprite is the one loading makes of
    // it, so that the level is written the same before and after it is read back. A rope
    // shows the stroke as painted.
    std::unique_ptr<CQuilloDrawingData> data;
    if( object.type != CShape::type_rope )
    {
        data.reset( new CQuilloDrawingData( points, GetDrawingColor(), AsInt( PhysicsToScreen( object.position ) ) ) );
        data->KeepPointsAsStored();
        if( myDrawingInterface )
        {
            data->myBrush = myDrawingInterface->GetBrush();
            data->myBrushFile = myDrawingInterface->GetBrushFile();
        }
        sprite = plain ? CreateFittedDrawing( *plain, *data ) : FitToDrawing( sprite, *data );
    }
    else
    {
        paintPlain();
    }

    // 11. Nothing can be shown for the stroke: no object either. Fitting keeps a sprite that
    // shows nothing as it is.
    if( !sprite.Get() || sprite->GetPixelData( sprite.Get() ) == nullptr ||
        sprite->GetPixelData( sprite.Get() )->GetType() == 0 )
    {
        if( myDrawingInterface )
            myDrawingInterface->CancelDrawing();
        myPhysicsTask->SetNeedShowCantCreateAnymore();
        return false;
    }
    const ceng::CRect<int> drawn = sprite->GetRect();

    // 12. The body.
    const int isStatic = myStatic ? 1 : 0;
    b2Body* body = nullptr;
    switch( object.type )
    {
    case CShape::type_box:
    case CShape::type_circle:
        body = myPhysicsTask->AddObject( object.position, object.angle, object.size, object.type, sprite, isStatic,
                                         myRemoveable, true );
        break;
    case CShape::type_polygon:
        body = myPhysicsTask->AddPolygonObject( object.position, object.angle, object.vertices, object.type, sprite,
                                                isStatic, myRemoveable, true );
        break;
    case CShape::type_line:
        body = myPhysicsTask->AddLineObject( object.position, object.angle, object.vertices, object.type, sprite, isStatic,
                                             myRemoveable, true );
        break;
    case CShape::type_rope:
        myPhysicsTask->AddRopeObject( object.position, object.angle, object.vertices, sprite, isStatic, myRemoveable,
                                      RedBlueSwapped( GetDrawingColor(), 255 ), true );
        return true;
    default:
        return true;
    }

    // 13. The sprite keeps the orientation it was drawn in; the body keeps the stroke.
    CQuilloGraphicsBridge* bridge = GetGraphicsBridge( body );
    if( bridge )
    {
        const bool roundOrBox = object.type == CShape::type_box || object.type == CShape::type_circle;
        if( roundOrBox && object.angle != 0.0f )
        {
            bridge->SetInitialRotation( object.angle );
            bridge->Redraw();
        }
        bridge->SetDrawingData( data.release() );
    }
    myPhysicsTask->UpdateUndoState();

    // 14. The bridge has centred the sprite on the body: turn it about the body's centre
    // instead and put it back where it was drawn.
    const int cx = static_cast<int>( drawn.w * 0.5 ) - drawn.x + sprite->GetX();
    const int cy = static_cast<int>( drawn.h * 0.5 ) - drawn.y + sprite->GetY();
    sprite->SetCenterPoint( cx, cy );
    sprite->MoveCenterTo( cx + drawn.x, cy + drawn.y );
    return true;
}

bool CMouseController::AddShapeToPlay( CMousePath* path )
{
    return HandleTheUserDrawing( false, path );
}

bool CMouseController::CheckForAPin( const CShape& shape, const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    if( !myPhysicsTask || !IsPinSized( shape ) )
        return false;
    const types::hack_AABB& bounds = shape.GetBounds();
    const float w = bounds.max_x - bounds.min_x;
    const float h = bounds.max_y - bounds.min_y;
    return AddUserPin( CVector2<float>( bounds.min_x + w / 2.0f, bounds.min_y + h / 2.0f ), sprite );
}

bool CMouseController::AddUserPin( const CVector2<float>& position, const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    if( !myPhysicsTask || !myPhysicsTask->CanCreateAnyOne() )
        return false;
    return myPhysicsTask->AddUserPin( position, sprite, GetDrawingColor(), true );
}

void CMouseController::MouseScroll( int dx, int dy )
{
    if( CursorHidden() )
        return;
    CCamera* camera = Camera();
    const CVector2<float> offset = camera->GetTransformOffset() + CVector2<float>( static_cast<float>( dx ), static_cast<float>( dy ) );
    camera->SetTransformOffset( LimitPan( offset, camera->GetTransformScale() ) );
}

void CMouseController::MouseZoom( unsigned short x, unsigned short y, int amount )
{
    if( myMouseDown )
        MouseButtonUp( 1 );
    if( CursorHidden() )
        return;
    CCamera* camera = Camera();
    const CVector2<float> m = camera->ConvertMousePosition( ceng::CPoint<int>( x, y ) );
    const float z0 = camera->GetTransformScale();
    const float z = LimitZoom( z0 * static_cast<float>( amount ) / 100.0f );
    const CVector2<float> offset = camera->GetTransformOffset() + CVector2<float>( 240.0f - m.x, 160.0f - m.y ) * ( z - z0 );
    camera->SetTransformScale( z );
    camera->SetTransformOffset( LimitPan( offset, z ) );
}

void CMouseController::MouseZoom( int, int amount )
{
    if( myMouseDown )
        MouseButtonUp( 1 );
    if( CursorHidden() )
        return;
    CCamera* camera = Camera();
    camera->SetTransformScale( LimitZoom( camera->GetTransformScale() * static_cast<float>( amount ) / 100.0f ) );
}

bool CMouseController::IsMouseDown() const
{
    return myMouseDown;
}

void CMouseController::SetDrawingColor( const ceng::CColor<unsigned char>& colour )
{
    if( !myDrawingInterface )
        return;
    myDrawingInterface->SetDrawingColor( colour );
    if( myCursorFeedback && Gameplay().customCursorsInUse )
        Cursor()->SetCursorColor( RedBlueSwapped( colour, colour.a ) );
}

void CMouseController::LoadBrushFromFile( const std::string& file )
{
    if( myDrawingInterface )
        myDrawingInterface->LoadBrushFromFile( file );
}

bool CMouseController::IsEditor() const
{
    return false;
}

void CMouseController::RemoveStuff( const ceng::CPoint<int>& point )
{
    if( myPhysicsTask )
        myPhysicsTask->RemoveObject( Camera()->ConvertScreenToPhysics( point ) );
}

void CMouseController::MousPathClear()
{
    myMousePath->Clear();
}

void CMouseController::SetRandomDrawingColor()
{
    if( myRandomColors.empty() )
        return;
    SetDrawingColor( myRandomColors[ ceng::Random( 0, static_cast<int>( myRandomColors.size() ) - 1 ) ] );
}

void CMouseController::ClearRandomColors()
{
    myRandomColors.clear();
}

void CMouseController::AddRandomDrawingColor( const ceng::CColor<unsigned char>& colour )
{
    myRandomColors.push_back( colour );
}

ceng::CPoint<int> CMouseController::PointerAsInt() const
{
    return AsInt( myPointer );
}

ceng::CColor<unsigned char> CMouseController::GetDrawingColor() const
{
    return myDrawingInterface ? myDrawingInterface->GetDrawingColor() : ceng::CColor<unsigned char>( 0, 0, 0, 255 );
}

} // namespace quillo
