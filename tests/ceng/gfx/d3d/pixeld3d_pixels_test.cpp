/*
 * Checks pixel-level access to Direct3D surfaces: the byte layout of stored words, PutPixel
 * bounds, Clean, the shared brush-stamping interface and SaveTo. Stamps write an alpha mask
 * through an IColorMixer. CReplaceMixer passes the colour through and counts its calls, so the
 * call count equals the number of mask pixels written, and NumberedMask gives every mask value a
 * unique origin. DataOf reaches the dummy texture under a surface to read raw bytes, the pitch,
 * the texture width and the dirty state. SaveTo writes into the bed's Documents folder, and the
 * tests decode those PNGs back with lodepng.
 */
#include <gtest/gtest.h>

#include <lodepng.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Direct3D/d3d_texture.h"
#include "ceng/gfx/alphasurface.h"
#include "ceng/gfx/d3d/d3dtexture.h"
#include "ceng/gfx/d3d/pixeld3d.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/icolormixer.h"
#include "support/log_capture.h"
#include "surface_testbed.h"

using ceng::CAlphaSurface;
using ceng::CColor;
using ceng::CPoint;
using ceng::CRect;
using ceng::Gfx;
using ceng::IPixel;
using platform::CRgba;
using testsupport::CSurfaceTestBed;

