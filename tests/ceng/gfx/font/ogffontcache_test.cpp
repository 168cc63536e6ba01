/*
 * Tests the process-wide cache that font files pass through when COgfFontLoader fills a CFont.
 * Within one CXmlLoadScope a file of the player's folder is parsed once, and every font loaded
 * from it shares one glyph table while getting its own surface on the sheet. The next load, or a
 * naming outside any load, reads the file again. Files of the game's bundle stay parsed for the
 * process, failed parses are not kept, and files outside the bundle and the player's folder, or
 * not regular, or too large, are refused with a logged reason. Each test starts from an emptied
 * cache, so GetParseCount counts only that test's parses.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ceng/gfx/cfont.h"
#include "ceng/gfx/font/cogffontloader.h"
#include "ceng/gfx/font/ogffontface.h"
#include "ceng/gfx/font/ogffontcache.h"
#include "ceng/utils/xml/xmlloadscope.h"
#include "support/log_capture.h"
#include "support/memory_surface.h"
#include "support/temp_folder.h"

using ceng::CFont;
using ceng::COgfFontCache;
using ceng::COgfFontLoader;

namespace {

typedef ceng::CColor<unsigned char> Color;

// The space's width pair is 40; widths are 64ths of the 8-pixel cell, so 40 × 8 / 64 gives the
// space width of 5 checked below.
const char* const four_glyphs = "OGF;4;1;8;20;4;888; abc;40643216;sheet.png";

class OgfFontCacheTest : public ::testing::Test
{
protected:
    OgfFontCacheTest()
    {
        // Empties the singleton, so entries and the parse count of an earlier test do not carry
        // into this one.
        COgfFontCache::GetSingletonPtr()->Clear();
        // A font's sheet is a name of the player's folder, like the font files here.
        factory.AddImage( ( folder.Path() / "sheet.png" ).string(), 32, 20, Color( 255, 255, 255, 255 ) );
    }

    int Parses() const { return COgfFontCache::GetSingletonPtr()->GetParseCount(); }

    // Declared before documentsEnv, whose initializer reads folder.Path(): members are built in
    // declaration order and destroyed in reverse, so the variable is set after the folder exists
    // and restored before the folder goes.
    testsupport::CTempFolder folder;
    testsupport::CScopedEnv documentsEnv{ "QUILLO_DOCUMENTS", folder.Path().c_str() };
    testsupport::CFakeGfxFactory factory;
    // Collects logged lines, so tests can check the warnings and that a good load logs nothing.
    testsupport::CLogCapture log;
};

TEST_F( OgfFontCacheTest, EachFileIsParsedOnceALoadHoweverManyFontsLoadIt )
{
    // A level's text sprites each load their font: seven of the same.
    const std::string file = folder.Write( "title.ogf", std::string( four_glyphs ) + "\n" ).string();
    // Every load below, including "other" at the end, falls inside this one load.
    const ceng::CXmlLoadScope load( "Level \"title.xml\"" );
    CFont first;
    COgfFontLoader( &first, file );
    for( int font = 1; font < 7; ++font )
    {
        CFont again;
        COgfFontLoader( &again, file );
        EXPECT_EQ( again.myCharRects, first.myCharRects ) << font;
        EXPECT_TRUE( again.myCharRects.SharesTableWith( first.myCharRects ) ) << font << ": one table, not a copy a font";
        EXPECT_EQ( again.myLineHeight, first.myLineHeight ) << font;
        EXPECT_EQ( again.mySpaceWidth, first.mySpaceWidth ) << font;
        EXPECT_NE( again.GetPixelData(), nullptr ) << font << ": every font still gets its own sheet";
    }
    // Seven fonts, one parse.
    EXPECT_EQ( Parses(), 1 );
    EXPECT_EQ( first.mySpaceWidth, 5 );
    // Eight: the one sheet image of the load, plus a surface on it for each of the seven fonts.
    EXPECT_EQ( factory.myMade.size(), 8u ) << "the load's sheet and a surface on it for each font";

    CFont other;
    COgfFontLoader( &other, folder.Write( "other.ogf", "OGF;1;1;8;30;1;888;a;64;sheet.png\n" ).string() );
    EXPECT_EQ( Parses(), 2 );
    EXPECT_EQ( other.myLineHeight, 30 );
    // gtest evaluates the streamed message only when the check fails, so front() is read only when
    // lines is not empty.
    EXPECT_TRUE( log.lines.empty() ) << log.lines.front();
}

TEST_F( OgfFontCacheTest, AFileThatFailsIsNotKeptAndIsReadAgain )
{
    // The line stops after the cell height, so the parse fails.
    const std::string file = folder.Write( "late.ogf", "OGF;4;1;8;20\n" ).string();
    for( int attempt = 0; attempt < 2; ++attempt )
    {
        CFont font;
        log.lines.clear();
        COgfFontLoader( &font, file );
        EXPECT_EQ( font.GetPixelData(), nullptr ) << attempt;
        EXPECT_TRUE( log.Contains( "[WARNING] Font file \"" + file + "\" not loaded" ) ) << attempt << ": said each time";
    }
    // Two failed attempts, two parses: a failure is not kept in the cache.
    EXPECT_EQ( Parses(), 2 );

    folder.Write( "late.ogf", std::string( four_glyphs ) + "\n" );
    CFont font;
    COgfFontLoader( &font, file );
    EXPECT_EQ( font.myLineHeight, 20 ) << "the mended file is read, not a kept failure";
    EXPECT_EQ( Parses(), 3 );
}

// A level's font file may be edited between two of its loads: each load reads what the file
// holds as it begins, and keeps it for every font it loads after, no longer.
TEST_F( OgfFontCacheTest, AFileEditedBetweenTwoLoadsIsReadAgainAndALoadKeepsWhatItRead )
{
    const std::string file = folder.Write( "edited.ogf", "OGF;1;1;8;20;1;888;a;64;sheet.png\n" ).string();
    // same_load keeps the current scope, next_load ends it and opens a new one, no_load ends it
    // and opens none.
    enum EScope { same_load, next_load, no_load };
    struct Step
    {
        const char* rewrite;
        EScope scope;
        int lineHeight;
        int parses;
        const char* why;
    };
    // Each rewrite changes the file's size, so that its version changes however fast it is made.
    const Step steps[] = {
        { nullptr, next_load, 20, 1, "read at its first naming" },
        { "OGF;1;1;8;300;1;888;a;64;sheet.png\n", same_load, 20, 1, "the load keeps what it read" },
        { nullptr, next_load, 300, 2, "the next load reads the edited file" },
        { nullptr, same_load, 300, 2, "and keeps it" },
        { nullptr, next_load, 300, 3, "a file of the player's is read again by each load, edited or not" },
        { nullptr, no_load, 300, 4, "and at each naming outside a load" },
        { "OGF;1;1;8;4000;1;888;a;64;sheet.png\n", no_load, 4000, 5, "outside a load the edited file is read" },
    };
    // Lives across steps, so a scope stays open until a step ends it.
    std::unique_ptr<ceng::CXmlLoadScope> load;
    for( const Step& step : steps )
    {
        // The file is rewritten before the scope changes, so a same_load step sees the edit inside
        // the load that read the old text.
        if( step.rewrite != nullptr )
            folder.Write( "edited.ogf", step.rewrite );
        // Resetting first ends the old load before the new one begins; assigning make_unique alone
        // would build the new scope while the old one still lived.
        if( step.scope != same_load )
            load.reset();
        if( step.scope == next_load )
            load = std::make_unique<ceng::CXmlLoadScope>( "Level \"edited.xml\"" );
        CFont font;
        COgfFontLoader( &font, file );
        EXPECT_EQ( font.myLineHeight, step.lineHeight ) << step.why;
        EXPECT_EQ( Parses(), step.parses ) << step.why;
    }
    EXPECT_TRUE( log.lines.empty() ) << log.lines.front();
}

// Content may name thousands of font files of the player's folder: what a load read of them
// goes with its load and fonts, and the next load reads the files again.
TEST_F( OgfFontCacheTest, FontFilesOfThePlayersFolderGoWithTheLoadAndFontsThatReadThem )
{
    // Each of the 200 files is named twice in each of two loads.
    const int files = 200;
    std::vector<std::string> names;
    for( int i = 0; i < files; ++i )
        names.push_back( folder.Write( "font" + std::to_string( i ) + ".ogf", std::string( four_glyphs ) + "\n" ).string() );
    for( int load = 0; load < 2; ++load )
    {
        std::vector<std::unique_ptr<CFont> > fonts;
        {
            // The scope closes at the end of this block, before the checks below, so afterwards
            // only the fonts can hold what was read.
            const ceng::CXmlLoadScope scope( "Level \"fonts.xml\"" );
            for( const std::string& name : names )
                for( int naming = 0; naming < 2; ++naming )
                {
                    fonts.push_back( std::make_unique<CFont>() );
                    COgfFontLoader( fonts.back().get(), name );
                    ASSERT_EQ( fonts.back()->myLineHeight, 20 ) << name;
                }
        }
        // 200 after the first load, 400 after the second: nothing read in the first load is reused
        // by the next.
        EXPECT_EQ( Parses(), ( load + 1 ) * files ) << "each file once a load";
        // What a font file was made into holds the file; nothing else does.
        std::vector<std::weak_ptr<const ceng::COgfFontFace> > faces;
        for( const std::unique_ptr<CFont>& font : fonts )
            faces.push_back( font->GetFace() );
        // Destroying the fonts must release every face, since the load that read them has already
        // ended.
        fonts.clear();
        for( const auto& face : faces )
            ASSERT_TRUE( face.expired() ) << "nothing of a player's font file outlives its load and fonts";
    }
}

// The game's own fonts (its text sprites on every screen) are read once for the process, in a
// load or outside one, while their files stay as they are.
TEST_F( OgfFontCacheTest, TheGamesOwnFontFilesAreReadOnceForTheProcess )
{
    // Stands as the game's bundle through QUILLO_BUNDLE; the font is then named by a path relative
    // to it.
    testsupport::CTempFolder bundle;
    bundle.Write( "data/fonts/f.ogf", "OGF;1;1;8;20;1;888;a;64;sheet.png\n" );
    testsupport::CScopedEnv scoped( "QUILLO_BUNDLE", bundle.Path().c_str() );
    for( int load = 0; load < 3; ++load )
    {
        std::unique_ptr<ceng::CXmlLoadScope> scope;
        // The first round runs outside any load, the next two inside a load each.
        if( load > 0 )
            scope = std::make_unique<ceng::CXmlLoadScope>( "Level \"game.xml\"" );
        CFont font;
        COgfFontLoader( &font, "data/fonts/f.ogf" );
        EXPECT_EQ( font.myLineHeight, 20 ) << load;
    }
    EXPECT_EQ( Parses(), 1 );
}

TEST_F( OgfFontCacheTest, TheSameBundleNameInAnotherBundleIsAnotherFile )
{
    // Bundles apart from the player's folder, which holds the sheet.
    testsupport::CTempFolder oneBundle;
    testsupport::CTempFolder otherBundle;
    oneBundle.Write( "data/fonts/f.ogf", "OGF;1;1;8;20;1;888;a;64;sheet.png\n" );
    otherBundle.Write( "data/fonts/f.ogf", "OGF;1;1;8;40;1;888;a;64;sheet.png\n" );
    // The first bundle comes back in the third round and is not parsed again, so the same relative
    // name under two bundles counts as two files and 2 parses are made.
    for( const auto& bundle : { std::make_pair( &oneBundle, 20 ), std::make_pair( &otherBundle, 40 ),
                                std::make_pair( &oneBundle, 20 ) } )
    {
        testsupport::CScopedEnv scoped( "QUILLO_BUNDLE", bundle.first->Path().c_str() );
        CFont font;
        COgfFontLoader( &font, "data/fonts/f.ogf" );
        EXPECT_EQ( font.myLineHeight, bundle.second );
    }
    EXPECT_EQ( Parses(), 2 );
}

TEST_F( OgfFontCacheTest, OnlyAFontFileOfTheGamesDataOrThePlayersFolderWithinItsBoundIsRead )
{
    testsupport::CTempFolder elsewhere;
    const std::string outside = elsewhere.Write( "outside.ogf", std::string( four_glyphs ) + "\n" ).string();
    // The link lies inside the player's folder but points outside, and is refused just as the
    // outside path itself.
    std::filesystem::create_symlink( outside, folder.Path() / "link.ogf" );
    const std::string pipe = ( folder.Path() / "pipe.ogf" ).string();
    // A FIFO inside the player's folder passes the location check but is not a regular file.
    ASSERT_EQ( mkfifo( pipe.c_str(), 0600 ), 0 );
    // One endless line: the size bound stops it, not the memory.
    const std::string line = folder.Write( "line.ogf", std::string( COgfFontCache::max_font_file_bytes + 1, 'O' ) ).string();
    const struct
    {
        std::string file;
        const char* why;
    } cases[] = {
        { outside, "is refused: it lies outside the game's data and the player's folder" },
        { "link.ogf", "is refused: it lies outside the game's data and the player's folder" },
        { "/dev/zero", "is refused: it lies outside the game's data and the player's folder" },
        { pipe, "not loaded: it is not a regular file" },
        { line, "not loaded: it is more than 65536 bytes" },
    };
    for( const auto& c : cases )
    {
        log.lines.clear();
        CFont font;
        COgfFontLoader( &font, c.file );
        EXPECT_EQ( font.GetPixelData(), nullptr ) << c.file;
        // Each refusal names both its reason and the file in the log.
        EXPECT_TRUE( log.Contains( c.why ) ) << c.file << ": " << ( log.lines.empty() ? "" : log.lines.front() );
        EXPECT_TRUE( log.Contains( c.file ) ) << c.file;
    }

    // A sheet named outside is not drawn from either.
    factory.AddImage( elsewhere.Write( "sheet.png" ).string(), 32, 20, Color( 255, 255, 255, 255 ) );
    // The outside sheet is registered with the factory above, so this refusal comes from where the
    // sheet lies and not from a missing image.
    log.lines.clear();
    CFont font;
    // The font file itself lies in the player's folder; only its sheet is named by an absolute
    // path outside it.
    COgfFontLoader( &font, folder.Write( "far_sheet.ogf", "OGF;4;1;8;20;4;888; abc;40643216;" +
                                                                ( elsewhere.Path() / "sheet.png" ).string() + "\n" )
                               .string() );
    EXPECT_EQ( font.GetPixelData(), nullptr );
    EXPECT_TRUE( log.Contains( "is refused: it lies outside" ) );
}

} // namespace
