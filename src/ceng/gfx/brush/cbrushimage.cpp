/*
 * Keeps one brush stamp as two alpha masks: the loaded source and a turned copy, which is the same
 * pointer until the first turn. Rotate always turns from the untouched source, so turns never add
 * up. DrawTo hands the current mask, the colour, the mixer and the position relative to the target
 * to the target image's brush blitting interface. Both masks are owned, and a shared pointer is
 * freed once.
 */
#include "ceng/gfx/brush/cbrushimage.h"

#include "ceng/gfx/alphasurface.h"
#include "ceng/gfx/brush/cbrush.h"
#include "ceng/gfx/brush/colormixers.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/gfx/sprites/sprite.h"

namespace ceng {

namespace {

const int default_mask_side = 10;

} // namespace

CBrushImage::CBrushImage() :
    myX( 0 ),
    myY( 0 ),
    myWidth( 0 ),
    myHeight( 0 ),
    myCurrentSurface( nullptr ),
    mySourceSurface( nullptr ),
    myMixer( GetColorMixer( CBrush::brush_quillo ) ),
    myColor( 55, 68, 223, 0 )
{
    // 10 x 10 gives 100 values, 2 i each: 0 at index 0 up to 198 at index 99.
    CAlphaSurface* gradient = new CAlphaSurface( default_mask_side, default_mask_side );
    for( size_t i = 0; i < gradient->myData.size(); ++i )
        gradient->myData[ i ] = static_cast<unsigned int>( 2 * i );
    SetPixelData( gradient );
}

CBrushImage::~CBrushImage()
{
    FreeAllPixelData();
}

void CBrushImage::SetPixelData( CAlphaSurface* mask )
{
    // The old masks are freed before the new one is taken, so width and height always match the
    // mask now held.
    FreeAllPixelData();
    myCurrentSurface = mask;
    mySourceSurface = mask;
    myWidth = mask != nullptr ? mask->myWidth : 0;
    myHeight = mask != nullptr ? mask->myHeight : 0;
}

int CBrushImage::GetSourceArea() const
{
    return mySourceSurface != nullptr ? mySourceSurface->myWidth * mySourceSurface->myHeight : 0;
}

void CBrushImage::FreeAllPixelData()
{
    if( myCurrentSurface != mySourceSurface )
        delete myCurrentSurface;
    delete mySourceSurface;
    myCurrentSurface = nullptr;
    mySourceSurface = nullptr;
}

void CBrushImage::Rotate( float angle )
{
    if( mySourceSurface == nullptr )
        return;
    // The turned mask is kept and refilled: turning happens for every stamp.
    if( myCurrentSurface == mySourceSurface )
        myCurrentSurface = new CAlphaSurface( 0, 0 );
    RotateAlphaSurfaceInto( *mySourceSurface, angle, *myCurrentSurface );
    myWidth = myCurrentSurface->myWidth;
    myHeight = myCurrentSurface->myHeight;
}

void CBrushImage::SetDrawingColor( const CColor<unsigned char>& colour )
{
    myColor = colour;
}

void CBrushImage::SetPosition( int x, int y )
{
    myX = x;
    myY = y;
}

void CBrushImage::DrawTo( const CSprite& target )
{
    if( myCurrentSurface == nullptr )
        return;
    IPixel* image = target.GetPixelData( &target );
    if( image == nullptr || image->IsNull() )
        return;
    IBrushBlittingInterface* stamper = image->GetBrushBlittingInterface();
    if( stamper == nullptr )
        return;
    // The stamp position is made relative to the target sprite: myX 120 with the target at x 100
    // stamps at column 20.
    stamper->DrawTo( image, myCurrentSurface, CPoint<int>( myX - target.GetX(), myY - target.GetY() ), myColor, myMixer,
                     myColor.a );
}

std::string CBrushImage::GetFilename() const
{
    return mySourceSurface != nullptr ? mySourceSurface->myFilename : std::string();
}

} // namespace ceng
