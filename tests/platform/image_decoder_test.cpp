#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/frame_image.h"
#include "platform/image_decoder.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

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
    // The header of the wide picture made to claim other sizes (the decoder reads no checksum).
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

void Append( void* out, void* data, int size )
{
    auto* bytes = static_cast<std::vector<uint8_t>*>( out );
    bytes->insert( bytes->end(), static_cast<uint8_t*>( data ), static_cast<uint8_t*>( data ) + size );
}

TEST( ImageDecoder, APngChunkRunningPastTheEndIsRefused )
{
    // The decoder would size its buffer by the length the chunk claims: here 1 GiB.
    std::vector<uint8_t> png;
    const std::vector<uint8_t> white( 8 * 8 * 4, 255 );
    ASSERT_NE( stbi_write_png_to_func( Append, &png, 8, 8, 4, white.data(), 32 ), 0 );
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
    // The decoder would write the codes past the end of its tables.
    std::vector<uint8_t> jpeg;
    const std::vector<uint8_t> white( 8 * 8 * 3, 255 );
    ASSERT_NE( stbi_write_jpg_to_func( Append, &jpeg, 8, 8, 3, white.data(), 90 ), 0 );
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
