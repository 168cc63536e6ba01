// Textures from image files: decoding through the platform into the pixel buffer, and the
// image size read straight from a PNG or JPEG header.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "Direct3D/d3d_texture.h"
#include "Direct3D/d3d_texture_impl.h"
#include "mq/mq_paths.h"
#include "platform/frame_image.h"
#include "platform/image_decoder.h"
#include "platform/platform_files.h"
#include "platform/regular_file.h"
#include "platform/vosystem.h"

namespace d3dimpl {

namespace {

bool EndsWith( const std::string& text, const char* tail )
{
    const size_t n = std::strlen( tail );
    return text.size() >= n && text.compare( text.size() - n, n, tail ) == 0;
}

uint32_t BigEndian32( const uint8_t* b )
{
    return ( uint32_t( b[ 0 ] ) << 24 ) | ( uint32_t( b[ 1 ] ) << 16 ) | ( uint32_t( b[ 2 ] ) << 8 ) | b[ 3 ];
}

uint32_t BigEndian16( const uint8_t* b )
{
    return ( uint32_t( b[ 0 ] ) << 8 ) | b[ 1 ];
}

/// Reads exactly n bytes; false on a short read.
bool ReadBytes( const platform::CFileDescriptor& file, uint8_t* out, size_t n )
{
    size_t got = 0;
    while( got < n )
    {
        const ssize_t read = ::read( file.Get(), out + got, n - got );
        if( read < 0 && errno == EINTR )
            continue;
        if( read <= 0 )
            return false;
        got += static_cast<size_t>( read );
    }
    return true;
}

/// Skips n bytes; a skip past the end shows at the next read.
void SkipBytes( const platform::CFileDescriptor& file, uint64_t n )
{
    ::lseek( file.Get(), static_cast<off_t>( n ), SEEK_CUR );
}

// Premultiplied 32-bit pixels are un-premultiplied (truncating, as the buffer expects);
// every other pixel is opaque. The flags are the row's, fixed at compile time: a picture's
// rows cost a few instructions a pixel, most of most pictures being opaque.
template <size_t BytesPerPixel, bool Unpremultiply, bool SwapRedBlue>
void ConvertRow( const uint8_t* s, uint8_t* d, uint32_t width )
{
    for( uint32_t x = 0; x < width; ++x, s += BytesPerPixel, d += 4 )
    {
        if constexpr( BytesPerPixel == 4 && Unpremultiply && !SwapRedBlue )
        {
            if( s[ 3 ] == 255 )
            {
                std::memcpy( d, s, 4 );
                continue;
            }
        }
        uint8_t c0 = s[ 0 ];
        uint8_t c1 = s[ 1 ];
        uint8_t c2 = s[ 2 ];
        uint8_t a = 255;
        if constexpr( Unpremultiply )
            a = s[ 3 ];
        // Opaque pixels, most of most pictures, keep their colour.
        if( a != 255 )
        {
            if( a == 0 )
            {
                d[ 0 ] = d[ 1 ] = d[ 2 ] = d[ 3 ] = 0;
                continue;
            }
            // A colour above its alpha is not premultiplied data; keep it at full intensity.
            c0 = static_cast<uint8_t>( std::min( 255u, c0 * 255u / a ) );
            c1 = static_cast<uint8_t>( std::min( 255u, c1 * 255u / a ) );
            c2 = static_cast<uint8_t>( std::min( 255u, c2 * 255u / a ) );
        }
        if constexpr( SwapRedBlue )
            std::swap( c0, c2 );
        d[ 0 ] = c0;
        d[ 1 ] = c1;
        d[ 2 ] = c2;
        d[ 3 ] = a;
    }
}

using RowConverter = void ( * )( const uint8_t*, uint8_t*, uint32_t );

RowConverter RowConverterFor( int bitsPerPixel, bool unpremultiply, bool swapRedBlue )
{
    if( bitsPerPixel == 24 )
        return swapRedBlue ? ConvertRow<3, false, true> : ConvertRow<3, false, false>;
    if( unpremultiply )
        return swapRedBlue ? ConvertRow<4, true, true> : ConvertRow<4, true, false>;
    return swapRedBlue ? ConvertRow<4, false, true> : ConvertRow<4, false, false>;
}

} // namespace

bool IsJpegName( const std::string& name )
{
    return name.size() > 3 && ( EndsWith( name, "jpeg" ) || EndsWith( name, ".jpg" ) );
}

void ConvertImage( const platform::CDecodedImage& image, bool isJpeg, bool swapRedBlue, D3DDummyTextureData& data )
{
    const int bytesPerPixel = image.bitsPerPixel / 8;
    if( image.bitsPerPixel != 32 && image.bitsPerPixel != 24 )
        return;
    // Only the part of the image that fits the buffer is converted (images above 1024).
    const uint32_t width = std::min( static_cast<uint32_t>( std::max( image.widthPx, 0 ) ), data.textureWidth );
    const uint32_t height = std::min( static_cast<uint32_t>( std::max( image.heightPx, 0 ) ), data.textureHeight );
    const size_t rowBytes = static_cast<size_t>( std::max( image.bytesPerRow, 0 ) );
    if( rowBytes < static_cast<size_t>( width ) * bytesPerPixel || image.pixels.size() < rowBytes * height )
        return;
    const RowConverter convertRow = RowConverterFor( image.bitsPerPixel, image.bitsPerPixel == 32 && !isJpeg, swapRedBlue );
    for( uint32_t y = 0; y < height; ++y )
        convertRow( image.pixels.data() + y * rowBytes, data.pixels.get() + static_cast<size_t>( y ) * data.pitch, width );
}

std::string ResolveImagePath( const char* name )
{
    if( name[ 0 ] == '/' )
        return name;
    const char* full = relativePathToFullResourcePath( name );
    // A refused name (one climbing out with "..") gives "", which reads nothing; a name the
    // bundle does not hold is still looked for there, never in the working folder.
    if( full == nullptr || full[ 0 ] == '\0' )
        return std::string();
    return full[ 0 ] == '/' ? std::string( full ) : platform::BundleFolder() + "/" + name;
}

bool ReadPngSize( const std::string& path, uint32_t& width, uint32_t& height )
{
    std::string problem;
    const platform::CFileDescriptor file = platform::OpenRegularFile( path, problem );
    if( file.Get() < 0 )
        return false;
    SkipBytes( file, 8 );
    uint8_t chunk[ 8 ];
    // Every pass consumes at least 12 bytes, so the walk ends at the end of the file.
    while( ReadBytes( file, chunk, sizeof chunk ) )
    {
        if( std::memcmp( chunk + 4, "IHDR", 4 ) == 0 )
        {
            uint8_t size[ 8 ];
            if( !ReadBytes( file, size, sizeof size ) )
                return false;
            width = BigEndian32( size );
            height = BigEndian32( size + 4 );
            return true;
        }
        SkipBytes( file, uint64_t( BigEndian32( chunk ) ) + 4 );
    }
    return false;
}

bool ReadJpegSize( const std::string& path, uint32_t& width, uint32_t& height )
{
    std::string problem;
    const platform::CFileDescriptor file = platform::OpenRegularFile( path, problem );
    if( file.Get() < 0 )
        return false;
    uint8_t marker[ 2 ];
    while( ReadBytes( file, marker, sizeof marker ) )
    {
        if( marker[ 0 ] != 0xFF )
            return false;
        const uint8_t code = marker[ 1 ];
        if( code >= 0xD0 && code <= 0xD9 )
            continue;
        if( code == 0xC0 || code == 0xC2 )
        {
            uint8_t frame[ 7 ];
            if( !ReadBytes( file, frame, sizeof frame ) )
                return false;
            height = BigEndian16( frame + 3 );
            width = BigEndian16( frame + 5 );
            return true;
        }
        uint8_t length[ 2 ];
        if( !ReadBytes( file, length, sizeof length ) )
            return false;
        // The length counts its own two bytes; less than that is a broken file.
        const uint32_t segment = BigEndian16( length );
        if( segment < 2 )
            return false;
        SkipBytes( file, segment - 2 );
    }
    return false;
}

} // namespace d3dimpl

