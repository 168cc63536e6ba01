/*
 * Decodes a PNG held in memory with libpng, in two steps behind the IImageReader that
 * MakePngReader returns. CPngSession holds the bytes, the read position, the libpng handles and
 * the last failure text, and libpng carries it as its error pointer, so that Fail and ReadBytes
 * find it from the png handle alone. ReadHeader must succeed before ReadPixels: StartReading sets
 * limits and conversions and reads up to the picture data, then DecodeRows fills the rows. Each of
 * the two sets its own setjmp, so a libpng error jumps back into it and it returns false, with the
 * message left in the session.
 */
#include "platform/image_reader.h"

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
    // Held by reference, not copied: the caller's vector must outlive the reader.
    const std::vector<uint8_t>& bytes;
    size_t readAt = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    bool headerRead = false;
    // Filled by Fail; byte 255 is never written, so the text always ends with a zero.
    char message[ 256 ] = {};

    explicit CPngSession( const std::vector<uint8_t>& file ) : bytes( file ) {}
};

CPngSession& SessionOf( png_structp png )
{
    return *static_cast<CPngSession*>( png_get_error_ptr( png ) );
}

[[noreturn]] void Fail( png_structp png, png_const_charp text )
{
    CPngSession& session = SessionOf( png );
    std::strncpy( session.message, text, sizeof( session.message ) - 1 );
    // Never returns: it jumps to the setjmp of whichever of StartReading or DecodeRows is running.
    png_longjmp( png, 1 );
}

// Warnings (a palette index past the palette, data past the picture's end) leave pixels the
// decoder made its best of; the game's log gets nothing from the library.
void IgnoreWarning( png_structp, png_const_charp ) {}

void ReadBytes( png_structp png, png_bytep out, size_t length )
{
    CPngSession& session = SessionOf( png );
    // Subtracting first cannot overflow, because readAt only grows by lengths that passed this
    // check. With 100 bytes, readAt 92 and length 12, 12 > 8 fails.
    if( length > session.bytes.size() - session.readAt )
        png_error( png, "it ends before its end chunk" );
    std::memcpy( out, session.bytes.data() + session.readAt, length );
    session.readAt += length;
}

bool StartReading( CPngSession& session )
{
    // The setjmp must be in a frame that is still live when libpng jumps; it returns 0 at first
    // and nonzero after a failure.
    if( setjmp( png_jmpbuf( session.png ) ) != 0 )
        return false;
    // The I/O pointer stays null; ReadBytes reaches the session through the error pointer instead.
    png_set_read_fn( session.png, nullptr, ReadBytes );
    png_set_user_limits( session.png, max_image_side_px, max_image_side_px );
    // Every chunk but the header, palette, transparency, picture data and end is passed over
    // unread: no text, colour profile or unknown chunk is unpacked or held.
    png_set_keep_unknown_chunks( session.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1 );
    png_set_chunk_malloc_max( session.png, max_png_chunk_bytes );
    png_set_chunk_cache_max( session.png, 16 );
    // Bad CRCs are neither reported nor refused: the chunk's data is used as it is.
    png_set_crc_action( session.png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE );
    png_set_option( session.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON );
    png_read_info( session.png, session.info );

    const png_byte type = png_get_color_type( session.png, session.info );
    // These conversions together give 8-bit RGBA, 4 bytes a pixel, which ReadPixels checks. For
    // example, 8-bit grey without tRNS gets a filler alpha of 255 and is then copied into RGB.
    png_set_strip_16( session.png );
    if( type == PNG_COLOR_TYPE_PALETTE )
        png_set_palette_to_rgb( session.png );
    png_set_expand_gray_1_2_4_to_8( session.png );
    if( png_get_valid( session.png, session.info, PNG_INFO_tRNS ) )
        png_set_tRNS_to_alpha( session.png );
    else if( ( type & PNG_COLOR_MASK_ALPHA ) == 0 )
        png_set_filler( session.png, 0xFF, PNG_FILLER_AFTER );
    png_set_gray_to_rgb( session.png );
    // Lets png_read_image gather all seven passes of an interlaced picture into whole rows.
    png_set_interlace_handling( session.png );
    // Without this, rowbytes and the other queries would describe the file's layout, not the
    // converted one.
    png_read_update_info( session.png, session.info );
    return true;
}

bool DecodeRows( CPngSession& session, png_bytepp rows )
{
    if( setjmp( png_jmpbuf( session.png ) ) != 0 )
        return false;
    png_read_image( session.png, rows );
    png_read_end( session.png, nullptr );
    return true;
}

class CPngReader final : public IImageReader
{
public:
    explicit CPngReader( const std::vector<uint8_t>& bytes ) : mySession( bytes )
    {
        // Either handle may come back null; ReadHeader then reports that libpng cannot start.
        mySession.png = png_create_read_struct( PNG_LIBPNG_VER_STRING, &mySession, Fail, IgnoreWarning );
        if( mySession.png != nullptr )
            mySession.info = png_create_info_struct( mySession.png );
    }
    ~CPngReader() override
    {
        if( mySession.png != nullptr )
            png_destroy_read_struct( &mySession.png, mySession.info != nullptr ? &mySession.info : nullptr, nullptr );
    }
    CPngReader( const CPngReader& ) = delete;
    CPngReader& operator=( const CPngReader& ) = delete;

    bool ReadHeader( std::string& problem ) override
    {
        if( mySession.info == nullptr )
            problem = "libpng cannot start";
        else if( !StartReading( mySession ) )
            problem = mySession.message;
        else
            mySession.headerRead = true;
        return mySession.headerRead;
    }

    uint32_t WidthPx() const override
    {
        return mySession.headerRead ? png_get_image_width( mySession.png, mySession.info ) : 0;
    }

    uint32_t HeightPx() const override
    {
        return mySession.headerRead ? png_get_image_height( mySession.png, mySession.info ) : 0;
    }

    bool ReadPixels( CDecodedImage& image, std::string& problem ) override
    {
        const size_t rowBytes = size_t( WidthPx() ) * 4;
        // Refuses any output that does not unpack to 4 bytes a pixel, so the rows below match what
        // libpng writes.
        if( !mySession.headerRead || png_get_rowbytes( mySession.png, mySession.info ) != rowBytes )
        {
            problem = !mySession.headerRead ? "its header has not been read" : "its rows do not unpack to 32-bit pixels";
            return false;
        }
        // For 100 by 50 pixels: rows of 400 bytes, 20000 bytes in all.
        std::vector<uint8_t> pixels( rowBytes * HeightPx() );
        std::vector<png_bytep> rows( HeightPx() );
        for( uint32_t y = 0; y < HeightPx(); ++y )
            rows[ y ] = pixels.data() + rowBytes * y;
        if( !DecodeRows( mySession, rows.data() ) )
        {
            problem = mySession.message;
            return false;
        }
        // Assigned only on success, so a failure leaves image as it was.
        image = CDecodedImage{ static_cast<int>( WidthPx() ), static_cast<int>( HeightPx() ), 32,
                               static_cast<int>( rowBytes ), std::move( pixels ) };
        return true;
    }

private:
    CPngSession mySession;
};

} // namespace

std::unique_ptr<IImageReader> MakePngReader( const std::vector<uint8_t>& bytes )
{
    return std::make_unique<CPngReader>( bytes );
}

} // namespace platform
