/*
 * Tests the JPEG reader on files built in memory, either by libjpeg through Compressed or by the
 * segment helpers. For CMYK and YCCK files its colours are compared with stb_image's decode. The
 * other tests cover a scan sequence refused for its decoding work, headers refused with their
 * reason, and a cut-off file refused without libjpeg writing to stderr. Each test makes a reader,
 * calls ReadHeader and then ReadPixels, and checks the problem string each one fills.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/image_decoder.h"
#include "platform/image_reader.h"
#include "support/jpeg_segments.h"

using platform::CDecodedImage;

namespace {

// A picture of widthPx x heightPx in samples of the given colour space (3 or 4 components),
// compressed by libjpeg into that space or another (CMYK kept as CMYK or turned into YCCK),
// arithmetic-coded if asked.
std::vector<uint8_t> Compressed( const std::vector<uint8_t>& samples, int widthPx, int heightPx, J_COLOR_SPACE from,
                                 J_COLOR_SPACE to, bool arithmetic = false )
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // With libjpeg's standard error manager, a fatal error while compressing ends the process
    // instead of returning, so the inputs given here must be valid.
    info.err = jpeg_std_error( &errors );
    jpeg_create_compress( &info );
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows the output buffer itself. out and size hold the finished stream
    // only after jpeg_finish_compress.
    jpeg_mem_dest( &info, &out, &size );
    info.image_width = static_cast<JDIMENSION>( widthPx );
    info.image_height = static_cast<JDIMENSION>( heightPx );
    // Only CMYK input is taken as four components; every other source space is fed as three.
    info.input_components = from == JCS_CMYK ? 4 : 3;
    info.in_color_space = from;
    jpeg_set_defaults( &info );
    // This comes after jpeg_set_defaults so it overrides the stored space that the defaults chose
    // from in_color_space, for example CMYK in and YCCK stored.
    jpeg_set_colorspace( &info, to );
    // Quality 100 with baseline tables keeps quantisation error small, so the two decoders differ
    // only by rounding.
    jpeg_set_quality( &info, 100, TRUE );
    info.arith_code = arithmetic ? TRUE : FALSE;
    jpeg_start_compress( &info, TRUE );
    const size_t rowBytes = static_cast<size_t>( widthPx ) * info.input_components;
    while( info.next_scanline < info.image_height )
    {
        // The const_cast only satisfies JSAMPROW's non-const type; one row of rowBytes is passed
        // per call, and next_scanline advances after each.
        JSAMPROW row = const_cast<JSAMPROW>( samples.data() + rowBytes * info.next_scanline );
        jpeg_write_scanlines( &info, &row, 1 );
    }
    jpeg_finish_compress( &info );
    // The bytes are copied out before the libjpeg buffer is freed below.
    std::vector<uint8_t> jpeg( out, out + size );
    jpeg_destroy_compress( &info );
    std::free( out );
    return jpeg;
}

// 16 x 16 samples of n components in smooth ramps, different for each component.
std::vector<uint8_t> Ramps( int components )
{
    std::vector<uint8_t> samples;
    for( int y = 0; y < 16; ++y )
        for( int x = 0; x < 16; ++x )
            for( int c = 0; c < components; ++c )
                samples.push_back( static_cast<uint8_t>( 40 + ( c + 1 ) * 6 * x + ( 4 - c ) * 3 * y ) );
    return samples;
}

TEST( JpegReader, PrintCmykAndYcckGiveTheColoursTheDecoderGaveBefore )
{
    // Stored CMYK is Adobe's inverted ink: red is c * k / 255, as stb_image made it.
    const struct
    {
        const char* what;
        J_COLOR_SPACE stored;
    } kinds[] = { { "CMYK", JCS_CMYK }, { "YCCK", JCS_YCCK } };
    for( const auto& kind : kinds )
    {
        // The same four-component ramps are stored either as CMYK or converted by libjpeg to YCCK.
        const std::vector<uint8_t> jpeg = Compressed( Ramps( 4 ), 16, 16, JCS_CMYK, kind.stored );
        const std::unique_ptr<platform::IImageReader> reader = platform::MakeJpegReader( jpeg );
        std::string problem;
        CDecodedImage image;
        ASSERT_TRUE( reader->ReadHeader( problem ) && reader->ReadPixels( image, problem ) ) << kind.what << ": " << problem;
        EXPECT_EQ( image.bitsPerPixel, 24 ) << kind.what;
        EXPECT_EQ( image.bytesPerRow, 48 ) << kind.what;
        int width = 0, height = 0, channels = 0;
        // stb_image's decode, forced to 3 channels, is the reference each sample is compared
        // against.
        stbi_uc* before = stbi_load_from_memory( jpeg.data(), static_cast<int>( jpeg.size() ), &width, &height, &channels, 3 );
        ASSERT_NE( before, nullptr ) << kind.what;
        ASSERT_EQ( image.pixels.size(), size_t( 16 ) * 16 * 3 ) << kind.what;
        int most = 0;
        for( size_t i = 0; i < image.pixels.size(); ++i )
            most = std::max( most, std::abs( int( image.pixels[ i ] ) - int( before[ i ] ) ) );
        stbi_image_free( before );
        // The two decoders round their transforms differently.
        EXPECT_LE( most, 2 ) << kind.what;
    }
}

TEST( JpegReader, ScansBeyondTheWorkLimitAreRefusedByLibjpegsOwnCount )
{
    // Without the marker walk in front of it, the reader still refuses the scans past the limit
    // as each begins: the 133rd DC refinement over 2048 x 2048 pixels of three components.
    std::vector<uint8_t> jpeg = testsupport::JpegStart( 2048, 2048, true, { 0x11, 0x11, 0x11 } );
    // One DC first pass, then 1000 DC refinement scans (successive-approximation byte 0x10), far
    // more than the limit allows.
    testsupport::AppendJpegScan( jpeg, { 1, 2, 3 }, 0, 0, 0x00 );
    for( int i = 0; i < 1000; ++i )
        testsupport::AppendJpegScan( jpeg, { 1, 2, 3 }, 0, 0, 0x10 );
    testsupport::AppendJpegEnd( jpeg );
    const std::unique_ptr<platform::IImageReader> reader = platform::MakeJpegReader( jpeg );
    std::string problem;
    ASSERT_TRUE( reader->ReadHeader( problem ) ) << problem;
    CDecodedImage image;
    // The header is accepted; the refusal comes only once ReadPixels reaches the scan over the
    // limit, and the image stays empty.
    EXPECT_FALSE( reader->ReadPixels( image, problem ) );
    EXPECT_EQ( problem, "its first 133 scans need 143327232 units of decoding work, more than the 142606336 of 8 "
                        "full passes over every block of a 2048 x 2048 picture of four components" );
    EXPECT_TRUE( image.pixels.empty() );
}

TEST( JpegReader, HeadersItDoesNotDecodeAreRefusedWithTheReason )
{
    const std::vector<uint8_t> rgb = Ramps( 3 );
    // A single-component frame 4096 pixels wide with one full scan: its header is well-formed but
    // too large.
    std::vector<uint8_t> wide = testsupport::JpegStart( 4096, 16, false, { 0x11 } );
    testsupport::AppendJpegScan( wide, { 1 }, 0, 63, 0 );
    testsupport::AppendJpegEnd( wide );
    const std::vector<uint8_t> whole = Compressed( rgb, 16, 16, JCS_RGB, JCS_YCbCr );
    // The first 20 bytes end before the frame header, so libjpeg finds no image.
    const std::vector<uint8_t> cut( whole.begin(), whole.begin() + 20 );
    const struct
    {
        const char* what;
        std::vector<uint8_t> jpeg;
        bool headerRead;
        std::string problem;
    } cases[] = {
        { "arithmetic coding", Compressed( rgb, 16, 16, JCS_RGB, JCS_YCbCr, true ), false, "it is arithmetic-coded" },
        { "cut before its frame", cut, false, "JPEG datastream contains no image" },
        { "wider than the largest side", wide, true, "it is 4096 x 16 pixels, more than 2048 a side" },
    };
    for( const auto& c : cases )
    {
        const std::unique_ptr<platform::IImageReader> reader = platform::MakeJpegReader( c.jpeg );
        std::string problem;
        CDecodedImage image;
        // Arithmetic coding and a missing frame fail at ReadHeader; the oversize frame passes the
        // header and is refused at ReadPixels.
        EXPECT_EQ( reader->ReadHeader( problem ), c.headerRead ) << c.what;
        if( c.headerRead )
        {
            EXPECT_FALSE( reader->ReadPixels( image, problem ) ) << c.what;
        }
        // For the cut file, the problem is libjpeg's own message passed through unchanged.
        EXPECT_EQ( problem, c.problem ) << c.what;
    }
}

TEST( JpegReader, LibjpegPrintsNothing )
{
    // A picture cut off in its scan: libjpeg's warning refuses it, and libjpeg says nothing.
    const std::vector<uint8_t> whole = Compressed( Ramps( 3 ), 16, 16, JCS_RGB, JCS_YCbCr );
    // Dropping the last 40 bytes ends the stream inside its scan data.
    const std::vector<uint8_t> cut( whole.begin(), whole.end() - 40 );
    // stderr is captured across both reader creation and decoding, so any message libjpeg writes
    // at either stage would show.
    testing::internal::CaptureStderr();
    const std::unique_ptr<platform::IImageReader> reader = platform::MakeJpegReader( cut );
    std::string problem;
    CDecodedImage image;
    const bool decoded = reader->ReadHeader( problem ) && reader->ReadPixels( image, problem );
    // libjpeg raises only a warning here, yet the reader turns it into a failure carrying
    // libjpeg's text instead of printing it.
    EXPECT_EQ( testing::internal::GetCapturedStderr(), "" );
    EXPECT_FALSE( decoded );
    EXPECT_EQ( problem, "Premature end of JPEG file" );
}

} // namespace