namespace {

D3DDummyTextureData* LoadTextureData( const char* file )
{
    if( file == nullptr || file[ 0 ] == '\0' )
        return nullptr;
    const std::string path = d3dimpl::ResolveImagePath( file );
    platform::CDecodedImage image;
    if( !platform::DecodeImageFile( path, image ) )
        return nullptr;
    D3DDummyTextureData* data =
        d3dimpl::MakeTextureData( static_cast<unsigned>( image.widthPx ), static_cast<unsigned>( image.heightPx ) );
    if( data->failed )
    {
        d3dimpl::DestroyTextureData( data );
        return nullptr;
    }
    if( image.pixels.empty() )
        std::printf( "Unsupported image file.\n" );
    else
        d3dimpl::ConvertImage( image, d3dimpl::IsJpegName( file ),
                               VoSystem::getInstance()->checkUnderSDK3(), *data );
    if( !d3dimpl::CreateGLTexture( *data, true ) )
    {
        d3dimpl::DestroyTextureData( data );
        return nullptr;
    }
    return data;
}

} // namespace

HRESULT D3DXCreateTextureFromFileExA( IDirect3DDevice9*, const char* file, UINT, UINT, UINT, DWORD, D3DFORMAT,
                                      D3DPOOL, DWORD, DWORD, D3DCOLOR, D3DXIMAGE_INFO*, PALETTEENTRY*,
                                      IDirect3DTexture9** texture )
{
    if( texture == nullptr || *texture != nullptr )
        return D3DERR_INVALIDCALL;
    D3DDummyTextureData* data = LoadTextureData( file );
    if( data == nullptr )
        return D3DERR_INVALIDCALL;
    *texture = d3dimpl::WrapTexture( data );
    return D3D_OK;
}

HRESULT D3DXSaveRgbaToPngFileA( const char* path, UINT widthPx, UINT heightPx, const uint8_t* rgba, size_t byteCount,
                                const char* comment )
{
    if( !path )
        return D3DERR_INVALIDCALL;
    // A size beyond int comes out negative and is refused, with its log line, by the writer.
    const bool saved = platform::SaveRgbaAsPng( path, static_cast<int>( widthPx ), static_cast<int>( heightPx ), rgba,
                                                byteCount, comment ? comment : "" );
    return saved ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT D3DXGetImageInfoFromFileA( const char* file, D3DXIMAGE_INFO* info )
{
    if( file == nullptr || file[ 0 ] == '\0' || info == nullptr )
        return D3DERR_INVALIDCALL;
    const char* dot = std::strrchr( file, '.' );
    if( dot == nullptr )
        return D3DERR_INVALIDCALL;
    const std::string extension( dot + 1 );
    const std::string path = d3dimpl::ResolveImagePath( file );
    uint32_t width = 0;
    uint32_t height = 0;
    bool read = false;
    if( extension == "PNG" || extension == "png" )
        read = d3dimpl::ReadPngSize( path, width, height );
    else if( extension == "JPG" || extension == "jpg" )
        read = d3dimpl::ReadJpegSize( path, width, height );
    if( !read )
        return D3DERR_INVALIDCALL;
    info->Width = width;
    info->Height = height;
    return D3D_OK;
}
