#include <gtest/gtest.h>

#include <lodepng.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/image_decoder.h"
#include "platform/image_reader.h"

using platform::CDecodedImage;

namespace {

// A w x h RGBA picture of one colour, as lodepng writes it.
std::vector<uint8_t> Png( unsigned w, unsigned h, const std::vector<uint8_t>& rgba = { 10, 20, 30, 40 } )
{
    std::vector<unsigned char> pixels;
    for( unsigned i = 0; i < w * h; ++i )
        pixels.insert( pixels.end(), rgba.begin(), rgba.end() );
    std::vector<unsigned char> png;
    EXPECT_EQ( lodepng::encode( png, pixels, w, h ), 0u );
    return std::vector<uint8_t>( png.begin(), png.end() );
}

// The chunk of type (its length field) in png: where it starts, npos if none.
size_t ChunkAt( const std::vector<uint8_t>& png, const char* type )
{
    const std::string bytes( png.begin(), png.end() );
    const size_t at = bytes.find( type );
    return at == std::string::npos ? at : at - 4;
}

// png with a chunk of type and data put before its picture data (checksum right).
std::vector<uint8_t> WithChunk( std::vector<uint8_t> png, const char* type, const std::vector<uint8_t>& data )
{
    std::vector<uint8_t> chunk;
    const uint32_t length = static_cast<uint32_t>( data.size() );
    for( int shift = 24; shift >= 0; shift -= 8 )
        chunk.push_back( static_cast<uint8_t>( length >> shift ) );
    chunk.insert( chunk.end(), type, type + 4 );
    chunk.insert( chunk.end(), data.begin(), data.end() );
    const uint32_t check = static_cast<uint32_t>( crc32( 0, chunk.data() + 4, static_cast<uInt>( chunk.size() - 4 ) ) );
    for( int shift = 24; shift >= 0; shift -= 8 )
        chunk.push_back( static_cast<uint8_t>( check >> shift ) );
    png.insert( png.begin() + static_cast<std::ptrdiff_t>( ChunkAt( png, "IDAT" ) ), chunk.begin(), chunk.end() );
    return png;
}

// Reads png through both steps: the problem, or "" when it decoded.
std::string Problem( const std::vector<uint8_t>& png, CDecodedImage& image )
{
    const std::unique_ptr<platform::IImageReader> reader = platform::MakePngReader( png );
    std::string problem;
    if( reader->ReadHeader( problem ) && reader->ReadPixels( image, problem ) )
        return "";
    return problem;
}

TEST( PngReader, LibpngKeepsTheLimitsItself )
{
    // Without the checks in front of it, libpng still refuses a picture wider or higher than
    // the largest side before it allocates for its rows (its warning says which; the error
    // that follows does not).
    const struct
    {
        const char* what;
        std::vector<uint8_t> png;
        std::string problem;
    } cases[] = {
        { "2049 pixels wide", Png( 2049, 1 ), "Invalid IHDR data" },
        { "2049 pixels high", Png( 1, 2049 ), "Invalid IHDR data" },
    };
    for( const auto& c : cases )
    {
        CDecodedImage image;
        EXPECT_EQ( Problem( c.png, image ), c.problem ) << c.what;
        EXPECT_TRUE( image.pixels.empty() ) << c.what;
    }
    CDecodedImage largest;
    EXPECT_EQ( Problem( Png( 2048, 1 ), largest ), "" );
    EXPECT_EQ( largest.widthPx, 2048 );
}

TEST( PngReader, DamagedChecksumsAndChunksItPassesOverDoNotLoseThePicture )
{
    std::vector<uint8_t> badChecksum = Png( 3, 2 );
    badChecksum[ ChunkAt( badChecksum, "IDAT" ) - 1 ] ^= 0xFF; // the header chunk's checksum
    const std::vector<uint8_t> kinds[] = {
        badChecksum,
        WithChunk( Png( 3, 2 ), "zTXt", { 'k', 0, 0, 0x78, 0x9C, 0xFF } ), // broken packed text
        WithChunk( Png( 3, 2 ), "iCCP", { 'p', 0, 0, 1, 2, 3 } ),          // broken colour profile
        WithChunk( Png( 3, 2 ), "quIl", { 1, 2, 3 } ),                     // unknown, may be passed over
        // Text longer than any chunk libpng would hold: passed over, never held.
        WithChunk( Png( 3, 2 ), "tEXt", std::vector<uint8_t>( platform::max_png_chunk_bytes + 1, 'a' ) ),
    };
    for( const std::vector<uint8_t>& png : kinds )
    {
        CDecodedImage image;
        testing::internal::CaptureStderr();
        EXPECT_EQ( Problem( png, image ), "" );
        EXPECT_EQ( testing::internal::GetCapturedStderr(), "" );
        const std::vector<uint8_t> firstPixel( image.pixels.begin(), image.pixels.begin() + 4 );
        EXPECT_EQ( firstPixel, ( std::vector<uint8_t>{ 10, 20, 30, 40 } ) );
    }
}

TEST( PngReader, FilesCutShortOrWithoutTheirEndOrWithUnknownCriticalChunksAreRefused )
{
    const std::vector<uint8_t> png = Png( 64, 64 );
    const auto cut = [&]( size_t length ) {
        return std::vector<uint8_t>( png.begin(), png.begin() + static_cast<std::ptrdiff_t>( length ) );
    };
    const size_t end = ChunkAt( png, "IEND" );
    const struct
    {
        const char* what;
        std::vector<uint8_t> png;
        std::string problem;
    } cases[] = {
        { "cut inside the header", cut( 20 ), "it ends before its end chunk" },
        { "cut inside the picture data", cut( end - 8 ), "it ends before its end chunk" },
        { "cut before the end chunk", cut( end ), "it ends before its end chunk" },
        { "an unknown critical chunk", WithChunk( png, "QUIL", { 1 } ), "QUIL: unhandled critical chunk" },
    };
    for( const auto& c : cases )
    {
        CDecodedImage image;
        EXPECT_EQ( Problem( c.png, image ), c.problem ) << c.what;
    }
}

} // namespace