namespace {

typedef CColor<unsigned char> Colour;
const Colour transparent( 0, 0, 0, 0 );

// Stamps the drawing colour with the mask's value as its alpha, ignoring what is below.
class CReplaceMixer : public ceng::IColorMixer
{
public:
    Colour MixColors( const Colour& src, const Colour&, unsigned char maxAlpha ) override
    {
        // Keeps the last maxAlpha so a test can check that the value given to DrawTo reaches the
        // mixer.
        lastMaxAlpha = maxAlpha;
        ++calls;
        return src;
    }
    int calls = 0;
    unsigned char lastMaxAlpha = 0;
};

// A w x h mask whose value at (x, y) is 10 x + y + 1, so every pixel tells where it came from.
CAlphaSurface NumberedMask( int w, int h )
{
    CAlphaSurface mask( w, h );
    for( int y = 0; y < h; ++y )
        for( int x = 0; x < w; ++x )
            mask.myData[ y * mask.myPitch + x ] = static_cast<unsigned>( 10 * x + y + 1 );
    return mask;
}

D3DDummyTextureData& DataOf( IPixel* surface )
{
    // The surface must be a CPixelD3D with a texture record; for anything else the cast gives
    // nullptr and the dereference fails.
    return *dynamic_cast<ceng::CPixelD3D*>( surface )->GetTextureRecord()->myTexture->GetData();
}

// Counts the pixels that are not transparent black.
int CountSet( const ceng::CArray2D<Colour>& pixels )
{
    int count = 0;
    for( int y = 0; y < pixels.GetHeight(); ++y )
        for( int x = 0; x < pixels.GetWidth(); ++x )
            count += pixels.At( x, y ) != transparent;
    return count;
}

TEST( PixelD3DPixels, WordsArePackedAs0xAARRGGBBOverRedGreenBlueAlphaBytes )
{
    CSurfaceTestBed bed;
    IPixel* image = Gfx::LoadImage( bed.WritePng( "one.png", 4, 4, []( int x, int ) {
                                        return x == 0 ? CRgba{ 255, 0, 0, 255 } : CRgba{ 10, 20, 30, 255 };
                                    } ),
                                    ceng::types::global_color_key );
    const ceng::CArray2D<Colour> pixels = image->GetPixelData();
    ASSERT_EQ( pixels.GetWidth(), 4 );
    // The bytes from the file are read as a word in the order 0xAARRGGBB, so red and blue trade
    // places: (10, 20, 30) reads as (30, 20, 10).
    EXPECT_EQ( pixels.At( 0, 0 ), Colour( 0, 0, 255, 255 ) ) << "a red file pixel reads as blue";
    EXPECT_EQ( pixels.At( 1, 0 ), Colour( 30, 20, 10, 255 ) );
    EXPECT_EQ( image->GetPixel( 1, 0 ), transparent ) << "single pixels are not read back";

    image->PutPixel( 1, 1, Colour( 1, 2, 3, 4 ) );
    // Row 1 starts one pitch into the data and column 1 four bytes after that. The colour (1, 2,
    // 3, 4) is stored blue first as 3, 2, 1, 4, and GetPixelData swaps it back.
    const uint8_t* stored = DataOf( image ).pixels.get() + DataOf( image ).pitch + 4;
    EXPECT_EQ( std::vector<uint8_t>( stored, stored + 4 ), ( std::vector<uint8_t>{ 3, 2, 1, 4 } ) );
    EXPECT_EQ( image->GetPixelData().At( 1, 1 ), Colour( 1, 2, 3, 4 ) ) << "what is put reads back unchanged";
    Gfx::FreeImage( image );
}

TEST( PixelD3DPixels, PutPixelSkipsTheLastColumnAndRowAndAnythingOutside )
{
    CSurfaceTestBed bed;
    IPixel* buffer = Gfx::NewBuffer( 8, 6 );
    const Colour c( 9, 9, 9, 255 );
    // On an 8 x 6 buffer, column 7 and row 5 are refused as well as negatives and far points; (6,
    // 4) is the last pixel PutPixel accepts.
    const CPoint<int> refused[] = { { 7, 0 }, { 0, 5 }, { -1, 2 }, { 2, -1 }, { 100, 2 } };
    for( const CPoint<int>& p : refused )
        buffer->PutPixel( p.x, p.y, c );
    EXPECT_EQ( CountSet( buffer->GetPixelData() ), 0 );
    buffer->PutPixel( 6, 4, c );
    EXPECT_EQ( buffer->GetPixelData().At( 6, 4 ), c );
    EXPECT_EQ( CountSet( buffer->GetPixelData() ), 1 );
    Gfx::FreeImage( buffer );
}

IPixel* FilledBuffer( int w, int h )
{
    IPixel* buffer = Gfx::NewBuffer( w, h );
    // The full-coverage mask is about twice the buffer's size. Centred on (16, 16) for a 32 x 32
    // buffer, a 66 wide mask starts at 16 - 33 = -17 and reaches 48, so every pixel is painted.
    CAlphaSurface full( w * 2 + 2, h * 2 + 2 );
    for( unsigned& value : full.myData )
        value = 255;
    CReplaceMixer mixer;
    buffer->GetBrushBlittingInterface()->DrawTo( buffer, &full, CPoint<int>( w / 2, h / 2 ),
                                                 Colour( 200, 100, 50, 255 ), &mixer, 255 );
    return buffer;
}

TEST( PixelD3DPixels, CleanClearsTheRectangleCutAtTheTexture )
{
    const struct
    {
        CRect<int> clip;
        CRect<int> rect;
        int cleared;
        CPoint<int> clearedPixel;
        CPoint<int> keptPixel;
        const char* why;
    } cases[] = {
        { { 0, 0, 32, 32 }, { 0, 0, 32, 32 }, 32 * 32, { 31, 31 }, { -1, -1 }, "the clip rectangle clears everything" },
        { { 0, 0, 32, 32 }, { 4, 6, 3, 2 }, 6, { 6, 7 }, { 7, 7 }, "a rectangle inside, every column" },
        { { 0, 0, 32, 32 }, { -5, -5, 10, 10 }, 25, { 4, 4 }, { 5, 5 }, "a negative origin is cut at 0" },
        { { 0, 0, 32, 32 }, { 28, 28, 10, 10 }, 16, { 31, 31 }, { 0, 29 }, "past the texture is cut, no wrap" },
        { { 0, 0, 32, 32 }, { -20, 0, 10, 10 }, 0, { -1, -1 }, { 0, 0 }, "wholly left of the origin" },
        { { 8, 8, 16, 16 }, { 0, 0, 2, 2 }, 4, { 9, 9 }, { 10, 10 }, "relative to the clip origin" },
        { { 8, 8, 16, 16 }, { 8, 8, 16, 16 }, 32 * 32, { 0, 0 }, { -1, -1 }, "equal to the clip rect: all" },
    };
    CSurfaceTestBed bed;
    for( const auto& c : cases )
    {
        IPixel* buffer = FilledBuffer( 32, 32 );
        ASSERT_EQ( CountSet( buffer->GetPixelData() ), 32 * 32 );
        buffer->SetClipRect( c.clip );
        buffer->Clean( c.rect );
        // The clip is set back to the whole buffer before reading, so the count covers all 32 x 32
        // pixels.
        buffer->SetClipRect( CRect<int>( 0, 0, 32, 32 ) );
        const ceng::CArray2D<Colour> pixels = buffer->GetPixelData();
        EXPECT_EQ( 32 * 32 - CountSet( pixels ), c.cleared ) << c.why;
        // A coordinate of -1 marks a row with no such pixel to check.
        if( c.clearedPixel.x >= 0 )
        {
            EXPECT_EQ( pixels.At( c.clearedPixel.x, c.clearedPixel.y ), transparent ) << c.why;
        }
        if( c.keptPixel.x >= 0 )
        {
            EXPECT_NE( pixels.At( c.keptPixel.x, c.keptPixel.y ), transparent ) << c.why;
        }
        Gfx::FreeImage( buffer );
    }
}

TEST( PixelD3DPixels, StampClippingTable )
{
    const struct
    {
        CPoint<int> position;
        float scale;
        int covered;
        CPoint<int> at;
        int value; // the mask value that lands at `at`, 0 for none
        const char* why;
    } cases[] = {
        { { 10, 10 }, 1, 25, { 7, 7 }, 1, "centred: the mask's (0, 0) at (7, 7)" },
        { { 10, 10 }, 1, 25, { 11, 11 }, 45, "the mask's (4, 4) at (11, 11)" },
        { { 5, 5 }, 2, 25, { 7, 7 }, 1, "positions are multiplied by the mask's scale" },
        { { 0, 0 }, 1, 4, { 0, 0 }, 34, "cut at the top left: the mask's (3, 3) at (0, 0)" },
        { { 31, 31 }, 1, 16, { 28, 28 }, 1, "cut at the bottom right" },
        { { 100, 10 }, 1, 0, { 0, 0 }, 0, "wholly right of the surface" },
        { { -3, 10 }, 1, 0, { 0, 0 }, 0, "wholly left of the surface" },
    };
    CSurfaceTestBed bed;
    CAlphaSurface mask = NumberedMask( 5, 5 );
    for( const auto& c : cases )
    {
        IPixel* buffer = Gfx::NewBuffer( 32, 32 );
        mask.myScale = c.scale;
        CReplaceMixer mixer;
        // The colour's own alpha 99 is not what is stored: each pixel's alpha comes from the mask,
        // and 77 is passed to the mixer as maxAlpha.
        buffer->GetBrushBlittingInterface()->DrawTo( buffer, &mask, c.position, Colour( 1, 2, 3, 99 ), &mixer, 77 );
        EXPECT_EQ( mixer.calls, c.covered ) << c.why;
        if( c.covered > 0 )
        {
            EXPECT_EQ( mixer.lastMaxAlpha, 77 ) << c.why;
        }
        const ceng::CArray2D<Colour> pixels = buffer->GetPixelData();
        EXPECT_EQ( CountSet( pixels ), c.covered ) << c.why;
        EXPECT_EQ( int( pixels.At( c.at.x, c.at.y ).a ), c.value ) << c.why;
        // A stamp that covers nothing must not mark the texture as changed.
        if( c.covered == 0 )
        {
            EXPECT_FALSE( DataOf( buffer ).dirty ) << c.why << ": nothing locked for writing";
            EXPECT_EQ( DataOf( buffer ).dirtyWidth, 0u ) << c.why;
        }
        Gfx::FreeImage( buffer );
    }
}

TEST( PixelD3DPixels, StampsIntoNothingDoNothing )
{
    CSurfaceTestBed bed;
    CAlphaSurface mask = NumberedMask( 3, 3 );
    CReplaceMixer mixer;
    IPixel* buffer = Gfx::NewBuffer( 8, 8 );
    ceng::IBrushBlittingInterface* stamper = buffer->GetBrushBlittingInterface();
    ASSERT_NE( stamper, nullptr );
    // Every CPixelD3D, even a default-constructed one, hands out the same stamping object.
    EXPECT_EQ( ceng::CPixelD3D().GetBrushBlittingInterface(), stamper ) << "one shared object";
    ceng::CPixelD3D empty;
    // A null target, the null surface, an empty surface, a null mask and a null mixer each make
    // DrawTo do nothing, so the mixer is never called.
    stamper->DrawTo( nullptr, &mask, CPoint<int>( 4, 4 ), Colour(), &mixer, 255 );
    stamper->DrawTo( IPixel::CreateNull(), &mask, CPoint<int>( 4, 4 ), Colour(), &mixer, 255 );
    stamper->DrawTo( &empty, &mask, CPoint<int>( 4, 4 ), Colour(), &mixer, 255 );
    stamper->DrawTo( buffer, nullptr, CPoint<int>( 4, 4 ), Colour(), &mixer, 255 );
    stamper->DrawTo( buffer, &mask, CPoint<int>( 4, 4 ), Colour(), nullptr, 255 );
    EXPECT_EQ( mixer.calls, 0 );
    EXPECT_EQ( CountSet( buffer->GetPixelData() ), 0 );
    Gfx::FreeImage( buffer );
}

TEST( PixelD3DPixels, ABufferWiderThanItsTextureIsNeverWrittenPastIt )
{
    CSurfaceTestBed bed;
    IPixel* buffer = Gfx::NewBuffer( 1789, 15 );
    ASSERT_EQ( buffer->GetWidth(), 1789 );
    // The surface reports 1789 columns while its texture holds only 1024, so x 1024 and above has
    // no storage.
    ASSERT_EQ( DataOf( buffer ).textureWidth, 1024u );
    const Colour c( 9, 9, 9, 255 );
    // Both points lie at or past column 1024, so neither write lands, as the later count of 20 set
    // pixels shows.
    buffer->PutPixel( 1500, 3, c );
    buffer->PutPixel( 1024, 3, c );
    CAlphaSurface mask = NumberedMask( 5, 5 );
    CReplaceMixer mixer;
    buffer->GetBrushBlittingInterface()->DrawTo( buffer, &mask, CPoint<int>( 1100, 7 ), c, &mixer, 255 );
    EXPECT_EQ( mixer.calls, 0 ) << "a stamp beyond the texture";
    // Centred on 1023, the 5 x 5 stamp spans columns 1020..1024. Column 1024 is cut, leaving 4
    // columns by 5 rows, and (1023, 7) gets the mask's (3, 3), value 34.
    buffer->GetBrushBlittingInterface()->DrawTo( buffer, &mask, CPoint<int>( 1023, 7 ), c, &mixer, 255 );
    EXPECT_EQ( mixer.calls, 4 * 5 ) << "a stamp over the texture's edge is cut there";

    const ceng::CArray2D<Colour> pixels = buffer->GetPixelData();
    ASSERT_EQ( pixels.GetWidth(), 1789 );
    EXPECT_EQ( CountSet( pixels ), 4 * 5 ) << "nothing landed in the next row";
    EXPECT_EQ( int( pixels.At( 1023, 7 ).a ), 34 ) << "the mask's (3, 3) at the last column";
    EXPECT_EQ( pixels.At( 1500, 3 ), transparent ) << "beyond the texture reads as transparent";

    // A Clean rect that crosses the texture's edge is cut there and still clears the stamped
    // pixels.
    buffer->Clean( CRect<int>( 1000, 0, 100, 15 ) );
    EXPECT_EQ( CountSet( buffer->GetPixelData() ), 0 );
    Gfx::FreeImage( buffer );
}

TEST( PixelD3DPixels, AStampDrawnIntoABufferShowsInTheSavedPng )
{
    CSurfaceTestBed bed;
    IPixel* buffer = Gfx::NewBuffer( 20, 10 );
    CAlphaSurface mask( 3, 3 );
    for( unsigned& value : mask.myData )
        value = 255;
    CReplaceMixer mixer;
    buffer->GetBrushBlittingInterface()->DrawTo( buffer, &mask, CPoint<int>( 5, 5 ), Colour( 200, 0, 0, 255 ), &mixer,
                                                 255 );
    // SaveTo takes a bare name and writes it under the bed's Documents folder, where the file is
    // read back from below.
    ASSERT_TRUE( buffer->SaveTo( "buf.png" ) );

    const std::string path = ( bed.Documents() / "buf.png" ).string();
    std::vector<unsigned char> file;
    ASSERT_EQ( lodepng::load_file( file, path ), 0u ) << path;
    lodepng::State state;
    std::vector<unsigned char> rgba;
    unsigned w = 0;
    unsigned h = 0;
    ASSERT_EQ( lodepng::decode( rgba, w, h, state, file ), 0u );
    ASSERT_EQ( w, 20u );
    ASSERT_EQ( h, 10u );
    const auto pixel = [&]( int x, int y ) {
        return std::vector<unsigned char>( rgba.begin() + ( y * 20 + x ) * 4, rgba.begin() + ( y * 20 + x ) * 4 + 4 );
    };
    // The 3 x 3 stamp centred on (5, 5) starts at 5 - (int)(1.5 + 0.5): it covers (3, 3) to
    // (5, 5). The file holds the stored bytes, in which the word of (200, 0, 0) reads as blue.
    EXPECT_EQ( pixel( 3, 3 ), ( std::vector<unsigned char>{ 0, 0, 200, 255 } ) );
    EXPECT_EQ( pixel( 5, 5 ), ( std::vector<unsigned char>{ 0, 0, 200, 255 } ) );
    EXPECT_EQ( pixel( 2, 3 ), ( std::vector<unsigned char>{ 0, 0, 0, 0 } ) );
    EXPECT_EQ( pixel( 6, 5 ), ( std::vector<unsigned char>{ 0, 0, 0, 0 } ) );
    // The decoded file carries exactly one text chunk, the comment lodepng writes by default.
    ASSERT_EQ( state.info_png.text_num, 1u );
    EXPECT_STREQ( state.info_png.text_keys[ 0 ], "Comment" );
    EXPECT_STREQ( state.info_png.text_strings[ 0 ], "Created with LodePNG" );
    Gfx::FreeImage( buffer );
}

TEST( PixelD3DPixels, ASaveSizeSavesTheVisiblePartScaledToIt )
{
    CSurfaceTestBed bed;
    // Pixel (x, y) of the 20 x 10 buffer holds red 10 x + y, so each saved pixel tells where
    // it was sampled.
    IPixel* buffer = Gfx::NewBuffer( 20, 10 );
    CAlphaSurface mask( 1, 1 );
    mask.myData[ 0 ] = 255;
    CReplaceMixer mixer;
    // Stamping at (x + 1, y + 1) puts a 1 x 1 mask at x + 1 - (int)(0.5 + 0.5) = x, filling each
    // pixel with red 10 x + y.
    for( int y = 0; y < 10; ++y )
        for( int x = 0; x < 20; ++x )
            // A one-pixel stamp lands one pixel up and left of its position.
            buffer->GetBrushBlittingInterface()->DrawTo(
                buffer, &mask, CPoint<int>( x + 1, y + 1 ), Colour( static_cast<unsigned char>( 10 * x + y ), 0, 0, 255 ),
                &mixer, 255 );
    // Saves under `name`, then decodes the file from Documents and reports its size through w and
    // h.
    const auto saved = [&]( const std::string& name, unsigned& w, unsigned& h ) {
        std::vector<unsigned char> rgba;
        EXPECT_TRUE( buffer->SaveTo( name ) );
        EXPECT_EQ( lodepng::decode( rgba, w, h, ( bed.Documents() / name ).string() ), 0u );
        return rgba;
    };
    const struct
    {
        CRect<int> clip;
        int width;
        int height;
        std::vector<int> firstRowReds;
        const char* why;
    } cases[] = {
        { { 0, 0, 20, 10 }, 0, 0, { 0, 10, 20, 30 }, "no save size: the whole image" },
        { { 2, 1, 8, 4 }, 8, 4, { 21, 31, 41, 51 }, "the visible part at its own size" },
        { { 2, 1, 8, 4 }, 4, 2, { 21, 41, 61, 81 }, "half the size: every second pixel" },
        { { 18, 0, 4, 2 }, 4, 2, { 180, 190, 0, 0 }, "beyond the image: transparent" },
    };
    for( const auto& c : cases )
    {
        buffer->SetClipRect( c.clip );
        buffer->SetState( IPixel::state_save_width, ceng::CAnyContainer( c.width ) );
        buffer->SetState( IPixel::state_save_height, ceng::CAnyContainer( c.height ) );
        unsigned w = 0;
        unsigned h = 0;
        const std::vector<unsigned char> rgba = saved( "sized.png", w, h );
        EXPECT_EQ( w, static_cast<unsigned>( c.width > 0 ? c.width : 20 ) ) << c.why;
        EXPECT_EQ( h, static_cast<unsigned>( c.height > 0 ? c.height : 10 ) ) << c.why;
        // The size check on rgba keeps a short or failed decode from reading past the buffer.
        for( size_t x = 0; x < c.firstRowReds.size() && x * 4 + 2 < rgba.size(); ++x )
            EXPECT_EQ( rgba[ x * 4 + 2 ], c.firstRowReds[ x ] ) << c.why << ", pixel " << x;
    }
    Gfx::FreeImage( buffer );
}

TEST( PixelD3DPixels, SaveToRefusesOtherNamesAndReportsFailedWrites )
{
    CSurfaceTestBed bed;
    IPixel* buffer = Gfx::NewBuffer( 4, 4 );
    // Only names ending in lower-case png are accepted; uppercase, a bare "ng" and other
    // extensions return false without writing a file.
    EXPECT_FALSE( buffer->SaveTo( "shot.PNG" ) ) << "only lower-case png";
    EXPECT_FALSE( buffer->SaveTo( "ng" ) );
    EXPECT_FALSE( buffer->SaveTo( "shot.jpg" ) );
    EXPECT_FALSE( std::filesystem::exists( bed.Documents() / "shot.PNG" ) );
    EXPECT_TRUE( buffer->SaveTo( "temp/shot.png" ) );
    // The folder part is not kept as a folder: the file appears as tempshot.png directly in
    // Documents.
    EXPECT_TRUE( std::filesystem::exists( bed.Documents() / "tempshot.png" ) ) << "saved by the save path rule";

    testsupport::CLogCapture log;
    // A directory with the target's name makes the write fail, and the failure is logged at error
    // level.
    std::filesystem::create_directories( bed.Documents() / "taken.png" );
    EXPECT_FALSE( buffer->SaveTo( "taken.png" ) ) << "a folder stands where the file should go";
    EXPECT_TRUE( log.Contains( "[ERROR]" ) );
    EXPECT_FALSE( ceng::CPixelD3D().SaveTo( "empty.png" ) ) << "an empty surface has nothing to save";
    Gfx::FreeImage( buffer );
}

TEST( PixelD3DPixels, GeometryAndStateTable )
{
    CSurfaceTestBed bed;
    IPixel* image = Gfx::NewBuffer( 40, 30 );
    ceng::CPixelD3D* d3d = dynamic_cast<ceng::CPixelD3D*>( image );
    ASSERT_NE( d3d, nullptr );
    EXPECT_EQ( image->GetType(), 2 );
    EXPECT_FALSE( image->IsNull() );
    EXPECT_FALSE( d3d->IsScreen() );
    // Clone returns the very same surface, not a new one.
    EXPECT_EQ( image->Clone(), image );
    EXPECT_FALSE( image->IsClipRectSet() );
    EXPECT_EQ( image->GetFilename(), "" );

    image->SetClipRect( CRect<int>( 10, 5, 20, 20 ) );
    EXPECT_TRUE( image->IsClipRectSet() );
    EXPECT_EQ( image->GetClipX(), 10 );
    EXPECT_EQ( image->GetClipY(), 5 );
    EXPECT_EQ( image->GetRealHeight(), 30 );
    const struct
    {
        CRect<int> in;
        CRect<int> out;
        const char* why;
    } rects[] = {
        { { 0, 0, 5, 5 }, { 10, 5, 5, 5 }, "moved by the clip origin" },
        { { 15, 10, 20, 20 }, { 25, 15, 5, 10 }, "cut at the right and bottom edges" },
        { { -5, -5, 10, 10 }, { 5, 0, 10, 10 }, "not cut at the left or top" },
    };
    // GetBlitRect moves a rect by the clip origin (10, 5) and cuts it at the clip's right and
    // bottom edges, x 30 and y 25. So (15, 10, 20, 20) becomes (25, 15, 5, 10), while negative
    // origins are moved but not cut.
    for( const auto& r : rects )
        EXPECT_EQ( d3d->GetBlitRect( r.in ), r.out ) << r.why;
    Gfx::FreeImage( image );

    // Built with no texture record, the surface reports the name given to it and has no pixel
    // data.
    ceng::CPixelD3D named( nullptr, ceng::types::global_color_key, "data/x.png" );
    EXPECT_EQ( named.GetFilename(), "data/x.png" ) << "without a record, the surface's own name";
    EXPECT_TRUE( named.GetPixelData().GetWidth() == 0 );
}

TEST( PixelD3DPixels, StampPixelsWithoutCoverageAreLeftAsTheyAre )
{
    CSurfaceTestBed bed;
    IPixel* buffer = Gfx::NewBuffer( 8, 8 );
    const Colour under( 9, 8, 7, 6 );
    buffer->PutPixel( 3, 3, under );
    buffer->PutPixel( 4, 3, under );
    // A 2 x 1 mask centred on (4, 4) covers (3, 3) and (4, 3); only the second has coverage.
    CAlphaSurface mask( 2, 1 );
    mask.myData[ 1 ] = 200;
    CReplaceMixer mixer;
    buffer->GetBrushBlittingInterface()->DrawTo( buffer, &mask, CPoint<int>( 4, 4 ), Colour( 1, 2, 3, 255 ), &mixer,
                                                 255 );
    // A mask value of 0 skips the mixer entirely, so (3, 3) keeps its earlier colour (9, 8, 7, 6)
    // instead of being written with zero coverage.
    EXPECT_EQ( mixer.calls, 1 ) << "the empty pixel is not mixed";
    EXPECT_EQ( buffer->GetPixelData().At( 3, 3 ), under );
    EXPECT_EQ( buffer->GetPixelData().At( 4, 3 ), Colour( 1, 2, 3, 200 ) );
    Gfx::FreeImage( buffer );
}

} // namespace
