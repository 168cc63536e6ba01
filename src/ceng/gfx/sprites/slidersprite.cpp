/*
 * Keeps a two-sprite bar in step with a value and a pair of rects: the track sprite sits at the
 * bottom rect, and the fill sprite sits at the top rect, cut to the value's share of its width.
 * Each change of value, position or sprite goes through UpdateSprite, which sets the rects of both
 * sprites. Depth, alpha, animation, zoom and visibility calls are passed to whichever sprites
 * exist. Serialize reads the rects, the value and two file names, then replaces both sprites with
 * ones the sprite factory makes; Copy rebuilds them through the copier.
 */
#include "ceng/gfx/sprites/slidersprite.h"

#include <algorithm>
#include <cmath>

#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/files/containedfile.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/rect/crect_serialize.h"
#include "ceng/utils/xml/cxmlcast.h"

namespace ceng {

CSliderSprite::CSliderSprite() : myTopRect( 0, 0, 0, 0 ), myBottomRect( 0, 0, 0, 0 ), myValue( 1.0f ) {}

CSliderSprite::CSliderSprite( const CSliderSprite& other )
    : CSprite( other ), myTopRect( other.myTopRect ), myBottomRect( other.myBottomRect ), myValue( other.myValue )
{
}

CSliderSprite::~CSliderSprite() = default;

CSprite* CSliderSprite::Copy( const ISpriteCopier& parts ) const
{
    std::unique_ptr<CSliderSprite> copy( new CSliderSprite( *this ) );
    // A copy whose images are not those of the original is discarded, and nullptr is returned. A
    // copy that is not allowed is returned with its rects and value but no sprites.
    if( !copy->HasImagesOf( *this ) )
        return nullptr;
    if( !copy->IsAllowed() )
        return copy.release();
    if( myTopSprite )
        copy->myTopSprite.reset( parts.CopyPart( *myTopSprite ) );
    if( myBottomSprite )
        copy->myBottomSprite.reset( parts.CopyPart( *myBottomSprite ) );
    copy->UpdateSprite();
    return copy.release();
}

int CSliderSprite::GetType() const
{
    return sprite_slider;
}

void CSliderSprite::SetValue( float value )
{
    const float clamped = std::clamp( value, 0.0f, 1.0f );
    // The comparison comes after clamping. With a value of 1, SetValue(1.5) clamps to 1 and
    // changes nothing. A value read as 1.5 from a file differs from the clamped 1 and is replaced.
    if( clamped == myValue )
        return;
    myValue = clamped;
    UpdateSprite();
}

void CSliderSprite::UpdateSprite()
{
    if( myTopSprite )
    {
        // Truncated toward zero: a top rect 200 wide at value 0.333 gives a fill 66 pixels wide.
        const int width = static_cast<int>( static_cast<float>( myTopRect.w ) * myValue );
        myTopSprite->SetRect( CRect<int>( myTopRect.x, myTopRect.y, width, myTopRect.h ) );
    }
    if( myBottomSprite )
        myBottomSprite->SetRect( myBottomRect );
}

void CSliderSprite::SetZ( int z )
{
    if( myBottomSprite )
        myBottomSprite->SetZ( z );
    if( myTopSprite )
        myTopSprite->SetZ( z - 1 );
}

void CSliderSprite::Resize( int, int ) {}

void CSliderSprite::SetAlpha( unsigned char alpha )
{
    myAlpha = alpha;
    if( myBottomSprite )
        myBottomSprite->SetAlpha( alpha );
    if( myTopSprite )
        myTopSprite->SetAlpha( alpha );
}

void CSliderSprite::MoveTo( int x, int y )
{
    // Taken before the track moves, so the fill keeps its offset. With the top at (10, 5) and the
    // bottom at (0, 0), MoveTo(100, 50) puts the track at (100, 50) and the fill at (110, 55).
    // Without a track sprite the bottom rect stays where it is, and so does the top rect.
    const int offsetX = myTopRect.x - myBottomRect.x;
    const int offsetY = myTopRect.y - myBottomRect.y;
    if( myBottomSprite )
    {
        myBottomRect.x = x;
        myBottomRect.y = y;
    }
    if( myTopSprite )
    {
        myTopRect.x = myBottomRect.x + offsetX;
        myTopRect.y = myBottomRect.y + offsetY;
    }
    UpdateSprite();
}

void CSliderSprite::PlayAnimation( const std::string& name )
{
    if( myBottomSprite )
        myBottomSprite->PlayAnimation( name );
    if( myTopSprite )
        myTopSprite->PlayAnimation( name );
}

void CSliderSprite::SetZoomability( bool zoomable )
{
    if( myBottomSprite )
        myBottomSprite->SetZoomability( zoomable );
    if( myTopSprite )
        myTopSprite->SetZoomability( zoomable );
}

void CSliderSprite::SetVisibility( bool visible )
{
    CSprite::SetVisibility( visible );
    if( myBottomSprite )
        myBottomSprite->SetVisibility( visible );
    if( myTopSprite )
        myTopSprite->SetVisibility( visible );
}

void CSliderSprite::Serialize( CXmlFileSys* filesys )
{
    if( filesys == nullptr || filesys->GetCurrentNode() == nullptr )
        return;

    // Reading, a missing file name stays empty.
    std::string topFile;
    std::string bottomFile;
    if( filesys->IsWriting() )
    {
        filesys->GetCurrentNode()->AddAttribute( "type", CAnyContainer( asString( GetType() ) ) );
        topFile = myTopSprite ? myTopSprite->GetFilename() : "";
        bottomFile = myBottomSprite ? myBottomSprite->GetFilename() : "";
    }
    XmlBindChild( filesys, "BottomRect", myBottomRect );
    XmlBindChild( filesys, "TopRect", myTopRect );
    XmlBindChild( filesys, "TopSprite", topFile );
    XmlBindChild( filesys, "BottomSprite", bottomFile );
    XmlBindChild( filesys, "Value", myValue );
    if( filesys->IsWriting() )
        return;
    // The value is used as read, but the fill's width it gives must be an int.
    if( !( std::fabs( static_cast<float>( myTopRect.w ) * myValue ) <= xml_detail::max_file_pixels ) )
    {
        const float bounded = std::isnan( myValue ) ? 0.0f : std::clamp( myValue, 0.0f, 1.0f );
        CLog::GetSingletonPtr()->Write( "[WARNING] A slider's Value %.9g makes its fill wider than %d pixels; %.9g is "
                                        "used\n",
                                        static_cast<double>( myValue ), xml_detail::max_file_pixels,
                                        static_cast<double>( bounded ) );
        myValue = bounded;
    }

    // New sprites replace the old ones, which leave the screen layer as they go.
    myTopSprite.reset();
    myBottomSprite.reset();
    // Slider files name their sprite files: from the game's data or the player's folder only.
    myTopSprite.reset( CSpriteFactory::GetSingletonPtr()->GetSprite( ContainedFileName( "Slider", topFile ) ) );
    myBottomSprite.reset( CSpriteFactory::GetSingletonPtr()->GetSprite( ContainedFileName( "Slider", bottomFile ) ) );
    // Either is null when the content's work meter refused it; UpdateSprite places those made.
    UpdateSprite();
}

} // namespace ceng
