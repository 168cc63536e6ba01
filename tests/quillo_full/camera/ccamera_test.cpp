/*
 * Checks the CCamera singleton's conversions between physics metres and screen pixels, and the
 * view transformer it hands to Gfx. The transformer scales and turns drawn rectangles and mouse
 * points about the screen centre. Each test first puts back scale 1, angle 0 and offset (240, 160)
 * through the camera's setters, which the transformer then uses. Deleting the singleton leaves Gfx
 * a camera that reports IsNull.
 */
#include "quillo_full/camera/ccamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ceng/gfx/gfx.h"

namespace {

using ceng::CPoint;
using ceng::math::CVector2;
using quillo::CCamera;

CCamera* Camera()
{
    return ceng::CSingleton<CCamera>::GetSingletonPtr();
}

// Every test starts from the default view.
class CameraTest : public ::testing::Test
{
protected:
    // The singleton outlives each test, so earlier changes to scale or angle must be undone here.
    void SetUp() override
    {
        Camera()->SetTransformScale( 1.0f );
        Camera()->SetTransformAngle( 0.0f );
        Camera()->SetTransformOffset( CVector2<float>( 240.0f, 160.0f ) );
    }
};

TEST_F( CameraTest, PhysicsToScreenRoundsTheScaledValueBeforeTheOffset )
{
    struct Case { CVector2<float> metres; CPoint<int> screen; const char* why; };
    // The expected values follow 15 px per metre across and 40/3 px down, plus 0.5, truncated
    // toward zero, then added to the origin at (240, 243). For example, -1 m across is -15 + 0.5 =
    // -14.5, which becomes -14 and lands on 226. NaN lands on the origin, and a huge value stops a
    // billion pixels from it.
    const Case cases[] = {
        { { 0.0f, 0.0f }, { 240, 243 }, "the physics origin" },
        { { 1.0f, 1.0f }, { 255, 256 }, "15 px across, 40/3 px down" },
        { { -1.0f, 0.0f }, { 226, 243 }, "-14.5 truncates toward zero" },
        { { 0.0f, -1.0f }, { 240, 231 }, "-12.83 truncates to -12" },
        { { NAN, 1.0e30f }, { 240, 1000000243 }, "a level's bad numbers: NaN is 0, far is a billion" },
        { { -INFINITY, 0.0f }, { -999999760, 243 }, "" },
    };
    for( const Case& c : cases )
    {
        const CPoint<int> got = Camera()->ConvertPhysicsToScreen( c.metres );
        EXPECT_EQ( got.x, c.screen.x ) << c.why;
        EXPECT_EQ( got.y, c.screen.y ) << c.why;
    }
}

TEST_F( CameraTest, ExtentsConvertPerAxisWithoutOffset )
{
    // Radii use the same per-axis factors and rounding without the origin. Across, 0.32 m is 4.8 +
    // 0.5, giving 5; down it is 4.27 + 0.5, giving 4.
    const CPoint<int> ball = Camera()->ConvertPhysicsRadiusToPixels( CVector2<float>( 0.32f, 0.32f ) );
    EXPECT_EQ( ball.x, 5 );
    EXPECT_EQ( ball.y, 4 );
    const CPoint<int> metre = Camera()->ConvertPhysicsRadiusToPixels( CVector2<float>( 1.0f, 1.0f ) );
    EXPECT_EQ( metre.x, 15 );
    EXPECT_EQ( metre.y, 13 );

    // The reverse divides without rounding: 15 / 15 = 1 and 40 / (40/3) = 3.
    const CVector2<float> back = Camera()->ConvertScreenRadiusToPhysics( CPoint<int>( 15, 40 ) );
    EXPECT_FLOAT_EQ( back.x, 1.0f );
    EXPECT_FLOAT_EQ( back.y, 3.0f );
}

TEST_F( CameraTest, ScreenToPhysicsInvertsTheOffset )
{
    const CVector2<float> origin = Camera()->ConvertScreenToPhysics( CPoint<int>( 240, 243 ) );
    EXPECT_FLOAT_EQ( origin.x, 0.0f );
    EXPECT_FLOAT_EQ( origin.y, 0.0f );
    // 13 px below the origin is 13 * 3 / 40 = 0.975 m.
    const CVector2<float> p = Camera()->ConvertScreenToPhysics( CPoint<int>( 255, 256 ) );
    EXPECT_FLOAT_EQ( p.x, 1.0f );
    EXPECT_FLOAT_EQ( p.y, 0.975f );
}

TEST_F( CameraTest, DefaultViewChangesNothing )
{
    // Gfx holds the camera's own transformer, so the cast reaches its rotation field.
    CCamera::CCameraTransformer* view = static_cast<CCamera::CCameraTransformer*>( ceng::Gfx::GetCamera() );
    ASSERT_EQ( view, &Camera()->GetTransformer() );
    const ceng::CTransformedRect moved = view->Transform( ceng::CRect<float>( 10.0f, 20.0f, 30.0f, 40.0f ), 0.5f );
    EXPECT_FLOAT_EQ( moved.rect.x, 10.0f );
    EXPECT_FLOAT_EQ( moved.rect.y, 20.0f );
    EXPECT_FLOAT_EQ( moved.rect.w, 30.0f );
    EXPECT_FLOAT_EQ( moved.rect.h, 40.0f );
    EXPECT_FLOAT_EQ( moved.angle, 0.5f );

    const CVector2<float> point = Camera()->ConvertMousePosition( CPoint<int>( 17, 33 ) );
    EXPECT_FLOAT_EQ( point.x, 17.0f );
    EXPECT_FLOAT_EQ( point.y, 33.0f );
    const CPoint<int> rounded = view->ConvertMousePosition( CPoint<int>( 17, 33 ) );
    EXPECT_EQ( rounded.x, 17 );
    EXPECT_EQ( rounded.y, 33 );
}

TEST_F( CameraTest, ZoomScalesAboutTheScreenCentreBothWays )
{
    Camera()->SetTransformScale( 2.0f );
    // At scale 2, the rect centre (240, 160) stays put and the corner 10 px from it moves to 20
    // px, so x 230 becomes 220. A mouse point maps back by halving: 260 is 20 px right of centre,
    // back to 10, giving 250.
    const ceng::CTransformedRect moved =
        ceng::Gfx::GetCamera()->Transform( ceng::CRect<float>( 230.0f, 150.0f, 20.0f, 20.0f ), 0.0f );
    EXPECT_FLOAT_EQ( moved.rect.x, 220.0f );
    EXPECT_FLOAT_EQ( moved.rect.y, 140.0f );
    EXPECT_FLOAT_EQ( moved.rect.w, 40.0f );
    EXPECT_FLOAT_EQ( moved.rect.h, 40.0f );

    const CVector2<float> point = Camera()->ConvertMousePosition( CPoint<int>( 260, 160 ) );
    EXPECT_FLOAT_EQ( point.x, 250.0f );
    EXPECT_FLOAT_EQ( point.y, 160.0f );
}

TEST_F( CameraTest, RotationTurnsAboutThePivotAndInverts )
{
    Camera()->SetTransformAngle( 1.5707964f );
    const ceng::CTransformedRect moved =
        ceng::Gfx::GetCamera()->Transform( ceng::CRect<float>( 249.0f, 159.0f, 2.0f, 2.0f ), 0.25f );
    // A point 10 px right of the centre turns to 10 px below it.
    EXPECT_NEAR( moved.rect.x + 1.0f, 240.0f, 1e-3f );
    EXPECT_NEAR( moved.rect.y + 1.0f, 170.0f, 1e-3f );
    // The view angle is added to the rect's own angle.
    EXPECT_NEAR( moved.angle, 1.5707964f + 0.25f, 1e-6f );

    const CVector2<float> back = Camera()->ConvertMousePosition( CPoint<int>( 240, 170 ) );
    EXPECT_NEAR( back.x, 250.0f, 1e-3f );
    EXPECT_NEAR( back.y, 160.0f, 1e-3f );
}

TEST_F( CameraTest, SameAngleKeepsTheRotationMatrix )
{
    Camera()->SetTransformAngle( 0.3f );
    CCamera::CCameraTransformer* view = static_cast<CCamera::CCameraTransformer*>( ceng::Gfx::GetCamera() );
    // Setting an unchanged angle must not rebuild the matrix, so the marker survives. A new angle
    // rebuilds it, putting cos 0 = 1 in that slot.
    view->rotation.col1.x = 42.0f;  // a marker the rebuild would overwrite
    Camera()->SetTransformAngle( 0.3f );
    EXPECT_FLOAT_EQ( view->rotation.col1.x, 42.0f );
    Camera()->SetTransformAngle( 0.0f );
    EXPECT_FLOAT_EQ( view->rotation.col1.x, 1.0f );
}

TEST( CameraLifetime, DestroyingTheCameraLeavesTheNullCamera )
{
    ceng::CSingleton<CCamera>::GetSingletonPtr();
    ceng::CSingleton<CCamera>::Delete();
    ceng::ICamera* camera = ceng::Gfx::GetCamera();
    ASSERT_NE( camera, nullptr );
    EXPECT_TRUE( camera->IsNull() );
}

} // namespace
