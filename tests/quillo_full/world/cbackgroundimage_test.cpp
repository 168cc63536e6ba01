/*
 * Checks how a background picture element, read from XML through the fixture's Element and
 * Drawings helpers, shows, hides and fades its picture and stroke drawing. Show and Hide start
 * fades that the fixture's Fades() counts and that Animate advances. The element's own Update
 * decides when a faded-out sprite is let go. The first user pin switches the two userpin kinds,
 * and writing to XML reproduces what was read. Each test takes Fades() as a baseline after reading
 * and compares counts against it rather than against zero.
 */
#include "quillo_full/world/cbackgroundimage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/background_fixture.h"

namespace {

using ceng::CSmartPtr;
using ceng::CSprite;
using quillo::CBackgroundDrawingDataImage;
using quillo::CSlowDrawer;

class BackgroundElement : public backgroundtest::BackgroundFixture
{
protected:
    // Loads an element with id "hill" and the given type attribute under the tag "BackgroundData";
    // withStroke is passed on to Drawings, so false reads an element whose drawings have no
    // stroke.
    std::unique_ptr<CBackgroundDrawingDataImage> Read( const char* type, bool withStroke = true )
    {
        auto element = std::make_unique<CBackgroundDrawingDataImage>();
        ceng::XmlLoadFromMemory( *element, Element( "BackgroundData", "hill", type, Drawings( withStroke ) ),
                                 "BackgroundData" );
        return element;
    }
};

TEST_F( BackgroundElement, ReadingShowsTheAlwaysShownKindsAtOnceWithoutFadeOrReplay )
{
    struct Case
    {
        const char* type; // null: no attribute
        int expectedType;
        bool shown;
    };
    // An unknown name such as "sometimes" and a missing type both fall back to type_show_always;
    // only show_after_userpin and hidden start hidden.
    const Case cases[] = {
        { "show_always", CBackgroundDrawingDataImage::type_show_always, true },
        { nullptr, CBackgroundDrawingDataImage::type_show_always, true },
        { "sometimes", CBackgroundDrawingDataImage::type_show_always, true },
        { "hide_after_userpin", CBackgroundDrawingDataImage::type_hide_after_userpin, true },
        { "show_after_userpin", CBackgroundDrawingDataImage::type_show_after_userpin, false },
        { "hidden", CBackgroundDrawingDataImage::type_hidden, false },
    };
    const int fades = Fades();
    for( const Case& c : cases )
    {
        const std::string why = c.type ? c.type : "no type";
        std::unique_ptr<CBackgroundDrawingDataImage> element = Read( c.type );
        EXPECT_EQ( element->GetType(), c.expectedType ) << why;
        EXPECT_EQ( element->GetId(), "hill" ) << why;
        EXPECT_EQ( element->IsHidden(), !c.shown ) << why;
        // A shown kind has both sprites loaded at once, and the picture is at full alpha 255; a
        // hidden kind has neither. Reading alone starts no fade and queues no slow drawer.
        EXPECT_EQ( element->GetFileSprite().Get() != nullptr, c.shown ) << why;
        EXPECT_EQ( element->GetDrawingSprite().Get() != nullptr, c.shown ) << why;
        if( c.shown )
        {
            EXPECT_EQ( element->GetFileSprite()->GetFilename(), backgroundtest::picture ) << why;
            EXPECT_EQ( element->GetFileSprite()->GetAlpha(), 255 ) << why;
        }
        EXPECT_EQ( Fades(), fades ) << why;
        EXPECT_TRUE( CSlowDrawer::mySlowDrawers.empty() ) << why;
    }
}

TEST_F( BackgroundElement, ShowFadesThePictureInAndReplaysTheDrawingsOnce )
{
    std::unique_ptr<CBackgroundDrawingDataImage> element = Read( "hidden" );
    const int fades = Fades();
    // Showing a hidden element loads both sprites, starts one fade for the picture and queues
    // exactly one slow drawer, whose target is the drawing sprite.
    element->Show();
    EXPECT_FALSE( element->IsHidden() );
    ASSERT_NE( element->GetFileSprite().Get(), nullptr );
    ASSERT_NE( element->GetDrawingSprite().Get(), nullptr );
    EXPECT_EQ( Fades(), fades + 1 ) << "the picture fades in";
    ASSERT_EQ( CSlowDrawer::mySlowDrawers.size(), 1u ) << "the stroke is replayed";
    EXPECT_EQ( CSlowDrawer::mySlowDrawers.front()->GetTarget().Get(), element->GetDrawingSprite().Get() );
    EXPECT_FALSE( quillo::slow_drawing ) << "slow drawing is off again";
    EXPECT_EQ( quillo::slow_drawing_time, 2000u );

    const CSprite* picture = element->GetFileSprite().Get();
    // A second Show must leave the same sprite, the fade count and the drawer queue as they were.
    element->Show();
    EXPECT_EQ( Fades(), fades + 1 ) << "showing a shown element does nothing";
    EXPECT_EQ( element->GetFileSprite().Get(), picture );
    EXPECT_EQ( CSlowDrawer::mySlowDrawers.size(), 1u );
}

TEST_F( BackgroundElement, HideFadesOutOverOneSecondAndForgetsTheDrawings )
{
    std::unique_ptr<CBackgroundDrawingDataImage> element = Read( "show_always" );
    // The test keeps its own smart pointers so it can watch the sprites' alpha after the element
    // has dropped its references.
    const CSmartPtr<CSprite> picture = element->GetFileSprite();
    const CSmartPtr<CSprite> drawing = element->GetDrawingSprite();
    const int fades = Fades();
    element->Hide();
    EXPECT_TRUE( element->IsHidden() );
    EXPECT_EQ( element->GetFileSprite().Get(), nullptr );
    EXPECT_EQ( element->GetDrawingSprite().Get(), nullptr );
    EXPECT_EQ( element->GetDrawings(), nullptr );
    EXPECT_EQ( Fades(), fades + 2 ) << "picture and drawing fade";

    // The fade lasts one second, so at 500 ms the alpha is 255 * 500 / 1000 = 127.5, checked
    // within 1; a further 501 ms takes it past the end to exactly 0.
    Animate( 500 );
    EXPECT_NEAR( picture->GetAlpha(), 127, 1 );
    EXPECT_NEAR( drawing->GetAlpha(), 127, 1 );
    Animate( 501 );
    EXPECT_EQ( picture->GetAlpha(), 0 );
    EXPECT_EQ( drawing->GetAlpha(), 0 );

    // Both fades ended at 1001 ms, so the count is back at the baseline, and Hide on a hidden
    // element adds none.
    element->Hide();
    EXPECT_EQ( Fades(), fades ) << "the fades have ended and hiding again starts none";
}

TEST_F( BackgroundElement, AHiddenPictureIsKeptForItsFadeAndThenLetGo )
{
    std::unique_ptr<CBackgroundDrawingDataImage> element = Read( "show_always" );
    const int shown = CSprite::GetLiveCount();
    const int fades = Fades();
    element->Hide();
    // The element holds the faded sprites for 1150 ms of its own Update: at 1149 ms both are still
    // alive, and one more millisecond releases both.
    element->Update( 1149 );
    EXPECT_EQ( CSprite::GetLiveCount(), shown ) << "picture and drawing are kept while they fade";
    element->Update( 1 );
    EXPECT_EQ( CSprite::GetLiveCount(), shown - 2 ) << "1150 ms of play later both are gone";
    EXPECT_EQ( Fades(), fades ) << "their fades with them";

    // Show then Hide leaves a picture fading out again; Clear must release it at once rather than
    // wait for the 1150 ms.
    element->Show();
    element->Hide();
    element->Clear();
    EXPECT_EQ( CSprite::GetLiveCount(), shown - 2 ) << "clearing lets go of a picture still fading out";
}

TEST_F( BackgroundElement, ShowingDuringTheFadeOutTakesThePictureBackFromWhereItStands )
{
    std::unique_ptr<CBackgroundDrawingDataImage> element = Read( "show_always" );
    CSprite* const picture = element->GetFileSprite().Get();
    const int fades = Fades();
    element->Hide();
    // Animate moves the fades and Update moves the element's keep timer, so both are advanced to
    // stand at the same halfway point.
    Animate( 500 );
    element->Update( 500 );
    const int alpha = picture->GetAlpha();
    EXPECT_NEAR( alpha, 127, 1 );

    // Showing mid fade-out reuses the held sprite, and the picture's fade-in replaces its
    // fade-out, so the count stays at two.
    element->Show();
    EXPECT_EQ( element->GetFileSprite().Get(), picture ) << "the same sprite, not a second copy";
    EXPECT_EQ( Fades(), fades + 2 ) << "the picture's fade-out ends where its fade-in begins; the drawing's goes on";
    Animate( 500 );
    // From 127 the fade-in covers half of the remaining 128 in 500 ms: 127 + 64 = 191.
    EXPECT_NEAR( picture->GetAlpha(), alpha + ( 255 - alpha ) / 2, 1 ) << "it fades in from where it stood";
    // The keep timer applies only while hidden, so 1000 ms of Update on a shown element keeps the
    // sprite.
    element->Update( 1000 );
    EXPECT_EQ( element->GetFileSprite().Get(), picture ) << "a shown picture is never let go by time";
    Animate( 501 );
    EXPECT_EQ( picture->GetAlpha(), 255 );

    element->Hide();
    // A full 1150 ms of Update releases the picture, so this Show must load it anew instead of
    // reusing the old sprite.
    element->Update( 1150 );
    element->Show();
    EXPECT_NE( element->GetFileSprite().Get(), nullptr ) << "once it has gone, the picture is loaded again";
}

TEST_F( BackgroundElement, OnlyTheFirstUserPinCounts )
{
    std::unique_ptr<CBackgroundDrawingDataImage> leaving = Read( "hide_after_userpin" );
    std::unique_ptr<CBackgroundDrawingDataImage> coming = Read( "show_after_userpin" );
    std::unique_ptr<CBackgroundDrawingDataImage> staying = Read( "show_always" );
    const int fades = Fades();
    // Each of the three kinds gets the same pin: hide_after_userpin fades out both sprites,
    // show_after_userpin fades its picture in, and show_always ignores it.
    for( CBackgroundDrawingDataImage* element : { leaving.get(), coming.get(), staying.get() } )
        element->OnDrawAUserPin();
    EXPECT_TRUE( leaving->IsHidden() );
    EXPECT_FALSE( coming->IsHidden() );
    EXPECT_FALSE( staying->IsHidden() );
    EXPECT_EQ( Fades(), fades + 3 ) << "two fades out, one in";

    for( CBackgroundDrawingDataImage* element : { leaving.get(), coming.get(), staying.get() } )
        element->OnDrawAUserPin();
    EXPECT_TRUE( leaving->IsHidden() ) << "a second pin changes nothing";
    EXPECT_FALSE( coming->IsHidden() );
    EXPECT_EQ( Fades(), fades + 3 );

    // A hide caused by the pin drops the drawings as any Hide does, so a later Show brings back
    // only the picture.
    leaving->Show();
    EXPECT_NE( leaving->GetFileSprite().Get(), nullptr ) << "the picture comes back";
    EXPECT_EQ( leaving->GetDrawingSprite().Get(), nullptr ) << "the drawings went with the hide";
}

TEST_F( BackgroundElement, WritingGivesIdTypeDrawingsAndPicture )
{
    std::unique_ptr<CBackgroundDrawingDataImage> element = Read( "show_after_userpin", false );
    // The expected text comes from the same Element helper under the written tag, so a read
    // followed by a write must reproduce the input exactly.
    const std::unique_ptr<ceng::CXmlNode> written( ceng::XmlSaveToMemory( *element, "BackgroundElement" ) );
    EXPECT_EQ( ceng::XmlWriteText( written.get() ),
               ceng::XmlWriteText( ceng::XmlLoadTreeFromText( Element( "BackgroundElement", "hill", "show_after_userpin",
                                                                       Drawings( false ) ) )
                                       .get() ) );

    // A default-constructed element writes an empty id, the show_always type, an empty drawings
    // collection and an empty final field.
    auto fresh = std::make_unique<CBackgroundDrawingDataImage>();
    const std::unique_ptr<ceng::CXmlNode> empty( ceng::XmlSaveToMemory( *fresh, "BackgroundElement" ) );
    EXPECT_EQ( ceng::XmlWriteText( empty.get() ),
               ceng::XmlWriteText( ceng::XmlLoadTreeFromText( Element( "BackgroundElement", "", "show_always",
                                                                       Drawings( false ), "" ) )
                                       .get() ) )
        << "an element without drawings writes an empty collection";
}

} // namespace
