// Pixel access of the Direct3D-style surfaces: single pixels, clearing, reading all pixels,
// saving, and brush stamps. Every write is cut at the texture the device allocated, which
// for pictures above 1024 pixels is smaller than the picture.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Direct3D/d3d_texture.h"
#include "ceng/gfx/alphasurface.h"
#include "ceng/gfx/d3d/d3dtexture.h"
#include "ceng/gfx/d3d/pixeld3d.h"
#include "ceng/gfx/icolormixer.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "mq/mq_paths.h"

namespace ceng {

namespace {

// The pixel word at column x of a lock's row y.
uint32_t* WordAt( const D3DLOCKED_RECT& locked, int x, int y )
{
    uint8_t* row = static_cast<uint8_t*>( locked.pBits ) + static_cast<size_t>( y ) * locked.Pitch;
    return reinterpret_cast<uint32_t*>( row ) + x;
}

// A save name resolves into the player's folder, so every saved file lies there.
std::string SavePath( const std::string& file )
{
    const CAutoreleasePoolScope pool;
    const char* path = getDataDirectoryPassOfiPhone( file.c_str() );
    return path ? path : "";
}

bool EndsWithPng( const std::string& file )
{
    return file.size() > 2 && file.compare( file.size() - 3, 3, "png" ) == 0;
}

} // namespace

void CPixelD3D::PutPixel( int x, int y, CColor<unsigned char> colour )
{
    if( !HasDeviceTexture() )
        return;
    // The last column and row of the visible part are never written.
    if( x < 0 || y < 0 || x >= GetWidth() - 1 || y >= GetHeight() - 1 )
        return;
    if( x >= myTexture->myTextureWidth || y >= myTexture->myTextureHeight )
        return;
    D3DLOCKED_RECT locked{};
    const RECT pixel = { x, y, x + 1, y + 1 };
    if( myTexture->myTexture->LockRect( 0, &locked, &pixel, 0 ) != D3D_OK )
        return;
    if( locked.pBits != nullptr )
        *WordAt( locked, 0, 0 ) = colour.Get32();
    myTexture->myTexture->UnlockRect( 0 );
}

CColor<unsigned char> CPixelD3D::GetPixel( int, int ) const
{
    return CColor<unsigned char>( 0, 0, 0, 0 );
}

void CPixelD3D::Clean( const CRect<int>& rect )
{
    if( !HasDeviceTexture() )
        return;
    if( rect == myClipRect )
    {
        D3DXCleanTexture( myTexture->myTexture );
        return;
    }
    const int left = myClipRect.x + rect.x;
    const int top = myClipRect.y + rect.y;
    if( left + rect.w < myClipRect.x || top + rect.h < myClipRect.y )
        return;
    // Only what lies inside the texture is cleared.
    const int x0 = std::max( left, 0 );
    const int y0 = std::max( top, 0 );
    const int x1 = std::min( left + rect.w, myTexture->myTextureWidth );
    const int y1 = std::min( top + rect.h, myTexture->myTextureHeight );
    if( x1 <= x0 || y1 <= y0 )
        return;
    D3DLOCKED_RECT locked{};
    const RECT area = { x0, y0, x1, y1 };
    if( myTexture->myTexture->LockRect( 0, &locked, &area, 0 ) != D3D_OK )
        return;
    for( int row = 0; row < y1 - y0; ++row )
        std::memset( WordAt( locked, 0, row ), 0, static_cast<size_t>( x1 - x0 ) * 4 );
    myTexture->myTexture->UnlockRect( 0 );
}

CArray2D<CColor<unsigned char> > CPixelD3D::GetPixelData()
{
    if( !HasDeviceTexture() )
        return CArray2D<CColor<unsigned char> >();
    const CColor<unsigned char> transparent( 0, 0, 0, 0 );
    CArray2D<CColor<unsigned char> > pixels( myTexture->myWidth, myTexture->myHeight );
    D3DLOCKED_RECT locked{};
    const RECT whole = { 0, 0, myTexture->myWidth, myTexture->myHeight };
    const bool readable = myTexture->myTexture->LockRect( 0, &locked, &whole, D3DLOCK_READONLY ) == D3D_OK;
    if( !readable )
        CLog::GetSingletonPtr()->Write( "[WARNING] Cannot read the pixels of the image %s\n",
                                        QuotedFileName( GetFilename() ).c_str() );
    const int heldWidth = readable ? myTexture->GetHeldWidth() : 0;
    const int heldHeight = readable ? myTexture->GetHeldHeight() : 0;
    for( int y = 0; y < pixels.GetHeight(); ++y )
        for( int x = 0; x < pixels.GetWidth(); ++x )
            pixels.At( x, y ) =
                x < heldWidth && y < heldHeight ? CColor<unsigned char>( *WordAt( locked, x, y ) ) : transparent;
    if( readable )
        myTexture->myTexture->UnlockRect( 0 );
    return pixels;
}

bool CPixelD3D::SaveTo( const std::string& file )
{
    if( !EndsWithPng( file ) )
        return false;
    const CArray2D<CColor<unsigned char> > pixels = GetPixelData();
    // The picture saved: the whole image, or the visible part scaled to the save size.
    const bool sized = mySaveWidth > 0 && mySaveHeight > 0;
    const CRect<int> part = sized ? myClipRect : CRect<int>( 0, 0, pixels.GetWidth(), pixels.GetHeight() );
    const int w = sized ? mySaveWidth : part.w;
    const int h = sized ? mySaveHeight : part.h;
    const CColor<unsigned char> transparent( 0, 0, 0, 0 );
    std::vector<uint8_t> bytes( static_cast<size_t>( w ) * static_cast<size_t>( h ) * 4, 0 );
    for( int y = 0; y < h; ++y )
    {
        for( int x = 0; x < w; ++x )
        {
            const int sx = part.x + static_cast<int>( static_cast<int64_t>( x ) * part.w / w );
            const int sy = part.y + static_cast<int>( static_cast<int64_t>( y ) * part.h / h );
            const bool inside = sx >= 0 && sy >= 0 && sx < pixels.GetWidth() && sy < pixels.GetHeight();
            // The colour's blue, green, red, alpha are the stored bytes red, green, blue, alpha.
            const CColor<unsigned char>& colour = inside ? pixels.At( sx, sy ) : transparent;
            uint8_t* out = &bytes[ ( static_cast<size_t>( y ) * w + x ) * 4 ];
            out[ 0 ] = colour.b;
            out[ 1 ] = colour.g;
            out[ 2 ] = colour.r;
            out[ 3 ] = colour.a;
        }
    }
    const std::string path = SavePath( file );
    if( path.empty() )
        return false;
    return D3DXSaveRgbaToPngFileA( path.c_str(), static_cast<UINT>( w ), static_cast<UINT>( h ), bytes.data(),
                                   bytes.size(), "Created with LodePNG" ) == D3D_OK;
}

IBrushBlittingInterface* CPixelD3D::GetBrushBlittingInterface()
{
    static CBrushBlittingInterfaceD3D shared;
    return &shared;
}

void CPixelD3D::CBrushBlittingInterfaceD3D::DrawTo( IPixel* dst, CAlphaSurface* stamp, const CPoint<int>& position,
                                                    const CColor<unsigned char>& colour, IColorMixer* mixer,
                                                    unsigned char maxAlpha )
{
    if( dst == nullptr || dst->IsNull() || stamp == nullptr || mixer == nullptr )
        return;
    CPixelD3D* target = dynamic_cast<CPixelD3D*>( dst );
    if( target == nullptr || !target->HasDeviceTexture() )
        return;
    CD3DTexture& record = *target->myTexture;

    int w = stamp->myWidth;
    int h = stamp->myHeight;
    const float k = stamp->myScale;
    int x0 = static_cast<int>( static_cast<float>( position.x ) * k - static_cast<int>( w * 0.5 + 0.5 ) );
    int y0 = static_cast<int>( static_cast<float>( position.y ) * k - static_cast<int>( h * 0.5 + 0.5 ) );
    int x1 = x0 + w;
    int y1 = y0 + h;
    int sx = 0;
    int sy = 0;

    // Cut at the destination's visible size and at its texture.
    const int width = std::min( dst->GetWidth(), record.myTextureWidth );
    const int height = std::min( dst->GetHeight(), record.myTextureHeight );
    if( x0 < 0 )
    {
        w += x0;
        sx = -x0;
        x0 = 0;
    }
    if( y0 < 0 )
    {
        h += y0;
        sy = -y0;
        y0 = 0;
    }
    if( x1 > width )
    {
        w -= x1 - width;
        x1 = width;
    }
    if( y1 > height )
    {
        h -= y1 - height;
        y1 = height;
    }
    // A stamp wholly outside locks nothing, so it marks nothing for upload either.
    if( w <= 0 || h <= 0 )
        return;

    D3DLOCKED_RECT locked{};
    const RECT area = { x0, y0, x1, y1 };
    if( record.myTexture->LockRect( 0, &locked, &area, 0 ) != D3D_OK )
        return;
    // Pixels of no coverage are left as they are by every mixer; a turned mask's corners are
    // empty, so the mixer skips a good part of each stamp.
    for( int row = 0; row < h; ++row )
        mixer->MixRow( &stamp->myData[ static_cast<size_t>( sx ) + static_cast<size_t>( stamp->myPitch ) * ( sy + row ) ],
                       w, colour, maxAlpha, WordAt( locked, 0, row ) );
    record.myTexture->UnlockRect( 0 );
}

} // namespace ceng
