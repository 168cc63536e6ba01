#include <gtest/gtest.h>

#include <string>

#include "ceng/gfx/cfont.h"
#include "ceng/gfx/font/cogffontloader.h"
#include "ceng/gfx/font/ogffontcache.h"
#include "support/log_capture.h"
#include "support/memory_surface.h"
#include "support/temp_folder.h"

using ceng::CFont;
using ceng::COgfFontCache;
using ceng::COgfFontLoader;

namespace {

typedef ceng::CColor<unsigned char> Color;

const char* const four_glyphs = "OGF;4;1;8;20;4;888; abc;40643216;sheet.png";

class OgfFontCacheTest : public ::testing::Test
{
protected:
    OgfFontCacheTest()
    {
        COgfFontCache::GetSingletonPtr()->Clear();
        factory.AddImage( "sheet.png", 32, 20, Color( 255, 255, 255, 255 ) );
    }

    int Parses() const { return COgfFontCache::GetSingletonPtr()->GetParseCount(); }

    testsupport::CTempFolder folder;
    testsupport::CFakeGfxFactory factory;
    testsupport::CLogCapture log;
};

TEST_F( OgfFontCacheTest, EachFileIsParsedOnceHoweverManyFontsLoadIt )
{
    // A screen's text sprites each load their font: seven of the same on the title.
    const std::string file = folder.Write( "title.ogf", std::string( four_glyphs ) + "\n" ).string();
    CFont first;
    COgfFontLoader( &first, file );
    for( int font = 1; font < 7; ++font )
    {
        CFont again;
        COgfFontLoader( &again, file );
        EXPECT_EQ( again.myCharRects, first.myCharRects ) << font;
        EXPECT_EQ( again.myLineHeight, first.myLineHeight ) << font;
        EXPECT_EQ( again.mySpaceWidth, first.mySpaceWidth ) << font;
        EXPECT_NE( again.GetPixelData(), nullptr ) << font << ": every font still gets its own sheet";
    }
    EXPECT_EQ( Parses(), 1 );
    EXPECT_EQ( first.mySpaceWidth, 5 );
    EXPECT_EQ( factory.myMade.size(), 7u );

    CFont other;
    COgfFontLoader( &other, folder.Write( "other.ogf", "OGF;1;1;8;30;1;888;a;64;sheet.png\n" ).string() );
    EXPECT_EQ( Parses(), 2 );
    EXPECT_EQ( other.myLineHeight, 30 );
    EXPECT_TRUE( log.lines.empty() ) << log.lines.front();
}

TEST_F( OgfFontCacheTest, AFileThatFailsIsNotKeptAndIsReadAgain )
{
    const std::string file = folder.Write( "late.ogf", "OGF;4;1;8;20\n" ).string();
    for( int attempt = 0; attempt < 2; ++attempt )
    {
        CFont font;
        log.lines.clear();
        COgfFontLoader( &font, file );
        EXPECT_EQ( font.GetPixelData(), nullptr ) << attempt;
        EXPECT_TRUE( log.Contains( "[WARNING] Font file \"" + file + "\" not loaded" ) ) << attempt << ": said each time";
    }
    EXPECT_EQ( Parses(), 2 );

    folder.Write( "late.ogf", std::string( four_glyphs ) + "\n" );
    CFont font;
    COgfFontLoader( &font, file );
    EXPECT_EQ( font.myLineHeight, 20 ) << "the mended file is read, not a kept failure";
    EXPECT_EQ( Parses(), 3 );
}

TEST_F( OgfFontCacheTest, TheSameBundleNameInAnotherBundleIsAnotherFile )
{
    testsupport::CTempFolder otherBundle;
    folder.Write( "data/fonts/f.ogf", "OGF;1;1;8;20;1;888;a;64;sheet.png\n" );
    otherBundle.Write( "data/fonts/f.ogf", "OGF;1;1;8;40;1;888;a;64;sheet.png\n" );
    for( const auto& bundle : { std::make_pair( &folder, 20 ), std::make_pair( &otherBundle, 40 ),
                                std::make_pair( &folder, 20 ) } )
    {
        testsupport::CScopedEnv scoped( "QUILLO_BUNDLE", bundle.first->Path().c_str() );
        CFont font;
        COgfFontLoader( &font, "data/fonts/f.ogf" );
        EXPECT_EQ( font.myLineHeight, bundle.second );
    }
    EXPECT_EQ( Parses(), 2 );
}

} // namespace
