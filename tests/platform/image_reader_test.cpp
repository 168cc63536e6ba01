/*
 * Checks that a PNG reader and a JPEG reader, built from the same 5 x 3 pixels, give no pixels
 * before ReadHeader succeeds. After it, each gives the picture in its own layout: PNG keeps four
 * bytes a pixel with the alpha as written, and JPEG gives three.
 */
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/image_decoder.h"
#include "platform/image_reader.h"
#include "support/written_bytes.h"

namespace {

TEST( ImageReader, PixelsComeOnlyAfterTheHeaderInTheFormOfTheFile )
{
    // 5 x 3 pixels of one colour, a third opaque: PNG keeps it unpremultiplied, JPEG drops the
    // alpha.
    std::vector<uint8_t> rgba;
    for( int i = 0; i < 15; ++i )
        rgba.insert( rgba.end(), { 200, 100, 50, 85 } );
    std::vector<uint8_t> png;
    std::vector<uint8_t> jpeg;
    // The row stride of 20 is 5 pixels of 4 bytes. JPEG quality 100 keeps the red sample close
    // enough to 200 for the tolerance checked below.
    ASSERT_NE( stbi_write_png_to_func( testsupport::AppendWrittenBytes, &png, 5, 3, 4, rgba.data(), 20 ), 0 );
    ASSERT_NE( stbi_write_jpg_to_func( testsupport::AppendWrittenBytes, &jpeg, 5, 3, 4, rgba.data(), 100 ), 0 );
    const struct
    {
        const char* what;
        std::unique_ptr<platform::IImageReader> reader;
        int bitsPerPixel;
    } cases[] = {
        { "PNG", platform::MakePngReader( png ), 32 },
        { "JPEG", platform::MakeJpegReader( jpeg ), 24 },
    };
    for( const auto& c : cases )
    {
        std::string problem;
        platform::CDecodedImage image;
        // Before ReadHeader the reader reports a width of 0, and ReadPixels fails with that exact
        // problem text, leaving the image untouched.
        EXPECT_EQ( c.reader->WidthPx(), 0u ) << c.what;
        EXPECT_FALSE( c.reader->ReadPixels( image, problem ) ) << c.what;
        EXPECT_EQ( problem, "its header has not been read" ) << c.what;
        EXPECT_TRUE( image.pixels.empty() ) << c.what;
        ASSERT_TRUE( c.reader->ReadHeader( problem ) ) << c.what << ": " << problem;
        EXPECT_EQ( c.reader->WidthPx(), 5u ) << c.what;
        EXPECT_EQ( c.reader->HeightPx(), 3u ) << c.what;
        ASSERT_TRUE( c.reader->ReadPixels( image, problem ) ) << c.what << ": " << problem;
        EXPECT_EQ( image.widthPx, 5 ) << c.what;
        EXPECT_EQ( image.heightPx, 3 ) << c.what;
        EXPECT_EQ( image.bitsPerPixel, c.bitsPerPixel ) << c.what;
        // Rows carry no padding: 5 * 32 / 8 = 20 bytes for PNG and 5 * 24 / 8 = 15 for JPEG.
        EXPECT_EQ( image.bytesPerRow, 5 * c.bitsPerPixel / 8 ) << c.what;
        ASSERT_EQ( image.pixels.size(), size_t( 15 ) * c.bitsPerPixel / 8 ) << c.what;
        // JPEG is lossy, so the first red sample only has to land within 2 of 200.
        EXPECT_NEAR( image.pixels[ 0 ], 200, 2 ) << c.what;
        if( c.bitsPerPixel == 32 )
        {
            // The alpha reads back as 85, not scaled into the colour, so PNG pixels stay
            // unpremultiplied.
            EXPECT_EQ( image.pixels[ 3 ], 85 ) << c.what;
        }
    }
}

} // namespace
