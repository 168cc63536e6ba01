/*
 * Keeps a sprite's surfaces, rectangle, depth, alpha, rotation and layer link consistent, and
 * reports each visible change to the layer (CheckUpdate) before making it. Resize, Rotate and
 * SetAlpha derive myImage from myBaseImage and free the previous derived surface; FreeSurface
 * skips the null surface and the screen. Calls that change the rect's size, the image or the layer
 * end in ChargeDrawnArea, so the content's drawn-area share follows what the sprite covers while
 * shown. Hiding moves the layer link from myLayer to myHiddenLayer and showing moves it back.
 * File-level state holds the live count and an optional release listener that the destructor
 * calls.
 */
#include "ceng/gfx/sprites/sprite.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "ceng/gfx/gfx.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/gfx/sprites/fillscope.h"
#include "ceng/gfx/sprites/spritelayer.h"
#include "ceng/utils/containers/anycontainer.h"

namespace ceng {

namespace {

// Shared by every sprite; the destructor calls it if set.
CSprite::ReleaseListener theReleaseListener = nullptr;
// Raised by each constructor and lowered by the destructor, so copies made through Copy count too.
int theLiveCount = 0;

const float degrees_per_radian = 57.29578f;

// Truncation toward zero, as the placement rules want it.
int Truncate( float value )
{
    // For example, 2.9 gives 2 and -0.7 gives 0 (not -1, as floor would give). Rotate relies on
    // this to treat any difference under one degree, either way, as no change.
    return static_cast<int>( value );
}

} // namespace

// Only defined here; nothing in this file sets it.
bool CSprite::myGlobalBackgroundCaptureInUse = false;

CSprite::CCenterPointImpl::CCenterPointImpl()
    : myAngle( 0.0f ), myCenterX( 100.0f ), myCenterY( 100.0f ), myX( 120.0f ), myY( 120.0f )
{
}

void CSprite::SetReleaseListener( ReleaseListener listener )
{
    theReleaseListener = listener;
}

int CSprite::GetLiveCount()
{
    return theLiveCount;
}

// A null surface object rather than a null pointer, so the sprite is not empty and its rect takes
// the null surface's clip rectangle.
CSprite::CSprite() : CSprite( IPixel::CreateNull() ) {}

// Initializers run in declaration order, so myLiveSprite exists before myAllowed reads IsTaken.
// The drawn area is taken from whichever work meter is open at construction and kept for the
// sprite's life.
CSprite::CSprite( IPixel* p )
    : myContentsScale( 1.0f ),
      myRetinaImage( false ),
      myLayer( nullptr ),
      myHiddenLayer( nullptr ),
      myImage( p ),
      myBaseImage( p ),
      myBackground( nullptr ),
      myUseBackground( false ),
      myRect( 0, 0, 0, 0 ),
      myZ( 100 ),
      myScaleX( 1.0f ),
      myScaleY( 1.0f ),
      myAlpha( 255 ),
      myRotation( 0.0f ),
      myUpdateState( 0 ),
      myLastRect( 0, 0, 0, 0 ),
      myMarked( false ),
      myLiveSprite( std::in_place ),
      myAllowed( WorkAllows( EWork::sprite ) && myLiveSprite->IsTaken() ),
      myDrawnArea( OpenWorkMeter() ? OpenWorkMeter()->GetDrawnArea() : nullptr )
{
    ++theLiveCount;
    // A null p keeps the zero rect and leaves IsEmpty true.
    if( p != nullptr )
        myRect = p->GetClipRect();
}

// Layer links, marks and the captured background are not copied: the copy starts on no layer and
// is charged anew to the meter open now, not the one that charged other.
CSprite::CSprite( const CSprite& other )
    : myContentsScale( other.myContentsScale ),
      myRetinaImage( other.myRetinaImage ),
      myLayer( nullptr ),
      myHiddenLayer( nullptr ),
      myImage( nullptr ),
      myBaseImage( Gfx::CloneImage( other.myBaseImage ) ),
      myBackground( nullptr ),
      myUseBackground( other.myUseBackground ),
      myRect( other.myRect ),
      myScrollRect( other.myScrollRect ? std::make_unique<CRect<int> >( *other.myScrollRect ) : nullptr ),
      myZ( other.myZ ),
      myScaleX( other.myScaleX ),
      myScaleY( other.myScaleY ),
      myAlpha( other.myAlpha ),
      myRotation( other.myRotation ),
      myUpdateState( 0 ),
      myLastRect( 0, 0, 0, 0 ),
      myMarked( false ),
      myFilename( other.myFilename ),
      myCenterPoint( other.myCenterPoint ? std::make_unique<CCenterPointImpl>( *other.myCenterPoint ) : nullptr ),
      myLiveSprite( std::in_place ),
      myAllowed( WorkAllows( EWork::sprite ) && myLiveSprite->IsTaken() ),
      myDrawnArea( OpenWorkMeter() ? OpenWorkMeter()->GetDrawnArea() : nullptr )
{
    ++theLiveCount;
    // When other shows its base image, the copy shares its own clone of the base rather than
    // cloning twice. The destructor's FreeDerivedImage then skips it, so it is freed only once.
    myImage = other.myImage == other.myBaseImage ? myBaseImage : Gfx::CloneImage( other.myImage );
    // Only a background surface of the same size is made; other's captured pixels are not copied.
    if( other.myBackground != nullptr )
        ReplaceBackground( other.myBackground->GetWidth(), other.myBackground->GetHeight() );
}

bool CSprite::HasImagesOf( const CSprite& other ) const
{
    // Compares only whether each pointer is null, so a clone that came back null while the
    // original was not is caught.
    return ( myBaseImage == nullptr ) == ( other.myBaseImage == nullptr ) &&
           ( myImage == nullptr ) == ( other.myImage == nullptr );
}

CSprite* CSprite::Copy( const ISpriteCopier& ) const
{
    // A kind of its own copies itself (a layer holds sprites it does not own).
    if( typeid( *this ) != typeid( CSprite ) )
        return nullptr;
    // Held in a unique_ptr so a copy rejected by HasImagesOf is deleted on return.
    std::unique_ptr<CSprite> copy( new CSprite( *this ) );
    return copy->HasImagesOf( *this ) ? copy.release() : nullptr;
}

CSprite::~CSprite()
{
    --theLiveCount;
    // Gives back the drawn-area share first, while the drawn area it points into is still held.
    myDrawnShare.reset();
    if( theReleaseListener != nullptr )
        theReleaseListener( this );
    if( myLayer != nullptr )
        myLayer->RemoveSprite( this );
    if( myHiddenLayer != nullptr )
        myHiddenLayer->ForgetHidden( this );
    // Frees the derived image before the base. When they are the same surface, only the base call
    // frees it.
    FreeDerivedImage();
    FreeSurface( myBaseImage );
    FreeSurface( myBackground );
}

void CSprite::BelongToTheGame()
{
    // Leaving the live-sprite slot removes it from the content's count. Dropping the drawn area
    // makes IsWithinDrawnArea true and makes DrawFirst and ChargeDrawnArea return early.
    myLiveSprite.reset();
    myAllowed = true;
    myDrawnShare.reset();
    myFirst.reset();
    myDrawnArea.reset();
}

size_t CSprite::CoveredArea() const
{
    if( myImage == nullptr || myImage->GetWidth() <= 0 || myImage->GetHeight() <= 0 || myRect.w <= 0 || myRect.h <= 0 )
        return 0;
    // A scale of zero or less is treated as 1 to avoid dividing by zero.
    const double scale = myContentsScale > 0.0f ? myContentsScale : 1.0f;
    // A device surface keeps its size when resized and draws at its scale: the scale is what
    // it fills.
    const double grown = std::fabs( static_cast<double>( myScaleX ) * static_cast<double>( myScaleY ) );
    // Example: rect 100x50, scale factors 2 and 1, contents scale 2 gives 100*50*2/4 = 2500, plus
    // pixels_per_sprite.
    return static_cast<size_t>( static_cast<double>( myRect.w ) * static_cast<double>( myRect.h ) * grown /
                                ( scale * scale ) ) +
           CDrawnArea::pixels_per_sprite;
}

void CSprite::DrawFirst( size_t rank )
{
    // Without a drawn area (made outside a meter, or the game's own) there is nothing to rank
    // against.
    if( !myDrawnArea )
        return;
    // Made before the share so that it exists when Rank is given it, and because the share
    // measures through it.
    if( !myFirst )
        myFirst = std::make_unique<CFirstFill>( *this );
    if( !myDrawnShare )
        myDrawnShare.emplace( *myDrawnArea );
    myDrawnShare->Rank( rank, *myFirst );
}

void CSprite::ChargeDrawnArea()
{
    if( !myDrawnArea )
        return;
    // A sprite on no layer (hidden or never added) covers nothing, so charging it gives its share
    // back.
    const size_t covered = myLayer != nullptr ? CoveredArea() : 0;
    if( !myDrawnShare )
    {
        // Avoids making a share just to hold zero.
        if( covered == 0 )
            return;
        myDrawnShare.emplace( *myDrawnArea );
    }
    // One that does not fit is not drawn, and so charged nothing, until room comes back, or
    // its rank finds room for it.
    myDrawnShare->Cover( covered );
}

void CSprite::FreeSurface( IPixel* surface )
{
    // The null surface is one shared object and the screen belongs to the graphics task.
    if( surface == nullptr || surface->IsNull() || surface == Gfx::myScreen )
        return;
    Gfx::FreeImage( surface );
}

void CSprite::FreeDerivedImage()
{
    if( myImage != myBaseImage )
        FreeSurface( myImage );
}

void CSprite::ReplaceBackground( int w, int h )
{
    FreeSurface( myBackground );
    myBackground = Gfx::NewImage( w, h, types::global_color_key );
}

int CSprite::GetType() const
{
    return sprite_base;
}

bool CSprite::IsEmpty() const
{
    return myImage == nullptr;
}

std::string CSprite::GetFilename() const
{
    return myFilename;
}

void CSprite::SetFilename( const std::string& file )
{
    myFilename = file;
}

void CSprite::SetX( int x )
{
    MoveTo( x, GetY() );
}

void CSprite::SetY( int y )
{
    MoveTo( GetX(), y );
}

void CSprite::SetZ( int z )
{
    if( z == myZ )
        return;
    if( myLayer == nullptr )
    {
        myZ = z;
        return;
    }
    // Everything in front of the deeper of the two depths is erased before and after the
    // move, so the layer repaints both places.
    const int deepest = std::max( z, myZ );
    // Marks the sprite before either HideTo, while it is still at its old depth.
    CheckUpdate();
    myLayer->HideTo( deepest );
    myZ = z;
    // Sorted after myZ changes so the layer's order reflects the new depth before the second
    // erase.
    myLayer->SortSprites();
    myLayer->HideTo( deepest );
}

void CSprite::SetRect( const CRect<int>& rect )
{
    if( rect == myRect )
        return;
    CheckUpdate();
    myRect = rect;
    ChargeDrawnArea();
}

void CSprite::SetImageRect( const CRect<int>& rect )
{
    SetRect( rect );
}

void CSprite::SetImageSize( int, int ) {}

int CSprite::GetX() const
{
    return myRect.x;
}

int CSprite::GetY() const
{
    return myRect.y;
}

int CSprite::GetZ() const
{
    return myZ;
}

CRect<int> CSprite::GetRect() const
{
    return myRect;
}

void CSprite::SetClipRect( const CRect<int>& rect )
{
    if( IsEmpty() || rect == myImage->GetClipRect() )
        return;
    CheckUpdate();
    myImage->SetClipRect( rect );
    // The clipped image reports the clip's size, and the rect follows it; the position is kept.
    myRect.w = myImage->GetWidth();
    myRect.h = myImage->GetHeight();
    ChargeDrawnArea();
}

CRect<int> CSprite::GetClipRect() const
{
    return IsEmpty() ? CRect<int>( 0, 0, 0, 0 ) : myImage->GetClipRect();
}

void CSprite::SetScrollRect( const CRect<int>& rect )
{
    // Made on first use at (0, 0, 0, 0). Setting that same rect first only creates it and reports
    // no change.
    if( !myScrollRect )
        myScrollRect = std::make_unique<CRect<int> >( 0, 0, 0, 0 );
    if( rect == *myScrollRect )
        return;
    CheckUpdate();
    *myScrollRect = rect;
}

CRect<int> CSprite::GetScrollRect() const
{
    return myScrollRect ? *myScrollRect : CRect<int>( 0, 0, 0, 0 );
}

void CSprite::SetVisibility( bool visible )
{
    if( !visible )
    {
        if( myLayer == nullptr )
            return;
        // Marks the sprite while it is still in its layer so its old place is erased.
        CheckUpdate();
        myLayer->HideSprite( this );
        // Kept so that showing can return to the same layer, and the destructor can tell that
        // layer to forget it.
        myHiddenLayer = myLayer;
        myLayer = nullptr;
        // myLayer is null now, so the covered area drops to 0 and the share is given back.
        ChargeDrawnArea();
        return;
    }
    // When the sprite is visible already, this only marks it in its current layer and the next
    // check returns.
    CheckUpdate();
    if( myHiddenLayer == nullptr )
        return;
    myHiddenLayer->ShowSprite( this );
    myLayer = myHiddenLayer;
    // Runs again now that myLayer is set, so the restored layer is told. Nothing happens if the
    // sprite was marked already.
    CheckUpdate();
    myHiddenLayer = nullptr;
    ChargeDrawnArea();
}

void CSprite::Resize( int w, int h )
{
    if( ( w == myRect.w && h == myRect.h ) || IsEmpty() )
        return;
    CheckUpdate();
    // Each derived image is made from the base, so the previous derived surface is dropped first.
    FreeDerivedImage();
    if( myBaseImage != nullptr )
        myImage = myBaseImage->Resize( w, h );
    if( myUseBackground )
        ReplaceBackground( myImage->GetWidth(), myImage->GetHeight() );
    // The null surface has no size to scale from; its factors stay as they were.
    if( myImage->GetWidth() > 0 && myImage->GetHeight() > 0 )
    {
        // Factors compare the requested size with the size the surface actually has. Example:
        // asking for 128x64 from a surface that stays 64x32 gives 2 and 2, and the rect stays
        // 64x32.
        myScaleX = static_cast<float>( w ) / static_cast<float>( myImage->GetWidth() );
        myScaleY = static_cast<float>( h ) / static_cast<float>( myImage->GetHeight() );
    }
    myRect.w = myImage->GetWidth();
    myRect.h = myImage->GetHeight();
    ChargeDrawnArea();
}

void CSprite::SetScale( float, float ) {}

void CSprite::Rotate( float degrees )
{
    // Animated sprites turn their frames their own way.
    if( IsEmpty() || GetType() == sprite_animated )
        return;
    if( Truncate( myRotation - degrees ) == 0 )
        return;
    CheckUpdate();
    FreeDerivedImage();
    // Derived from the unrotated base, so each call turns the original by the full angle rather
    // than adding to the last turn.
    myImage = myBaseImage->Rotate( degrees );
    // Position and size come from the rotated image's clip rectangle.
    SetRect( myImage->GetClipRect() );
    CRect<int> imageRect = myImage->GetClipRect();
    // Converts image pixels to target pixels. Example: a 200x100 rotated image at contents scale 2
    // gives a 100x50 rect, which is what SetImageRect leaves in this class.
    imageRect.w = Truncate( static_cast<float>( imageRect.w ) / myContentsScale );
    imageRect.h = Truncate( static_cast<float>( imageRect.h ) / myContentsScale );
    SetImageRect( imageRect );
    if( myUseBackground )
        ReplaceBackground( myImage->GetWidth(), myImage->GetHeight() );
    myRotation = degrees;
}

void CSprite::RotateTest( float radians )
{
    if( IsEmpty() )
        return;
    // Rounds half the size to the nearest pixel. Example: a 11x7 rect gives a pivot at (6, 4).
    if( !myCenterPoint )
        SetCenterPoint( Truncate( static_cast<float>( myRect.w ) * 0.5f + 0.5f ),
                        Truncate( static_cast<float>( myRect.h ) * 0.5f + 0.5f ) );
    CCenterPointImpl& pivot = *myCenterPoint;
    if( std::abs( pivot.myAngle - radians ) <= 0.0075f )
        return;
    CheckUpdate();
    // Makes the pivot absolute while the sprite moves, and restores it relative at the end,
    // against the new corner.
    pivot.myCenterX += static_cast<float>( GetX() );
    pivot.myCenterY += static_cast<float>( GetY() );
    // Rotates the rect's middle about the pivot by the change in angle only, starting from the
    // stored position, so the float position does not drift through integer rounding.
    math::CVector2<float> centre( pivot.myX + static_cast<float>( myRect.w ) * 0.5f,
                                  pivot.myY + static_cast<float>( myRect.h ) * 0.5f );
    centre.Rotate( math::CVector2<float>( pivot.myCenterX, pivot.myCenterY ), radians - pivot.myAngle );
    // The inverse of SetCenterPoint's conversion: radians turn the other way in degrees, measured
    // from 360.
    Rotate( 360.0f - radians * degrees_per_radian );
    pivot.myAngle = radians;
    pivot.myX = centre.x - static_cast<float>( myRect.w ) * 0.5f;
    pivot.myY = centre.y - static_cast<float>( myRect.h ) * 0.5f;
    // Rounds to the nearest pixel for non-negative values; truncation alone would always pull
    // toward zero.
    MoveTo( Truncate( pivot.myX + 0.5f ), Truncate( pivot.myY + 0.5f ) );
    pivot.myCenterX -= static_cast<float>( GetX() );
    pivot.myCenterY -= static_cast<float>( GetY() );
}

void CSprite::SetAlpha( unsigned char alpha )
{
    if( IsEmpty() || alpha == myAlpha )
        return;
    CheckUpdate();
    FreeDerivedImage();
    myAlpha = alpha;
    // Derived from the base, replacing any rotated or resized derived image.
    myImage = myBaseImage->SetAlpha( alpha );
}

unsigned char CSprite::GetAlpha() const
{
    return myAlpha;
}

void CSprite::MoveTo( int x, int y )
{
    // Unchanged positions skip CheckUpdate, so the layer is not asked to repaint.
    if( x == myRect.x && y == myRect.y )
        return;
    CheckUpdate();
    myRect.x = x;
    myRect.y = y;
}

void CSprite::MoveCenterTo( int x, int y )
{
    MoveCenterTo( math::CVector2<float>( static_cast<float>( x ), static_cast<float>( y ) ) );
}

void CSprite::MoveCenterTo( const math::CVector2<float>& position )
{
    if( !myCenterPoint )
    {
        MoveCenterTo_WithoutCenterPointImpl( position.x, position.y );
        return;
    }
    // Rounds so that the pivot lands on position. Example: position (50.4, 20) and pivot (10, 5)
    // give a corner at (40, 15).
    const int x = Truncate( position.x - myCenterPoint->myCenterX + 0.5f );
    const int y = Truncate( position.y - myCenterPoint->myCenterY + 0.5f );
    // Shifts RotateTest's stored position by the same whole-pixel move, so the next rotation
    // starts from where the sprite is now.
    myCenterPoint->myX += static_cast<float>( x - myRect.x );
    myCenterPoint->myY += static_cast<float>( y - myRect.y );
    MoveTo( x, y );
}

void CSprite::MoveCenterTo_WithoutCenterPointImpl( float x, float y )
{
    // Example: with width 11 and x 20, this gives 20 - 6.0 = 14.
    MoveTo( Truncate( x - ( static_cast<float>( myRect.w ) * 0.5f + 0.5f ) ),
            Truncate( y - ( static_cast<float>( myRect.h ) * 0.5f + 0.5f ) ) );
}

void CSprite::SetCenterPoint( int cx, int cy )
{
    if( !myCenterPoint )
        myCenterPoint = std::make_unique<CCenterPointImpl>();
    myCenterPoint->myCenterX = static_cast<float>( cx );
    myCenterPoint->myCenterY = static_cast<float>( cy );
    // Snapshots the current corner and rotation as RotateTest's starting point, so a later
    // RotateTest measures its angle change from the current rotation.
    myCenterPoint->myX = static_cast<float>( myRect.x );
    myCenterPoint->myY = static_cast<float>( myRect.y );
    myCenterPoint->myAngle = ( 360.0f - myRotation ) / degrees_per_radian;
}

CSprite::CCenterPointImpl* CSprite::GetCenterPointImpl() const
{
    return myCenterPoint.get();
}

math::CVector2<float> CSprite::GetCenterPos() const
{
    const CRect<int> rect = GetRect();
    if( myCenterPoint )
        return math::CVector2<float>( static_cast<float>( GetX() ) + myCenterPoint->myCenterX,
                                      static_cast<float>( GetY() ) + myCenterPoint->myCenterY );
    return math::CVector2<float>( static_cast<float>( GetX() ) + static_cast<float>( rect.w ) * 0.5f,
                                  static_cast<float>( GetY() ) + static_cast<float>( rect.h ) * 0.5f );
}

void CSprite::PlayAnimation( const std::string& ) {}

void CSprite::SetText( const std::string& ) {}

void CSprite::SetWidthByOwnTextWidth() {}

void CSprite::SetNonProportional( bool ) {}

void CSprite::SetZoomability( bool zoomable )
{
    if( myImage != nullptr )
        myImage->SetState( IPixel::state_zoomability, CAnyContainer( zoomable ) );
}

void CSprite::SetSpriteLayer( CSpriteLayer* layer )
{
    // Leaves the old layer only when joining another; a null layer only clears the link, and the
    // old layer keeps its entry.
    if( myLayer != nullptr && layer != nullptr )
        myLayer->RemoveSprite( this );
    myLayer = layer;
    // State 2 marks the sprite as due to be drawn in its new place.
    myUpdateState = 2;
    if( layer != nullptr )
        layer->AddSprite( this );
    ChargeDrawnArea();
}

void CSprite::SetSpriteLayerHidden( CSpriteLayer* layer )
{
    // Joins a layer through the normal path when it is already in one, or only clears the link for
    // null, and then hides it.
    if( myLayer != nullptr || layer == nullptr )
    {
        SetSpriteLayer( layer );
        SetVisibility( false );
        return;
    }
    // Only the hidden link is set, so no drawn area is charged and it takes no place in the
    // layer's order.
    myHiddenLayer = layer;
    myUpdateState = 2;
    layer->HideSprite( this );
}

void CSprite::SetUseBackground( bool use )
{
    myUseBackground = use;
}

void CSprite::CheckUpdate()
{
    if( myLayer == nullptr || myMarked )
        return;
    // Erases this sprite and whatever HideTo covers in front of it. myMarked keeps further changes
    // from repeating this until it is cleared.
    myLayer->HideTo( this );
    myMarked = true;
}

void CSprite::SetPixelData( IPixel* p )
{
    if( p == myImage )
        return;
    CheckUpdate();
    // Going back to the base image only frees the derived surface; p differs from myImage here, so
    // that surface is a derived one.
    if( p == myBaseImage )
    {
        FreeSurface( myImage );
        myImage = p;
        return;
    }
    FreeDerivedImage();
    FreeSurface( myBaseImage );
    if( myUseBackground )
    {
        FreeSurface( myBackground );
        myBackground = nullptr;
        // The screen is never captured from itself.
        if( p != nullptr && p == Gfx::myScreen )
            myUseBackground = false;
        else
            ReplaceBackground( p ? p->GetWidth() : 0, p ? p->GetHeight() : 0 );
    }
    myImage = p;
    myBaseImage = p;
    myRect.w = p ? p->GetWidth() : 0;
    myRect.h = p ? p->GetHeight() : 0;
    ChargeDrawnArea();
}

int CSprite::IsUpdated() const
{
    if( !myMarked )
        return 0;
    // 1 means the rect matches the one saved at the last capture, so one area repaints; 2 means
    // the old and new rects both need it.
    return myRect == myLastRect ? 1 : 2;
}

CRect<int> CSprite::GetUpdateRect( int which ) const
{
    return which == 1 ? myLastRect : GetRect();
}

IPixel* CSprite::GetPixelData( const CSprite* sprite ) const
{
    return sprite ? sprite->myImage : nullptr;
}

void CSprite::CheckAlpha( unsigned char ) {}

CSprite* AllowedOrNull( CSprite* sprite )
{
    // A null input is passed through unchanged; only a refused sprite is deleted.
    if( sprite == nullptr || sprite->IsAllowed() )
        return sprite;
    delete sprite;
    return nullptr;
}

} // namespace ceng
