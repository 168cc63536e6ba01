/*
 * Wall pins keep a physics point (metres) and a screen point (pixels) in step through the camera
 * singleton, and centre their sprite on the screen point after every move. A drag runs as DragTo
 * calls closed by EndDragging: the first call saves the sprite's depth and the end puts it back.
 * SetJoint writes the pin into its joint's user data so OfJoint can go from a joint back to its
 * pin. CWallPinsSerializer writes the physics task's list or replaces it with the pins read from
 * "WallPin" children.
 */
#include "quillo_full/world/cwallpin.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include <box2d/b2_joint.h>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/random/random.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/utils/levelxml.h"

namespace quillo {

namespace {

// A dragged pin is drawn in front of everything.
const int dragging_z = -10;
// The saved depth before the first drag.
const int no_saved_z = -10000;

// Wall pins come in the pictures "data/gfx/pin_02.xml" to "pin_05.xml".
const int first_pin_picture = 2;
const int last_pin_picture = 5;

// For example, n = 3 gives "data/gfx/pin_03.xml".
std::string PinPicture( int n )
{
    return "data/gfx/pin_0" + std::to_string( n ) + ".xml";
}

} // namespace

CWallPin::CWallPin() :
    mySingleRotationPoint( false ),
    myJoint( nullptr ),
    myDragging( false ),
    myRadius( Gameplay().wallPinInGameRadius ),
    mySavedZ( no_saved_z )
{
    // The picture number comes from ceng::Random between first_pin_picture and last_pin_picture.
    ShowSprite( PinPicture( ceng::Random( first_pin_picture, last_pin_picture ) ) );
}

CWallPin::CWallPin( const ceng::CPoint<int>& screenPoint, int n ) :
    mySingleRotationPoint( false ),
    myJoint( nullptr ),
    myDragging( false ),
    myRadius( Gameplay().wallPinInGameRadius ),
    mySavedZ( no_saved_z )
{
    ShowSprite( PinPicture( n ) );
    // Dragging and then ending the drag sets both points and leaves the sprite playing "normal" at
    // the depth it had on loading.
    DragTo( screenPoint );
    EndDragging();
}

CWallPin::~CWallPin() = default;

void CWallPin::ShowSprite( const std::string& file )
{
    mySpriteFile = file;
    // The old sprite is dropped first, so an empty file leaves the pin with no sprite at all.
    mySprite = ceng::CSmartPtr<ceng::CSprite>();
    if( !file.empty() )
        mySprite = myOwner.Sprite( LevelFilePath( file ) );
}

void CWallPin::CenterSprite()
{
    if( mySprite.Get() )
        mySprite->MoveCenterTo( myScreenPosition.x, myScreenPosition.y );
}

void CWallPin::DragTo( const ceng::CPoint<int>& screenPoint )
{
    // Only the first call of a drag saves the depth; a later call would save dragging_z and
    // restore that instead.
    if( !myDragging )
    {
        myDragging = true;
        if( mySprite.Get() )
        {
            mySprite->PlayAnimation( "on_drag" );
            mySavedZ = mySprite->GetZ();
            mySprite->SetZ( dragging_z );
        }
    }
    myScreenPosition = screenPoint;
    CenterSprite();
    myPhysicsPosition = CCamera::GetSingletonPtr()->ConvertScreenToPhysics( screenPoint );
}

void CWallPin::EndDragging()
{
    if( !myDragging )
        return;
    myDragging = false;
    if( mySprite.Get() )
    {
        mySprite->PlayAnimation( "normal" );
        mySprite->SetZ( mySavedZ );
    }
}

void CWallPin::SetPhysicsPosition( const ceng::math::CVector2<float>& p )
{
    myScreenPosition = CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( p );
    CenterSprite();
    myPhysicsPosition = p;
}

void CWallPin::SetSingleRotationPoint( bool on )
{
    mySingleRotationPoint = on;
    // The screen point is worked out again before the new sprite is centred, because ShowSprite
    // makes a sprite that does not start at the pin.
    myScreenPosition = CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( myPhysicsPosition );
    ShowSprite( on ? single_axis_pin_sprite_file : "" );
    if( mySprite.Get() )
        mySprite->PlayAnimation( "normal" );
    CenterSprite();
}

bool CWallPin::IsAtPosition( const ceng::math::CVector2<float>& p, float extraRadius ) const
{
    // Squared distances are compared, so no square root is taken. With radius 0.5 and extraRadius
    // 0.25 the reach is 0.75, and a point exactly 0.75 away gives 0.5625 < 0.5625, which is false.
    const float reach = extraRadius + myRadius;
    return ( myPhysicsPosition - p ).LengthSquared() < reach * reach;
}

void CWallPin::SetJoint( b2Joint* joint )
{
    myJoint = joint;
    // The pin's address is stored as an integer in the joint's user data, and OfJoint casts it
    // back.
    if( joint )
        joint->GetUserData().pointer = reinterpret_cast<uintptr_t>( this );
}

CWallPin* CWallPin::OfJoint( b2Joint* joint )
{
    // Only a wall pin's joint carries user data among the level's revolute joints.
    if( !joint || joint->GetType() != e_revoluteJoint )
        return nullptr;
    return reinterpret_cast<CWallPin*>( joint->GetUserData().pointer );
}

void CWallPin::ForgetJoint( b2Joint* joint )
{
    if( myJoint == joint )
        myJoint = nullptr;
}

void CWallPin::Serialize( ceng::CXmlFileSys* fs )
{
    // A copy is bound, so after reading the name read can be compared with the picture shown, and
    // the sprite is reloaded only when they differ.
    std::string file = mySpriteFile;
    ceng::XmlBindAttribute( fs, "gfx_file", file );
    CLevelPointSerializer position( myPhysicsPosition );
    ceng::XmlBindChild( fs, "Position", position );
    BindLevelFloat( fs, "Radius", myRadius );
    if( fs->IsWriting() )
        return;
    // The owner starts fresh for the content being read; a picture loaded below is charged to it.
    myOwner = CLevelOwner();
    // A refused name counts as none given: the pin keeps its picture.
    if( !file.empty() )
    {
        const std::string picture = LevelFileName( "Wall pin's picture", file );
        file = picture.empty() ? mySpriteFile : picture;
    }
    if( file != mySpriteFile )
        ShowSprite( file );
    // A read pin has no joint and is not being dragged, whatever it held before.
    myJoint = nullptr;
    myDragging = false;
    myScreenPosition = CCamera::GetSingletonPtr()->ConvertPhysicsToScreen( myPhysicsPosition );
    if( mySprite.Get() )
        mySprite->PlayAnimation( "normal" );
    CenterSprite();
}

bool CWallPin::IsValid() const
{
    // A radius of zero counts as valid.
    return IsFinitePoint( myPhysicsPosition ) && myRadius >= 0.0f && std::isfinite( myRadius );
}

void CWallPinsSerializer::Serialize( ceng::CXmlFileSys* fs )
{
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    ceng::CXmlNode* node = fs->GetCurrentNode();
    if( fs->IsWriting() )
    {
        for( CWallPin* pin : myPins )
            node->AddChild( ceng::XmlConvertFrom( *pin, "WallPin" ) );
        return;
    }
    // Reading replaces the list: the pins held before are deleted.
    for( CWallPin* pin : myPins )
        delete pin;
    myPins.clear();
    int number = 0;
    // number counts the children read, so a warning names a pin by its 1-based place among them.
    for( ceng::CXmlNode* child : ChildrenNamedUpTo( node, "WallPin", max_level_records, "Wall pins" ) )
    {
        ++number;
        // The unique_ptr deletes a pin that is left out by continue.
        std::unique_ptr<CWallPin> pin( new CWallPin );
        ceng::XmlConvertTo( child, *pin );
        if( !pin->IsValid() )
        {
            ceng::CLog::GetSingletonPtr()->Write(
                "%s Wall pin %d: its position or radius is not a number (or the radius is negative); it is left out.\n",
                ceng::warning_prefix, number );
            continue;
        }
        myPins.push_back( pin.release() );
    }
}

} // namespace quillo
