#include "platform/png_reader.h"

#include <csetjmp>
#include <cstring>

#include <png.h>

#include "platform/image_decoder.h"
#include "platform/image_limits.h"

namespace platform {

// Everything libpng and its callbacks touch is plain data here, and the functions that call
// libpng hold nothing with a destructor: a longjmp out of an error lands in a frame that
// leaves nothing behind.
namespace {

struct CPngSession
{
    const std::vector<uint8_t>& bytes;
    size_t readAt = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    bool headerRead = false;
    char message[ 256 ] = {};

    explicit CPngSession( const std::vector<uint8_t>& file ) : bytes( file ) {}
};

CPngSession& SessionOf( png_structp png )
{
    return *static_cast<CPngSession*>( png_get_error_ptr( png ) );
}

[[noreturn]] void Fail( png_structp png, png_const_charp text )
{
    CPngSession& impl = SessionOf( png );
    std::strncpy( impl.message, text, sizeof( impl.message ) - 1 );
    png_longjmp( png, 1 );
}

// Warnings (a palette index past the palette, data past the picture's end) leave pixels the
// decoder made its best of; the game's log gets nothing from the library.
void IgnoreWarning( png_structp, png_const_charp ) {}

void ReadBytes( png_structp png, png_bytep out, size_t length )
{
    CPngSession& impl = SessionOf( png );
    if( length > impl.bytes.size() - impl.readAt )
        png_error( png, "it ends before its end chunk" );
    std::memcpy( out, impl.bytes.data() + impl.readAt, length );
    impl.readAt += length;
}

bool StartReading( CPngSession& impl )
{
    if( setjmp( png_jmpbuf( impl.png ) ) != 0 )
        return false;
    png_set_read_fn( impl.png, nullptr, ReadBytes );
    png_set_user_limits( impl.png, max_image_side_px, max_image_side_px );
    // Every chunk but the header, palette, transparency, picture data and end is passed over
    // unread: no text, colour profile or unknown chunk is unpacked or held.
    png_set_keep_unknown_chunks( impl.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1 );
    png_set_chunk_malloc_max( impl.png, max_png_chunk_bytes );
    png_set_chunk_cache_max( impl.png, 16 );
    png_set_crc_action( impl.png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE );
    png_set_option( impl.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON );
    png_read_info( impl.png, impl.info );

    const png_byte type = png_get_color_type( impl.png, impl.info );
    png_set_strip_16( impl.png );
    if( type == PNG_COLOR_TYPE_PALETTE )
        png_set_palette_to_rgb( impl.png );
    png_set_expand_gray_1_2_4_to_8( impl.png );
    if( png_get_valid( impl.png, impl.info, PNG_INFO_tRNS ) )
        png_set_tRNS_to_alpha( impl.png );
    else if( ( type & PNG_COLOR_MASK_ALPHA ) == 0 )
        png_set_filler( impl.png, 0xFF, PNG_FILLER_AFTER );
    png_set_gray_to_rgb( impl.png );
    png_set_interlace_handling( impl.png );
    png_read_update_info( impl.png, impl.info );
    return true;
}

bool DecodeRows( CPngSession& impl, png_bytepp rows )
{
    if( setjmp( png_jmpbuf( impl.png ) ) != 0 )
        return false;
    png_read_image( impl.png, rows );
    png_read_end( impl.png, nullptr );
    return true;
}

} // namespace

struct CPngReader::Impl : CPngSession
{
    using CPngSession::CPngSession;
};

CPngReader::CPngReader( const std::vector<uint8_t>& bytes ) : myImpl( new Impl( bytes ) )
{
    myImpl->png = png_create_read_struct( PNG_LIBPNG_VER_STRING, static_cast<CPngSession*>( myImpl.get() ), Fail, IgnoreWarning );
    if( myImpl->png != nullptr )
        myImpl->info = png_create_info_struct( myImpl->png );
}

CPngReader::~CPngReader()
{
    if( myImpl->png != nullptr )
        png_destroy_read_struct( &myImpl->png, myImpl->info != nullptr ? &myImpl->info : nullptr, nullptr );
}

bool CPngReader::ReadHeader( std::string& problem )
{
    if( myImpl->info == nullptr )
    {
        problem = "libpng cannot start";
        return false;
    }
    if( !StartReading( *myImpl ) )
    {
        problem = myImpl->message;
        return false;
    }
    myImpl->headerRead = true;
    return true;
}

uint32_t CPngReader::WidthPx() const
{
    return myImpl->headerRead ? png_get_image_width( myImpl->png, myImpl->info ) : 0;
}

uint32_t CPngReader::HeightPx() const
{
    return myImpl->headerRead ? png_get_image_height( myImpl->png, myImpl->info ) : 0;
}

bool CPngReader::ReadPixels( CDecodedImage& image, std::string& problem )
{
    CPngSession& impl = *myImpl;
    if( !impl.headerRead )
    {
        problem = "its header has not been read";
        return false;
    }
    const uint32_t width = WidthPx();
    const uint32_t height = HeightPx();
    const size_t rowBytes = size_t( width ) * 4;
    if( png_get_rowbytes( impl.png, impl.info ) != rowBytes )
    {
        problem = "its rows do not unpack to 32-bit pixels";
        return false;
    }
    std::vector<uint8_t> pixels( rowBytes * height );
    std::vector<png_bytep> rows( height );
    for( uint32_t y = 0; y < height; ++y )
        rows[ y ] = pixels.data() + rowBytes * y;
    if( !DecodeRows( impl, rows.data() ) )
    {
        problem = impl.message;
        return false;
    }
    image.widthPx = static_cast<int>( width );
    image.heightPx = static_cast<int>( height );
    image.bitsPerPixel = 32;
    image.bytesPerRow = static_cast<int>( rowBytes );
    image.pixels = std::move( pixels );
    return true;
}

} // namespace platform
