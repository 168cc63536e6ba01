/*
 * Tests the level-map animation helpers. Each check applies a single Update at a given progress t
 * to a 40 x 20 sprite at (100, 100) and reads back its alpha, position or scale. CAlphaSetter,
 * CMover, CResizer and CResizerWithScale each take a start value, an end value and an optional
 * numeric filter. With no filter the expected values lie on a straight line between the ends. A
 * filter that returns 0 holds the sprite where it is.
 */
#include "quillo_full/ui/levelmap/simpleanimations.h"

#include <gtest/gtest.h>

#include "quillo_full/ui/levelmap/sprite_fixture.h"
#include "quillo_full/utils/numericfilters.h"

namespace {

using namespace quillo::animations;
using testsupport::CSpriteBed;

// A filter that holds everything back.
class CHoldBack : public quillo::INumericFilter
{
public:
    // Always returns 0, so whatever progress is passed in, the animation applies no change.
    float Filter( float, bool ) override { return 0.0f; }
    int GetType() const override { return -1; }
};

class SimpleAnimations : public ::testing::Test
{
protected:
    CSpriteBed bed;
    // One sprite is shared by every check in a test, so each check starts from whatever the
    // earlier ones left.
    const ceng::CSmartPtr<ceng::CSprite> sprite = bed.Sprite( 100, 100, 40, 20 );
};

TEST_F( SimpleAnimations, AlphaIsTruncatedAndLimited )
{
    struct Case { int from; int to; float t; int alpha; };
    // 255 to 0 at t 0.5 gives 127.5, truncated to 127. The range -100 to 400 gives -100 at t 0 and
    // 400 at t 1, which are limited to 0 and 255.
    const Case cases[] = {
        { 255, 0, 0.5f, 127 },
        { 0, 255, 1.0f, 255 },
        { -100, 400, 0.0f, 0 },
        { -100, 400, 1.0f, 255 },
    };
    for( const Case& c : cases )
    {
        CAlphaSetter( c.from, c.to, nullptr ).Update( c.t, sprite );
        EXPECT_EQ( sprite->GetAlpha(), c.alpha ) << c.from << " to " << c.to << " at " << c.t;
    }
    CAlphaSetter( 255, 0, quillo::GetNumericFilter( 1 ) ).Update( 0.25f, sprite );
    EXPECT_EQ( sprite->GetAlpha(), 217 ) << "eased: 255 x (1 - 0.146)";
}

TEST_F( SimpleAnimations, MoversPutTheCentreOrTheMiddleOfTheDrawnSizeOnThePoint )
{
    sprite->SetCenterPoint( 10, 5 );
    // At t 0.5 the point is (100, 50); with the centre point at (10, 5), the top-left corner lands
    // on (90, 45).
    CMover( Vec( 0.0f, 0.0f ), Vec( 200.0f, 100.0f ), nullptr, false ).Update( 0.5f, sprite );
    EXPECT_EQ( sprite->GetX(), 90 ) << "the centre point (10, 5) lands on (100, 50)";
    EXPECT_EQ( sprite->GetY(), 45 );

    sprite->Resize( 80, 10 ); // drawn 80 x 10
    // Centring on the drawn size 80 x 10 puts the top-left at (100 - 40, 50 - 5) = (60, 45).
    CMover( Vec( 0.0f, 0.0f ), Vec( 200.0f, 100.0f ), nullptr, true ).Update( 0.5f, sprite );
    EXPECT_EQ( sprite->GetX(), 60 );
    EXPECT_EQ( sprite->GetY(), 45 );
}

TEST_F( SimpleAnimations, ResizersGrowInPlaceAndHoldOffWhileTheFilterSaysZero )
{
    CHoldBack holdBack;
    CResizer( Vec( 40.0f, 20.0f ), Vec( 80.0f, 40.0f ), &holdBack ).Update( 1.0f, sprite );
    EXPECT_EQ( sprite->GetScaleX(), 1.0f ) << "f = 0 leaves the size untouched";

    // Halfway from 40 x 20 to 80 x 40 is 60 x 30, which is 1.5 times the 40 x 20 base on both
    // axes.
    CResizer( Vec( 40.0f, 20.0f ), Vec( 80.0f, 40.0f ), nullptr ).Update( 0.5f, sprite );
    EXPECT_EQ( sprite->GetScaleX(), 1.5f );
    EXPECT_EQ( sprite->GetScaleY(), 1.5f );
    EXPECT_EQ( sprite->GetX(), 100 ) << "the corner stays";
    // Ten more identical updates leave x at 100, so the corner does not drift on repeated calls.
    for( int step = 0; step < 10; ++step )
        CResizer( Vec( 40.0f, 20.0f ), Vec( 80.0f, 40.0f ), nullptr ).Update( 0.5f, sprite );
    EXPECT_EQ( sprite->GetX(), 100 ) << "and does not creep";

    // With the scale: the drawn middle (100 + 30, 100 + 15) stays while the size becomes 120 x 60.
    CResizerWithScale( Vec( 40.0f, 20.0f ), Vec( 120.0f, 60.0f ), nullptr ).Update( 1.0f, sprite );
    // 120 / 40 = 3. With the middle held at (130, 115) and half the new size being (60, 30), the
    // top-left is (70, 85).
    EXPECT_EQ( sprite->GetScaleX(), 3.0f );
    EXPECT_EQ( sprite->GetX(), 70 );
    EXPECT_EQ( sprite->GetY(), 85 );
}

} // namespace
