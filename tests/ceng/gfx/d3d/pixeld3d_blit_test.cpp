/*
 * Checks how Direct3D surfaces blit. Each test writes a PNG through the bed, loads it with the
 * global colour key, draws it to the bed's screen, then calls Present to read the frame back as
 * pixels. Drawn colours are compared loosely with Near, and undrawn screen pixels must equal the
 * all-zero colour exactly. Rotation, alpha, tint, source scale, the camera's zoom, clip rects,
 * Resize and SetScale are set on the surface before BlitTo. A further test shows that copies
 * between two non-screen surfaces ignore rotation and alpha and need rectangles of equal size.
 */
#include <gtest/gtest.h>

#include <string>

#include "ceng/gfx/d3d/globald3d.h"
#include "ceng/gfx/d3d/pixeld3d.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/icamera.h"
#include "support/doubling_camera.h"
#include "surface_testbed.h"

using ceng::CColor;
using ceng::CRect;
using ceng::Gfx;
using ceng::IPixel;
using platform::CFrameImage;
using platform::CRgba;
using testsupport::CSurfaceTestBed;
using testsupport::Near;

namespace {

const CRgba white{ 255, 255, 255, 255 };
const CRgba clear{ 0, 0, 0, 0 };
// Same all-zero value as `clear`; it names what undrawn screen pixels read back as.
const CRgba black{ 0, 0, 0, 0 };

IPixel* Load( const std::string& file )
{
    return Gfx::LoadImage( file, ceng::types::global_color_key );
}

// A 100 x 60 picture (texture 128 x 64) with a colour per quadrant.
CRgba Quadrant( int x, int y )
{
    // Splits at x 50 and y 30: red top left, green top right, blue bottom left, yellow bottom
    // right.
    if( y < 30 )
        return x < 50 ? CRgba{ 255, 0, 0, 255 } : CRgba{ 0, 255, 0, 255 };
    return x < 50 ? CRgba{ 0, 0, 255, 255 } : CRgba{ 255, 255, 0, 255 };
}

TEST( PixelD3DBlit, RedTintedHalfAlphaQuarterTurnLandsOnTheExpectedPixels )
{
    CSurfaceTestBed bed;
    // The left half opaque white, the right half transparent, so the turn shows.
    IPixel* image = Load( bed.WritePng( "half.png", 40, 20, []( int x, int ) { return x < 20 ? white : clear; } ) );
    image->SetState( IPixel::state_tint, ceng::CAnyContainer( CColor<unsigned char>( 255, 0, 0, 17 ) ) );
    // SetAlpha and Rotate both return the surface they were called on, so they can be chained.
    EXPECT_EQ( image->SetAlpha( 128 ), image );
    EXPECT_EQ( image->Rotate( 90 ), image );
    ASSERT_TRUE( image->BlitTo( &bed.Screen(), CRect<int>( 0, 0, 40, 20 ), CRect<int>( 100, 100, 40, 20 ) ) );
    const CFrameImage frame = bed.Present();

    // Turned about its centre (120, 110) the 40 x 20 quad stands 20 x 40 over x 110..130,
    // y 90..130, with the picture's left half below the centre.
    const struct
    {
        int x, y;
        bool red;
        const char* why;
    } pixels[] = {
        { 120, 120, true, "the white half, tinted red at half opacity" },
        { 112, 128, true, "near the turned bottom-left corner" },
        { 128, 112, true, "just below the centre" },
        { 120, 100, false, "the transparent half, now above the centre" },
        { 105, 110, false, "inside the unturned rectangle, outside the turned one" },
        { 135, 110, false, "right of the turned quad" },
        { 120, 135, false, "below the turned quad" },
    };
    // Covered pixels must come out near half-strength red, and uncovered ones must be exactly the
    // cleared background.
    for( const auto& p : pixels )
    {
        if( p.red )
            EXPECT_TRUE( Near( frame.GetPixel( p.x, p.y ), 128, 0, 0 ) ) << p.why;
        else
            EXPECT_EQ( frame.GetPixel( p.x, p.y ), black ) << p.why;
    }
    Gfx::FreeImage( image );
}

TEST( PixelD3DBlit, PlacementTable )
{
    const CRect<int> whole( 0, 0, 100, 60 );
    const struct
    {
        const char* name;
        CRect<int> src;
        CRect<int> dst;
        float sourceScale;
        float rotation;
        bool zoomCamera;
        bool zoomable;
        CRect<int> expected; // where the whole picture lands on the screen
    } cases[] = {
        { "whole picture 1:1", whole, { 10, 20, 100, 60 }, 1, 0, false, true, { 10, 20, 100, 60 } },
        { "a full turn draws unturned", whole, { 10, 20, 100, 60 }, 1, 360, false, true, { 10, 20, 100, 60 } },
        { "source scale 2 stops at the picture's edge", { 0, 0, 60, 30 }, { 200, 100, 60, 30 }, 2, 0, false, true,
          { 200, 100, 60, 30 } },
        { "zoomable through the camera", whole, { 10, 20, 100, 60 }, 1, 0, true, true, { 20, 40, 200, 120 } },
        { "not zoomable ignores the camera", whole, { 10, 20, 100, 60 }, 1, 0, true, false, { 10, 20, 100, 60 } },
    };
    CSurfaceTestBed bed;
    const std::string file = bed.WritePng( "quadrants.png", 100, 60, Quadrant );
    testsupport::CDoublingCamera zoom;
    for( const auto& c : cases )
    {
        IPixel* image = Load( file );
        // Rotation 0 or 360; the full-turn row shows that 360 draws the same as no turn.
        image->Rotate( c.rotation );
        image->SetState( IPixel::state_zoomability, ceng::CAnyContainer( c.zoomable ) );
        // The camera is installed only for the blit and cleared before Present, since
        // Gfx::myCamera is shared by all tests.
        Gfx::myCamera = c.zoomCamera ? static_cast<ceng::ICamera*>( &zoom ) : nullptr;
        EXPECT_TRUE( image->BlitTo( &bed.Screen(), c.src, c.dst, c.sourceScale ) ) << c.name;
        Gfx::myCamera = nullptr;
        const CFrameImage frame = bed.Present();
        const CRect<int>& e = c.expected;
        // One pixel in from each corner shows that corner's quadrant; just outside is black.
        EXPECT_TRUE( Near( frame.GetPixel( e.x + 1, e.y + 1 ), 255, 0, 0 ) ) << c.name << ": top left";
        EXPECT_TRUE( Near( frame.GetPixel( e.x + e.w - 2, e.y + 1 ), 0, 255, 0 ) ) << c.name << ": top right";
        EXPECT_TRUE( Near( frame.GetPixel( e.x + 1, e.y + e.h - 2 ), 0, 0, 255 ) ) << c.name << ": bottom left";
        EXPECT_TRUE( Near( frame.GetPixel( e.x + e.w - 2, e.y + e.h - 2 ), 255, 255, 0 ) )
            << c.name << ": bottom right";
        // Each outside probe sits two pixels clear of the expected rect: e.x - 2 on the left, e.x
        // + e.w + 1 on the right and e.y + e.h + 1 below, since e.x + e.w is already the first
        // column outside.
        EXPECT_EQ( frame.GetPixel( e.x - 2, e.y + 1 ), black ) << c.name << ": left of it";
        EXPECT_EQ( frame.GetPixel( e.x + e.w + 1, e.y + 1 ), black ) << c.name << ": right of it";
        EXPECT_EQ( frame.GetPixel( e.x + 1, e.y + e.h + 1 ), black ) << c.name << ": below it";
        Gfx::FreeImage( image );
    }
}

TEST( PixelD3DBlit, ClipRectangleSelectsThePartDrawn )
{
    CSurfaceTestBed bed;
    IPixel* image = Load( bed.WritePng( "quadrants.png", 100, 60, Quadrant ) );
    // The clip rect picks the bottom-right 50 x 30 quadrant. GetWidth then reports the clipped
    // width, while GetRealWidth keeps the full 100.
    image->SetClipRect( CRect<int>( 50, 30, 50, 30 ) );
    EXPECT_TRUE( image->IsClipRectSet() );
    EXPECT_EQ( image->GetWidth(), 50 );
    EXPECT_EQ( image->GetRealWidth(), 100 );
    // With no rectangles given, the clipped part is drawn at the screen origin, so yellow fills
    // 0..49 by 0..29 and (52, 2) stays empty.
    EXPECT_TRUE( image->BlitTo( &bed.Screen() ) );
    const CFrameImage frame = bed.Present();
    EXPECT_TRUE( Near( frame.GetPixel( 2, 2 ), 255, 255, 0 ) ) << "the bottom-right quadrant at the origin";
    EXPECT_TRUE( Near( frame.GetPixel( 47, 27 ), 255, 255, 0 ) );
    EXPECT_EQ( frame.GetPixel( 52, 2 ), black );
    Gfx::FreeImage( image );
}

TEST( PixelD3DBlit, ScaleAndResizeStretchTheQuad )
{
    CSurfaceTestBed bed;
    IPixel* image = Load( bed.WritePng( "quadrants.png", 100, 60, Quadrant ) );
    // Even with a 100 x 60 destination, the picture covers only 50 x 30 after Resize. So (47, 27)
    // lies in its yellow quadrant and (52, 10) lies past its right edge.
    EXPECT_EQ( image->Resize( 50, 30 ), image );
    EXPECT_TRUE( image->BlitTo( &bed.Screen(), CRect<int>( 0, 0, 100, 60 ), CRect<int>( 0, 0, 100, 60 ) ) );
    CFrameImage frame = bed.Present();
    EXPECT_TRUE( Near( frame.GetPixel( 47, 27 ), 255, 255, 0 ) ) << "half size";
    EXPECT_EQ( frame.GetPixel( 52, 10 ), black );

    // After SetScale(2, 1) the quad spans 200 x 60, twice the 100 pixel width at the original
    // height. The scale therefore replaces the halving from Resize instead of compounding it,
    // since 50 * 2 would not reach x 197.
    image->SetScale( 2.0f, 1.0f );
    EXPECT_TRUE( image->BlitTo( &bed.Screen(), CRect<int>( 0, 0, 100, 60 ), CRect<int>( 0, 0, 100, 60 ) ) );
    frame = bed.Present();
    EXPECT_TRUE( Near( frame.GetPixel( 197, 57 ), 255, 255, 0 ) ) << "twice as wide";
    EXPECT_EQ( frame.GetPixel( 10, 62 ), black ) << "as high as before";
    Gfx::FreeImage( image );
}

TEST( PixelD3DBlit, SpriteDeviceFlagOnDrawsNothingButSucceeds )
{
    CSurfaceTestBed bed;
    IPixel* image = Load( bed.WritePng( "quadrants.png", 100, 60, Quadrant ) );
    // With the sprite-device flag on, BlitTo still returns true and Present still runs once, but
    // nothing lands on the frame.
    ceng::impl::CGlobalD3D::GetSingletonPtr()->myUseSpriteDevice = true;
    const int presents = testsupport::CHeadlessDevice::Get().Layer()->GetPresentCount();
    EXPECT_TRUE( image->BlitTo( &bed.Screen() ) );
    const CFrameImage frame = bed.Present();
    EXPECT_EQ( testsupport::CHeadlessDevice::Get().Layer()->GetPresentCount(), presents + 1 );
    EXPECT_EQ( frame.GetPixel( 10, 10 ), black );
    Gfx::FreeImage( image );
}

TEST( PixelD3DBlit, NothingToDrawOrNowhereToDrawGivesFalse )
{
    CSurfaceTestBed bed;
    IPixel* image = Load( bed.WritePng( "quadrants.png", 100, 60, Quadrant ) );
    // A default-constructed surface has no pixels, so it fails both as a source and as a
    // destination.
    ceng::CPixelD3D empty;
    EXPECT_FALSE( image->BlitTo( nullptr ) );
    EXPECT_FALSE( image->BlitTo( IPixel::CreateNull() ) );
    EXPECT_FALSE( empty.BlitTo( &bed.Screen() ) );
    EXPECT_FALSE( empty.BlitTo( image ) );
    EXPECT_TRUE( empty.IsEmpty() );
    EXPECT_FALSE( image->BlitTo( &empty ) ) << "a destination without pixels";

    // A screen surface built without a Direct3D device cannot receive a blit.
    ceng::CPixelScreenD3D noDevice;
    EXPECT_FALSE( image->BlitTo( &noDevice ) ) << "a screen without a device";
    Gfx::FreeImage( image );
}

TEST( PixelD3DBlit, SurfaceCopiesEqualRectanglesOnly )
{
    CSurfaceTestBed bed;
    IPixel* source = Load( bed.WritePng( "quadrants.png", 100, 60, Quadrant ) );
    IPixel* target = Gfx::NewBuffer( 40, 40 );

    // Rotation, tint and alpha play no part in copies.
    source->Rotate( 45 );
    source->SetAlpha( 0 );
    // Source (45, 25) lies in the red top-left quadrant and (54, 34) in the yellow bottom-right
    // one. They land at (5, 5) and (14, 14), and the pixels just outside, (4, 4) and (15, 15),
    // stay empty.
    EXPECT_TRUE( source->BlitTo( target, CRect<int>( 45, 25, 10, 10 ), CRect<int>( 5, 5, 10, 10 ) ) );
    ceng::CArray2D<CColor<unsigned char> > pixels = target->GetPixelData();
    // Words are read as 0xAARRGGBB over bytes red, green, blue, alpha: red and blue exchange.
    EXPECT_EQ( pixels.At( 5, 5 ), CColor<unsigned char>( 0, 0, 255, 255 ) ) << "source (45, 25): red";
    EXPECT_EQ( pixels.At( 14, 14 ), CColor<unsigned char>( 0, 255, 255, 255 ) ) << "source (54, 34): yellow";
    EXPECT_EQ( pixels.At( 4, 4 ), CColor<unsigned char>( 0, 0, 0, 0 ) );
    EXPECT_EQ( pixels.At( 15, 15 ), CColor<unsigned char>( 0, 0, 0, 0 ) );

    // A 10 x 10 source against a 12 x 10 destination: the call still returns true, but the check
    // below shows nothing was written.
    EXPECT_TRUE( source->BlitTo( target, CRect<int>( 0, 0, 10, 10 ), CRect<int>( 20, 20, 12, 10 ) ) )
        << "the copy is attempted";
    pixels = target->GetPixelData();
    EXPECT_EQ( pixels.At( 25, 25 ), CColor<unsigned char>( 0, 0, 0, 0 ) ) << "unequal sizes copy nothing";
    Gfx::FreeImage( target );
    Gfx::FreeImage( source );
}

} // namespace
