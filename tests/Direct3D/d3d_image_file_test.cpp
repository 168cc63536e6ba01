/*
 * Tests how the Direct3D layer turns image files into texture buffers. The d3dimpl converter gets
 * hand-built CDecodedImage values, and its RGBA output is read back byte by byte from a
 * D3DDummyTextureData made by MakeTextureData. Loading goes through D3DXCreateTextureFromFileExA
 * on the shared headless device, checking buffer sizes, content sizes and d3dTextureMemoryBytes.
 * The header walkers get files built byte by byte by the PNG and JPEG helpers here. They must read
 * width and height or fail with D3DERR_INVALIDCALL, refusing pipes, directories and devices at
 * once.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <stb_image_write.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Direct3D/d3d_texture.h"
#include "Direct3D/d3d_texture_impl.h"
#include "platform/frame_image.h"
#include "platform/image_decoder.h"
#include "support/headless_device.h"
#include "support/temp_folder.h"

using platform::CDecodedImage;
using platform::CRgba;
using testsupport::CHeadlessDevice;
using testsupport::CTempFolder;

namespace {

// Builds a byte vector from int literals, each cut to its low 8 bits, so one list can mix values
// such as 0xFF and 'P'.
std::vector<uint8_t> Bytes( std::initializer_list<int> values )
{
    std::vector<uint8_t> bytes;
    for( int v : values )
        bytes.push_back( static_cast<uint8_t>( v ) );
    return bytes;
}

// A decoded image of w x h pixels of bits each, rows rowBytes apart.
CDecodedImage Decoded( int w, int h, int bits, int rowBytes, std::vector<uint8_t> pixels )
{
    // Only the fields the converter reads are set. rowBytes may exceed w times the bytes per
    // pixel, to model row padding.
    CDecodedImage image;
    image.widthPx = w;
    image.heightPx = h;
    image.bitsPerPixel = bits;
    image.bytesPerRow = rowBytes;
    image.pixels = std::move( pixels );
    return image;
}

void Append( std::vector<uint8_t>& to, const std::vector<uint8_t>& more )
{
    to.insert( to.end(), more.begin(), more.end() );
}

void WriteFile( const std::string& path, const std::vector<uint8_t>& bytes )
{
    std::ofstream file( path, std::ios::binary );
    file.write( reinterpret_cast<const char*>( bytes.data() ), static_cast<std::streamsize>( bytes.size() ) );
}

// Reads pixel (x, y) of a texture buffer: rows are pitch bytes apart and pixels take 4 bytes,
// stored in R, G, B, A order.
CRgba BufferPixel( const D3DDummyTextureData& data, uint32_t x, uint32_t y )
{
    const uint8_t* p = data.pixels.get() + y * data.pitch + x * 4;
    return CRgba{ p[ 0 ], p[ 1 ], p[ 2 ], p[ 3 ] };
}

IDirect3DTexture9* Load( const std::string& path )
{
    IDirect3DTexture9* texture = nullptr;
    const HRESULT result =
        D3DXCreateTextureFromFileExA( CHeadlessDevice::Get().Device(), path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1,
                                      D3DUSAGE_DYNAMIC, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT,
                                      0, nullptr, nullptr, &texture );
    // A result of D3D_OK must come with a texture, and any failure with none.
    EXPECT_EQ( result == D3D_OK, texture != nullptr );
    return texture;
}

// ---- the converter -------------------------------------------------------------------

struct ConvertCase
{
    // One 1 x 1 pixel for ConvertImage: its depth, its source bytes, whether it is a JPEG, whether
    // to swap the first and third bytes, and the RGBA it must become.
    const char* reason;
    int bitsPerPixel;
    std::vector<uint8_t> source;
    bool isJpeg;
    bool swap;
    CRgba expected;
};

TEST( D3DImageConvert, PixelsPerDepthAndKind )
{
    // Premultiplied alpha is undone as colour times 255 over alpha, truncated: 100 x 255 / 128 =
    // 199.2 gives 199, and 50 x 255 / 128 = 99.6 gives 99. A result above 255, such as 200 x 255 /
    // 100 = 510, is clamped to 255 rather than wrapped, and alpha 0 clears the colour. JPEG pixels
    // keep their colour and get alpha 255. Depths other than 24 and 32 leave the zeroed buffer
    // untouched.
    const std::vector<ConvertCase> cases = {
        { "premultiplied colour is restored", 32, Bytes( { 100, 50, 0, 128 } ), false, false, { 199, 99, 0, 128 } },
        { "alpha 0 becomes all zero", 32, Bytes( { 30, 40, 50, 0 } ), false, false, { 0, 0, 0, 0 } },
        { "opaque stays", 32, Bytes( { 10, 20, 30, 255 } ), false, false, { 10, 20, 30, 255 } },
        { "colour above alpha is not wrapped", 32, Bytes( { 200, 0, 0, 100 } ), false, false, { 255, 0, 0, 100 } },
        { "32-bit JPEG is opaque and not un-premultiplied", 32, Bytes( { 100, 50, 0, 128 } ), true, false,
          { 100, 50, 0, 255 } },
        { "24-bit is opaque", 24, Bytes( { 1, 2, 3 } ), false, false, { 1, 2, 3, 255 } },
        { "24-bit JPEG is opaque", 24, Bytes( { 1, 2, 3 } ), true, false, { 1, 2, 3, 255 } },
        { "old systems swap the first and third bytes (32)", 32, Bytes( { 10, 20, 30, 255 } ), false, true,
          { 30, 20, 10, 255 } },
        { "old systems swap the first and third bytes (24)", 24, Bytes( { 1, 2, 3 } ), false, true, { 3, 2, 1, 255 } },
        { "other depths copy nothing", 16, Bytes( { 0xFF, 0xFF } ), false, false, { 0, 0, 0, 0 } },
        { "8 bits copy nothing", 8, Bytes( { 0xFF } ), false, false, { 0, 0, 0, 0 } },
    };
    for( const ConvertCase& c : cases )
    {
        // The row length is the source's byte count: one pixel, no padding.
        const CDecodedImage image = Decoded( 1, 1, c.bitsPerPixel, static_cast<int>( c.source.size() ), c.source );
        D3DDummyTextureData* data = d3dimpl::MakeTextureData( 1, 1 );
        // Passes the JPEG flag, then the swap flag; the result lands in the buffer, which is
        // destroyed after each case.
        d3dimpl::ConvertImage( image, c.isJpeg, c.swap, *data );
        EXPECT_EQ( BufferPixel( *data, 0, 0 ), c.expected ) << c.reason;
        d3dimpl::DestroyTextureData( data );
    }
}

// Opaque and translucent pixels side by side, over two rows with room after each: every
// pixel lands where it stands, each converted by its own alpha.
TEST( D3DImageConvert, MixedPixelsOfARowEachKeepTheirPlace )
{
    // Three 4-byte pixels take 12 bytes of each row, but rows are 16 apart. The 9, 9, 9, 9 after
    // each row is padding that must be skipped, neither read as a fourth pixel nor allowed to
    // shift the next row.
    const CDecodedImage image = Decoded( 3, 2, 32, 16,
                                         Bytes( { 10, 20, 30, 255, 100, 50, 0, 128, 30, 40, 50, 0, 9, 9, 9, 9,
                                                  0, 0, 0, 0, 1, 2, 3, 255, 100, 50, 0, 128, 9, 9, 9, 9 } ) );
    D3DDummyTextureData* data = d3dimpl::MakeTextureData( 3, 2 );
    d3dimpl::ConvertImage( image, false, false, *data );
    const CRgba expected[ 2 ][ 3 ] = { { { 10, 20, 30, 255 }, { 199, 99, 0, 128 }, { 0, 0, 0, 0 } },
                                       { { 0, 0, 0, 0 }, { 1, 2, 3, 255 }, { 199, 99, 0, 128 } } };
    for( int y = 0; y < 2; ++y )
        for( int x = 0; x < 3; ++x )
            EXPECT_EQ( BufferPixel( *data, x, y ), expected[ y ][ x ] ) << x << ", " << y;
    d3dimpl::DestroyTextureData( data );
}

TEST( D3DImageConvert, ImagesLargerThanTheBufferAreCutToIt )
{
    // A 1500 x 800 grey picture, 3 bytes per pixel, wider than the 1024 limit.
    const CDecodedImage image = Decoded( 1500, 800, 24, 1500 * 3, std::vector<uint8_t>( size_t( 1500 * 3 ) * 800, 0x40 ) );
    D3DDummyTextureData* data = d3dimpl::MakeTextureData( 1500, 800 );
    // Each side rounds up to a power of two, capped at 1024: 1500 would need 2048 and gets 1024,
    // and 800 gets 1024. contentWidth keeps the picture's 1500.
    ASSERT_EQ( data->textureWidth, 1024u );
    ASSERT_EQ( data->textureHeight, 1024u );
    EXPECT_EQ( data->contentWidth, 1500u );
    d3dimpl::ConvertImage( image, false, false, *data );
    // Columns past 1023 are cut off. Row 799 is the last one copied, opaque as all 24-bit pixels
    // are, and row 800 stays zero.
    EXPECT_EQ( BufferPixel( *data, 1023, 799 ), ( CRgba{ 0x40, 0x40, 0x40, 255 } ) );
    EXPECT_EQ( BufferPixel( *data, 1023, 800 ), ( CRgba{ 0, 0, 0, 0 } ) );
    d3dimpl::DestroyTextureData( data );
}

TEST( D3DImageConvert, ShortPixelDataCopiesNothing )
{
    // A 4 x 4 32-bit picture with 16-byte rows needs 64 bytes. Only 20 are given, and nothing is
    // copied rather than the rows that fit.
    const CDecodedImage image = Decoded( 4, 4, 32, 16, std::vector<uint8_t>( 20, 0xFF ) );
    D3DDummyTextureData* data = d3dimpl::MakeTextureData( 4, 4 );
    d3dimpl::ConvertImage( image, false, false, *data );
    EXPECT_EQ( BufferPixel( *data, 0, 0 ), ( CRgba{ 0, 0, 0, 0 } ) );
    d3dimpl::DestroyTextureData( data );
}

TEST( D3DImageConvert, JpegNamesAreLowerCaseOnly )
{
    const struct
    {
        const char* name;
        bool jpeg;
    } cases[] = { { "a.jpg", true },     { "photo.jpeg", true },  { ".jpg", true },  { "a.JPG", false },
                  { "a.Jpeg", false },   { "jpg", false },        { "a.png", false }, { "ajpg", false },
                  { "data/x.jpeg", true } };
    // Only a lower-case .jpg or .jpeg ending counts, with or without a name before the dot and
    // with folders in front; a bare jpg without a dot does not.
    for( const auto& c : cases )
        EXPECT_EQ( d3dimpl::IsJpegName( c.name ), c.jpeg ) << c.name;
}

// ---- loading files ---------------------------------------------------------------------

TEST( D3DImageFile, PngLoadsWithStraightAlphaIntoThePowerOfTwoBuffer )
{
    CTempFolder folder;
    platform::CFrameImage picture( 3, 2 );
    picture.SetPixel( 0, 0, CRgba{ 255, 0, 0, 255 } );
    picture.SetPixel( 1, 0, CRgba{ 0, 255, 0, 128 } );
    picture.SetPixel( 2, 0, CRgba{ 10, 20, 30, 0 } );
    picture.SetPixel( 2, 1, CRgba{ 40, 80, 120, 255 } );
    ASSERT_TRUE( picture.SaveAsPng( ( folder.Path() / "p.png" ).string() ) );

    // Memory is counted by buffer size, not picture size: the 3 x 2 picture gets a 4 x 2 buffer, 4
    // x 2 x 4 = 32 bytes.
    const int64_t before = d3dTextureMemoryBytes();
    IDirect3DTexture9* texture = Load( ( folder.Path() / "p.png" ).string() );
    ASSERT_NE( texture, nullptr );
    const D3DDummyTextureData& data = *texture->GetData();
    EXPECT_EQ( data.textureWidth, 4u );
    EXPECT_EQ( data.textureHeight, 2u );
    EXPECT_EQ( data.contentWidth, 3u );
    EXPECT_EQ( data.contentHeight, 2u );
    // Loaded PNG pixels keep the colours saved: (1, 0) stays 0, 255, 0, 128, while (2, 0), saved
    // with alpha 0, becomes all zero.
    EXPECT_EQ( BufferPixel( data, 0, 0 ), ( CRgba{ 255, 0, 0, 255 } ) );
    EXPECT_EQ( BufferPixel( data, 1, 0 ), ( CRgba{ 0, 255, 0, 128 } ) );
    EXPECT_EQ( BufferPixel( data, 2, 0 ), ( CRgba{ 0, 0, 0, 0 } ) );
    EXPECT_EQ( BufferPixel( data, 2, 1 ), ( CRgba{ 40, 80, 120, 255 } ) );
    EXPECT_EQ( BufferPixel( data, 3, 1 ), ( CRgba{ 0, 0, 0, 0 } ) ) << "outside the content";
    EXPECT_FALSE( data.dirty ) << "the whole buffer went up when the GL texture was made";
    EXPECT_EQ( d3dTextureMemoryBytes() - before, 4 * 2 * 4 );
    texture->Release();
}

TEST( D3DImageFile, JpegLoadsOpaqueWhateverTheCaseOfItsName )
{
    CTempFolder folder;
    std::vector<uint8_t> grey( 16 * 8 * 3, 128 );
    // The same 16 x 8 grey picture is written under a lower-case and an upper-case .jpg name, and
    // both must load.
    for( const char* name : { "g.jpg", "G.JPG" } )
    {
        const std::string path = ( folder.Path() / name ).string();
        // Written with three channels at quality 95. JPEG is lossy, so red is checked within 3 of
        // 128, while alpha must be exactly 255.
        ASSERT_NE( stbi_write_jpg( path.c_str(), 16, 8, 3, grey.data(), 95 ), 0 );
        IDirect3DTexture9* texture = Load( path );
        ASSERT_NE( texture, nullptr ) << name;
        const CRgba pixel = BufferPixel( *texture->GetData(), 5, 5 );
        EXPECT_NEAR( pixel.r, 128, 3 ) << name;
        EXPECT_EQ( pixel.a, 255 ) << name;
        D3DXIMAGE_INFO info{};
        // The header walker reads the same 16 x 8 size under either name.
        EXPECT_EQ( D3DXGetImageInfoFromFileA( path.c_str(), &info ), D3D_OK ) << name;
        EXPECT_EQ( info.Width, 16u );
        EXPECT_EQ( info.Height, 8u );
        texture->Release();
    }
}

TEST( D3DImageFile, LargeImageGetsA1024BufferWithItsTopLeftPart )
{
    CTempFolder folder;
    platform::CFrameImage picture( 1500, 800 );
    // The pixel at (1023, 799) falls inside the 1024 buffer; the one at (1024, 0) lies just past
    // it and is cut off.
    picture.SetPixel( 1023, 799, CRgba{ 9, 8, 7, 255 } );
    picture.SetPixel( 1024, 0, CRgba{ 1, 1, 1, 255 } );
    ASSERT_TRUE( picture.SaveAsPng( ( folder.Path() / "wide.png" ).string() ) );
    IDirect3DTexture9* texture = Load( ( folder.Path() / "wide.png" ).string() );
    ASSERT_NE( texture, nullptr );
    const D3DDummyTextureData& data = *texture->GetData();
    EXPECT_EQ( data.textureWidth, 1024u );
    EXPECT_EQ( data.textureHeight, 1024u );
    EXPECT_EQ( data.contentWidth, 1500u );
    EXPECT_EQ( data.contentHeight, 800u );
    EXPECT_EQ( BufferPixel( data, 1023, 799 ), ( CRgba{ 9, 8, 7, 255 } ) );
    texture->Release();
}

TEST( D3DImageFile, UnreadableFilesGiveNoTexture )
{
    CTempFolder folder;
    const std::string missing = ( folder.Path() / "missing.png" ).string();
    const std::string broken = ( folder.Path() / "broken.png" ).string();
    // The first four bytes of a PNG signature followed by three other bytes: not a decodable file.
    WriteFile( broken, Bytes( { 0x89, 'P', 'N', 'G', 1, 2, 3 } ) );
    // A named pipe is refused at once, not waited on for a writer.
    const std::string pipe = ( folder.Path() / "pipe.png" ).string();
    ASSERT_EQ( mkfifo( pipe.c_str(), 0600 ), 0 );
    D3DXIMAGE_INFO info{};
    EXPECT_EQ( D3DXGetImageInfoFromFileA( pipe.c_str(), &info ), D3DERR_INVALIDCALL );
    EXPECT_EQ( D3DXGetImageInfoFromFileA( "/dev/zero.png", &info ), D3DERR_INVALIDCALL );
    // A JPEG cut short gives no texture either, as every picture that cannot be decoded.
    const std::string cut = ( std::filesystem::path( __FILE__ ).parent_path() / "../platform/data/cut_mid_scan.jpg" ).string();
    const int64_t before = d3dTextureMemoryBytes();
    // A missing file, a broken file, a pipe, a cut JPEG and an empty path all return
    // D3DERR_INVALIDCALL and leave texture null.
    for( const std::string& path : { missing, broken, pipe, cut, std::string() } )
    {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ( D3DXCreateTextureFromFileExA( CHeadlessDevice::Get().Device(), path.c_str(), 0, 0, 1, 0,
                                                 D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, 0, 0, 0, nullptr, nullptr,
                                                 &texture ),
                   D3DERR_INVALIDCALL )
            << path;
        EXPECT_EQ( texture, nullptr );
    }
    IDirect3DTexture9* texture = nullptr;
    // A null device with a null path, and a missing file with a null out pointer, are refused as
    // well.
    EXPECT_EQ( D3DXCreateTextureFromFileExA( nullptr, nullptr, 0, 0, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, 0, 0, 0,
                                             nullptr, nullptr, &texture ),
               D3DERR_INVALIDCALL );
    EXPECT_EQ( D3DXCreateTextureFromFileExA( nullptr, missing.c_str(), 0, 0, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, 0, 0,
                                             0, nullptr, nullptr, nullptr ),
               D3DERR_INVALIDCALL );
    // The memory count is back where it started, so a failed load leaves no buffer counted.
    EXPECT_EQ( d3dTextureMemoryBytes(), before ) << "a failed load leaves nothing counted";
}

TEST( D3DImageFile, RelativeNamesAreBundleResources )
{
    CTempFolder bundle;
    // QUILLO_BUNDLE points relative names at the temporary folder for as long as bundleEnv lives.
    const testsupport::CScopedEnv bundleEnv( "QUILLO_BUNDLE", bundle.Path().c_str() );
    bundle.Write( "data/gfx/placeholder" );
    platform::CFrameImage picture( 5, 3 );
    picture.SetPixel( 4, 2, CRgba{ 0, 0, 255, 255 } );
    ASSERT_TRUE( picture.SaveAsPng( ( bundle.Path() / "data/gfx/dot.png" ).string() ) );

    D3DXIMAGE_INFO info{};
    // A relative name is looked up under the bundle: both the header walker and the loader find
    // the 5 x 3 picture saved there, with its blue pixel at (4, 2).
    EXPECT_EQ( D3DXGetImageInfoFromFileA( "data/gfx/dot.png", &info ), D3D_OK );
    EXPECT_EQ( info.Width, 5u );
    EXPECT_EQ( info.Height, 3u );
    IDirect3DTexture9* texture = Load( "data/gfx/dot.png" );
    ASSERT_NE( texture, nullptr );
    EXPECT_EQ( BufferPixel( *texture->GetData(), 4, 2 ), ( CRgba{ 0, 0, 255, 255 } ) );
    texture->Release();

    // A trailing line end, as read from a data file, is dropped; ".." never leaves the bundle.
    texture = Load( "data/gfx/dot.png\r\n" );
    ASSERT_NE( texture, nullptr );
    texture->Release();
    // Although data/../data/gfx/dot.png would resolve inside the bundle, any .. is refused; a name
    // with no file behind it is refused too.
    EXPECT_EQ( D3DXGetImageInfoFromFileA( "data/../data/gfx/dot.png", &info ), D3DERR_INVALIDCALL );
    EXPECT_EQ( D3DXGetImageInfoFromFileA( "data/gfx/none.png", &info ), D3DERR_INVALIDCALL );
}

// ---- the header walkers ----------------------------------------------------------------

std::vector<uint8_t> PngChunk( const char* type, const std::vector<uint8_t>& body )
{
    // Builds a PNG chunk: the body's length as 4 big-endian bytes, the 4-byte type, the body, then
    // 4 zero bytes in the CRC's place. For a 13-byte body the length bytes are 0, 0, 0, 13. The
    // cases below need the walker to accept the zero CRC.
    std::vector<uint8_t> chunk;
    const uint32_t n = static_cast<uint32_t>( body.size() );
    Append( chunk, Bytes( { int( n >> 24 ), int( ( n >> 16 ) & 0xFF ), int( ( n >> 8 ) & 0xFF ), int( n & 0xFF ) } ) );
    chunk.insert( chunk.end(), type, type + 4 );
    Append( chunk, body );
    Append( chunk, Bytes( { 0, 0, 0, 0 } ) );
    return chunk;
}

std::vector<uint8_t> PngSignature()
{
    return Bytes( { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A } );
}

std::vector<uint8_t> IhdrBody( int w, int h )
{
    // Width and height are 4-byte big-endian values whose top two bytes are 0, enough for sizes up
    // to 65535. Bit depth 8, colour type 6 and three zero bytes follow.
    return Bytes( { 0, 0, w >> 8, w & 0xFF, 0, 0, h >> 8, h & 0xFF, 8, 6, 0, 0, 0 } );
}

struct HeaderCase
{
    const char* reason;
    const char* name;
    std::vector<uint8_t> bytes;
    HRESULT result;
    UINT width;
    UINT height;
};

TEST( D3DImageInfo, HeaderWalkersReadTheSizeOrFail )
{
    std::vector<uint8_t> plainPng = PngSignature();
    Append( plainPng, PngChunk( "IHDR", IhdrBody( 300, 200 ) ) );

    std::vector<uint8_t> laterIhdr = PngSignature();
    Append( laterIhdr, PngChunk( "tEXt", Bytes( { 'a', 0, 'b' } ) ) );
    Append( laterIhdr, PngChunk( "zzzz", std::vector<uint8_t>( 40, 7 ) ) );
    Append( laterIhdr, PngChunk( "IHDR", IhdrBody( 1500, 800 ) ) );

    std::vector<uint8_t> truncatedPng = PngSignature();
    // Claims a 13-byte IHDR body, but only 3 bytes follow.
    Append( truncatedPng, Bytes( { 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 1 } ) );

    std::vector<uint8_t> hugeChunk = PngSignature();
    // A chunk length of 0xFFFFFFF0, far past the end of the file, must fail rather than be skipped
    // over.
    Append( hugeChunk, Bytes( { 0xFF, 0xFF, 0xFF, 0xF0, 'a', 'b', 'c', 'd' } ) );

    // SOI, then SOF0 with length 17 and precision 8. The frame header gives height before width,
    // 0x0140 = 320 then 0x00F0 = 240, so the expected size is 240 x 320.
    const std::vector<uint8_t> sof0 = Bytes( { 0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, 0x01, 0x40, 0x00, 0xF0, 3 } );
    // The APP0 length 6 counts its own two length bytes plus JFIF, and the APP1 length 2 counts
    // only itself. The SOF2 after them gives height 64 and width 32.
    const std::vector<uint8_t> sof2AfterApp =
        Bytes( { 0xFF, 0xD8, 0xFF, 0xE0, 0, 6, 'J', 'F', 'I', 'F', 0xFF, 0xE1, 0, 2, 0xFF, 0xC2, 0, 17, 8, 0, 64,
                 0, 32, 3 } );
    // Lengths 1 and 0 are smaller than the two length bytes they include, so skipping by them
    // would never get past the segment.
    const std::vector<uint8_t> shortLength =
        Bytes( { 0xFF, 0xD8, 0xFF, 0xE0, 0, 1, 0xFF, 0xC0, 0, 17, 8, 0, 1, 0, 1 } );
    const std::vector<uint8_t> zeroLength =
        Bytes( { 0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0xFF, 0xC0, 0, 17, 8, 0, 1, 0, 1 } );
    // The byte after SOI is 0x00, not 0xFF.
    const std::vector<uint8_t> notAMarker = Bytes( { 0xFF, 0xD8, 0x00, 0xC0, 0, 17, 8, 0, 1, 0, 1 } );
    // The data ends after the first height byte, before the width.
    const std::vector<uint8_t> truncatedSof = Bytes( { 0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, 0x01 } );
    // RST0 and RST7 have no length field and take only their two marker bytes. SOF0 then gives
    // height 10 and width 20.
    const std::vector<uint8_t> standAloneMarkers =
        Bytes( { 0xFF, 0xD8, 0xFF, 0xD0, 0xFF, 0xD7, 0xFF, 0xC0, 0, 17, 8, 0, 10, 0, 20 } );

    // .png and .jpg match in any case, but .jpeg does not, nor does any other or missing
    // extension. On failure info is left zeroed.
    const std::vector<HeaderCase> cases = {
        { "PNG size from IHDR", "a.png", plainPng, D3D_OK, 300, 200 },
        { "upper-case extension", "a.PNG", plainPng, D3D_OK, 300, 200 },
        { "IHDR after other chunks", "b.png", laterIhdr, D3D_OK, 1500, 800 },
        { "truncated IHDR", "c.png", truncatedPng, D3DERR_INVALIDCALL, 0, 0 },
        { "a chunk longer than the file", "d.png", hugeChunk, D3DERR_INVALIDCALL, 0, 0 },
        { "empty PNG", "e.png", {}, D3DERR_INVALIDCALL, 0, 0 },
        { "JPEG size from SOF0", "a.jpg", sof0, D3D_OK, 240, 320 },
        { "upper-case JPG", "a.JPG", sof0, D3D_OK, 240, 320 },
        { "SOF2 after APPn segments", "b.jpg", sof2AfterApp, D3D_OK, 32, 64 },
        { "RSTn and SOI/EOI stand alone", "c.jpg", standAloneMarkers, D3D_OK, 20, 10 },
        { "segment length 1 is broken, not an endless loop", "d.jpg", shortLength, D3DERR_INVALIDCALL, 0, 0 },
        { "segment length 0 is broken, not an endless loop", "e.jpg", zeroLength, D3DERR_INVALIDCALL, 0, 0 },
        { "a marker must begin with 0xFF", "f.jpg", notAMarker, D3DERR_INVALIDCALL, 0, 0 },
        { "truncated frame header", "g.jpg", truncatedSof, D3DERR_INVALIDCALL, 0, 0 },
        { "jpeg is not an extension the walker knows", "h.jpeg", sof0, D3DERR_INVALIDCALL, 0, 0 },
        { "unknown extension", "i.gif", plainPng, D3DERR_INVALIDCALL, 0, 0 },
        { "a name without a dot", "noextension", plainPng, D3DERR_INVALIDCALL, 0, 0 },
    };
    CTempFolder folder;
    for( const HeaderCase& c : cases )
    {
        const std::string path = ( folder.Path() / c.name ).string();
        WriteFile( path, c.bytes );
        D3DXIMAGE_INFO info{};
        // Each case is written under its own name, so its extension chooses the walker.
        EXPECT_EQ( D3DXGetImageInfoFromFileA( path.c_str(), &info ), c.result ) << c.reason;
        EXPECT_EQ( info.Width, c.width ) << c.reason;
        EXPECT_EQ( info.Height, c.height ) << c.reason;
    }
    D3DXIMAGE_INFO info{};
    const std::string missing = ( folder.Path() / "missing.png" ).string();
    // A missing file, an empty name and a null name all fail.
    EXPECT_EQ( D3DXGetImageInfoFromFileA( missing.c_str(), &info ), D3DERR_INVALIDCALL );
    EXPECT_EQ( D3DXGetImageInfoFromFileA( "", &info ), D3DERR_INVALIDCALL );
    EXPECT_EQ( D3DXGetImageInfoFromFileA( nullptr, &info ), D3DERR_INVALIDCALL );
}

// The walkers read only regular files, refusing the rest at once: a pipe with no writer would
// otherwise block the reading for ever, a device never end it.
TEST( D3DImageInfo, HeaderWalkersRefuseAnythingButARegularFileAtOnce )
{
    CTempFolder folder;
    const std::string pipe = ( folder.Path() / "pipe" ).string();
    // A named pipe with no writer, the folder itself and /dev/zero: none of them is a regular
    // file.
    ASSERT_EQ( mkfifo( pipe.c_str(), 0600 ), 0 );
    for( const std::string& path : { pipe, folder.Path().string(), std::string( "/dev/zero" ) } )
    {
        uint32_t width = 7;
        uint32_t height = 7;
        // Both walkers return false and leave width and height at 7, untouched.
        EXPECT_FALSE( d3dimpl::ReadPngSize( path, width, height ) ) << path;
        EXPECT_FALSE( d3dimpl::ReadJpegSize( path, width, height ) ) << path;
        EXPECT_EQ( width, 7u ) << path;
        EXPECT_EQ( height, 7u ) << path;
    }
}

} // namespace
