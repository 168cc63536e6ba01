/*
 * Unit tests for CTextSprite, run against an in-memory screen and a fake graphics factory instead
 * of a device. They cover loading from "sprite_text" XML (font, alignment, sizes, clamped
 * positions, a backdrop file that includes itself), writing XML and reading it back, the glyph
 * blits a draw makes, text editing, scaling and resizing, a backdrop that follows its sprite,
 * visibility on the screen layer, drawn-area accounting under a fake work meter, and the byte
 * bound on content text. Each test goes through the fixture: FromXml and FromText build sprites
 * through the sprite factory, Written saves them, and Sheet reaches the font's glyph surface to
 * count the blits it recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ceng/gfx/cfont.h"
#include "ceng/gfx/ctextsprite.h"
#include "ceng/gfx/font/csystemfontloader.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/tester/tester.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/work/workmeter.h"
#include "support/fake_work_meter.h"
#include "support/log_capture.h"
#include "support/memory_surface.h"
#include "support/shown_sprites.h"
#include "support/temp_folder.h"

using ceng::CFont;
using ceng::CPoint;
using ceng::CTextSprite;
using ceng::IFontAlign;
using testsupport::CMemorySurface;

namespace {

typedef ceng::CRect<int> Rect;
typedef ceng::CColor<unsigned char> Color;

// The game's text font answers through the fake factory; the screen is a memory surface.
class TextSpriteTest : public ::testing::Test
{
protected:
    // Members are built in declaration order: factory, then screen, then screenSprite. So the
    // 480x320 screen exists before screenSprite takes its address, and the factory exists before
    // the body registers images.
    TextSpriteTest() : screen( 480, 320 ), screenSprite( &screen )
    {
        // The images are registered before any test loads a sprite. This way the game font's glyph
        // sheet (256x120, white) and the backdrop (50x20) come from this factory as memory
        // surfaces that Sheet can cast and inspect.
        factory.AddImage( "data/fonts/quillo_sans.png", 256, 120, Color( 255, 255, 255, 255 ) );
        factory.AddImage( "data/gui/backdrop.png", 50, 20, Color( 9, 9, 9, 255 ) );
    }

    // A text sprite made by the sprite factory from the children of a "sprite_text" element.
    std::unique_ptr<CTextSprite> FromXml( const std::string& children )
    {
        // Callers pass complete child elements, each ending in a newline. Wrapping them in a
        // Sprite element of type "sprite_text" is what makes the factory pick the text sprite
        // class.
        return FromText( "<Sprite type=\"sprite_text\">\n" + children + "</Sprite>\n" );
    }

    // A text sprite made by the sprite factory from XML text.
    std::unique_ptr<CTextSprite> FromText( const std::string& xml )
    {
        std::unique_ptr<ceng::CXmlNode> tree = ceng::XmlLoadTreeFromText( xml );
        ceng::CSprite* sprite = ceng::CSpriteFactory::GetSingletonPtr()->LoadSpriteFromXmlNode( tree.get() );
        // If the factory made some other sprite type, the cast yields null. The expectation then
        // fails, the stray sprite is deleted here, and an empty pointer is returned so the
        // caller's ASSERT_NE stops the test.
        CTextSprite* text = dynamic_cast<CTextSprite*>( sprite );
        EXPECT_NE( text, nullptr ) << "the factory makes text sprites";
        if( text == nullptr )
            delete sprite;
        return std::unique_ptr<CTextSprite>( text );
    }

    static std::string Written( CTextSprite& sprite )
    {
        std::string xml;
        // The output puts element text on its own line between newlines and writes attributes in
        // name order. That is why later checks look for "<FontRect h=... w=... x=... y=...".
        ceng::XmlSaveToMemory( sprite, xml, "Sprite" );
        return xml;
    }

    // The glyph sheet the sprite's font draws with.
    static CMemorySurface* Sheet( const CTextSprite& sprite )
    {
        // This reaches the blits and alpha the font's sheet recorded while drawing. It only works
        // while the sheet came from this fixture's factory; otherwise the cast yields null.
        return dynamic_cast<CMemorySurface*>( sprite.GetFont()->GetPixelData() );
    }

    testsupport::CFakeGfxFactory factory;
    CMemorySurface screen;
    ceng::CSprite screenSprite;
};

// With the fake factory this font has a line height of 20. The built-in font that "nothing" falls
// back to has 15, so the line height shows which font loaded.
const std::string text_font = "<FontFile>\ndata/fonts/quillo_sans.ogf\n</FontFile>\n";

TEST_F( TextSpriteTest, ChoosesTheFontAndAlignmentTheFileNames )
{
    // alignment -1 means the font is expected to have no alignment object at all. builtIn selects
    // which line height to expect.
    struct Case { std::string children; bool builtIn; int alignment; const char* why; };
    // "nothing" names no font file, so the loader uses the built-in font, which ignores "center".
    // An unknown name such as "middle" and a missing FontAlignment element both give left.
    const Case cases[] = {
        { "<FontFile>\nnothing\n</FontFile>\n<FontAlignment>\ncenter\n</FontAlignment>\n", true, -1,
          "the built-in font gets no alignment" },
        { text_font + "<FontAlignment>\njustify\n</FontAlignment>\n", false, IFontAlign::align_justify, "justify" },
        { text_font + "<FontAlignment>\nright\n</FontAlignment>\n", false, IFontAlign::align_right, "right" },
        { text_font + "<FontAlignment>\nmiddle\n</FontAlignment>\n", false, IFontAlign::align_left,
          "an unknown name gives left" },
        { text_font, false, IFontAlign::align_left, "no alignment element gives left" },
    };
    for( const Case& c : cases )
    {
        std::unique_ptr<CTextSprite> sprite = FromXml( c.children );
        ASSERT_NE( sprite, nullptr );
        EXPECT_EQ( sprite->GetType(), 3 );
        ASSERT_NE( sprite->GetFont(), nullptr ) << c.why;
        EXPECT_FALSE( sprite->IsEmpty() ) << c.why;
        EXPECT_EQ( sprite->GetFont()->myLineHeight, c.builtIn ? 15 : 20 ) << c.why;
        if( c.alignment < 0 )
            EXPECT_EQ( sprite->GetFont()->GetAlign(), nullptr ) << c.why;
        else
            EXPECT_EQ( sprite->GetFont()->GetAlign()->GetAlignmentType(), c.alignment ) << c.why;
    }
    // Without a FontFile element there is no font. The sprite counts as empty, yet DrawTo still
    // reports success.
    std::unique_ptr<CTextSprite> fontless = FromXml( "<Text>\nhello\n</Text>\n" );
    EXPECT_EQ( fontless->GetFont(), nullptr );
    EXPECT_TRUE( fontless->IsEmpty() ) << "no font, nothing to show";
    EXPECT_TRUE( fontless->DrawTo( screenSprite ) );
}

TEST_F( TextSpriteTest, LoadsOnePixelNarrowUntilTheNextResize )
{
    const std::string rect = "<ImageRect x=\"10\" y=\"20\" w=\"100\" h=\"30\">\n</ImageRect>\n";
    std::unique_ptr<CTextSprite> unsized = FromXml( rect + text_font );
    // The loaded rectangle is one pixel narrower than the ImageRect's w=100, giving (10,20,99,30).
    // Only the factory's Resize element sets the full 100.
    EXPECT_EQ( unsized->GetRect(), Rect( 10, 20, 99, 30 ) );
    std::unique_ptr<CTextSprite> sized =
        FromXml( rect + text_font + "<Resize size_x=\"100\" size_y=\"30\">\n</Resize>\n" );
    EXPECT_EQ( sized->GetRect(), Rect( 10, 20, 100, 30 ) ) << "the factory's size element takes effect";
}

TEST_F( TextSpriteTest, DrawsAlignedTextInTheFontRectAndUnalignedFromTheStart )
{
    std::unique_ptr<CTextSprite> aligned =
        FromXml( "<ImageRect x=\"10\" y=\"20\" w=\"100\" h=\"30\">\n</ImageRect>\n"
                 "<FontStartPosition x=\"3\" y=\"4\">\n</FontStartPosition>\n<Text>\nHi\n</Text>\n" + text_font );
    // The font rectangle is 0x0 after loading, so no word fits and the sheet records no blits.
    // Only after SetFontRectSize(100,30) does "Hi" make two blits.
    aligned->DrawTo( screenSprite );
    EXPECT_TRUE( Sheet( *aligned )->myBlits.empty() ) << "no font rectangle: nothing fits";
    aligned->SetFontRectSize( 100, 30 );
    aligned->DrawTo( screenSprite );
    ASSERT_EQ( Sheet( *aligned )->myBlits.size(), 2u );
    // The aligned path lays text out in the font rectangle, so the first glyph lands at the
    // sprite's x of 10. The FontStartPosition x of 3 plays no part here.
    EXPECT_EQ( Sheet( *aligned )->myBlits[ 0 ].target.x, 10 ) << "left-aligned at the sprite's x";
    EXPECT_EQ( Sheet( *aligned )->myBlits[ 0 ].destination, &screen );

    std::unique_ptr<CTextSprite> builtIn =
        FromXml( "<ImageRect x=\"10\" y=\"20\" w=\"100\" h=\"30\">\n</ImageRect>\n"
                 "<FontStartPosition x=\"3\" y=\"4\">\n</FontStartPosition>\n<Text>\nHi\n</Text>\n"
                 "<FontFile>\nnothing\n</FontFile>\n<FontAlignment>\ncenter\n</FontAlignment>\n" );
    builtIn->DrawTo( screenSprite );
    ASSERT_EQ( Sheet( *builtIn )->myBlits.size(), 2u );
    // The built-in font ignores alignment and draws from the start position. Worked example: x =
    // 10+3 = 13, y = 20+4 = 24, in an 8x15 cell. The next glyph follows at 13+8 = 21.
    EXPECT_EQ( Sheet( *builtIn )->myBlits[ 0 ].target, Rect( 13, 24, 8, 15 ) ) << "from the start position";
    EXPECT_EQ( Sheet( *builtIn )->myBlits[ 1 ].target.x, 21 );
}

TEST_F( TextSpriteTest, HugePositionsInTheFileAreBoundedBeforeAnyArithmetic )
{
    testsupport::CLogCapture log;
    std::unique_ptr<CTextSprite> sprite =
        FromXml( "<ImageRect x=\"2147483647\" y=\"-2147483648\" w=\"100\" h=\"30\">\n</ImageRect>\n"
                 "<FontStartPosition x=\"2147483647\" y=\"2147483647\">\n</FontStartPosition>\n"
                 "<FontRect x=\"-2147483648\" y=\"0\" w=\"2147483647\" h=\"30\">\n</FontRect>\n"
                 "<Text>\nHi\n</Text>\n<FontFile>\nnothing\n</FontFile>\n" );
    // Every coordinate read from the file is clamped to ±2^24 (16777216). The clamping is logged
    // as a warning that names the element and its attribute.
    EXPECT_EQ( sprite->GetX(), 1 << 24 );
    EXPECT_EQ( sprite->GetY(), -( 1 << 24 ) );
    EXPECT_TRUE( log.Contains( "[WARNING] <FontStartPosition y=\"2147483647\">: pixel values beyond 16777216 are "
                               "not used; 16777216 is" ) );
    // Drawing adds the start position to the sprite's position: no overflow.
    EXPECT_TRUE( sprite->DrawTo( screenSprite ) );
    // At the bound, adding a start position also clamped to 2^24 gives 2^25. That is still far
    // inside int, so DrawTo must succeed.
    sprite->MoveTo( 1 << 24, 1 << 24 );
    EXPECT_TRUE( sprite->DrawTo( screenSprite ) );
}

TEST_F( TextSpriteTest, ABackdropFileThatNamesItselfIsRefused )
{
    testsupport::CTempFolder folder;
    // A backdrop file is read from the player's folder (or the game's data) only.
    testsupport::CScopedEnv documents( "QUILLO_DOCUMENTS", folder.Path().c_str() );
    // The BackdropFile names the very file being read, by its absolute path in the folder set as
    // the player's documents.
    const std::string self = ( folder.Path() / "self.xml" ).string();
    folder.Write( "self.xml", "<Sprite type=\"sprite_text\">\n<BackdropFile>\n" + self
                                  + "\n</BackdropFile>\n<FontFile>\nnothing\n</FontFile>\n</Sprite>\n" );
    testsupport::CLogCapture log;
    std::unique_ptr<ceng::CSprite> sprite( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( self ) );
    CTextSprite* text = dynamic_cast<CTextSprite*>( sprite.get() );
    ASSERT_NE( text, nullptr );
    ASSERT_NE( text->GetBackdrop(), nullptr );
    // The recursion is cut off: the backdrop is still set but is a base-type sprite. Exactly one
    // error line names the file.
    EXPECT_EQ( text->GetBackdrop()->GetType(), ceng::CSprite::sprite_base ) << "a plain stand-in that draws nothing";
    EXPECT_EQ( log.lines, std::vector<std::string>{ "[ERROR] Sprite file \"" + self
                                                    + "\" not read: it includes itself; it draws nothing\n" } );
}

TEST_F( TextSpriteTest, SavesOnlyWhatItHas )
{
    // Made first, gone last: the backdrop sprite below shows it until the text sprite dies.
    CMemorySurface backdropImage( 50, 20, "data/gui/backdrop.png" );
    // A default-constructed sprite has no font and no backdrop. The write still emits
    // FontStartPosition, FontRect and Text, and leaves out the elements for whatever it lacks.
    CTextSprite plain;
    plain.SetText( "plain" );
    const std::string bare = Written( plain );
    for( const char* part : { "<FontStartPosition", "<FontRect", "<Text>\nplain\n</Text>" } )
        EXPECT_NE( bare.find( part ), std::string::npos ) << part << " in\n" << bare;
    for( const char* part : { "<BackdropFile", "<FontFile", "<FontAlignment" } )
        EXPECT_EQ( bare.find( part ), std::string::npos ) << part << " in\n" << bare;

    ceng::CSprite* backdrop = new ceng::CSprite( &backdropImage );
    backdrop->SetFilename( "data/gui/backdrop.png" );
    // Once the backdrop has a filename, BackdropFile is written. FontFile still is not, because
    // without a font the writing stops before the font's elements.
    plain.SetBackdrop( backdrop );
    const std::string withBackdrop = Written( plain );
    EXPECT_NE( withBackdrop.find( "<BackdropFile>\ndata/gui/backdrop.png\n</BackdropFile>" ), std::string::npos )
        << withBackdrop;
    EXPECT_EQ( withBackdrop.find( "<FontFile" ), std::string::npos ) << "writing stops without a font";
}

TEST_F( TextSpriteTest, SavesTheBuiltInFontAsLeftAligned )
{
    std::unique_ptr<CTextSprite> sprite = FromXml( "<FontFile>\nnothing\n</FontFile>\n<Text>\nFps: 60\n</Text>\n" );
    const std::string xml = Written( *sprite );
    EXPECT_NE( xml.find( "<FontFile>\nnothing\n</FontFile>" ), std::string::npos ) << xml;
    // The built-in font has no alignment object, yet it is saved as "left". Reading that back
    // still gives the built-in font (height 15) with no alignment, so the round trip holds.
    EXPECT_NE( xml.find( "<FontAlignment>\nleft\n</FontAlignment>" ), std::string::npos ) << xml;
    std::unique_ptr<CTextSprite> again = FromText( xml );
    ASSERT_NE( again->GetFont(), nullptr ) << "read back, it has the built-in font again";
    EXPECT_EQ( again->GetFont()->myLineHeight, 15 );
    EXPECT_EQ( again->GetFont()->GetAlign(), nullptr );
}

TEST_F( TextSpriteTest, ReadsBackWhatItWrites )
{
    std::unique_ptr<CTextSprite> sprite =
        FromXml( "<ImageRect x=\"10\" y=\"20\" w=\"100\" h=\"30\">\n</ImageRect>\n"
                 "<FontStartPosition x=\"3\" y=\"4\">\n</FontStartPosition>\n"
                 "<FontRect x=\"1\" y=\"2\" w=\"90\" h=\"28\">\n</FontRect>\n<Text>\nTwo words\n</Text>\n" + text_font
                 + "<FontAlignment>\ncenter\n</FontAlignment>\n" );
    // The test writes, reads back and writes again. Each part must appear in both outputs, so a
    // field lost on either the read or the write fails here.
    const std::string xml = Written( *sprite );
    std::unique_ptr<CTextSprite> again = FromText( xml );
    EXPECT_EQ( again->GetText(), "Two words" );
    const std::string rewritten = Written( *again );
    for( const char* part : { "<FontStartPosition x=\"3\" y=\"4\"", "<FontRect h=\"28\" w=\"90\" x=\"1\" y=\"2\"",
                               "<Text>\nTwo words\n</Text>", "<FontFile>\ndata/fonts/quillo_sans.ogf\n</FontFile>",
                               "<FontAlignment>\ncenter\n</FontAlignment>" } )
    {
        EXPECT_NE( xml.find( part ), std::string::npos ) << part << " in\n" << xml;
        EXPECT_NE( rewritten.find( part ), std::string::npos ) << part << " in\n" << rewritten;
    }
}

TEST_F( TextSpriteTest, SetsTheGlyphSheetToTheSpritesAlphaWhileDrawing )
{
    std::unique_ptr<CTextSprite> sprite = FromXml( "<FontFile>\nnothing\n</FontFile>\n<Text>\nab\n</Text>\n" );
    sprite->SetAlpha( 128 );
    sprite->DrawTo( screenSprite );
    ASSERT_EQ( Sheet( *sprite )->myBlits.size(), 2u );
    EXPECT_EQ( Sheet( *sprite )->myBlits[ 0 ].alpha, 128 );
    // DrawTo without a rectangle sets the sheet's alpha to the sprite's 128 and leaves it there.
    // The rectangle form also blits at 128 but returns the sheet to 255.
    EXPECT_EQ( Sheet( *sprite )->myAlpha, 128 ) << "DrawTo leaves the sheet at the sprite's alpha";
    sprite->DrawTo( screenSprite, Rect( 0, 0, 480, 320 ) );
    EXPECT_EQ( Sheet( *sprite )->myBlits.back().alpha, 128 );
    EXPECT_EQ( Sheet( *sprite )->myAlpha, 255 ) << "the rectangle form puts it back";
}

TEST_F( TextSpriteTest, EditsItsTextWithinBounds )
{
    CTextSprite sprite;
    sprite.SetText( "abc" );
    // An insert position may equal the length, which appends, but not exceed it. Worked example: 4
    // on "abc" is refused, while 3 appends "de".
    sprite.StrInsert( 4, "x" );
    EXPECT_EQ( sprite.GetText(), "abc" ) << "insert past the end is refused";
    sprite.StrInsert( 3, "de" );
    sprite.StrInsert( 0, "<" );
    EXPECT_EQ( sprite.GetText(), "<abcde" );
    sprite.StrErase( 6, 1 );
    EXPECT_EQ( sprite.GetText(), "<abcde" ) << "nothing to erase at the end";
    // A count running past the end erases only up to the end. Worked example: erasing from 2 on
    // "<abcde" leaves "<a".
    sprite.StrErase( 2, 10 );
    EXPECT_EQ( sprite.GetText(), "<a" ) << "fewer at the end";
    // A negative position, a zero count and an empty append all leave the text as it was. Hence
    // "<a!" after appending "!".
    sprite.StrErase( -1, 1 );
    sprite.StrErase( 0, 0 );
    sprite.StrAppend( "!" );
    sprite.StrAppend( "" );
    EXPECT_EQ( sprite.GetText(), "<a!" );
    sprite.StrBackspace();
    EXPECT_EQ( sprite.GetText(), "<a" );
    EXPECT_EQ( sprite.StrLenght(), 2 );
    EXPECT_STREQ( sprite.StrCStr(), "<a" );
    // The third backspace runs on an empty text and must do nothing.
    sprite.StrBackspace();
    sprite.StrBackspace();
    sprite.StrBackspace();
    EXPECT_EQ( sprite.GetText(), "" );
}

TEST_F( TextSpriteTest, ScalesFromItsCurrentSize )
{
    CTextSprite sprite( new CFont, 100, 20, nullptr );
    // The constructor's width and height are followed by an explicit Resize to 100x20. This makes
    // the font rectangle match the sprite's size, which is the condition for it to follow later
    // scaling.
    sprite.Resize( 100, 20 );
    sprite.SetScale( 2.0f, 2.0f );
    EXPECT_EQ( sprite.GetRect().w, 200 );
    EXPECT_EQ( sprite.GetRect().h, 40 );
    EXPECT_NE( Written( sprite ).find( "<FontRect h=\"40\" w=\"200\"" ), std::string::npos )
        << "the font rectangle had the sprite's size, so it follows";
    // Each SetScale multiplies the current size: 100x20 becomes 200x40, then 400x80. The font,
    // though, is given the x factor itself, so its scale stays 2 and does not become 4.
    sprite.SetScale( 2.0f, 2.0f );
    EXPECT_EQ( sprite.GetRect().w, 400 );
    EXPECT_EQ( sprite.GetRect().h, 80 );
    EXPECT_EQ( sprite.GetFont()->GetScale(), 2.0f ) << "the font takes the x factor";
}

TEST_F( TextSpriteTest, ResizeTakesTheFontRectAlongOnlyWhereItMatched )
{
    std::unique_ptr<CTextSprite> sprite =
        FromXml( "<ImageRect x=\"0\" y=\"0\" w=\"80\" h=\"30\">\n</ImageRect>\n"
                 "<FontRect x=\"0\" y=\"0\" w=\"79\" h=\"10\">\n</FontRect>\n<Resize size_x=\"80\" size_y=\"30\">\n</Resize>\n"
                 + text_font );
    // Loaded 79 wide, the factory's resize to 80 took the font rectangle's width along.
    EXPECT_NE( Written( *sprite ).find( "<FontRect h=\"10\" w=\"80\"" ), std::string::npos ) << Written( *sprite );
    // At load the sprite was 79 wide with a FontRect of w=79. That width matched, so the factory's
    // Resize to 80 carried it along, and this resize takes it to 120. Its height of 10 never
    // matched 30 or 60, so it stays 10.
    sprite->Resize( 120, 60 );
    EXPECT_NE( Written( *sprite ).find( "<FontRect h=\"10\" w=\"120\"" ), std::string::npos ) << Written( *sprite );
}

TEST_F( TextSpriteTest, FitsItselfToItsText )
{
    std::unique_ptr<CTextSprite> sprite = FromXml( "<FontFile>\nnothing\n</FontFile>\n<Text>\nFps: 60\n</Text>\n" );
    sprite->SetWidthByOwnTextWidth();
    // The built-in font uses 8-pixel cells, so the seven characters of "Fps: 60" make 7×8 = 56 by
    // one 15-pixel line. The font rectangle takes the same size.
    EXPECT_EQ( sprite->GetRect().w, 56 );
    EXPECT_EQ( sprite->GetRect().h, 15 );
    EXPECT_NE( Written( *sprite ).find( "<FontRect h=\"15\" w=\"56\"" ), std::string::npos );
    sprite->SetNonProportional( true );
    EXPECT_TRUE( sprite->GetFont()->myFixedWidth );
    // With no font, both fitting and SetNonProportional do nothing, and the width stays 0.
    CTextSprite fontless;
    fontless.SetWidthByOwnTextWidth();
    fontless.SetNonProportional( true );
    EXPECT_EQ( fontless.GetRect().w, 0 );
}

TEST_F( TextSpriteTest, ItsBackdropFollowsPositionAlphaAndZoom )
{
    std::unique_ptr<CTextSprite> sprite =
        FromXml( "<BackdropFile>\ndata/gui/backdrop.png\n</BackdropFile>\n<FontFile>\nnothing\n</FontFile>\n" );
    ceng::CSprite* backdrop = sprite->GetBackdrop();
    ASSERT_NE( backdrop, nullptr );
    sprite->MoveTo( 30, 40 );
    EXPECT_EQ( backdrop->GetX(), 30 );
    EXPECT_EQ( backdrop->GetY(), 40 );
    sprite->SetAlpha( 77 );
    EXPECT_EQ( backdrop->GetAlpha(), 77 );
    // The zoomability flag reaches the font's glyph sheet as a state entry, stored in an
    // any-container holding a bool.
    sprite->SetZoomability( false );
    const auto state = Sheet( *sprite )->myStates.find( ceng::IPixel::state_zoomability );
    ASSERT_NE( state, Sheet( *sprite )->myStates.end() );
    EXPECT_FALSE( ceng::CAnyContainerCast<bool>( state->second ) );
}

TEST_F( TextSpriteTest, HidingItHidesItsBackdropAndShowingItBringsBothBack )
{
    std::set<const ceng::CSprite*> shown;
    // This screen-layer implementation records in `shown` the sprites it currently shows. Both the
    // text and its backdrop are added to the layer, so two entries are expected.
    ceng::CScreenLayer::GetSingletonPtr()->SetImpl( std::make_unique<testsupport::CShownSprites>( shown ) );
    std::unique_ptr<CTextSprite> sprite =
        FromXml( "<BackdropFile>\ndata/gui/backdrop.png\n</BackdropFile>\n<FontFile>\nnothing\n</FontFile>\n" );
    ceng::CSprite* backdrop = sprite->GetBackdrop();
    ASSERT_NE( backdrop, nullptr );
    backdrop->SetSpriteLayer( ceng::CScreenLayer::GetSingletonPtr() );
    sprite->SetSpriteLayer( ceng::CScreenLayer::GetSingletonPtr() );
    ASSERT_EQ( shown.size(), 2u );

    // The test runs two rounds to check that hiding and showing can repeat. Each hide must remove
    // both sprites, and each show must restore both.
    for( int round = 0; round < 2; ++round )
    {
        sprite->SetVisibility( false );
        EXPECT_TRUE( shown.empty() ) << "neither the text nor its backdrop, round " << round;
        sprite->SetVisibility( true );
        EXPECT_EQ( shown.count( sprite.get() ), 1u ) << "round " << round;
        EXPECT_EQ( shown.count( backdrop ), 1u ) << "round " << round;
    }
    // The sprite is destroyed while the recording implementation and its set are still in place.
    // Only then is the layer's implementation cleared.
    sprite.reset();
    ceng::CScreenLayer::GetSingletonPtr()->SetImpl( nullptr );
}

// Each glyph is a draw: it counts its rectangle and a draw's setup, besides the sprite's own.
const size_t setup_px = ceng::CDrawnArea::pixels_per_sprite;
// In the game's font (20 high) "H" is 12 wide, "i" 4 and a space advances 6: "Hi" covers 320.
const size_t hi_px = 12 * 20 + 4 * 20;

// A shown text sprite of content covers what its glyphs cover as its font lays them out.
TEST_F( TextSpriteTest, AShownTextCoversWhatItsGlyphsCoverAsLaidOut )
{
    // Worked example for the 30x40 case: "Hi" needs 12+4 = 16 pixels and a space adds 6, so "Hi
    // Hi" would need 38 > 30 and each word takes its own 20-high line. Lines start at y = 0, 20
    // and 40, so two are drawn: 4 glyph draws and 2×320. In the 30x30 case the second line begins
    // at 20 < 30 and is drawn whole. Width 10 is less than 16, so no word fits. The built-in font
    // draws 6 non-space glyphs, each counted as setup plus 8×15.
    struct Case { const char* why; std::string font; Rect fontRect; std::string text; size_t covered; };
    const std::string builtIn = "<FontFile>\nnothing\n</FontFile>\n";
    const Case cases[] = {
        { "a short text", text_font, Rect( 0, 0, 200, 40 ), "Hi", setup_px + 2 * setup_px + hi_px },
        { "wrapped a word a line, its third line past the rectangle", text_font, Rect( 0, 0, 30, 40 ), "Hi Hi Hi",
          setup_px + 4 * setup_px + 2 * hi_px },
        { "a line begun in the rectangle is drawn whole", text_font, Rect( 0, 0, 30, 30 ), "Hi Hi Hi",
          setup_px + 4 * setup_px + 2 * hi_px },
        { "a word wider than a tall rectangle: nothing fits", text_font, Rect( 0, 0, 10, 1 << 24 ), "Hi Hi", setup_px },
        { "the built-in font runs from its start, whatever the rectangle", builtIn, Rect( 0, 0, 0, 0 ), "Fps: 60",
          setup_px + 6 * ( setup_px + 8 * 15 ) },
        { "newlines only", text_font, Rect( 0, 0, 200, 40 ), "\n\n\n", setup_px },
        { "an empty text", text_font, Rect( 0, 0, 200, 40 ), "", setup_px },
        { "no font draws nothing", "", Rect( 0, 0, 200, 40 ), "Hi", 0 },
    };
    for( const Case& c : cases )
    {
        // The bound of 2^20 is well above every case, so none is refused. Each case checks only
        // what is counted.
        testsupport::CFakeWorkMeter meter;
        meter.area = std::make_shared<ceng::CDrawnArea>( 1 << 20, "Level \"texts\"" );
        std::unique_ptr<CTextSprite> sprite = FromXml( c.font );
        // The font rectangle is set before the text, so each text is laid out in its case's
        // rectangle.
        sprite->SetFontRectSize( c.fontRect.w, c.fontRect.h );
        sprite->SetText( c.text );
        EXPECT_EQ( meter.area->GetCovered(), c.covered ) << c.why;
        sprite->SetVisibility( false );
        EXPECT_EQ( meter.area->GetCovered(), 0u ) << c.why << ": hidden, it covers nothing";
    }
}

// What it covers is taken anew as its text, font or size changes; past the level's bound it
// is not drawn until a change makes room.
TEST_F( TextSpriteTest, ItsAreaFollowsItsTextFontAndSize )
{
    testsupport::CLogCapture log;
    testsupport::CFakeWorkMeter meter;
    // The bound of 6000 admits "Hi" in 200x40, which covers 3×setup+320. The first step, "Hi Hi
    // Hi", goes past it, so the sprite is neither counted nor drawn.
    meter.area = std::make_shared<ceng::CDrawnArea>( 6000, "Level \"texts\"" );
    std::unique_ptr<CTextSprite> sprite = FromXml( "<FontRect x=\"0\" y=\"0\" w=\"200\" h=\"40\">\n</FontRect>\n"
                                                   "<Text>\nHi\n</Text>\n" + text_font );
    EXPECT_EQ( meter.area->GetCovered(), 3 * setup_px + hi_px ) << "as it is made and shown";
    // The recorded blits are cleared before each draw, so the count covers only this draw's
    // glyphs.
    const auto blits = [&] {
        Sheet( *sprite )->myBlits.clear();
        sprite->DrawTo( screenSprite );
        return Sheet( *sprite )->myBlits.size();
    };
    EXPECT_EQ( blits(), 2u );

    const struct
    {
        const char* why;
        std::function<void()> change;
        size_t covered;
        size_t glyphsDrawn;
    } steps[] = {
        { "a longer text passes the bound", [&] { sprite->SetText( "Hi Hi Hi" ); }, 0, 0 },
        { "the rectangle narrowed to a word a line, one line high", [&] { sprite->SetFontRectSize( 30, 20 ); },
          3 * setup_px + hi_px, 2 },
        { "one more glyph", [&] { sprite->StrAppend( "H" ); }, 3 * setup_px + hi_px, 2 },
        { "the font twice as large: no word fits", [&] { sprite->GetFont()->SetScale( 2.0f ); sprite->SetNonProportional( false ); },
          setup_px, 0 },
        { "the built-in font, not cut by the rectangle", [&] {
              // The built-in font ignores the font rectangle. "ab" is drawn as two glyphs, each
              // counted as setup plus 8×15 = 120.
              CFont* font = new CFont;
              ceng::CSystemFontLoader( font, "nothing" );
              sprite->SetFont( font );
              sprite->SetText( "ab" );
          },
          setup_px + 2 * ( setup_px + 8 * 15 ), 2 },
    };
    for( const auto& step : steps )
    {
        step.change();
        EXPECT_EQ( meter.area->GetCovered(), step.covered ) << step.why;
        EXPECT_EQ( sprite->IsWithinDrawnArea(), step.covered != 0 ) << step.why;
        EXPECT_EQ( blits(), step.glyphsDrawn ) << step.why;
    }
    // Only the first step passes the bound, and it must log exactly one warning about the most the
    // level may draw.
    EXPECT_EQ( std::count_if( log.lines.begin(), log.lines.end(),
                              []( const std::string& line ) { return line.find( "the most it may draw" ) != std::string::npos; } ),
               1 )
        << "one warning, naming the level";
}

// A text longer than content's text sprite holds is cut to what it holds, however it comes,
// with one warning a sprite naming its file. The game's own sprites take its texts whole.
TEST_F( TextSpriteTest, AContentsTextPastTheBoundIsCutWithOneWarning )
{
    testsupport::CTempFolder folder;
    testsupport::CScopedEnv documents( "QUILLO_DOCUMENTS", folder.Path().c_str() );
    // The later "259 bytes" message shows that pastBound, atBound plus "bcd", is 259 bytes, so the
    // bound here is 256.
    const size_t bound = CTextSprite::max_text_bytes;
    const std::string atBound( bound, 'a' );
    const std::string pastBound = atBound + "bcd";
    // The same long.xml is rewritten for each case, so every warning names one path. It is loaded
    // from the folder set as the player's documents.
    const auto fromFile = [&]( const std::string& text ) {
        const std::string file = ( folder.Path() / "long.xml" ).string();
        folder.Write( "long.xml", "<Sprite type=\"sprite_text\">\n<Text>\n" + text + "\n</Text>\n" + text_font + "</Sprite>\n" );
        return std::unique_ptr<ceng::CSprite>( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( file ) );
    };
    struct Case { const char* why; std::function<std::string()> made; std::string kept; bool warned; };
    std::unique_ptr<ceng::CSprite> sprite;
    const auto text = [&] { return dynamic_cast<CTextSprite&>( *sprite ).GetText(); };
    // Each case returns the text kept and sets whether exactly one warning is expected. The cut
    // keeps the first 256 bytes.
    const Case cases[] = {
        { "a file's text at the bound", [&] { sprite = fromFile( atBound ); return text(); }, atBound, false },
        { "a file's text past it", [&] { sprite = fromFile( pastBound ); return text(); }, atBound, true },
        { "set past it", [&] { sprite = fromFile( "" ); sprite->SetText( pastBound + pastBound ); return text(); },
          atBound, true },
        { "set past it once more, the same sprite", [&] { sprite->SetText( "x" + pastBound ); return text(); },
          "x" + atBound.substr( 1 ), false },
        { "appended past it", [&] {
              // Worked example: 254 a's plus "xyz" makes 257 bytes, cut to 256, so "xy" is kept
              // and "z" dropped.
              sprite = fromFile( atBound.substr( 2 ) );
              dynamic_cast<CTextSprite&>( *sprite ).StrAppend( "xyz" );
              return text();
          },
          atBound.substr( 2 ) + "xy", true },
        { "inserted past it", [&] {
              // Worked example: inserting "xy" before 255 a's makes 257 bytes. The cut drops from
              // the end, leaving "xy" plus 254 a's.
              sprite = fromFile( atBound.substr( 1 ) );
              dynamic_cast<CTextSprite&>( *sprite ).StrInsert( 0, "xy" );
              return text();
          },
          "xy" + atBound.substr( 2 ), true },
    };
    // The test runs under a level's work meter, which is what makes these sprites content and
    // subject to the bound.
    testsupport::CFakeWorkMeter level;
    for( const Case& c : cases )
    {
        testsupport::CLogCapture log;
        EXPECT_EQ( c.made(), c.kept ) << c.why;
        const std::string expected = "[WARNING] Text sprite \"" + ( folder.Path() / "long.xml" ).string() + "\": its text of ";
        EXPECT_EQ( log.lines.size(), c.warned ? 1u : 0u ) << c.why;
        if( c.warned && !log.lines.empty() )
        {
            EXPECT_EQ( log.lines[ 0 ].find( expected ), 0u ) << c.why << ": " << log.lines[ 0 ];
        }
    }

    testsupport::CLogCapture log;
    // A sprite made in code under the meter is still cut. Its warning says it was made in code,
    // since it has no file to name.
    CTextSprite madeInCode;
    madeInCode.SetText( pastBound );
    EXPECT_EQ( madeInCode.GetText(), atBound );
    EXPECT_TRUE( log.Contains( "[WARNING] A text sprite made in code: its text of 259 bytes" ) );

    // Outside a meter: the game's own, such as the level menu's strip of every level's number.
    const ceng::CWorkScope game( nullptr );
    CTextSprite own;
    own.SetText( pastBound );
    EXPECT_EQ( own.GetText(), pastBound );
    sprite = fromFile( pastBound );
    EXPECT_EQ( text(), pastBound );
    EXPECT_EQ( log.lines.size(), 1u ) << "nothing more said";
}

// A cut that would split a UTF-8 character ends before it, whichever way the text came in.
TEST_F( TextSpriteTest, AContentsTextCutAtTheBoundEndsInAWholeCharacter )
{
    testsupport::CTempFolder folder;
    testsupport::CScopedEnv documents( "QUILLO_DOCUMENTS", folder.Path().c_str() );
    // 300 bytes: "x", 149 two-byte characters, "x"; the bound falls inside the 128th character.
    std::string twoByte = "x";
    for( int i = 0; i < 149; ++i )
        twoByte += "\xC3\xA9";
    twoByte += "x";
    ASSERT_EQ( twoByte.size(), 300u );
    // Worked example: byte 255 starts the 128th two-byte character, so a cut at 256 would split
    // it. The kept text is the first 255 bytes: "x" plus 127 whole characters.
    const std::string kept = twoByte.substr( 0, CTextSprite::max_text_bytes - 1 );
    const auto fromFile = [&]( const std::string& text ) {
        folder.Write( "accents.xml", "<Sprite type=\"sprite_text\">\n<Text>" + text + "</Text>\n" + text_font + "</Sprite>\n" );
        std::unique_ptr<ceng::CSprite> sprite(
            ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( ( folder.Path() / "accents.xml" ).string() ) );
        return std::unique_ptr<CTextSprite>( dynamic_cast<CTextSprite*>( sprite.release() ) );
    };
    struct Case { const char* way; std::function<std::unique_ptr<CTextSprite>()> made; };
    // Every way builds the same 300 bytes. Appending 299 bytes to "x", or inserting the first 299
    // before the final "x", gives the same text as the file. So each must keep 255 bytes and log
    // one warning quoting 300.
    const Case cases[] = {
        { "its file's text", [&] { return fromFile( twoByte ); } },
        { "set", [&] { auto sprite = fromFile( "" ); sprite->SetText( twoByte ); return sprite; } },
        { "appended", [&] { auto sprite = fromFile( "x" ); sprite->StrAppend( twoByte.substr( 1 ) ); return sprite; } },
        { "inserted", [&] { auto sprite = fromFile( "x" ); sprite->StrInsert( 0, twoByte.substr( 0, 299 ) ); return sprite; } },
    };
    testsupport::CFakeWorkMeter level;
    for( const Case& c : cases )
    {
        testsupport::CLogCapture log;
        const std::unique_ptr<CTextSprite> sprite = c.made();
        ASSERT_NE( sprite, nullptr ) << c.way;
        EXPECT_EQ( sprite->GetText(), kept ) << c.way;
        EXPECT_EQ( log.lines.size(), 1u ) << c.way;
        EXPECT_TRUE( log.Contains( "its text of 300 bytes" ) ) << c.way;
    }
}

TEST_F( TextSpriteTest, SelfTestSavesADefaultTextSprite )
{
    ceng::tester::CTester* tests = ceng::tester::CTester::GetSingletonPtr();
    bool found = false;
    // The test looks up the library's own registered self-test by name and runs it, expecting 0.
    // Failing to find the test at all also fails.
    for( unsigned int i = 0; i < tests->GetSize(); ++i )
    {
        if( tests->GetName( i ) != "CTextSpriteTest" )
            continue;
        found = true;
        EXPECT_EQ( tests->ExecuteTest( i ), 0 );
    }
    ASSERT_TRUE( found );
    const std::string saved = ceng::XmlSavePath( "temp/textsprite.xml" );
    // The load path is the saved path with everything up to its first '/' replaced by a single
    // leading '/'. The tree's root must be TextSprite, and the file is removed afterwards.
    std::unique_ptr<ceng::CXmlNode> tree = ceng::XmlLoadTree( "/" + saved.substr( saved.find( '/' ) + 1 ) );
    ASSERT_NE( tree, nullptr ) << saved;
    EXPECT_EQ( tree->GetName(), "TextSprite" );
    std::filesystem::remove( saved );
}

} // namespace
