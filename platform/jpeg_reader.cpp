#include "platform/image_reader.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "platform/image_decoder.h"
#include "platform/image_limits.h"

namespace platform {

// Everything libjpeg and its callbacks touch is plain data here, and the functions that call
// libjpeg hold nothing with a destructor: a longjmp out of an error lands in a frame that
// leaves nothing behind.
namespace {

struct CJpegSession
{
    const std::vector<uint8_t>& bytes;
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    bool created = false;
    bool headerRead = false;
    char message[ JMSG_LENGTH_MAX ] = {};
    // The first warning, "" while there is none.
    char warning[ JMSG_LENGTH_MAX ] = {};
    // The scans begun, and their decoding work in coefficient units.
    int scansCounted = 0;
    uint64_t work = 0;
    bool tooMuchWork = false;

    explicit CJpegSession( const std::vector<uint8_t>& file ) : bytes( file ) {}
};

CJpegSession& SessionOf( j_common_ptr common )
{
    return *static_cast<CJpegSession*>( common->client_data );
}

[[noreturn]] void ErrorExit( j_common_ptr common )
{
    CJpegSession& session = SessionOf( common );
    ( *common->err->format_message )( common, session.message );
    std::longjmp( session.jump, 1 );
}

// libjpeg warns only of damaged data (a file cut short, corrupt or stray bytes in a scan) and
// goes on with rows it makes up: the first warning is kept, and refuses the picture once its
// decoding ends, unless an error or the work bound stops it first. Trace messages are not
// warnings; the game's log gets nothing from the library itself.
void KeepWarning( j_common_ptr common, int level )
{
    CJpegSession& session = SessionOf( common );
    if( level < 0 && session.warning[ 0 ] == '\0' )
        ( *common->err->format_message )( common, session.warning );
}
void IgnoreOutput( j_common_ptr ) {}

// The blocks the scan now begun decodes: a component alone block by block, several together
// by whole units of each one's blocks.
uint64_t ScanBlocks( const jpeg_decompress_struct& info )
{
    if( info.comps_in_scan == 1 )
        return uint64_t( info.cur_comp_info[ 0 ]->width_in_blocks ) * info.cur_comp_info[ 0 ]->height_in_blocks;
    return uint64_t( info.MCUs_per_row ) * info.MCU_rows_in_scan * static_cast<uint64_t>( info.blocks_in_MCU );
}

// libjpeg calls this before each piece of input it takes in, so a scan's work is counted
// before any of its data is decoded, with the numbers the library itself decodes by.
void CountScanWork( j_common_ptr common )
{
    CJpegSession& session = SessionOf( common );
    const jpeg_decompress_struct& info = session.info;
    if( info.input_scan_number == session.scansCounted )
        return;
    // A progressive picture keeps its coefficients for all scans and transforms them once.
    if( session.scansCounted == 0 && info.progressive_mode )
        for( int c = 0; c < info.num_components; ++c )
            session.work += uint64_t( info.comp_info[ c ].width_in_blocks ) * info.comp_info[ c ].height_in_blocks * 64;
    session.scansCounted = info.input_scan_number;
    const uint64_t coefficients = !info.progressive_mode ? 64 : info.Se >= info.Ss ? info.Se - info.Ss + 1 : 0;
    session.work += ScanBlocks( info ) * ( coefficients + jpeg_block_work );
    if( session.work > max_jpeg_work )
    {
        session.tooMuchWork = true;
        std::longjmp( session.jump, 1 );
    }
}

bool StartReading( CJpegSession& session )
{
    if( setjmp( session.jump ) != 0 )
        return false;
    // libjpeg keeps the error handler and client data it is made with, and needs both at once.
    session.info.client_data = &session;
    jpeg_create_decompress( &session.info );
    session.created = true;
    jpeg_mem_src( &session.info, session.bytes.data(), static_cast<unsigned long>( session.bytes.size() ) );
    jpeg_read_header( &session.info, TRUE );
    return true;
}

// Decodes every row into pixels, rowBytes a row.
bool DecodeRows( CJpegSession& session, uint8_t* pixels, size_t rowBytes )
{
    if( setjmp( session.jump ) != 0 )
        return false;
    jpeg_start_decompress( &session.info );
    while( session.info.output_scanline < session.info.output_height )
    {
        JSAMPROW row = pixels + rowBytes * session.info.output_scanline;
        jpeg_read_scanlines( &session.info, &row, 1 );
    }
    // What follows the last row is not read: the picture is whole.
    return true;
}

// The colour of stored (inverted) CMYK, as x * k / 255 rounded to nearest.
uint8_t Ink( unsigned x, unsigned k )
{
    const unsigned t = x * k + 128;
    return static_cast<uint8_t>( ( t + ( t >> 8 ) ) >> 8 );
}

class CJpegReader final : public IImageReader
{
public:
    explicit CJpegReader( const std::vector<uint8_t>& bytes ) : mySession( bytes )
    {
        mySession.info.err = jpeg_std_error( &mySession.errors );
        mySession.errors.error_exit = ErrorExit;
        mySession.errors.emit_message = KeepWarning;
        mySession.errors.output_message = IgnoreOutput;
        mySession.progress.progress_monitor = CountScanWork;
    }
    ~CJpegReader() override
    {
        if( mySession.created )
            jpeg_destroy_decompress( &mySession.info );
    }
    CJpegReader( const CJpegReader& ) = delete;
    CJpegReader& operator=( const CJpegReader& ) = delete;

