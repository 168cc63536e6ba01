/*
 * Checks the camera animation parts. CreateCameraUpdator makes an updator for type 1 (zoom), 2
 * (angle) or 3 (offset); each adds the time it is given to its elapsed count and moves the camera
 * linearly toward its target by elapsed over length. A CCameraSingleAnimation step inits its
 * updators from the camera, updates them together and drops each one that finishes. A
 * CCameraAnimation is the list of steps read from and written back to XML. Each test resets the
 * shared camera before and after.
 */
#include "quillo_full/camera/ccameraanimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/camera/ccamera.h"

namespace {

using ceng::math::CVector2;
using quillo::CCamera;
using quillo::CCameraAnimation;
using quillo::CCameraAnimationBasics;
using quillo::CCameraSingleAnimation;
using quillo::ICameraAnimationUpdator;

class CameraAnimation : public ::testing::Test
{
protected:
    CameraAnimation() { Reset(); }
    ~CameraAnimation() override { Reset(); }

    static void Reset()
    {
        CCamera* camera = CCamera::GetSingletonPtr();
        camera->SetTransformScale( 1.0f );
        camera->SetTransformAngle( 0.0f );
        camera->SetTransformOffset( CVector2<float>( 240.0f, 160.0f ) );
    }

    CCamera* camera = CCamera::GetSingletonPtr();
};

TEST_F( CameraAnimation, UpdatorsAreMadeForTheThreeTypesOnly )
{
    const CVector2<float> target( 2.0f, 7.0f );
    // Types -1 through 4 reach past both ends of the accepted range 1 to 3.
    for( int type = -1; type <= 4; ++type )
    {
        std::unique_ptr<ICameraAnimationUpdator> updator = CCameraSingleAnimation::CreateCameraUpdator( type, target, 40, 9 );
        if( type < 1 || type > 3 )
        {
            EXPECT_EQ( updator, nullptr ) << type;
            continue;
        }
        ASSERT_NE( updator, nullptr ) << type;
        EXPECT_EQ( updator->GetType(), type );
        EXPECT_FALSE( updator->IsDead() );
    }
    auto offset = CCameraSingleAnimation::CreateCameraUpdator( 3, target, 40, 0 );
    // Init comes before Update; when one update covers the whole length, the camera ends exactly
    // on the target.
    offset->Init( camera );
    offset->Update( 40, camera );
    EXPECT_EQ( camera->GetTransformOffset(), target ) << "the offset takes both components";
    auto scale = CCameraSingleAnimation::CreateCameraUpdator( 1, target, 40, 0 );
    scale->Update( 40, camera );
    EXPECT_FLOAT_EQ( camera->GetTransformScale(), 2.0f ) << "scale and angle take x";
}

TEST_F( CameraAnimation, ProgressIsElapsedOverLengthAndEndsExactlyOnTheTarget )
{
    std::unique_ptr<ICameraAnimationUpdator> updator =
        CCameraSingleAnimation::CreateCameraUpdator( 1, CVector2<float>( 3.0f, 0.0f ), 300, 0 );
    const CCameraAnimationBasics* basics = dynamic_cast<CCameraAnimationBasics*>( updator.get() );
    ASSERT_NE( basics, nullptr );
    // GetAsFloat adds its argument to elapsed and returns elapsed over length, so 100 of 300 gives
    // 1/3. Another 500 makes 600, past the length, so the result stops at 1 and the updator is
    // dead, while elapsed keeps the full 600.
    EXPECT_FLOAT_EQ( updator->GetAsFloat( 100 ), 1.0f / 3.0f );
    EXPECT_FALSE( updator->IsDead() );
    EXPECT_FLOAT_EQ( updator->GetAsFloat( 500 ), 1.0f ) << "past the length: 1, never more";
    EXPECT_TRUE( updator->IsDead() );
    EXPECT_EQ( basics->GetElapsed(), 600u );
}

TEST_F( CameraAnimation, AFinishedUpdatorsPlaceGoesToTheLastWhichMovesInTheSamePass )
{
    CCameraSingleAnimation step;
    // The zoom has length 0, so it ends in the first update. The last updator takes its slot and
    // still gets this pass's 50 ms exactly once.
    step.AddUpdator( CCameraSingleAnimation::CreateCameraUpdator( 1, CVector2<float>( 2.0f, 0.0f ), 0, 0 ) );
    step.AddUpdator( CCameraSingleAnimation::CreateCameraUpdator( 2, CVector2<float>( 1.0f, 0.0f ), 100, 0 ) );
    step.AddUpdator( CCameraSingleAnimation::CreateCameraUpdator( 3, CVector2<float>( 40.0f, 60.0f ), 200, 0 ) );
    step.Init( camera );
    step.Update( 50, camera );

    ASSERT_EQ( step.GetUpdators().size(), 2u );
    EXPECT_EQ( step.GetUpdators()[ 0 ]->GetType(), 3 ) << "the last took the finished zoom's place";
    EXPECT_EQ( dynamic_cast<CCameraAnimationBasics&>( *step.GetUpdators()[ 0 ] ).GetElapsed(), 50u )
        << "moved once in this pass, neither skipped nor twice";
    EXPECT_FLOAT_EQ( camera->GetTransformScale(), 2.0f );
    EXPECT_FLOAT_EQ( camera->GetTransformAngle(), 0.5f );
    // After 50 of 200 ms the offset is a quarter of the way from (240, 160) to (40, 60): 240 - 50
    // = 190 and 160 - 25 = 135. The angle is half way to 1.
    EXPECT_EQ( camera->GetTransformOffset(), CVector2<float>( 190.0f, 135.0f ) );
}

TEST_F( CameraAnimation, AnAnimationIsWrittenBackAsItWasRead )
{
    const std::string text = "<CameraAnimation>"
                             "<Animation>"
                             "<Translate type=\"offset\" length=\"250\" allow_extras=\"0\"><Target x=\"10\" y=\"-20.5\"/></Translate>"
                             "<Translate type=\"spin\" length=\"5\"/>"
                             "<Translate type=\"scale\"><Target>1.5</Target></Translate>"
                             "</Animation>"
                             "<Animation/>"
                             "</CameraAnimation>";
    CCameraAnimation animation;
    // "spin" is not one of the three types, so reading drops it. The empty second animation is
    // still kept as a step.
    ceng::XmlLoadFromMemory( animation, text, "CameraAnimation" );
    ASSERT_EQ( animation.GetSteps().size(), 2u );
    EXPECT_EQ( animation.GetSteps()[ 0 ]->GetUpdators().size(), 2u ) << "the unknown type is left out";
    EXPECT_TRUE( animation.GetSteps()[ 1 ]->IsEmpty() );

    const std::unique_ptr<ceng::CXmlNode> written( ceng::XmlSaveToMemory( animation, "CameraAnimation" ) );
    // Writing fills in the scale move's missing length as 0 and its allow_extras as 1.
    const std::unique_ptr<ceng::CXmlNode> expected = ceng::XmlLoadTreeFromText(
        "<CameraAnimation>"
        "<Animation>"
        "<Translate type=\"offset\" length=\"250\" allow_extras=\"0\"><Target x=\"10\" y=\"-20.5\"/></Translate>"
        "<Translate type=\"scale\" length=\"0\" allow_extras=\"1\"><Target>1.5</Target></Translate>"
        "</Animation>"
        "<Animation/>"
        "</CameraAnimation>" );
    EXPECT_EQ( ceng::XmlWriteText( written.get() ), ceng::XmlWriteText( expected.get() ) );

    EXPECT_EQ( CCameraAnimationBasics::TypeName( 0 ), "none" );
    // A type outside the table gets a fixed fallback name.
    EXPECT_EQ( CCameraAnimationBasics::TypeName( 7 ), "unindedfied" );
}

TEST_F( CameraAnimation, ReadingAnUpdatorStartsItOver )
{
    std::unique_ptr<ICameraAnimationUpdator> updator =
        CCameraSingleAnimation::CreateCameraUpdator( 2, CVector2<float>( 1.0f, 0.0f ), 0, 0 );
    updator->GetAsFloat( 10 );
    ASSERT_TRUE( updator->IsDead() );
    // Reading an updator resets its elapsed time, so a dead one runs again: 50 of the new 100 ms
    // gives 0.5.
    ceng::XmlLoadFromMemory( *updator, "<Translate type=\"angle\" length=\"100\"><Target>2</Target></Translate>",
                             "Translate" );
    EXPECT_FALSE( updator->IsDead() );
    EXPECT_FLOAT_EQ( updator->GetAsFloat( 50 ), 0.5f ) << "elapsed is back at 0";
}

} // namespace
