/*
 * Tests the UI graphics handler singleton: measuring text through a text sprite's font, whether a
 * loaded sprite gets a zoomability state depending on the global is_fixed setting, and how a
 * widget's sprite follows the widget's place and size. The image tests run against a fake graphics
 * factory that records each image it makes, together with that image's states and resize requests,
 * so the assertions read those records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceng/gfx/cfont.h"
#include "ceng/gfx/ctextsprite.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/ui/gfxhandler.h"
#include "ceng/ui/uiconfig.h"
#include "ceng/ui/widget.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "mq/mq_paths.h"
#include "support/memory_surface.h"

namespace {

using ceng::CSmartPtr;
using ceng::CSprite;
typedef ceng::ui::CGfxHandler<CSmartPtr<CSprite>, ceng::CSpriteFactory> CHandler;

TEST( GfxHandler, MeasuresTextOnlyWithATextSpritesFont )
{
    CHandler* handler = CHandler::GetSingletonPtr();
    ceng::CFont* font = new ceng::CFont;
    font->mySpaceWidth = 7;
    font->myLetterSpacing = 1;
    font->myCharRects.Set( 'a', ceng::CRect<int>( 0, 0, 5, 9 ) );
    const CSmartPtr<CSprite> text( new ceng::CTextSprite( font, 100, 20, nullptr ) );
    // The expectation counts each 'a' as its rect width 5 plus the letter spacing 1, and the space
    // as the space width 7: 6 + 7 + 6 = 19.
    EXPECT_EQ( handler->GetTextLength( text, "a a" ), 6 + 7 + 6 );
    EXPECT_EQ( handler->GetTextLength( text, "" ), 0 );
    // A text sprite without a font, a plain sprite and a null pointer all measure 0.
    EXPECT_EQ( handler->GetTextLength( CSmartPtr<CSprite>( new ceng::CTextSprite ), "abc" ), 0 ) << "no font";
    EXPECT_EQ( handler->GetTextLength( CSmartPtr<CSprite>( new CSprite ), "abc" ), 0 ) << "not a text sprite";
    EXPECT_EQ( handler->GetTextLength( CSmartPtr<CSprite>(), "abc" ), 0 ) << "no sprite";
}

// An image the fake graphics factory hands out under the name the sprite factory asks for.
std::string AddButtonImage( testsupport::CFakeGfxFactory& factory )
{
    // The resource path is resolved inside an autorelease pool, and the result is held in a
    // std::string before the pool is released.
    makeAutoreleasePool();
    const std::string path = relativePathToFullResourcePath( "data/gui/button.png" );
    releaseAutoreleasePool();
    // Registers a 40 x 20 opaque red image under the full path, so a LoadSprite of the relative
    // name finds it in the fake factory.
    factory.AddImage( path, 40, 20, ceng::CColor<unsigned char>( 255, 0, 0, 255 ) );
    return path;
}

TEST( GfxHandler, SpritesIgnoreTheZoomOnlyWhileTheCameraIsFixed )
{
    testsupport::CFakeGfxFactory factory;
    AddButtonImage( factory );
    const CSmartPtr<CSprite> fixed = CHandler::GetSingletonPtr()->LoadSprite( "data/gui/button.png" );
    // Only the second load runs with a free camera; the global is set back to true straight after,
    // before any assertion can return early, so it does not leak into later tests.
    ceng::ui::config::is_fixed = false;
    const CSmartPtr<CSprite> free = CHandler::GetSingletonPtr()->LoadSprite( "data/gui/button.png" );
    ceng::ui::config::is_fixed = true;
    ASSERT_EQ( factory.myMade.size(), 2u );
    const auto& fixedStates = factory.myMade[ 0 ]->myStates;
    // With the camera fixed, the sprite carries a zoomability state of false; with it free, no
    // such state is set at all.
    ASSERT_EQ( fixedStates.count( ceng::IPixel::state_zoomability ), 1u );
    EXPECT_FALSE( ceng::CAnyContainerCast<bool>( fixedStates.at( ceng::IPixel::state_zoomability ) ) );
    EXPECT_EQ( factory.myMade[ 1 ]->myStates.count( ceng::IPixel::state_zoomability ), 0u );
}

TEST( GfxHandler, AWidgetsSpriteTakesItsPlaceAndSize )
{
    testsupport::CFakeGfxFactory factory;
    AddButtonImage( factory );
    ceng::ui::CWidget root( nullptr, ceng::CRect<int>( 0, 0, 400, 300 ), false, "root", "" );
    ceng::ui::CWidget* button =
        new ceng::ui::CWidget( &root, ceng::CRect<int>( 10, 20, 80, 30 ), false, "button", "data/gui/button.png" );
    ASSERT_EQ( factory.myMade.size(), 1u );
    // A reference into the fake's record, so it also sees the resizes that root.Resize causes
    // later.
    const std::vector<ceng::CRect<int> >& resizes = factory.myMade[ 0 ]->myResizes; // the image is asked
    EXPECT_EQ( button->GetSprite()->GetX(), 10 );
    EXPECT_EQ( button->GetSprite()->GetY(), 20 );
    EXPECT_EQ( resizes, ( std::vector<ceng::CRect<int> >{ { 0, 0, 80, 30 } } ) );
    // Doubling the root from 400 x 300 to 800 x 600 doubles the child's rect: (10, 20, 80, 30)
    // becomes (20, 40, 160, 60).
    root.Resize( 800, 600 );
    EXPECT_EQ( button->GetSprite()->GetX(), 20 );
    EXPECT_EQ( button->GetSprite()->GetY(), 40 );
    EXPECT_EQ( resizes.back(), ceng::CRect<int>( 0, 0, 160, 60 ) );
}

} // namespace