    bool ReadHeader( std::string& problem ) override
    {
        if( !StartReading( mySession ) )
            problem = mySession.message;
        else if( mySession.info.arith_code )
            problem = "it is arithmetic-coded";
        else
            mySession.headerRead = true;
        return mySession.headerRead;
    }

    uint32_t WidthPx() const override { return mySession.headerRead ? mySession.info.image_width : 0; }

    uint32_t HeightPx() const override { return mySession.headerRead ? mySession.info.image_height : 0; }

    bool ReadPixels( CDecodedImage& image, std::string& problem ) override
    {
        CJpegSession& session = mySession;
        // libjpeg would take pictures of up to 65500 pixels a side.
        const uint32_t width = session.info.image_width;
        const uint32_t height = session.info.image_height;
        if( !session.headerRead )
        {
            problem = "its header has not been read";
            return false;
        }
        if( width > static_cast<uint32_t>( max_image_side_px ) || height > static_cast<uint32_t>( max_image_side_px ) )
        {
            problem = ImageSizeProblem( width, height );
            return false;
        }
        const bool cmyk = session.info.jpeg_color_space == JCS_CMYK || session.info.jpeg_color_space == JCS_YCCK;
        session.info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
        session.info.progress = &session.progress;
        const size_t rowBytes = size_t( width ) * ( cmyk ? 4 : 3 );
        std::vector<uint8_t> pixels( rowBytes * height );
        if( !DecodeRows( session, pixels.data(), rowBytes ) )
        {
            problem = session.tooMuchWork
                          ? JpegWorkProblem( "first " + std::to_string( session.scansCounted ), session.work )
                          : std::string( session.message );
            return false;
        }
        if( session.warning[ 0 ] != '\0' )
        {
            problem = session.warning;
            return false;
        }
        if( cmyk )
        {
            for( size_t from = 0, to = 0; from < pixels.size(); from += 4, to += 3 )
                for( size_t c = 0; c < 3; ++c )
                    pixels[ to + c ] = Ink( pixels[ from + c ], pixels[ from + 3 ] );
            pixels.resize( pixels.size() / 4 * 3 );
        }
        image = CDecodedImage{ static_cast<int>( width ), static_cast<int>( height ), 24, static_cast<int>( width ) * 3,
                               std::move( pixels ) };
        return true;
    }

private:
    CJpegSession mySession;
};

} // namespace

std::unique_ptr<IImageReader> MakeJpegReader( const std::vector<uint8_t>& bytes )
{
    return std::make_unique<CJpegReader>( bytes );
}

} // namespace platform
