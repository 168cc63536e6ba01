/*
 * Checks the Direct3D global-state singleton and two helpers it holds. One helper maps window
 * positions to engine-screen positions; the other queues debug lines and passes their points
 * through Gfx::myCamera on render. The singleton is inspected untouched, and the converter is
 * driven by a table of window sizes and points. The debug-line tests install a recording camera,
 * render with a null target and compare what the camera saw. Gfx::myCamera is a global, so each of
 * those tests sets it back to nullptr after rendering.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ceng/gfx/d3d/globald3d.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/icamera.h"

using ceng::CPoint;
using ceng::CRect;
using ceng::impl::CDirect3DCoordinates;
using ceng::impl::CDirect3DDebugLines;
using ceng::impl::CGlobalD3D;

namespace {

TEST( GlobalD3D, StartsWithoutDeviceWithTheSpriteDeviceFlagOn )
{
    CGlobalD3D* global = CGlobalD3D::GetSingletonPtr();
    EXPECT_EQ( CGlobalD3D::GetSingletonPtr(), global );
    EXPECT_EQ( global->myDevice, nullptr );
    EXPECT_FALSE( global->myFullscreen );
    EXPECT_TRUE( global->myUseSpriteDevice ) << "no blit reaches the screen until the script turns it off";
    EXPECT_TRUE( global->myDebugLines.IsEmpty() );
    // Before any size is set, the singleton's converter hands (17, 300) back unchanged.
    EXPECT_EQ( global->myCoordinates.ConvertExternalToInternal( CPoint<int>( 17, 300 ) ), CPoint<int>( 17, 300 ) );
}

TEST( Direct3DCoordinates, ScalesWindowPositionsToTheEngineScreen )
{
    // Each row sets only the window size, so the engine screen stays at the converter's default,
    // which the equal-sizes row shows is 480 x 320. For a 640 x 480 window, x = 320 * 480 / 640 =
    // 240 and y = 240 * 320 / 480 = 160. For 960 x 640, 479 * 480 / 960 = 239.5 truncates to 239.
    const struct
    {
        int windowW, windowH;
        CPoint<int> in;
        CPoint<int> out;
        const char* why;
    } cases[] = {
        { 640, 480, { 320, 240 }, { 240, 160 }, "the default window is scaled by 0.75 and 0.67" },
        { 480, 320, { 320, 240 }, { 320, 240 }, "equal sizes pass unchanged" },
        { 960, 640, { 479, 319 }, { 239, 159 }, "halves are truncated" },
        { 640, 480, { -3, -3 }, { -2, -2 }, "negative positions truncate toward zero" },
        { 0, 640, { 50, 64 }, { 50, 32 }, "a window of no width leaves x unchanged" },
    };
    for( const auto& c : cases )
    {
        // A fresh converter per row, so no row inherits a size set by the one before.
        CDirect3DCoordinates coordinates;
        coordinates.SetExternalCoordinates( c.windowW, c.windowH );
        EXPECT_EQ( coordinates.ConvertExternalToInternal( c.in ), c.out ) << c.why;
    }
}

TEST( Direct3DCoordinates, InternalSizeIsWhatTheGraphicsTaskSets )
{
    CDirect3DCoordinates coordinates;
    coordinates.SetInternalCoordinates( 240, 160 );
    // With the window left at its default, 100 and 50 halve to 50 and 25, so the default window
    // size is twice 240 x 160.
    EXPECT_EQ( coordinates.ConvertExternalToInternal( CPoint<int>( 100, 50 ) ), CPoint<int>( 50, 25 ) );
    // Once the window matches the 240 x 160 engine screen, the conversion becomes the identity.
    coordinates.SetExternalCoordinates( 240, 160 );
    EXPECT_EQ( coordinates.ConvertExternalToInternal( CPoint<int>( 100, 50 ) ), CPoint<int>( 100, 50 ) );
}

// Records the points that the debug lines pass through the camera, shifted by (1000, 0).
class CRecordingCamera : public ceng::ICamera
{
public:
    bool IsNull() const override { return false; }
    ceng::CTransformedRect Transform( const CRect<float>& rect, float angle ) override
    {
        // The rect is recorded before the shift, so `seen` holds exactly what the debug lines
        // passed in.
        seen.push_back( rect );
        angles.push_back( angle );
        return ceng::CTransformedRect( CRect<float>( rect.x + 1000, rect.y, rect.w, rect.h ), angle );
    }
    std::vector<CRect<float> > seen;
    std::vector<float> angles;
};

// Only the points are set; the colour keeps its default, which the next test checks is opaque
// black.
CDirect3DDebugLines::DebugDrawing Drawing( std::vector<CPoint<int> > points )
{
    CDirect3DDebugLines::DebugDrawing drawing;
    drawing.myPoints = points;
    return drawing;
}

TEST( Direct3DDebugLines, PointsGoThroughTheCameraAsEmptyRectangles )
{
    CRecordingCamera camera;
    ceng::Gfx::myCamera = &camera;
    CDirect3DDebugLines lines;
    const CDirect3DDebugLines::DebugDrawing drawing = Drawing( { { 1, 2 }, { 30, 40 } } );
    EXPECT_EQ( drawing.myColor, ceng::CColor<unsigned char>( 0, 0, 0, 255 ) ) << "opaque black by default";
    lines.AddDebugLineDrawing( drawing );
    // The test looks only at what reaches the camera, so a null render target is enough here.
    lines.RenderTo( nullptr );
    ceng::Gfx::myCamera = nullptr;

    // Each point becomes a rect with zero width and height at the point's position, and the angle
    // passed is always 0.
    const std::vector<CRect<float> > expected = { CRect<float>( 1, 2, 0, 0 ), CRect<float>( 30, 40, 0, 0 ) };
    EXPECT_EQ( camera.seen, expected );
    EXPECT_EQ( camera.angles, std::vector<float>( 2, 0.0f ) );
}

TEST( Direct3DDebugLines, AtMost256PointsOfADrawingAreDrawn )
{
    CRecordingCamera camera;
    ceng::Gfx::myCamera = &camera;
    CDirect3DDebugLines lines;
    // 300 equal points go into one drawing, and only the first 256 of them reach the camera.
    lines.AddDebugLineDrawing( Drawing( std::vector<CPoint<int> >( 300, CPoint<int>( 5, 5 ) ) ) );
    lines.RenderTo( nullptr );
    ceng::Gfx::myCamera = nullptr;
    EXPECT_EQ( camera.seen.size(), 256u );
}

TEST( Direct3DDebugLines, ADrawingAddedOnceIsGoneAfter32Frames )
{
    CDirect3DDebugLines lines;
    lines.AddDebugLineDrawing( Drawing( { { 1, 1 }, { 2, 2 } } ) );
    // Each render counts as one frame. The drawing survives the first 31 renders and is removed by
    // the 32nd without being added again.
    for( int frame = 1; frame <= 31; ++frame )
    {
        lines.RenderTo( nullptr );
        ASSERT_FALSE( lines.IsEmpty() ) << "still shown after frame " << frame;
    }
    lines.RenderTo( nullptr );
    EXPECT_TRUE( lines.IsEmpty() );
}

TEST( Direct3DDebugLines, DrawingsAddedEveryFrameReplaceTheLastFrames )
{
    CRecordingCamera camera;
    ceng::Gfx::myCamera = &camera;
    CDirect3DDebugLines lines;
    // Both drawings are queued before any render, so the first render passes both points.
    lines.AddDebugLineDrawing( Drawing( { { 1, 1 } } ) );
    lines.AddDebugLineDrawing( Drawing( { { 2, 2 } } ) );
    lines.RenderTo( nullptr );
    EXPECT_EQ( camera.seen.size(), 2u ) << "drawings added before a frame are drawn together";

    camera.seen.clear();
    // Adding after a render replaces the set already shown, so the second render passes only (3,
    // 3), not the earlier points as well.
    lines.AddDebugLineDrawing( Drawing( { { 3, 3 } } ) );
    lines.RenderTo( nullptr );
    ceng::Gfx::myCamera = nullptr;
    EXPECT_EQ( camera.seen, std::vector<CRect<float> >( 1, CRect<float>( 3, 3, 0, 0 ) ) )
        << "the set already shown is dropped when the next drawing comes";
}

} // namespace
