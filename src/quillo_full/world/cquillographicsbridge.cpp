/*
 * Ties a Box2D body to the sprite that shows it: UpdatePosition moves and turns the sprite only
 * when the body's pose changed and, with a debug option, queues outlines of its fixtures.
 * Serialize writes or reads a body's XML: id, tint, collision listener, reset flag, picture kind,
 * initial rotation, turning point as a fraction of the picture, and file name or drawing data.
 * Bridges live as body user data through GetGraphicsBridge and SetGraphicsBridge, and rope pieces
 * link neighbouring bodies, which the destructor unlinks. A file-wide counter rises on each SetId
 * and SetGraphicsBridge, so callers can tell that bridges changed.
 */
#include "quillo_full/world/cquillographicsbridge.h"

#include <cmath>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include "ceng/gfx/d3d/globald3d.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/containers/anycontainer.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/math/color_serialize.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/timer/globaltimer.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/utils/cpointserializer.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/world/icollisionlistener.h"
#include "quillo_full/world/physics/cphysicsworld.h"
#include "quillo_full/world/scripting_utils.h"

namespace quillo {

namespace {

// Outlines are shown only once a new body has settled on screen.
const unsigned int wireframe_delay_ms = 500;
// Sixteen steps of circle_outline_step make a full turn; QueueClosedOutline adds the closing
// segment back to the first point.
const int circle_outline_points = 16;
const float circle_outline_step = 0.3926991f; // radians, a sixteenth of a turn

// Default sprite colour; WriteXml leaves out a colour equal to it, and ReadXml tints only when the
// colour read differs from it.
const ceng::CColor<unsigned char> white( 255, 255, 255, 255 );


// See GetBridgeChangeCount.
uint64_t bridge_changes = 0;

// The sprite kinds of the "type" attribute.
const char* const type_file = "file";
// The two drawing kinds pick which drawing-data class ReadXml creates before reading
// "DrawingData".
const char* const type_drawing = "drawing";
const char* const type_drawing_collection = "drawing_collection";
// A "CenterPoint" component at or below this was not given.
const float no_centre = -10000.0f;
// The farthest a picture's turning point may lie from its corner, in picture sizes: a
// picture of the largest size keeps it far inside a whole pixel number.
const float max_centre_fraction = 100.0f;
// A centre written from a whole pixel comes back, after six digits, a hair short of it; this
// much (in pixels) is added before the fraction of a pixel is dropped.
const float centre_pixel_slack = 0.001f;
// GetDrawingData leaves this many pixels between the drawing and the sprite's corner.
const float drawing_margin = 5.0f;

// Numbers every bridge with a collision listener that is read, across all levels of the run.
int unique_id_counter = 0;

// Only fully opaque white counts: a white with any transparency is written and re-applied as a
// tint.
bool IsWhite( const ceng::CColor<unsigned char>& colour )
{
    return colour.r == 255 && colour.g == 255 && colour.b == 255 && colour.a == 255;
}

// Converts through the camera singleton, so outlines follow the current view.
ceng::CPoint<int> ToScreen( const b2Vec2& metres )
{
    return CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( ceng::math::CVector2<float>( metres.x, metres.y ) );
}

// Queues a closed polyline through the screen points of the physics points.
void QueueClosedOutline( const b2Vec2* points, int count, const ceng::CColor<unsigned char>& colour )
{
    // count must be above zero, since front() repeats the first screen point to close the line.
    ceng::impl::CDirect3DDebugLines::DebugDrawing drawing;
    drawing.myColor = colour;
    for( int i = 0; i < count; ++i )
        drawing.myPoints.push_back( ToScreen( points[ i ] ) );
    drawing.myPoints.push_back( drawing.myPoints.front() );
    ceng::impl::CGlobalD3D::GetSingletonPtr()->myDebugLines.AddDebugLineDrawing( drawing );
}

} // namespace

// Looks only at the first "GameSpecificData" child: true when its text is the ball's or the
// ground's id, false when there is no such child.
bool NamesPlayersBody( const ceng::CXmlNode* node )
{
    const std::vector<ceng::CXmlNode*> ids = ChildrenNamed( node, "GameSpecificData" );
    return !ids.empty() && ( ids.front()->GetContent() == ball_body_id || ids.front()->GetContent() == ground_body_id );
}

// Corners run from the max corner round the box; the outline's closing segment comes back to it.
void DrawABox( const types::hack_AABB& box, const ceng::CColor<unsigned char>& colour )
{
    const b2Vec2 corners[] = { b2Vec2( box.max_x, box.max_y ), b2Vec2( box.min_x, box.max_y ),
                               b2Vec2( box.min_x, box.min_y ), b2Vec2( box.max_x, box.min_y ) };
    QueueClosedOutline( corners, 4, colour );
}

// myAngle starts at 1, so a first UpdatePosition at angle 0 counts as a change and places the
// sprite. The creation time starts the delay before outlines show.
CQuilloGraphicsBridge::CQuilloGraphicsBridge( const ceng::CSmartPtr<ceng::CSprite>& sprite ) :
    mySprite( sprite ),
    mySpriteColor( white ),
    myAngle( 1.0f ),
    myInitialRotation( 0.0f ),
    myCreationTimeMs( ceng::CGlobalTimer::GetTime() ),
    myBody( nullptr ),
    myNextRopeBody( nullptr ),
    myPreviousRopeBody( nullptr )
{
}

// Unlinks each rope neighbour only while its link still points at this bridge's body, so a
// neighbour already relinked elsewhere is left alone.
CQuilloGraphicsBridge::~CQuilloGraphicsBridge()
{
    if( CQuilloGraphicsBridge* next = GetGraphicsBridge( myNextRopeBody ) )
        if( next->myPreviousRopeBody == myBody )
            next->myPreviousRopeBody = nullptr;
    if( CQuilloGraphicsBridge* previous = GetGraphicsBridge( myPreviousRopeBody ) )
        if( previous->myNextRopeBody == myBody )
            previous->myNextRopeBody = nullptr;
}

// Outlines are queued on every call once the delay has passed, moved or not; the sprite is
// redrawn, and extra stored, only when position or angle differ.
void CQuilloGraphicsBridge::UpdatePosition( const ceng::math::CVector2<float>& position, float angle,
                                            const ceng::math::CVector2<float>& extra )
{
    if( CGlobalOptions::GetSingletonPtr()->debug->physicsShowWireframeCollisions && mySprite.Get() &&
        ceng::CGlobalTimer::GetTime() - myCreationTimeMs > wireframe_delay_ms )
        QueueWireframe();

    if( position.x != myPosition.x || position.y != myPosition.y || angle != myAngle )
    {
        myPosition = position;
        myAngle = angle;
        myExtra = extra;
        Redraw();
    }
}

// The sprite turns by the body's angle less its initial rotation: a body at 1.5 radians with an
// initial rotation of 0.5 shows its picture turned 1.0. Its centre then goes to the body's screen
// point.
void CQuilloGraphicsBridge::Redraw()
{
    const ceng::CPoint<int> screen = CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( myPosition );
    if( mySprite.Get() )
    {
        mySprite->RotateTest( myAngle - myInitialRotation );
        mySprite->MoveCenterTo( screen.x, screen.y );
    }
}

// Circles are drawn as sixteen-point loops and polygons through their transformed vertices;
// fixtures of any other shape type are skipped.
void CQuilloGraphicsBridge::QueueWireframe() const
{
    if( !myBody )
        return;
    const b2Transform& pose = myBody->GetTransform();
    for( const b2Fixture* fixture = myBody->GetFixtureList(); fixture; fixture = fixture->GetNext() )
    {
        const b2Shape* shape = fixture->GetShape();
        if( shape->GetType() == b2Shape::e_circle )
        {
            const b2Vec2 centre = b2Mul( pose, static_cast<const b2CircleShape*>( shape )->m_p );
            b2Vec2 points[ circle_outline_points ];
            for( int i = 0; i < circle_outline_points; ++i )
            {
                const float a = circle_outline_step * static_cast<float>( i );
                points[ i ].Set( std::cos( a ) * shape->m_radius + centre.x, std::sin( a ) * shape->m_radius + centre.y );
            }
            QueueClosedOutline( points, circle_outline_points, white );
        }
        else if( shape->GetType() == b2Shape::e_polygon )
        {
            const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>( shape );
            b2Vec2 points[ b2_maxPolygonVertices ];
            for( int i = 0; i < polygon->m_count; ++i )
                points[ i ] = b2Mul( pose, polygon->m_vertices[ i ] );
            if( polygon->m_count > 0 )
                QueueClosedOutline( points, polygon->m_count, white );
        }
    }
}

// Without a file system or a current node nothing is read or written.
void CQuilloGraphicsBridge::Serialize( ceng::CXmlFileSys* fs )
{
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    if( fs->IsWriting() )
        WriteXml( fs );
    else
        ReadXml( fs );
}

// Each id change raises the change counter, even when the id is the same.
void CQuilloGraphicsBridge::SetId( const std::string& id )
{
    myId = id;
    ++bridge_changes;
}

// A body without a sprite writes only its id, a non-white colour, its listener and the reset flag.
// A drawing kind that is neither single nor collection writes an empty "type", which ReadXml loads
// as no picture.
void CQuilloGraphicsBridge::WriteXml( ceng::CXmlFileSys* fs )
{
    ceng::XmlBindChild( fs, "GameSpecificData", myId );
    if( !IsWhite( mySpriteColor ) )
    {
        ceng::CColorSerializer<ceng::CColor<unsigned char> > colour( mySpriteColor );
        ceng::XmlBindChild( fs, "SpriteColor", colour );
    }
    if( myCollisionListener )
        ceng::XmlBindChild( fs, "CollisionListener", *myCollisionListener );
    // The ball always gets the reset flag, matching ReadXml, which gives the ball a rest record
    // whatever the flag says.
    if( myRestRecord || myId == ball_body_id )
    {
        bool reset = true;
        ceng::XmlBindAttribute( fs, "reset_phys_pos", reset );
    }
    if( !mySprite.Get() )
        return;

    std::string type = type_file;
    if( myDrawingData )
        type = myDrawingData->GetType() == CQuilloDrawingData::type_single       ? type_drawing
               : myDrawingData->GetType() == CQuilloDrawingData::type_collection ? type_drawing_collection
                                                                                  : "";
    ceng::XmlBindAttribute( fs, "type", type );
    ceng::XmlBindChild( fs, "InitialRotation", myInitialRotation );

    // The turning point as a fraction of the sprite's size; a sprite of no size counts as centred.
    // A turned sprite keeps its pivot relative to where the turned picture lies, so the pivot
    // is turned back onto the unturned picture, where it was set in whole pixels: written as
    // it stands, every load would turn it once more. It is taken from where the turn put the
    // picture before its corner was rounded to a pixel (the pivot's x, y): from the rounded
    // corner it would be up to half a pixel off, and a turned picture's centre would move a
    // pixel on some reloads.
    const ceng::CRect<int> rect = mySprite->GetRect();
    // Falls back to the picture's middle when there is no pivot or the sprite has no size.
    ceng::math::CVector2<float> centre( 0.5f, 0.5f );
    const ceng::CSprite::CCenterPointImpl* pivot = mySprite->GetCenterPointImpl();
    if( pivot && rect.w > 0 && rect.h > 0 )
    {
        const ceng::math::CVector2<float> middle( 0.5f * static_cast<float>( rect.w ), 0.5f * static_cast<float>( rect.h ) );
        // Example with no turn: a pivot 10 pixels right and 5 down from the corner of a 40 by 20
        // picture is written as (0.25, 0.25).
        ceng::math::CVector2<float> unturned( pivot->myCenterX + static_cast<float>( rect.x ) - pivot->myX,
                                              pivot->myCenterY + static_cast<float>( rect.y ) - pivot->myY );
        unturned.Rotate( middle, -pivot->myAngle );
        centre = ceng::math::CVector2<float>( std::round( unturned.x ) / static_cast<float>( rect.w ),
                                              std::round( unturned.y ) / static_cast<float>( rect.h ) );
    }
    CPointSerializer<ceng::math::CVector2<float> > centreSerializer( &centre );
    ceng::XmlBindChild( fs, "CenterPoint", centreSerializer );

    if( myDrawingData )
        ceng::XmlBindChild( fs, "DrawingData", *myDrawingData );
    else
    {
        // Only the stored form of the file name is written, not the sprite's full path.
        std::string file = StoredFileName( mySprite->GetFilename() );
        ceng::XmlBindChild( fs, "GfxFilename", file );
    }
}

// The owner is reset before reading, so sprites and drawings come from a fresh CLevelOwner. A
// "type" other than the three known kinds leaves mySprite as it was.
void CQuilloGraphicsBridge::ReadXml( ceng::CXmlFileSys* fs )
{
    myOwner = CLevelOwner();
    ceng::XmlBindChild( fs, "GameSpecificData", myId );
    bool reset = false;
    ceng::XmlBindAttribute( fs, "reset_phys_pos", reset );
    if( reset || myId == ball_body_id )
        CreateRestRecord();
    ceng::CColorSerializer<ceng::CColor<unsigned char> > colour( mySpriteColor );
    ceng::XmlBindChild( fs, "SpriteColor", colour );
    ReadCollisionListener( fs );

    std::string type;
    ceng::XmlBindAttribute( fs, "type", type );
    ceng::XmlBindChild( fs, "InitialRotation", myInitialRotation );
    // A rotation that is not finite becomes 0 with a warning, since it would spoil every Redraw.
    if( !std::isfinite( myInitialRotation ) )
    {
        ceng::CLog::GetSingletonPtr()->Write( "%s Body %s: its picture's rotation is not a number; 0 is used.\n",
                                              ceng::warning_prefix, ceng::QuotedText( myId ).c_str() );
        myInitialRotation = 0.0f;
    }
    // Starts below no_centre so a missing "CenterPoint" reads as not given.
    ceng::math::CVector2<float> centre( no_centre, no_centre );
    CPointSerializer<ceng::math::CVector2<float> > centreSerializer( &centre );
    ceng::XmlBindChild( fs, "CenterPoint", centreSerializer );

    if( type == type_file )
    {
        std::string file;
        ceng::XmlBindChild( fs, "GfxFilename", file );
        // An empty result from LevelFileName leaves the body with no picture.
        file = LevelFileName( "Body " + ceng::QuotedText( myId, 40 ) + "'s picture", file );
        if( !file.empty() )
            mySprite = myOwner.Sprite( LevelFilePath( file ) );
    }
    else if( type == type_drawing || type == type_drawing_collection )
    {
        myDrawingData.reset( type == type_drawing ? new CQuilloDrawingData : new CQuilloDrawingDataCollection );
        ceng::XmlBindChild( fs, "DrawingData", *myDrawingData );
        mySprite = myOwner.Drawing( myDrawingData.get() );
    }

    // At or below no_centre counts as not given; beyond max_centre_fraction (or not a number)
    // no sprite could turn about it.
    const bool notGiven = centre.x <= no_centre || centre.y <= no_centre;
    // A missing centre fails this test too, so it gets no warning and no turning point. A NaN
    // fails it as well, because fabs of NaN compares false.
    const bool usable = std::fabs( centre.x ) <= max_centre_fraction && std::fabs( centre.y ) <= max_centre_fraction;
    if( !usable && !notGiven )
        ceng::CLog::GetSingletonPtr()->Write( "%s Body %s: its picture's \"CenterPoint\" (%g, %g) is not a fraction of "
                                              "its size from -%g to %g; the picture turns about its middle.\n",
                                              ceng::warning_prefix, ceng::QuotedText( myId, 40 ).c_str(), centre.x,
                                              centre.y, max_centre_fraction, max_centre_fraction );
    if( mySprite.Get() && usable )
    {
        const ceng::CRect<int> rect = mySprite->GetRect();
        // Example: (0.25, 0.5) on a 40 by 20 picture gives the point (10, 10). A 0.3 read back as
        // 0.29999 on a 30-pixel side gives 8.9997, and the slack lifts it to 9 before the fraction
        // is dropped.
        mySprite->SetCenterPoint( static_cast<int>( centre.x * static_cast<float>( rect.w ) + centre_pixel_slack ),
                                  static_cast<int>( centre.y * static_cast<float>( rect.h ) + centre_pixel_slack ) );
    }
    // The colour was read into mySpriteColor itself; this pushes it to the newly loaded sprite as
    // a tint.
    if( !IsWhite( mySpriteColor ) )
        SetSpriteColor( mySpriteColor );
    if( myCollisionListener )
    {
        // The counter is never reset, so ids made unique here keep rising across levels.
        ++unique_id_counter;
        myCollisionListener->SetUniqueId( unique_id_counter );
        myId = ConvertUniqueId( myId, std::to_string( unique_id_counter ) );
    }
}

// Without a "CollisionListener" child, SetCollisionListener gets null and drops any listener held
// before. A child with no "type" attribute asks CreateNew for the empty type.
void CQuilloGraphicsBridge::ReadCollisionListener( ceng::CXmlFileSys* fs )
{
    ICollisionListener* listener = nullptr;
    if( fs->HasChildNamed( "CollisionListener" ) )
    {
        ceng::CXmlNode* node = fs->FindChildByName( "CollisionListener" );
        std::string type;
        if( node->HasAttribute( "type" ) )
            type = ceng::CAnyContainerCast<std::string>( node->GetAttributeValue( "type" ) );
        listener = ICollisionListener::CreateNew( type );
        if( listener )
            ceng::XmlConvertTo( node, *listener );
        else
            ceng::CLog::GetSingletonPtr()->Write( "%s Body %s: a collision listener of the type %s is not known; "
                                                  "the body has none.\n",
                                                  ceng::warning_prefix, ceng::QuotedText( myId ).c_str(),
                                                  ceng::QuotedText( type ).c_str() );
    }
    SetCollisionListener( listener );
}

// The collision listener, if any, is given the same body, so it must be set before SetBody for it
// to learn the body.
void CQuilloGraphicsBridge::SetBody( void* body )
{
    myBody = static_cast<b2Body*>( body );
    if( myCollisionListener )
        myCollisionListener->SetBody( body );
}

void CQuilloGraphicsBridge::SetSprite( const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    mySprite = sprite;
}

// The colour is kept even without a sprite, so WriteXml still writes it.
void CQuilloGraphicsBridge::SetSpriteColor( const ceng::CColor<unsigned char>& colour )
{
    mySpriteColor = colour;
    if( !mySprite.Get() )
        return;
    if( ceng::IPixel* surface = mySprite->GetPixelData( mySprite.Get() ) )
        surface->SetState( ceng::IPixel::state_tint, ceng::CAnyContainer( colour ) );
}

// Takes ownership and deletes any listener held before; null leaves none.
void CQuilloGraphicsBridge::SetCollisionListener( ICollisionListener* listener )
{
    myCollisionListener.reset( listener );
}

void CQuilloGraphicsBridge::SetDrawingData( CQuilloDrawingData* data )
{
    myDrawingData.reset( data );
}

// Returns a clone moved so that its lowest corner lies drawing_margin pixels inside the sprite's
// corner. Example: sprite at (100, 50), lowest corner (3, 4): the move is (102, 51), putting that
// corner at (105, 55). Without drawing data the clone call returns null.
CQuilloDrawingData* CQuilloGraphicsBridge::GetDrawingData() const
{
    CQuilloDrawingData* clone = CQuilloDrawingData::CreateClone( myDrawingData.get() );
    if( !clone )
        return nullptr;
    const ceng::math::CVector2<float> corner = clone->FindLowestCorner();
    ceng::math::CVector2<float> sprite( 0.0f, 0.0f );
    if( mySprite.Get() )
        sprite = ceng::math::CVector2<float>( static_cast<float>( mySprite->GetX() ), static_cast<float>( mySprite->GetY() ) );
    clone->MoveBy( ceng::math::CVector2<float>( sprite.x - ( corner.x - drawing_margin ), sprite.y - ( corner.y - drawing_margin ) ) );
    return clone;
}

// The body may be null, as for rope pieces, which get theirs later through SetBody.
CQuilloGraphicsBridge* CQuilloGraphicsBridgeFactory::CreateNew( void* body, const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    CQuilloGraphicsBridge* bridge = new CQuilloGraphicsBridge( sprite );
    bridge->SetBody( body );
    return bridge;
}

ceng::physics::IGraphicsBridge* CQuilloGraphicsBridgeFactory::CreateNew( void* body )
{
    return CreateNew( body, ceng::CSmartPtr<ceng::CSprite>() );
}

// Returns null when the body's user data is null.
CQuilloGraphicsBridge* GetGraphicsBridge( const b2Body* body )
{
    // Stored as the interface, so bridges made through either factory call read back alike.
    auto* bridge = static_cast<ceng::physics::IGraphicsBridge*>( physics::GetBodyUserData( body ) );
    return static_cast<CQuilloGraphicsBridge*>( bridge );
}

// Every store raises the change counter read by GetBridgeChangeCount.
void SetGraphicsBridge( b2Body* body, CQuilloGraphicsBridge* bridge )
{
    physics::SetBodyUserData( body, static_cast<ceng::physics::IGraphicsBridge*>( bridge ) );
    ++bridge_changes;
}

uint64_t GetBridgeChangeCount()
{
    return bridge_changes;
}

} // namespace quillo
