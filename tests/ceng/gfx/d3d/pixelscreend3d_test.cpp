/*
 * Tests for the Direct3D screen surface, run against the process-wide headless device. Each test
 * that needs a working screen builds a CSurfaceTestBed, which gives the screen a device and sprite
 * and makes it Gfx's screen. Presents counts the frames handed to the device's layer, so Flip can
 * be checked without reading pixels. A frame begins with a blit or BeginRendering and ends with
 * Flip, and the tests check that presenting, debug lines and the surface calls that change nothing
 * follow that order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceng/gfx/d3d/globald3d.h"
#include "ceng/gfx/d3d/pixelscreend3d.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/icamera.h"
#include "surface_testbed.h"

using ceng::CColor;
using ceng::CRect;
using ceng::Gfx;
using ceng::IPixel;
using platform::CRgba;
using testsupport::CHeadlessDevice;
using testsupport::CSurfaceTestBed;
using testsupport::Near;

namespace {

// The count is process-wide and never reset, so tests compare it with a value read at their start
// rather than with a fixed number.
int Presents()
{
    return CHeadlessDevice::Get().Layer()->GetPresentCount();
}

TEST( PixelScreenD3D, FlipWithoutADeviceDoesNothing )
{
    // Only makes sure the headless device exists: this screen is never given it through SetDevice,
    // so Flip has nothing to present, even after BeginRendering.
    CHeadlessDevice::Get();
    ceng::CPixelScreenD3D screen;
    const int before = Presents();
    screen.Flip();
    screen.BeginRendering();
    screen.Flip();
    EXPECT_EQ( Presents(), before );
    EXPECT_EQ( screen.GetWidth(), 0 ) << "no viewport before SetDevice";
}

TEST( PixelScreenD3D, FlipPresentsEveryTimeEvenWithNothingDrawn )
{
    CSurfaceTestBed bed;
    const int before = Presents();
    bed.Screen().Flip();
    bed.Screen().Flip();
    // Nothing was blitted, yet each of the two Flips presents.
    EXPECT_EQ( Presents(), before + 2 );
}

TEST( PixelScreenD3D, TwoBlitsInOneFrameBeginItOnce )
{
    CSurfaceTestBed bed;
    IPixel* red = Gfx::LoadImage( bed.WritePng( "red.png", 10, 10, []( int, int ) { return CRgba{ 255, 0, 0, 255 }; } ),
                                  ceng::types::global_color_key );
    IPixel* green =
        Gfx::LoadImage( bed.WritePng( "green.png", 10, 10, []( int, int ) { return CRgba{ 0, 255, 0, 255 }; } ),
                        ceng::types::global_color_key );
    // Both blits fall in one frame: if the second began the frame again, it would clear the red
    // square before the green one is drawn.
    EXPECT_TRUE( red->BlitTo( &bed.Screen(), CRect<int>( 0, 0, 10, 10 ), CRect<int>( 20, 20, 10, 10 ) ) );
    EXPECT_TRUE( green->BlitTo( &bed.Screen(), CRect<int>( 0, 0, 10, 10 ), CRect<int>( 60, 20, 10, 10 ) ) );
    const platform::CFrameImage frame = bed.Present();
    EXPECT_TRUE( Near( frame.GetPixel( 25, 25 ), 255, 0, 0 ) ) << "the second blit did not clear the first";
    EXPECT_TRUE( Near( frame.GetPixel( 65, 25 ), 0, 255, 0 ) );
    Gfx::FreeImage( red );
    Gfx::FreeImage( green );
}

// Counts the points the debug lines pass through the camera.
class CCountingCamera : public ceng::ICamera
{
public:
    bool IsNull() const override { return false; }
    // Called once for each debug point drawn, so points counts the points that reached the screen.
    ceng::CTransformedRect Transform( const CRect<float>& rect, float angle ) override
    {
        ++points;
        return ceng::CTransformedRect( rect, angle );
    }
    int points = 0;
};

TEST( PixelScreenD3D, FlipDrawsTheDebugLinesOfABegunFrame )
{
    CSurfaceTestBed bed;
    CCountingCamera camera;
    // Gfx::myCamera is global, so it is set back to nullptr before the checks and no later test
    // sees this local camera after it is destroyed.
    Gfx::myCamera = &camera;
    ceng::impl::CDirect3DDebugLines::DebugDrawing box;
    box.myPoints = { { 0, 0 }, { 10, 0 }, { 10, 10 } };
    ceng::impl::CGlobalD3D::GetSingletonPtr()->myDebugLines.AddDebugLineDrawing( box );

    // A Flip without BeginRendering skips the debug lines; the second Flip, after BeginRendering,
    // sends the box's three points through the camera.
    bed.Screen().Flip();
    EXPECT_EQ( camera.points, 0 ) << "a frame that never began draws no lines";
    bed.Screen().BeginRendering();
    bed.Screen().Flip();
    Gfx::myCamera = nullptr;
    EXPECT_EQ( camera.points, 3 );
}

TEST( PixelScreenD3D, IsASurfaceThatTakesNoChanges )
{
    CSurfaceTestBed bed;
    ceng::CPixelScreenD3D& screen = bed.Screen();
    // The 480 x 320 viewport comes from the headless device that the test bed installs.
    EXPECT_EQ( screen.GetClipRect(), CRect<int>( 0, 0, 480, 320 ) ) << "the device's viewport";
    EXPECT_EQ( screen.GetRealWidth(), 480 );
    EXPECT_EQ( screen.GetRealHeight(), 320 );
    EXPECT_FALSE( screen.IsClipRectSet() );
    EXPECT_EQ( screen.GetType(), 2 );
    EXPECT_FALSE( screen.IsEmpty() );
    EXPECT_FALSE( screen.IsNull() );
    EXPECT_TRUE( screen.IsScreen() );
    // Calls that would change a surface leave the screen as it is and return the screen itself.
    EXPECT_EQ( screen.Resize( 10, 10 ), &screen );
    EXPECT_EQ( screen.Rotate( 90 ), &screen );
    EXPECT_EQ( screen.SetAlpha( 3 ), &screen );
    EXPECT_EQ( screen.Clone(), &screen );
    EXPECT_EQ( screen.GetPixel( 1, 1 ), CColor<unsigned char>( 0, 0, 0, 0 ) );
    EXPECT_FALSE( screen.SaveTo( "screen.png" ) );
    EXPECT_EQ( screen.GetFilename(), "" );
    EXPECT_TRUE( screen.BlitTo( &screen ) );
    EXPECT_TRUE( screen.BlitTo( &screen, CRect<int>( 0, 0, 1, 1 ), CRect<int>( 0, 0, 1, 1 ) ) );
    EXPECT_FALSE( screen.BlitTo( &screen, CRect<int>( 0, 0, 1, 1 ), CRect<int>( 0, 0, 1, 1 ), 1.0f ) )
        << "the screen has no pixels of its own to draw";
    EXPECT_EQ( screen.GetPixelData().GetWidth(), 0 );
    // PutPixel, Clean and SetState are only checked not to change the clip rect.
    screen.PutPixel( 1, 1, CColor<unsigned char>( 1, 1, 1, 1 ) );
    screen.Clean( CRect<int>( 0, 0, 480, 320 ) );
    screen.SetState( IPixel::state_zoomability, ceng::CAnyContainer( false ) );
    EXPECT_EQ( screen.GetClipRect(), CRect<int>( 0, 0, 480, 320 ) );
}

} // namespace
