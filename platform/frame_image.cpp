#include "platform/frame_image.h"

#include <lodepng.h>

#include "ceng/utils/logger/logger.h"

namespace platform {

CFrameImage::CFrameImage( int widthPx, int heightPx )
    : myWidth( widthPx > 0 ? widthPx : 0 ),
      myHeight( heightPx > 0 ? heightPx : 0 ),
      myBytes( static_cast<size_t>( myWidth ) * static_cast<size_t>( myHeight ) * 4, 0 )
{
}

CRgba CFrameImage::GetPixel( int x, int y ) const
{
    if( x < 0 || y < 0 || x >= myWidth || y >= myHeight )
        return CRgba();
    const uint8_t* p = &myBytes[ ( static_cast<size_t>( y ) * myWidth + x ) * 4 ];
    return CRgba{ p[ 0 ], p[ 1 ], p[ 2 ], p[ 3 ] };
}

void CFrameImage::SetPixel( int x, int y, const CRgba& colour )
{
    if( x < 0 || y < 0 || x >= myWidth || y >= myHeight )
        return;
    uint8_t* p = &myBytes[ ( static_cast<size_t>( y ) * myWidth + x ) * 4 ];
    p[ 0 ] = colour.r;
    p[ 1 ] = colour.g;
    p[ 2 ] = colour.b;
    p[ 3 ] = colour.a;
}

bool CFrameImage::SaveAsPng( const std::string& path ) const
{
    return SaveRgbaAsPng( path, myWidth, myHeight, myBytes.data(), myBytes.size() );
}

bool SaveRgbaAsPng( const std::string& path, int widthPx, int heightPx, const uint8_t* rgba, size_t byteCount,
                    const std::string& comment )
{
    if( widthPx <= 0 || heightPx <= 0 || rgba == nullptr ||
        byteCount < static_cast<size_t>( widthPx ) * static_cast<size_t>( heightPx ) * 4 )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[ERROR] Cannot save an empty picture as \"%s\"\n", path.c_str() );
        return false;
    }
    lodepng::State state;
    // A plain tEXt chunk: a short comment gains nothing from compression and stays readable.
    state.encoder.text_compression = 0;
    if( !comment.empty() )
        lodepng_add_text( &state.info_png, "Comment", comment.c_str() );
    std::vector<uint8_t> encoded;
    unsigned error = lodepng::encode( encoded, rgba, static_cast<unsigned>( widthPx ),
                                      static_cast<unsigned>( heightPx ), state );
    if( error == 0 )
        error = lodepng::save_file( encoded, path );
    if( error != 0 )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[ERROR] Cannot write the PNG file \"%s\": %s\n", path.c_str(),
                                              lodepng_error_text( error ) );
        return false;
    }
    return true;
}

} // namespace platform
