#include "platform/frame_image.h"

#include <cstdlib>

#include <lodepng.h>
#include <zlib.h>

#include "ceng/utils/logger/logger.h"

namespace platform {

namespace {

// lodepng's zlib stream through zlib's quickest level; the buffer is lodepng's to free, and
// the library frees with free(). Returns 0 on success as lodepng expects.
unsigned QuickZlib( unsigned char** out, size_t* outSize, const unsigned char* in, size_t inSize,
                    const LodePNGCompressSettings* )
{
    uLongf size = compressBound( static_cast<uLong>( inSize ) );
    *out = static_cast<unsigned char*>( std::malloc( size ) );
    if( *out == nullptr )
        return 1;
    if( compress2( *out, &size, in, static_cast<uLong>( inSize ), Z_BEST_SPEED ) != Z_OK )
        return 1;
    *outSize = size;
    return 0;
}

} // namespace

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
                    const std::string& comment, EPngEncoding encoding )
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
    if( encoding == EPngEncoding::fastest )
    {
        // The state's colour types are RGBA 8 already; without auto_convert they stay so.
        state.encoder.auto_convert = 0;
        state.encoder.filter_palette_zero = 0;
        state.encoder.filter_strategy = LFS_TWO;
        state.encoder.zlibsettings.custom_zlib = QuickZlib;
    }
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
