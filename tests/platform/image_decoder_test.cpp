#include <gtest/gtest.h>

#include <lodepng.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/frame_image.h"
#include "platform/image_decoder.h"
#include "support/jpeg_segments.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"
#include "support/written_bytes.h"

using platform::CDecodedImage;
using platform::CFrameImage;
using platform::CRgba;
using testsupport::CTempFolder;

namespace {

TEST( ImageDecoder, PngGives32BitsPremultiplied )
{
    CTempFolder folder;
    CFrameImage picture( 2, 1 );
    picture.SetPixel( 0, 0, CRgba{ 200, 100, 50, 255 } );
    picture.SetPixel( 1, 0, CRgba{ 200, 100, 50, 128 } );
    ASSERT_TRUE( picture.SaveAsPng( ( folder.Path() / "a.png" ).string() ) );

    CDecodedImage image;
    ASSERT_TRUE( platform::DecodeImageFile( ( folder.Path() / "a.png" ).string(), image ) );
    EXPECT_EQ( image.widthPx, 2 );
    EXPECT_EQ( image.heightPx, 1 );
    EXPECT_EQ( image.bitsPerPixel, 32 );
    EXPECT_EQ( image.bytesPerRow, 8 );
    const std::vector<uint8_t> expected = { 200, 100, 50, 255, 100, 50, 25, 128 };
    EXPECT_EQ( image.pixels, expected );
}

TEST( ImageDecoder, JpegGives24Bits )
{
    CTempFolder folder;
    const std::vector<uint8_t> white( 8 * 4 * 3, 255 );
    // The loader knows JPEG files by their content, whatever the name.
    ASSERT_NE( stbi_write_jpg( ( folder.Path() / "photo.dat" ).string().c_str(), 8, 4, 3, white.data(), 90 ), 0 );
    CDecodedImage image;
    ASSERT_TRUE( platform::DecodeImageFile( ( folder.Path() / "photo.dat" ).string(), image ) );
    EXPECT_EQ( image.widthPx, 8 );
    EXPECT_EQ( image.heightPx, 4 );
    EXPECT_EQ( image.bitsPerPixel, 24 );
    EXPECT_EQ( image.bytesPerRow, 24 );
    ASSERT_EQ( image.pixels.size(), 96u );
    EXPECT_GE( image.pixels[ 0 ], 250 );
}

TEST( ImageDecoder, MissingOrBrokenFilesFailWithAWarning )
{
    CTempFolder folder;
    std::ofstream( ( folder.Path() / "junk.png" ).string() ) << "this is not an image";
    std::ofstream( ( folder.Path() / "empty.png" ).string() );
    for( const char* name : { "none.png", "junk.png", "empty.png" } )
    {
        testsupport::CLogCapture log;
        CDecodedImage image;
        EXPECT_FALSE( platform::DecodeImageFile( ( folder.Path() / name ).string(), image ) ) << name;
        EXPECT_TRUE( log.Contains( "[WARNING]" ) ) << name;
        EXPECT_TRUE( log.Contains( name ) ) << name;
    }
}

TEST( ImageDecoder, DamagedJpegsAreRefusedWithOneWarning )
{
    // Samples made from base.jpg: the decoder would make up the rows it could not read.
    const std::filesystem::path data = std::filesystem::path( __FILE__ ).parent_path() / "data";
    const struct
    {
        const char* file;
        const char* why; // null: decodes whole
    } cases[] = {
        { "base.jpg", nullptr },
        { "cut_mid_scan.jpg", "Premature end of JPEG file" },
        { "cut_after_sos_header.jpg", "Premature end of JPEG file" },
        { "corrupt_entropy.jpg", "Corrupt JPEG data: premature end of data segment" },
    };
    for( const auto& c : cases )
    {
        const std::string path = ( data / c.file ).string();
        testsupport::CLogCapture log;
        CDecodedImage image;
        EXPECT_EQ( platform::DecodeImageFile( path, image ), c.why == nullptr ) << c.file;
        if( c.why == nullptr )
        {
            EXPECT_EQ( image.pixels.size(), size_t( 61 ) * 43 * 3 ) << c.file;
            EXPECT_TRUE( log.lines.empty() ) << c.file;
            continue;
        }
        EXPECT_TRUE( image.pixels.empty() ) << c.file;
        EXPECT_EQ( log.lines, std::vector<std::string>{ "[WARNING] Cannot decode the image file \"" + path + "\": " +
                                                        c.why + "\n" } )
            << c.file;
    }
}

TEST( ImageDecoder, OtherFormatsAndHugeImagesAreRefused )
{
    CTempFolder folder;
    const std::vector<uint8_t> grey( 5000 * 3, 128 );
    const std::string bmp = ( folder.Path() / "picture.png" ).string();
    const std::string wide = ( folder.Path() / "wide.png" ).string();
    ASSERT_NE( stbi_write_bmp( bmp.c_str(), 4, 4, 3, grey.data() ), 0 );
    ASSERT_NE( stbi_write_png( wide.c_str(), 5000, 1, 3, grey.data(), 5000 * 3 ), 0 );
    struct Case
    {
        std::string path;
        std::string warning;
    };
    // The header of the wide picture made to claim other sizes (checksums are not checked).
    const auto claiming = [&]( const std::string& file, uint32_t w, uint32_t h ) {
        const std::string text = testsupport::ReadText( wide );
        std::vector<uint8_t> bytes( text.begin(), text.end() );
        for( int i = 0; i < 4; ++i )
        {
            bytes[ 16 + i ] = static_cast<uint8_t>( w >> ( 24 - 8 * i ) );
            bytes[ 20 + i ] = static_cast<uint8_t>( h >> ( 24 - 8 * i ) );
        }
        const std::string path = ( folder.Path() / file ).string();
        std::ofstream( path, std::ios::binary ).write( reinterpret_cast<const char*>( bytes.data() ),
                                                       static_cast<std::streamsize>( bytes.size() ) );
        return path;
    };
    const std::string vast = claiming( "vast.png", 60000, 60000 );
    const std::string widest = claiming( "widest.png", 4294967295u, 1 );
    const Case cases[] = {
        { bmp, "[WARNING] Cannot decode the image file \"" + bmp + "\": it is neither PNG nor JPEG\n" },
        { wide, "[WARNING] Cannot decode the image file \"" + wide + "\": it is 5000 x 1 pixels, more than 2048 a side\n" },
        { vast, "[WARNING] Cannot decode the image file \"" + vast + "\": it is 60000 x 60000 pixels, more than 2048 a side\n" },
        { widest, "[WARNING] Cannot decode the image file \"" + widest +
                      "\": it is 4294967295 x 1 pixels, more than 2048 a side\n" },
    };
    for( const Case& c : cases )
    {
        testsupport::CLogCapture log;
        CDecodedImage image;
        EXPECT_FALSE( platform::DecodeImageFile( c.path, image ) ) << c.path;
        EXPECT_EQ( log.lines, std::vector<std::string>{ c.warning } );
    }
}

TEST( ImageDecoder, APngChunkRunningPastTheEndIsRefused )
{
    // A chunk claiming 1 GiB, far past the file's end, is refused by its claim.
    std::vector<uint8_t> png;
    const std::vector<uint8_t> white( 8 * 8 * 4, 255 );
    ASSERT_NE( stbi_write_png_to_func( testsupport::AppendWrittenBytes, &png, 8, 8, 4, white.data(), 32 ), 0 );
    CDecodedImage image;
    ASSERT_TRUE( platform::DecodeImageBytes( png, "good.png", image ) );

    const std::string bytes( png.begin(), png.end() );
    const size_t idat = bytes.find( "IDAT" );
    ASSERT_NE( idat, std::string::npos );
    png[ idat - 4 ] = 0x40;
    testsupport::CLogCapture log;
    EXPECT_FALSE( platform::DecodeImageBytes( png, "bad.png", image ) );
    EXPECT_EQ( log.lines, std::vector<std::string>{ "[WARNING] Cannot decode the image file \"bad.png\": a chunk of "
                                                    "it runs past its end\n" } );
}

TEST( ImageDecoder, AJpegHuffmanTableOfMoreThan256CodesIsRefused )
{
    // More codes than a table holds.
    std::vector<uint8_t> jpeg;
    const std::vector<uint8_t> white( 8 * 8 * 3, 255 );
    ASSERT_NE( stbi_write_jpg_to_func( testsupport::AppendWrittenBytes, &jpeg, 8, 8, 3, white.data(), 90 ), 0 );
    CDecodedImage image;
    ASSERT_TRUE( platform::DecodeImageBytes( jpeg, "good.jpg", image ) );

    size_t table = 0;
    for( size_t i = 0; i + 1 < jpeg.size() && table == 0; ++i )
        if( jpeg[ i ] == 0xFF && jpeg[ i + 1 ] == 0xC4 )
            table = i + 5;
    ASSERT_NE( table, 0u );
    for( size_t i = 0; i < 16; ++i )
        jpeg[ table + i ] = 20; // 320 codes
    // The same with the file cut off inside the counts: what is missing reads as zeros.
    const std::vector<uint8_t> cut( jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>( table + 14 ) );
    const std::vector<uint8_t>* bads[] = { &jpeg, &cut };
    for( const std::vector<uint8_t>* bad : bads )
    {
        testsupport::CLogCapture log;
        EXPECT_FALSE( platform::DecodeImageBytes( *bad, "bad.jpg", image ) );
        EXPECT_EQ( log.lines, std::vector<std::string>{ "[WARNING] Cannot decode the image file \"bad.jpg\": a Huffman "
                                                        "table of it holds more than 256 codes\n" } );
    }
}

TEST( ImageDecoder, AJpegOfMoreScansThanItsSizeAllowsIsRefusedBeforeDecoding )
{
    // A refinement scan without data is 14 bytes and costs a pass over every block: the
    // millions a large file holds over 2048 x 2048 pixels would keep the decoder busy for
    // hours. Over a small picture, or a few dozen, they cost little. The most taken is eight
    // full passes over a 2048 x 2048 picture of four components: 142606336 units.
    const struct
    {
        int sidePx;
        std::vector<uint8_t> ids; // the components refined
        uint8_t first;            // coefficient band refined
        uint8_t last;
        int refinements;
        uint64_t work; // the work a refused file is told to need; 0: decoded
    } cases[] = {
        // The DC coefficients of three components, after their first scan: 983040 a scan,
        // and 12582912 for the final pass over the picture.
        { 2048, { 1, 2, 3 }, 0, 0, 1000, 996605952 },
        { 2048, { 1, 2, 3 }, 0, 0, 132, 143327232 },
        { 2048, { 1, 2, 3 }, 0, 0, 131, 0 },
        { 2048, { 1, 2, 3 }, 0, 0, 40, 0 },
        { 128, { 1, 2, 3 }, 0, 0, 1000, 0 },
        { 1024, { 1, 2, 3 }, 0, 0, 10, 0 },
        // All AC coefficients of one component: 4390912 a scan.
        { 2048, { 1 }, 1, 63, 32, 145031168 },
    };
    for( const auto& c : cases )
    {
        const std::vector<uint8_t> sampling( c.ids.size(), 0x11 );
        std::vector<uint8_t> jpeg = testsupport::JpegStart( c.sidePx, c.sidePx, true, sampling );
        testsupport::AppendJpegScan( jpeg, c.ids, 0, 0, 0x00 );
        for( int i = 0; i < c.refinements; ++i )
            testsupport::AppendJpegScan( jpeg, c.ids, c.first, c.last, 0x10 );
        testsupport::AppendJpegEnd( jpeg );
        const std::string what = std::to_string( c.sidePx ) + " px, " + std::to_string( c.ids.size() ) +
                                 " components, " + std::to_string( c.refinements );
        testsupport::CLogCapture log;
        CDecodedImage image;
        EXPECT_FALSE( platform::DecodeImageBytes( jpeg, "bomb.jpg", image ) ) << what;
        // Within the bound the scans are decoded, and only their missing data refuses the file.
        if( c.work == 0 )
            EXPECT_EQ( log.lines, std::vector<std::string>{ "[WARNING] Cannot decode the image file \"bomb.jpg\": Corrupt "
                                                            "JPEG data: premature end of data segment\n" } )
                << what;
        else
            EXPECT_EQ( log.lines, std::vector<std::string>{ "[WARNING] Cannot decode the image file \"bomb.jpg\": its " +
                                                            std::to_string( c.refinements + 1 ) + " scans need " +
                                                            std::to_string( c.work ) +
                                                            " units of decoding work, more than the 142606336 of 8 "
                                                            "full passes over every block of a 2048 x 2048 picture "
                                                            "of four components\n" } )
                << what;
    }
}

// A side x side picture in the binary PPM format: smooth gradients under some noise, so that
// every scan of it carries data.
std::string PpmPicture( int side )
{
    std::string ppm = "P6\n" + std::to_string( side ) + " " + std::to_string( side ) + "\n255\n";
    ppm.reserve( ppm.size() + static_cast<size_t>( side ) * side * 3 );
    uint32_t noise = 1;
    for( int y = 0; y < side; ++y )
        for( int x = 0; x < side; ++x )
        {
            noise = noise * 1103515245u + 12345u;
            const int n = static_cast<int>( noise >> 26 ); // 0 to 63
            ppm += static_cast<char>( ( x * 192 / side + n ) & 255 );
            ppm += static_cast<char>( ( y * 192 / side + n ) & 255 );
            ppm += static_cast<char>( ( ( x ^ y ) + n ) & 255 );
        }
    return ppm;
}

TEST( ImageDecoder, JpegsOfLibjpegsOwnToolsAreDecodedUpToTheLargestSize )
{
    // Made with cjpeg (scripts/setup.sh installs it): baseline and progressive in libjpeg's
    // default scans, with the colour sampled fully, halved across, halved both ways, and gray.
    const struct
    {
        const char* what;
        const char* options;
    } kinds[] = {
        { "baseline 4:2:0", "" },
        { "baseline 4:4:4", "-sample 1x1" },
        { "baseline gray", "-grayscale" },
        { "progressive 4:4:4", "-progressive -sample 1x1" },
        { "progressive 4:2:2", "-progressive -sample 2x1" },
        { "progressive 4:2:0", "-progressive -sample 2x2" },
        { "progressive gray", "-progressive -grayscale" },
    };
    CTempFolder folder;
    for( int side : { 512, 1024, 2048 } )
    {
        const std::filesystem::path ppm = folder.Write( "picture.ppm", PpmPicture( side ) );
        for( const auto& kind : kinds )
        {
            const std::string what = std::string( kind.what ) + ", " + std::to_string( side ) + " px";
            const std::filesystem::path jpeg = folder.Path() / "picture.jpg";
            const std::string command = std::string( "cjpeg " ) + kind.options + " -outfile '" + jpeg.string() +
                                        "' '" + ppm.string() + "'";
            ASSERT_EQ( std::system( command.c_str() ), 0 ) << what << ": " << command;
            testsupport::CLogCapture log;
            CDecodedImage image;
            EXPECT_TRUE( platform::DecodeImageFile( jpeg.string(), image ) ) << what;
            EXPECT_EQ( image.widthPx, side ) << what;
            EXPECT_EQ( image.heightPx, side ) << what;
            EXPECT_EQ( image.bitsPerPixel, 24 ) << what;
            EXPECT_TRUE( log.lines.empty() ) << what << ": " << ( log.lines.empty() ? "" : log.lines[ 0 ] );
        }
    }
}

// A chunk of a PNG file: length, type, data and checksum.
void AppendChunk( std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data )
{
    const uint32_t length = static_cast<uint32_t>( data.size() );
    for( int shift = 24; shift >= 0; shift -= 8 )
        png.push_back( static_cast<uint8_t>( length >> shift ) );
    const size_t typeAt = png.size();
    png.insert( png.end(), type, type + 4 );
    png.insert( png.end(), data.begin(), data.end() );
    const uint32_t check = static_cast<uint32_t>(
        crc32( 0, png.data() + typeAt, static_cast<uInt>( png.size() - typeAt ) ) );
    for( int shift = 24; shift >= 0; shift -= 8 )
        png.push_back( static_cast<uint8_t>( check >> shift ) );
}

// unpacked bytes of zeros, deflated: with a zlib header (windowBits 15) or raw (-15).
std::vector<uint8_t> Deflated( size_t unpacked, int windowBits )
{
    const std::vector<uint8_t> zeros( unpacked, 0 );
    z_stream stream{};
    EXPECT_EQ( deflateInit2( &stream, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY ), Z_OK );
    std::vector<uint8_t> packed( deflateBound( &stream, static_cast<uLong>( unpacked ) ) );
    stream.next_in = const_cast<Bytef*>( zeros.data() );
    stream.avail_in = static_cast<uInt>( unpacked );
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>( packed.size() );
    EXPECT_EQ( deflate( &stream, Z_FINISH ), Z_STREAM_END );
    packed.resize( stream.total_out );
    deflateEnd( &stream );
    return packed;
}

// Forms of picture data.
enum class EPngForm
{
    zlib,          // a zlib stream in one data chunk
    split_header,  // the same over a data chunk of one byte and one of the rest
    window_64k,    // a zlib header declaring a 64 KiB window, which zlib itself refuses
    cgbi           // a "CgBI" chunk before the header chunk, and raw deflate data
};

// A 16 x 16 RGBA picture (interlaced or not) whose picture data is unpacked bytes of zeros.
std::vector<uint8_t> PngUnpackingTo( size_t unpacked, bool interlaced, EPngForm form = EPngForm::zlib )
{
    std::vector<uint8_t> png = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    if( form == EPngForm::cgbi )
        AppendChunk( png, "CgBI", { 0x50, 0x00, 0x20, 0x06 } );
    AppendChunk( png, "IHDR", { 0, 0, 0, 16, 0, 0, 0, 16, 8, 6, 0, 0, static_cast<uint8_t>( interlaced ? 1 : 0 ) } );
    std::vector<uint8_t> packed = Deflated( unpacked, form == EPngForm::cgbi ? -15 : 15 );
    if( form == EPngForm::window_64k )
    {
        packed[ 0 ] = 0x88;
        packed[ 1 ] = static_cast<uint8_t>( ( 31 - 0x88 * 256 % 31 ) % 31 );
    }
    if( form == EPngForm::split_header )
    {
        AppendChunk( png, "IDAT", { packed[ 0 ] } );
        packed.erase( packed.begin() );
    }
    AppendChunk( png, "IDAT", packed );
    AppendChunk( png, "IEND", {} );
    return png;
}

TEST( ImageDecoder, PictureDataUnpackingToMoreThanItsSizeNeedsIsRefusedBeforeDecoding )
{
    // 16 rows of a filter byte and 64 bytes; interlaced, the seven passes need 1054. A bomb
    // of 16 MiB is refused in every form before libpng would unpack it. libpng refuses a zlib
    // header declaring a 64 KiB window (zlib's own rule) and the CgBI form whatever they hold.
    const std::string window = "IDAT: invalid window size (libpng)";
    const std::string cgbi = "CgBI: unhandled critical chunk";
    const struct
    {
        EPngForm form;
        size_t unpacked;
        bool interlaced;
        bool decoded;
        std::string libpngRefusal; // empty: refused as a bomb when not decoded
    } cases[] = {
        { EPngForm::zlib, 1040, false, true, "" },
        { EPngForm::zlib, 1041, false, false, "" },
        { EPngForm::zlib, 16u << 20, false, false, "" },
        { EPngForm::zlib, 1054, true, true, "" },
        { EPngForm::zlib, 1055, true, false, "" },
        { EPngForm::zlib, 16u << 20, true, false, "" },
        { EPngForm::split_header, 1040, false, true, "" },
        { EPngForm::split_header, 16u << 20, false, false, "" },
        { EPngForm::window_64k, 1040, false, false, window },
        { EPngForm::window_64k, 16u << 20, false, false, window },
        { EPngForm::cgbi, 1040, false, false, cgbi },
        { EPngForm::cgbi, 16u << 20, false, false, cgbi },
    };
    for( const auto& c : cases )
    {
        const std::vector<uint8_t> png = PngUnpackingTo( c.unpacked, c.interlaced, c.form );
        const std::string what = "form " + std::to_string( static_cast<int>( c.form ) ) + ", " +
                                 std::to_string( c.unpacked ) + " bytes";
        const std::string why = !c.libpngRefusal.empty() ? c.libpngRefusal
                                                         : "its picture data unpacks to more than the " +
                                                               std::to_string( c.interlaced ? 1054 : 1040 ) +
                                                               " bytes its 16 x 16 pixels need";
        testsupport::CLogCapture log;
        CDecodedImage image;
        EXPECT_EQ( platform::DecodeImageBytes( png, "bomb.png", image ), c.decoded ) << what;
        if( c.decoded )
            EXPECT_EQ( image.widthPx, 16 ) << what;
        else
            EXPECT_EQ( log.lines,
                       std::vector<std::string>{ "[WARNING] Cannot decode the image file \"bomb.png\": " + why + "\n" } )
                << what;
    }
}

TEST( ImageDecoder, BrokenPictureDataIsRefusedBeforeDecoding )
{
    // zlib stops where the data breaks, and counts no further: what would follow is not
    // known, so the file is refused as it is. Here the first block is of the reserved type 3.
    std::vector<uint8_t> png = PngUnpackingTo( 1040, false );
    const std::vector<uint8_t> broken = { 0x78, 0xDA, 0x06, 0x00 };
    const std::string bytes( png.begin(), png.end() );
    const size_t idat = bytes.find( "IDAT" );
    ASSERT_NE( idat, std::string::npos );
    png.erase( png.begin() + static_cast<std::ptrdiff_t>( idat - 4 ), png.end() );
    AppendChunk( png, "IDAT", broken );
    AppendChunk( png, "IEND", {} );
    testsupport::CLogCapture log;
    CDecodedImage image;
    EXPECT_FALSE( platform::DecodeImageBytes( png, "broken.png", image ) );
    EXPECT_EQ( log.lines, std::vector<std::string>{ "[WARNING] Cannot decode the image file \"broken.png\": its "
                                                    "picture data is broken\n" } );
}

TEST( ImageDecoder, PicturesOfEveryDepthAndLayoutUnpackWithinTheirSize )
{
    // The size a header's numbers give must never refuse a picture that is whole.
    const struct
    {
        LodePNGColorType type;
        unsigned depth;
    } layouts[] = { { LCT_RGBA, 8 }, { LCT_RGBA, 16 }, { LCT_RGB, 8 },       { LCT_GREY, 1 },
                    { LCT_GREY, 4 }, { LCT_PALETTE, 2 }, { LCT_GREY_ALPHA, 16 } };
    const unsigned width = 13;
    const unsigned height = 7;
    std::vector<unsigned char> rgba( width * height * 4 );
    for( size_t i = 0; i < rgba.size(); ++i )
        rgba[ i ] = static_cast<unsigned char>( i % 4 == 3 ? 255 : ( i * 7 ) % 4 * 85 );
    for( const auto& layout : layouts )
        for( unsigned interlace : { 0u, 1u } )
        {
            lodepng::State state;
            state.info_png.color.colortype = layout.type;
            state.info_png.color.bitdepth = layout.depth;
            state.info_png.interlace_method = interlace;
            state.encoder.auto_convert = 0;
            if( layout.type == LCT_PALETTE )
                for( unsigned char level : { 0, 85, 170, 255 } )
                    lodepng_palette_add( &state.info_png.color, level, level, level, 255 );
            std::vector<unsigned char> grey( rgba );
            for( size_t i = 0; i < grey.size(); i += 4 )
                grey[ i + 1 ] = grey[ i + 2 ] = grey[ i ];
            std::vector<unsigned char> png;
            ASSERT_EQ( lodepng::encode( png, grey, width, height, state ), 0u ) << layout.type << "/" << layout.depth;
            CDecodedImage image;
            EXPECT_TRUE( platform::DecodeImageBytes( std::vector<uint8_t>( png.begin(), png.end() ), "whole.png", image ) )
                << layout.type << "/" << layout.depth << " interlaced " << interlace;
        }
}

TEST( ImageDecoder, OnlyARegularImageFileOfAPicturesSizeIsRead )
{
    CTempFolder folder;
    const std::string pipe = ( folder.Path() / "pipe.png" ).string();
    ASSERT_EQ( mkfifo( pipe.c_str(), 0600 ), 0 );
    const std::string huge = folder.Write( "huge.png" ).string();
    std::filesystem::resize_file( huge, platform::max_image_file_bytes + 1 );
    const struct
    {
        std::string path;
        const char* why;
    } cases[] = {
        { pipe, "it is not a regular file" }, // at once: no writer is waited for
        { "/dev/zero", "it is not a regular file" },
        { folder.Path().string(), "it is not a regular file" },
        { huge, "it is more than 33554432 bytes" },
    };
    for( const auto& c : cases )
    {
        testsupport::CLogCapture log;
        CDecodedImage image;
        EXPECT_FALSE( platform::DecodeImageFile( c.path, image ) ) << c.path;
        EXPECT_TRUE( log.Contains( "[WARNING] Cannot read the image file \"" + c.path + "\": " + c.why ) ) << c.path;
    }
}

TEST( FrameImage, PixelsOutsideArePassedOver )
{
    CFrameImage picture( 3, 2 );
    picture.SetPixel( 2, 1, CRgba{ 1, 2, 3, 4 } );
    picture.SetPixel( 3, 1, CRgba{ 9, 9, 9, 9 } );
    picture.SetPixel( -1, 0, CRgba{ 9, 9, 9, 9 } );
    EXPECT_EQ( picture.GetPixel( 2, 1 ), ( CRgba{ 1, 2, 3, 4 } ) );
    EXPECT_EQ( picture.GetPixel( 3, 1 ), CRgba() );
    EXPECT_EQ( picture.GetPixel( 0, -1 ), CRgba() );
    EXPECT_EQ( picture.GetBytes().size(), 24u );
    EXPECT_TRUE( CFrameImage( 0, 5 ).IsEmpty() );
    EXPECT_TRUE( CFrameImage( -3, 5 ).IsEmpty() );
}

TEST( FrameImage, SavingFailsLoudlyForNothingOrAnUnwritablePath )
{
    CTempFolder folder;
    testsupport::CLogCapture log;
    EXPECT_FALSE( CFrameImage().SaveAsPng( ( folder.Path() / "empty.png" ).string() ) );
    EXPECT_FALSE( CFrameImage( 2, 2 ).SaveAsPng( ( folder.Path() / "no/such/folder.png" ).string() ) );
    EXPECT_EQ( log.lines.size(), 2u );
    EXPECT_TRUE( log.Contains( "[ERROR]" ) );
}

} // namespace
