/*
 * Tests how CSpriteFactory turns file names and XML into sprites. It checks which names are read
 * as sprite files, which picture paths a file may name, and how each XML child sets up a sprite.
 * It also checks how self-including, over-deep, missing and oversized files are refused and
 * reported, and how a work meter caps the sprites made. Most tests build their own CFakeGfx, so
 * surfaces and screen-layer membership are recorded per test, and several point QUILLO_DOCUMENTS
 * at a temporary folder where player files are resolved. The Frame tests render through
 * CScreenFrame and probe pixels for depth order, hold scopes, scroll-rect cutting and zoomability.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ceng/designpatterns/singletonfactory.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/gfx/sprites/slidersprite.h"
#include "ceng/gfx/sprites/spritecollection.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "mq/mq_paths.h"
#include "screen_frame.h"
#include "sprite_fakes.h"
#include "support/doubling_camera.h"
#include "support/fake_work_meter.h"
#include "support/log_capture.h"
#include "support/own_process.h"
#include "support/temp_folder.h"

using ceng::CRect;
using ceng::CSmartPtr;
using ceng::CSprite;
using ceng::CSpriteFactory;
using platform::CRgba;
using testsupport::CFakeGfx;
using testsupport::CLogCapture;
using testsupport::CTempFolder;
using testsupport::Near;

namespace {

// Shorthand for the factory singleton every test loads through.
CSpriteFactory* Factory()
{
    return CSpriteFactory::GetSingletonPtr();
}

// True when the sprite pointer is among those the fake recorded on the screen layer.
bool IsOn( const std::vector<CSprite*>& layer, const CSprite* sprite )
{
    return std::find( layer.begin(), layer.end(), sprite ) != layer.end();
}

TEST( SpriteFactory, ChoosesASpriteFileByTheLastThreeLettersOfTheName )
{
    CFakeGfx gfx;
    gfx.RecordScreenLayer();
    CTempFolder folder;
    // Every file gets the same layer description, so a sprite_layer result shows the name was read
    // as XML and sprite_base shows it was loaded as an image.
    const std::string layerXml = "<Sprite type=\"sprite_layer\"/>";
    const struct
    {
        const char* name;
        int type;
        const char* why;
    } cases[] = {
        { "desc.xml", CSprite::sprite_layer, "read as a sprite file" },
        { "desc.XML", CSprite::sprite_base, "upper case: loaded as an image" },
        { "descxml", CSprite::sprite_layer, "no dot needed" },
        { "desc.xmlx", CSprite::sprite_base, "xml not at the end" },
    };
    // Only the name's last three letters decide, case-sensitively, so desc.XML and desc.xmlx
    // become images while descxml is read as XML.
    for( const auto& c : cases )
    {
        const std::string path = folder.Write( c.name, layerXml ).string();
        // GetFilename returns the path as given, whether the file was read as XML or loaded as a
        // picture.
        CSmartPtr<CSprite> sprite( Factory()->GetSprite( path ) );
        EXPECT_EQ( sprite->GetType(), c.type ) << c.why;
        EXPECT_EQ( sprite->GetFilename(), path ) << c.why;
        EXPECT_TRUE( IsOn( gfx.onLayer, sprite.Get() ) ) << c.why;
    }
    // Each iteration's smart pointer releases its sprite at the end of the loop body, and a dying
    // sprite leaves the screen layer, so none remain.
    EXPECT_TRUE( gfx.onLayer.empty() ) << "each sprite left the screen layer as it died";
}

TEST( SpriteFactory, AnImageGivesAPlainSpriteOfItsSizeOnTheScreenLayer )
{
    // The fake is told the picture's size, 40 by 24, which the plain sprite takes as its
    // rectangle; Z defaults to 100 and alpha to 255.
    CFakeGfx gfx( false, { { "/pictures/ball.png", CRect<int>( 0, 0, 40, 24 ) } } );
    gfx.RecordScreenLayer();
    CSmartPtr<CSprite> sprite( Factory()->GetSprite( "/pictures/ball.png" ) );
    EXPECT_EQ( sprite->GetType(), CSprite::sprite_base );
    EXPECT_EQ( sprite->GetRect(), CRect<int>( 0, 0, 40, 24 ) );
    EXPECT_EQ( sprite->GetZ(), 100 );
    EXPECT_EQ( sprite->GetAlpha(), 255 );
    EXPECT_EQ( sprite->GetFilename(), "/pictures/ball.png" );
    EXPECT_EQ( gfx.onLayer, std::vector<CSprite*>{ sprite.Get() } );

    // Bundle names are resolved to the bundle's files.
    CSmartPtr<CSprite> missing( Factory()->GetSprite( "data/no/such.png" ) );
    EXPECT_EQ( missing->GetFilename(), "data/no/such.png" ) << "a missing resource keeps its name";
    // A name found in the bundle gets the bundle folder, read from QUILLO_BUNDLE, put in front of
    // it.
    CSmartPtr<CSprite> resource( Factory()->GetSprite( "autoexec.txt" ) );
    EXPECT_EQ( resource->GetFilename(), std::string( std::getenv( "QUILLO_BUNDLE" ) ) + "/autoexec.txt" );
}

TEST( SpriteFactory, PicturesASpriteFileNamesComeOnlyFromTheGamesDataOrThePlayersFolder )
{
    CTempFolder documents;
    testsupport::CScopedEnv documentsEnv( "QUILLO_DOCUMENTS", documents.Path().c_str() );
    CTempFolder elsewhere;
    // Write with only a name creates a file used here just as a path outside the player's folder.
    const std::string outside = elsewhere.Write( "ball.png" ).string();
    // A link inside the player's folder that points outside it; it must be refused like the
    // outside path itself.
    std::filesystem::create_symlink( outside, documents.Path() / "link.png" );
    const struct
    {
        // Each case gives the picture name the sprite file holds and the path expected to be
        // loaded.
        std::string image;
        std::string loaded; // "" for a refused name
    } cases[] = {
        { "data/gfx/ball.png", "data/gfx/ball.png" },
        { "mine.png", ( documents.Path() / "mine.png" ).string() }, // not the working folder's
        { outside, "" },
        { "/etc/passwd", "" },
        { "link.png", "" },
        { "data/../../ball.png", "" },
    };
    // Each pass rewrites ball.xml naming the case's picture. data/ names load as written and other
    // relative names come from the player's folder. Absolute paths outside it, the outward link
    // and a data/../.. escape load nothing (an empty file name) and log one warning quoting the
    // name as written.
    for( const auto& c : cases )
    {
        CFakeGfx gfx;
        testsupport::CLogCapture log;
        const std::string file = documents.Write( "ball.xml", "<S><ImageFilename>" + c.image + "</ImageFilename></S>" ).string();
        CSmartPtr<CSprite> sprite( Factory()->GetSprite( file ) );
        EXPECT_EQ( sprite->GetPixelData( sprite.Get() )->GetFilename(), c.loaded ) << c.image;
        EXPECT_EQ( log.Contains( "[WARNING] Sprite: the file \"" + c.image + "\" is refused" ), c.loaded.empty() )
            << c.image;
    }
}

TEST( SpriteFactory, ReadsTheSpriteXml )
{
    const struct
    {
        // Each case gives the expected type, rectangle, Z, alpha and scroll rect, plus a warning
        // that must be logged or "" when nothing may be logged.
        const char* what;
        const char* xml;
        int type;
        CRect<int> rect;
        int z;
        int alpha;
        CRect<int> scroll;
        const char* warning;
    } cases[] = {
        { "every child",
          "<S><ImageFilename>data/a.png</ImageFilename><ScrollRect x='1' y='2' w='30' h='40'/>"
          "<ImageRect x='5' y='6' w='7' h='8'/><Z>42</Z><Alpha>77</Alpha><BackgroundUsage>1</BackgroundUsage></S>",
          CSprite::sprite_base, { 5, 6, 7, 8 }, 42, 77, { 1, 2, 30, 40 }, "" },
        { "Alpha 300", "<S><ImageFilename>data/a.png</ImageFilename><Alpha>300</Alpha></S>", CSprite::sprite_base,
          {}, 100, 255, {}, "" },
        { "Alpha -4", "<S><ImageFilename>data/a.png</ImageFilename><Alpha>-4</Alpha></S>", CSprite::sprite_base,
          {}, 100, 0, {}, "" },
        { "no ImageRect: no size", "<S><ImageFilename>data/a.png</ImageFilename></S>", CSprite::sprite_base,
          {}, 100, 255, {}, "" },
        { "Resize with size_x only",
          "<S><ImageFilename>data/a.png</ImageFilename><ImageRect x='1' y='1' w='32' h='16'/>"
          "<Resize size_x='200'/></S>",
          CSprite::sprite_base, { 1, 1, 32, 16 }, 100, 255, {}, "" },
        { "Resize with both",
          "<S><ImageFilename>data/a.png</ImageFilename><ImageRect x='1' y='1' w='32' h='16'/>"
          "<Resize size_x='200' size_y='100'/></S>",
          CSprite::sprite_base, { 1, 1, 200, 100 }, 100, 255, {}, "" },
        { "a scroll rect without size is not installed",
          "<S><ScrollRect x='5' y='5' w='0' h='0'/></S>", CSprite::sprite_base, {}, 100, 255, {}, "" },
        { "a scroll rect with a width only",
          "<S><ScrollRect x='5' y='5' w='10' h='0'/></S>", CSprite::sprite_base, {}, 100, 255, { 5, 5, 10, 0 }, "" },
        { "a layer", "<S type='sprite_layer'><Z>3</Z></S>", CSprite::sprite_layer, {}, 3, 255, {}, "" },
        { "an unknown type", "<S type='sprite_banana'><Z>3</Z></S>", CSprite::sprite_base, {}, 3, 255, {},
          "[WARNING] Unknown sprite type \"sprite_banana\"" },
        { "the screen layer is refused", "<S type='sprite_screenlayer'><Z>3</Z></S>", CSprite::sprite_base, {}, 3,
          255, {}, "[WARNING] A sprite file cannot describe the screen layer" },
        { "not XML", "<S><Z>3</Z>", CSprite::sprite_base, {}, 100, 255, {}, "[WARNING]" },
    };
    CTempFolder folder;
    // Taken together the cases show these rules. Alpha is clamped to 0..255 (300 gives 255, -4
    // gives 0), a missing ImageRect leaves the rect empty, and Resize changes the size only when
    // both size_x and size_y are given. A scroll rect of 0 by 0 is not installed but one of 10 by
    // 0 is, and Z defaults to 100. Unknown types, the screen-layer type and malformed XML all give
    // a plain sprite with a warning.
    for( const auto& c : cases )
    {
        CFakeGfx gfx;
        gfx.RecordScreenLayer();
        CLogCapture log;
        const std::string path = folder.Write( "case.xml", c.xml ).string();
        CSmartPtr<CSprite> sprite( Factory()->GetSprite( path ) );
        // Even a file naming the screen-layer type must not hand back the screen layer singleton.
        EXPECT_NE( sprite.Get(), ceng::CScreenLayer::GetSingletonPtr() ) << c.what;
        EXPECT_EQ( sprite->GetType(), c.type ) << c.what;
        EXPECT_EQ( sprite->GetRect(), c.rect ) << c.what;
        EXPECT_EQ( sprite->GetZ(), c.z ) << c.what;
        EXPECT_EQ( sprite->GetAlpha(), c.alpha ) << c.what;
        EXPECT_EQ( sprite->GetScrollRect(), c.scroll ) << c.what;
        EXPECT_TRUE( IsOn( gfx.onLayer, sprite.Get() ) ) << c.what;
        // A non-empty expected warning must appear in the log and an empty one means the log stays
        // empty; on failure the first logged line is shown.
        const bool warned = *c.warning ? log.Contains( c.warning ) : log.lines.empty();
        EXPECT_TRUE( warned ) << c.what << ": " << ( log.lines.empty() ? "nothing logged" : log.lines[ 0 ] );
    }
}

// Joins text to itself times times; zero or a negative count gives an empty string.
std::string Repeated( const std::string& text, int times )
{
    std::string result;
    for( int i = 0; i < times; ++i )
        result += text;
    return result;
}

TEST( SpriteFactory, SpritesThatIncludeThemselvesOrNestTooDeepAreRefused )
{
    CFakeGfx gfx;
    CTempFolder folder;
    // Sprite files name further sprite files in the player's folder (or the game's data) only.
    testsupport::CScopedEnv documents( "QUILLO_DOCUMENTS", folder.Path().c_str() );
    // The paths of a and b are computed before either file is written, so each file can name the
    // other.
    const std::string a = ( folder.Path() / "a.xml" ).string();
    const std::string b = ( folder.Path() / "b.xml" ).string();
    // Two sliders whose parts are each other; a collection whose entry is the collection.
    folder.Write( "a.xml", "<S type=\"sprite_slider\"><TopSprite>" + b + "</TopSprite></S>" );
    folder.Write( "b.xml", "<S type=\"sprite_slider\"><BottomSprite>" + a + "</BottomSprite></S>" );
    // c.xml is written empty first only to learn its path, then overwritten with three entries
    // naming itself.
    const std::string c = folder.Write( "c.xml", "" ).string();
    folder.Write( "c.xml", "<S type=\"sprite_collection\">" + Repeated( "<SpriteEntry><SpriteFile>" + c
                                                                          + "</SpriteFile></SpriteEntry>", 3 )
                               + "</S>" );
    // Collections nested inline thousands deep.
    const std::string deep = "<S type=\"sprite_collection\">"
                             + Repeated( "<SpriteEntry><Sprite type=\"sprite_collection\">", 5000 )
                             + Repeated( "</Sprite></SpriteEntry>", 5000 ) + "</S>";
    // d nests 5000 inline collections, far past the depth limit of 32 named in its expected error.
    const std::string d = folder.Write( "d.xml", deep ).string();
    // A loop spelled another way once read the file thousands of times.
    const std::string eDotted = ( folder.Path() / "." / "e.xml" ).string();
    // e names itself through a path with "." in it, so the loop must be caught even when the
    // spelling differs from the path first read.
    const std::string e = folder.Write( "e.xml", "<S type=\"sprite_slider\"><TopSprite>" + eDotted + "</TopSprite></S>" ).string();
    // Thousands of entries that each name their own file, spelled with "./": one report.
    const std::string fDotted = ( folder.Path() / "." / "f.xml" ).string();
    // f has 3000 entries that each name f through the dotted path; the expected log is still a
    // single line.
    const std::string f = folder.Write( "f.xml", "<S type=\"sprite_collection\">" +
                                                    Repeated( "<SpriteEntry><SpriteFile>" + fDotted + "</SpriteFile></SpriteEntry>", 3000 ) +
                                                    "</S>" ).string();

    struct Case
    {
        std::string file;
        std::string error;
    };
    // For a, the chain a, b, a is reported once under a's name; e and f are reported under the
    // dotted spelling their contents use.
    const Case cases[] = {
        { a, "[ERROR] Sprite file \"" + a + "\" not read: it includes itself; it draws nothing\n" },
        { c, "[ERROR] Sprite file \"" + c + "\" not read: it includes itself; it draws nothing\n" },
        { d, "[ERROR] Sprite <Sprite> not read: sprites nested more than 32 deep; it draws nothing\n" },
        { e, "[ERROR] Sprite file \"" + eDotted + "\" not read: it includes itself; it draws nothing\n" },
        { f, "[ERROR] Sprite file \"" + fDotted + "\" not read: it includes itself; it draws nothing\n" },
    };
    // Each file still gives a non-null sprite carrying the requested name, and the log holds
    // exactly the one error line.
    for( const Case& k : cases )
    {
        CLogCapture log;
        CSmartPtr<CSprite> sprite( Factory()->GetSprite( k.file ) );
        ASSERT_NE( sprite.Get(), nullptr ) << k.file;
        EXPECT_EQ( sprite->GetFilename(), k.file );
        EXPECT_EQ( log.lines, std::vector<std::string>{ k.error } ) << k.file << ": said once, nothing else goes wrong";
    }
}

// Running out of memory while a sprite file is read escapes the factory: the files being read
// at that moment must not stay listed as open, or each later read of them would be refused as a
// file that includes itself.
TEST( SpriteFactory, AFileWhoseReadEndsInAnAllocationFailureIsReadCleanlyNextTime )
{
    CFakeGfx gfx;
    CTempFolder folder;
    testsupport::CScopedEnv documents( "QUILLO_DOCUMENTS", folder.Path().c_str() );
    const std::string picture = folder.Write( "rock.png" ).string();
    // A slider whose top part is a file of its own, which shows the picture.
    const std::string part = folder.Write( "part.xml", "<S><ImageFilename>rock.png</ImageFilename></S>" ).string();
    const std::string slider =
        folder.Write( "slider.xml", "<S type=\"sprite_slider\"><TopSprite>" + part + "</TopSprite></S>" ).string();

    // failingImage makes the fake throw std::bad_alloc when that picture is loaded, which happens
    // while slider.xml and part.xml are both being read.
    gfx.failingImage = picture;
    // The exception leaves GetSprite before any smart pointer is built.
    EXPECT_THROW( CSmartPtr<CSprite>( Factory()->GetSprite( slider ) ), std::bad_alloc );
    // With the failure cleared, a refusal on the next loads could only come from files left marked
    // as being read.
    gfx.failingImage.clear();

    {
        CLogCapture log;
        CSmartPtr<CSprite> again( Factory()->GetSprite( slider ) );
        EXPECT_EQ( log.lines, std::vector<std::string>() ) << "the slider's file and its part are read";
        ASSERT_EQ( again->GetType(), CSprite::sprite_slider );
        // The slider's top part must be the part file's sprite, drawing rock.png.
        const CSprite* top = static_cast<ceng::CSliderSprite*>( again.Get() )->GetTopSprite();
        ASSERT_NE( top, nullptr );
        EXPECT_EQ( top->GetFilename(), part );
        EXPECT_EQ( top->GetPixelData( top )->GetFilename(), picture );
    }
    CLogCapture log;
    // part.xml is loaded alone as well, since it was the innermost file open when the throw
    // happened.
    CSmartPtr<CSprite> alone( Factory()->GetSprite( part ) );
    EXPECT_EQ( log.lines, std::vector<std::string>() ) << "the part's file is read on its own too";
    EXPECT_EQ( alone->GetPixelData( alone.Get() )->GetFilename(), picture );
}

TEST( SpriteFactory, ACollectionReadsAFileItsEntriesNameOnceAndABoundedAmountInAll )
{
    CFakeGfx gfx;
    CTempFolder folder;
    testsupport::CScopedEnv documents( "QUILLO_DOCUMENTS", folder.Path().c_str() );
    const std::string rock = folder.Write( "rock.xml", "<S><Rect x=\"0\" y=\"0\" w=\"4\" h=\"4\"/></S>" ).string();
    // link.xml is a symbolic link to rock.xml.
    std::filesystem::create_symlink( rock, folder.Path() / "link.xml" );
    // The 500 entries cycle through five names: the relative name, one with a slash inside it, the
    // link, the absolute path and the absolute path with a double slash.
    const std::string names[] = { "rock.xml", "r/ock.xml", "link.xml", rock, folder.Path().string() + "//rock.xml" };
    std::string entries;
    for( int i = 0; i < 500; ++i )
        entries += "<SpriteEntry><SpriteFile>" + names[ i % 5 ] + "</SpriteFile></SpriteEntry>";
    const std::string many = folder.Write( "many.xml", "<S type=\"sprite_collection\">" + entries + "</S>" ).string();

    // XmlFilesRead counts XML files read so far. One load adds 2, the collection file and one
    // member file, while every one of the 500 entries still yields a member.
    size_t reads = ceng::XmlFilesRead();
    CSmartPtr<CSprite> collection( Factory()->GetSprite( many ) );
    EXPECT_EQ( ceng::XmlFilesRead() - reads, 2u ) << "the collection and its one member file";
    ASSERT_EQ( collection->GetType(), CSprite::sprite_collection );
    EXPECT_EQ( static_cast<ceng::CSpriteCollection*>( collection.Get() )->GetSprites().size(), 500u );

    // Each sprite is a load of its own: the member file is read again for the next.
    reads = ceng::XmlFilesRead();
    // A second load reads both files again, so a file is read only once per load, not once for
    // good.
    CSmartPtr<CSprite> again( Factory()->GetSprite( many ) );
    EXPECT_EQ( ceng::XmlFilesRead() - reads, 2u );

    // Entries naming a file past the largest XML file: it is looked at once and refused once.
    std::filesystem::resize_file( folder.Write( "big.xml" ), std::uintmax_t( 20 ) << 20 );
    // big.xml was grown to 20 << 20 = 20971520 bytes, past the 16777216-byte limit in the expected
    // warning; 100 entries name it, but the refusal must be logged once.
    const std::string big = folder.Write( "big_many.xml", "<S type=\"sprite_collection\">" +
                                                              Repeated( "<SpriteEntry><SpriteFile>big.xml</SpriteFile></SpriteEntry>", 100 ) +
                                                              "</S>" )
                                .string();
    CLogCapture log;
    CSmartPtr<CSprite> bounded( Factory()->GetSprite( big ) );
    const std::string refusal =
        "[WARNING] Nothing loaded from \"" + ( folder.Path() / "big.xml" ).string() + "\": the file is more than 16777216 bytes";
    // Counts log lines holding the refusal text; on failure the last line logged is shown.
    size_t refusals = 0;
    for( const std::string& line : log.lines )
        refusals += line.find( refusal ) != std::string::npos ? 1 : 0;
    EXPECT_EQ( refusals, 1u ) << ( log.lines.empty() ? "" : log.lines.back() );
}

// A load may name thousands of sprite files that are missing: each is told by one line naming
// the load's first, so that a load's fold (a level's) gives one line and the count, each load
// its own first.
TEST( SpriteFactory, MissingSpriteFilesOfALoadAreToldInOneLineWithTheirCount )
{
    CFakeGfx gfx;
    CTempFolder folder;
    testsupport::CScopedEnv documents( "QUILLO_DOCUMENTS", folder.Path().c_str() );
    folder.Write( "rock.xml", "<S><Rect x=\"0\" y=\"0\" w=\"4\" h=\"4\"/></S>" );
    // Builds a collection whose first entry is the existing rock.xml, followed by missing entries
    // naming stem plus i % 250. With 500 entries that is 250 distinct missing files, each named
    // twice.
    const auto collection = [&folder]( const std::string& stem, int missing ) {
        std::string entries = "<SpriteEntry><SpriteFile>rock.xml</SpriteFile></SpriteEntry>";
        for( int i = 0; i < missing; ++i )
            entries += "<SpriteEntry><SpriteFile>" + stem + std::to_string( i % 250 ) + ".xml</SpriteFile></SpriteEntry>";
        return folder.Write( stem + "s.xml", "<S type=\"sprite_collection\">" + entries + "</S>" ).string();
    };
    const struct
    {
        const char* stem;
        int entries;  // naming 250 distinct missing files at most, each once a load
        const char* count;
    } cases[] = {
        { "gone", 500, " (250 times)\n" },
        { "lost", 1, nullptr },
    };
    for( const auto& c : cases )
    {
        const std::string file = collection( c.stem, c.entries );
        CLogCapture log;
        {
            // CLogRepeatFold folds repeated warnings while it lives; the count line is written
            // only when it ends at the closing brace, so the log is checked after the block.
            const ceng::CLogRepeatFold repeats;
            CSmartPtr<CSprite> sprite( Factory()->GetSprite( file ) );
            ASSERT_EQ( sprite->GetType(), CSprite::sprite_collection ) << c.stem;
            // Missing files still become members: entries + 1 counting rock.xml.
            EXPECT_EQ( static_cast<ceng::CSpriteCollection*>( sprite.Get() )->GetSprites().size(),
                       static_cast<size_t>( c.entries + 1 ) );
        }
        // The first line names the load's first missing file, stem0.xml in the player's folder.
        // With 500 entries a second line repeats it with the count 250, one per distinct name; a
        // single missing entry gives only the first line.
        const std::string told = "[WARNING] Sprite files not found (the first \"" + folder.Path().string() + "/" +
                                 c.stem + "0.xml\"); they draw nothing.";
        ASSERT_EQ( log.lines.size(), c.count ? 2u : 1u ) << c.stem;
        EXPECT_EQ( log.lines[ 0 ], told + "\n" );
        if( c.count )
        {
            EXPECT_EQ( log.lines[ 1 ], told + c.count );
        }
    }
}

// While content's work meter is open, every sprite the factory makes is the content's: one the
// meter refuses is not made and the caller gets null, and a collection stops reading at its
// first refused entry, without a word (the meter says what it refuses).
TEST( SpriteFactory, ASpriteTheContentsMeterRefusesIsNotMade )
{
    CFakeGfx gfx;
    CTempFolder folder;
    // 1000 identical inline entries, so one unrefused load asks for 1001 sprites, the collection's
    // first.
    const std::string collection =
        folder
            .Write( "thousand.xml", "<S type=\"sprite_collection\">" +
                                        Repeated( "<SpriteEntry><Sprite><ImageFilename>data/gfx/rock.png</ImageFilename>"
                                                  "</Sprite><CenterPos x=\"1\" y=\"2\"/></SpriteEntry>",
                                                  1000 ) +
                                        "</S>" )
            .string();
    const struct
    {
        const char* why;
        size_t allowed;
        size_t maxLive;
        // The members made, the sprites asked for (the collection's own first).
        size_t members;
        size_t asked;
    } cases[] = {
        { "all of them within the meter", testsupport::CFakeWorkMeter::unbounded, testsupport::CFakeWorkMeter::unbounded,
          1000, 1001 },
        { "the step's work spent after 101 sprites", 101, testsupport::CFakeWorkMeter::unbounded, 100, 102 },
        { "ten live sprites at most", testsupport::CFakeWorkMeter::unbounded, 10, 9, 11 },
    };
    for( const auto& c : cases )
    {
        // The meter takes the work allowed and the most sprites alive at once. With 101 allowed,
        // the collection and 100 members are made and the 102nd ask is refused. With 10 alive at
        // most, the collection and 9 members live and the 11th ask is refused.
        testsupport::CFakeWorkMeter meter( c.allowed, c.maxLive );
        CLogCapture log;
        CSmartPtr<CSprite> sprite( Factory()->GetSprite( collection ) );
        ASSERT_NE( sprite.Get(), nullptr ) << c.why;
        ASSERT_EQ( sprite->GetType(), CSprite::sprite_collection ) << c.why;
        EXPECT_EQ( static_cast<ceng::CSpriteCollection*>( sprite.Get() )->GetSprites().size(), c.members ) << c.why;
        EXPECT_EQ( meter.charged[ ceng::EWork::sprite ], c.asked ) << c.why << ": reading stopped at the first refused";
        EXPECT_EQ( *meter.live, c.members + 1 ) << c.why;
        EXPECT_FALSE( log.Contains( "names no sprite" ) ) << c.why;
        // Dropping the collection destroys it and its members, bringing the live count back to
        // zero.
        sprite = nullptr;
        EXPECT_EQ( *meter.live, 0u ) << c.why;
    }

    // With the work spent nothing is made, by any way in.
    testsupport::CFakeWorkMeter spent( 0 );
    // With no work allowed, loading a collection or a picture gives null. NewSprite does too for
    // every type from sprite_base to sprite_collection except the screen layer.
    EXPECT_EQ( Factory()->GetSprite( collection ), nullptr );
    EXPECT_EQ( Factory()->GetSprite( "data/gfx/rock.png" ), nullptr );
    for( int type = CSprite::sprite_base; type <= CSprite::sprite_collection; ++type )
    {
        if( type == CSprite::sprite_screenlayer )
            continue;
        EXPECT_EQ( Factory()->NewSprite( static_cast<CSprite::sprite_type>( type ) ), nullptr ) << type;
    }
    EXPECT_EQ( Factory()->NewSprite( CSprite::sprite_screenlayer ), ceng::CScreenLayer::GetSingletonPtr() )
        << "the one screen layer is never the content's";
    // Nothing was made, so nothing is counted as live.
    EXPECT_EQ( *spent.live, 0u );
}

TEST( SpriteFactory, TextAndAnimatedSpritesComeFromTheirModules )
{
    // The text and animated sprites register their classes from their own modules; without
    // one, a plain sprite stands in and the log says so.
    for( CSprite::sprite_type type : { CSprite::sprite_text, CSprite::sprite_animated } )
    {
        CFakeGfx gfx;
        CLogCapture log;
        // Asks the type registry directly. A null result means no module registered the type, and
        // the factory is then expected to fall back to a plain sprite with a warning.
        std::unique_ptr<CSprite> registered(
            ceng::CSingletonFactory<CSprite::sprite_type, CSprite>::GetSingletonPtr()->GetObject( type ) );
        std::unique_ptr<CSprite> sprite( Factory()->NewSprite( type ) );
        ASSERT_NE( sprite, nullptr );
        if( registered )
        {
            EXPECT_EQ( sprite->GetType(), type );
            EXPECT_TRUE( log.lines.empty() );
        }
        else
        {
            EXPECT_EQ( sprite->GetType(), CSprite::sprite_base );
            EXPECT_TRUE( log.Contains( "[WARNING] No sprites of type \"" + CSprite::asString( type ) + "\"" ) );
        }
    }

    EXPECT_EQ( Factory()->NewSprite( CSprite::sprite_screenlayer ), ceng::CScreenLayer::GetSingletonPtr() );
    // 7 is past the last type, so NewSprite gives null.
    EXPECT_EQ( Factory()->NewSprite( static_cast<CSprite::sprite_type>( 7 ) ), nullptr );
    const struct
    {
        int type;
        const char* name;
    } names[] = { { 0, "sprite_base" },     { 1, "sprite_layer" },  { 2, "sprite_screenlayer" },
                  { 3, "sprite_text" },     { 4, "sprite_animated" }, { 5, "sprite_slider" },
                  { 6, "sprite_collection" }, { 7, "" },           { -1, "" } };
    // asString maps 0..6 to their names and anything else, here 7 and -1, to "". fromString is
    // checked only for named types, since "" has no type to map back to.
    for( const auto& n : names )
    {
        EXPECT_EQ( CSprite::asString( n.type ), n.name );
        if( *n.name == '\0' )
            continue;
        EXPECT_EQ( CSprite::fromString( n.name ), n.type );
    }
    EXPECT_EQ( CSprite::fromString( "Sprite_Layer" ), CSprite::sprite_base ) << "names are case-sensitive";
}

TEST( SpriteFactory, ASpriteWrittenAndReadBackComparesEqual )
{
    CFakeGfx gfx;
    gfx.RecordScreenLayer();
    CTempFolder folder;
    const std::string path =
        folder
            .Write( "original.xml", "<S><ImageFilename>data/gfx/ball.png</ImageFilename>"
                                    "<ScrollRect x='1' y='2' w='30' h='40'/><ImageRect x='5' y='6' w='7' h='8'/>"
                                    "<Z>42</Z><Alpha>77</Alpha></S>" )
            .string();
    CSmartPtr<CSprite> original( Factory()->GetSprite( path ) );

    // The written node carries type sprite_base and exactly five children in a fixed order.
    std::unique_ptr<ceng::CXmlNode> written( ceng::XmlConvertFrom( *original.Get(), "Sprite" ) );
    EXPECT_EQ( ceng::CAnyContainerCast<std::string>( written->GetAttributeValue( "type" ) ), "sprite_base" );
    const char* children[] = { "ImageFilename", "ScrollRect", "ImageRect", "Z", "Alpha" };
    ASSERT_EQ( written->GetChildCount(), 5 );
    for( int i = 0; i < 5; ++i )
        EXPECT_EQ( written->GetChild( i )->GetName(), children[ i ] );

    // The copy is rebuilt from the in-memory node rather than a file, yet matches field by field
    // and is attached to the screen layer.
    CSmartPtr<CSprite> copy( Factory()->LoadSpriteFromXmlNode( written.get() ) );
    EXPECT_EQ( copy->GetType(), original->GetType() );
    EXPECT_EQ( copy->GetPixelData( copy.Get() )->GetFilename(), "data/gfx/ball.png" );
    EXPECT_EQ( copy->GetRect(), original->GetRect() );
    EXPECT_EQ( copy->GetScrollRect(), original->GetScrollRect() );
    EXPECT_EQ( copy->GetZ(), original->GetZ() );
    EXPECT_EQ( copy->GetAlpha(), original->GetAlpha() );
    EXPECT_TRUE( IsOn( gfx.onLayer, copy.Get() ) );
}

TEST( SpriteFactory, OnADoubleDensityScreenTheRetinaImageIsLoaded )
{
    if( testsupport::RanInOwnProcess() )
        return;   // the screen scale is fixed at its first reading
    // Setting QUILLO_SCREEN_SCALE to 2 makes isRetina true.
    testsupport::CScopedEnv scale( "QUILLO_SCREEN_SCALE", "2" );
    ASSERT_TRUE( isRetina() );
    CTempFolder folder;
    // Pictures a sprite file names come from the player's folder (or the game's data).
    testsupport::CScopedEnv documents( "QUILLO_DOCUMENTS", folder.Path().c_str() );
    // ball.png has a ball_retina.png companion; alone.png has none.
    const std::string plain = folder.Write( "ball.png" ).string();
    const std::string retina = folder.Write( "ball_retina.png" ).string();
    const std::string alone = folder.Write( "alone.png" ).string();
    const struct
    {
        std::string file;
        const char* scale;
        std::string loaded;
        bool retinaImage;
        float contentsScale;
        const char* why;
    } cases[] = {
        { plain, "", retina, true, 2.0f, "the screen's scale" },
        { plain, "<ContentsScale>1.5</ContentsScale>", retina, true, 1.5f, "the file's scale" },
        { alone, "<ContentsScale>1.5</ContentsScale>", alone, false, 1.0f, "no retina file: scale ignored" },
        { plain, "<ContentsScale>0.01</ContentsScale>", retina, true, 0.01f, "the smallest scale taken" },
        { plain, "<ContentsScale>0.009</ContentsScale>", retina, true, 2.0f, "too small: the screen's" },
        { plain, "<ContentsScale>1e-30</ContentsScale>", retina, true, 2.0f, "too small: the screen's" },
        { plain, "<ContentsScale>0</ContentsScale>", retina, true, 2.0f, "not positive: the screen's" },
        { plain, "<ContentsScale>nan</ContentsScale>", retina, true, 2.0f, "no number: the screen's" },
    };
    // The retina companion is loaded when one exists. A file's ContentsScale is taken when it is a
    // number of at least 0.01, while smaller, zero and nan values fall back to the screen scale 2.
    // Without a companion the plain file loads and the scale stays 1, whatever the file says.
    for( const auto& c : cases )
    {
        CFakeGfx gfx;
        const std::string xml = "<S><ImageFilename>" + c.file + "</ImageFilename>" + c.scale + "</S>";
        CSmartPtr<CSprite> sprite( Factory()->GetSprite( folder.Write( "retina.xml", xml ).string() ) );
        EXPECT_EQ( sprite->GetPixelData( sprite.Get() )->GetFilename(), c.loaded ) << c.why;
        EXPECT_EQ( sprite->myRetinaImage, c.retinaImage ) << c.why;
        EXPECT_FLOAT_EQ( sprite->myContentsScale, c.contentsScale ) << c.why;
        // The sizes of a turned picture are divided by the scale.
        sprite->Rotate( 90.0f );
    }
}

// Three overlapping sprites from their own files, Z 100, 50 and 100, read in that order. The
// 50 is on top of both; the second 100 is in front of the first.
TEST( SpriteFactoryFrame, OverlappingSpritesFromFilesDrawInDepthOrder )
{
    testsupport::CScreenFrame frame;
    // Writes a sprite file that puts image at rectangle r with depth z, and returns its path.
    const auto spriteFile = [&frame]( const std::string& name, const std::string& image, const CRect<int>& r,
                                      int z ) {
        return frame.WriteFile( name + ".xml", "<Sprite><ImageFilename>" + image + "</ImageFilename><ImageRect x='" +
                                                   std::to_string( r.x ) + "' y='" + std::to_string( r.y ) +
                                                   "' w='" + std::to_string( r.w ) + "' h='" + std::to_string( r.h ) +
                                                   "'/><Z>" + std::to_string( z ) + "</Z></Sprite>" );
    };
    const std::string red = frame.SolidPng( "red.png", 60, 60, { 255, 0, 0, 255 } );
    const std::string green = frame.SolidPng( "green.png", 120, 10, { 0, 255, 0, 255 } );
    const std::string blue = frame.SolidPng( "blue.png", 60, 60, { 0, 0, 255, 255 } );

    // Red covers 100..159 both ways, green 60..179 across by 145..154 down, and blue 140..199 both
    // ways.
    CSmartPtr<CSprite> first( Factory()->GetSprite( spriteFile( "first", red, { 100, 100, 60, 60 }, 100 ) ) );
    CSmartPtr<CSprite> nearest( Factory()->GetSprite( spriteFile( "nearest", green, { 60, 145, 120, 10 }, 50 ) ) );
    CSmartPtr<CSprite> second( Factory()->GetSprite( spriteFile( "second", blue, { 140, 140, 60, 60 }, 100 ) ) );
    const platform::CFrameImage picture = frame.Draw();

    // Lower Z draws in front. (150, 142) lies above the green band inside red and blue and shows
    // blue, the later of equal depth; (150, 150) lies inside all three and shows green.
    const testsupport::CPixelCase pixels[] = {
        { 110, 110, 255, 0, 0, "the first alone" },
        { 150, 142, 0, 0, 255, "the second 100 in front of the first" },
        { 150, 150, 0, 255, 0, "the 50 over both" },
        { 120, 150, 0, 255, 0, "the 50 over the first" },
        { 170, 150, 0, 255, 0, "the 50 over the second" },
        { 190, 190, 0, 0, 255, "the second alone" },
        { 50, 50, 0, 0, 0, "nothing" },
    };
    testsupport::ExpectPixels( picture, pixels );
    EXPECT_EQ( nearest->GetZ(), 50 );
}

// A collection made while a hold scope lives waits hidden: it draws nothing and covers none of
// the content's drawn area until shown, and then draws and covers as the same collection made
// shown and hidden at once: its entries in depth order, in front of a sprite of their depth
// made before the show.
TEST( SpriteFactoryFrame, SpritesMadeHeldWaitHiddenAndShowAsIfMadeShownAndHidden )
{
    testsupport::CScreenFrame frame;
    // Builds one inline SpriteEntry for a solid picture of the given colour at rectangle r and
    // depth z.
    const auto entry = [&frame]( const std::string& name, const CRect<int>& r, int z, const CRgba& colour ) {
        return "<SpriteEntry><Sprite><ImageFilename>" + frame.SolidPng( name, r.w, r.h, colour ) +
               "</ImageFilename><ImageRect x='" + std::to_string( r.x ) + "' y='" + std::to_string( r.y ) + "' w='" +
               std::to_string( r.w ) + "' h='" + std::to_string( r.h ) + "'/><Z>" + std::to_string( z ) +
               "</Z></Sprite></SpriteEntry>";
    };
    const std::string collection = frame.WriteFile(
        "collection.xml", "<Sprite type='sprite_collection'>" + entry( "red.png", { 100, 100, 60, 60 }, 100, { 255, 0, 0, 255 } ) +
                              entry( "green.png", { 60, 145, 120, 10 }, 50, { 0, 255, 0, 255 } ) +
                              entry( "blue.png", { 140, 140, 60, 60 }, 100, { 0, 0, 255, 255 } ) + "</Sprite>" );
    const std::string white = frame.SolidPng( "white.png", 20, 20, { 255, 255, 255, 255 } );
    // Loads the collection either inside a CSpriteHoldScope, or normally and then hides it. It
    // then adds a white sprite, shows the collection, and returns the drawn frame with the area
    // the meter counts as covered.
    const auto made = [&]( bool held ) {
        SCOPED_TRACE( held ? "made held" : "made shown and hidden" );
        testsupport::CFakeWorkMeter meter;
        // The drawn area's bound, 1 << 40, is far above what these small sprites cover; only its
        // running total is compared.
        meter.area = std::make_shared<ceng::CDrawnArea>( size_t( 1 ) << 40, "The level" );
        CSmartPtr<CSprite> sprite;
        {
            // The hold scope exists only on the held run and ends before the collection is shown.
            const std::unique_ptr<ceng::CSpriteHoldScope> hold( held ? new ceng::CSpriteHoldScope : nullptr );
            sprite = Factory()->GetSprite( collection );
        }
        if( !held )
            sprite->SetVisibility( false );
        EXPECT_EQ( meter.area->GetCovered(), 0u ) << "hidden: nothing covered";
        // Made between the read and the show, at the entries' depth.
        CSmartPtr<CSprite> between( Factory()->GetSprite( white ) );
        between->MoveTo( 110, 150 );
        between->SetZ( 100 );
        const testsupport::CPixelCase nothing[] = { { 110, 110, 0, 0, 0, "hidden: no entry drawn" } };
        testsupport::ExpectPixels( frame.Draw(), nothing );
        sprite->SetVisibility( true );
        return std::make_pair( frame.Draw(), meter.area->GetCovered() );
    };
    const auto hidden = made( false );
    const auto held = made( true );
    // Both ways of making the collection must cover the same non-zero area once shown.
    EXPECT_EQ( held.second, hidden.second );
    EXPECT_GT( held.second, 0u );
    // At (115, 157) red and white overlap at equal depth, and red is in front because it was shown
    // later; at (115, 165) only white lies, below red's last row 159.
    const testsupport::CPixelCase pixels[] = {
        { 110, 110, 255, 0, 0, "the first entry alone" },
        { 150, 150, 0, 255, 0, "the 50 over everything" },
        { 150, 142, 0, 0, 255, "the second 100 in front of the first" },
        { 115, 165, 255, 255, 255, "the one made before the show, where no entry lies" },
        { 115, 157, 255, 0, 0, "the first entry, shown after it, in front of it" },
        { 115, 152, 0, 255, 0, "the 50 over it" },
        { 190, 190, 0, 0, 255, "the second entry alone" },
    };
    testsupport::ExpectPixels( hidden.first, pixels );
    testsupport::ExpectPixels( held.first, pixels );
}

// A sprite half out of its scroll rect on the left shows its right half from the cut column;
// one wholly out, or only touching, shows nothing.
TEST( SpriteFactoryFrame, TheScrollRectCutsWhatIsDrawn )
{
    testsupport::CScreenFrame frame;
    // The left 20 columns are red and the right 20 green.
    const std::string halves = frame.bed.WritePng( "halves.png", 40, 20, []( int x, int ) {
        return x < 20 ? CRgba{ 255, 0, 0, 255 } : CRgba{ 0, 255, 0, 255 };
    } );
    const struct
    {
        int y;
        CRect<int> scroll;
        bool leftShown, rightShown;
        const char* why;
    } rows[] = {
        { 20, { 120, 0, 480, 320 }, false, true, "half out on the left" },
        { 60, { 200, 0, 100, 320 }, false, false, "wholly out" },
        { 100, { 140, 0, 100, 320 }, false, false, "only touching" },
        { 140, { 0, 0, 480, 320 }, true, true, "wholly inside" },
    };
    std::vector<CSmartPtr<CSprite> > sprites;
    // Each sprite goes to x 100, spanning 100..139 with its left half at 100..119 and right half
    // at 120..139, on its own row and with its own scroll rect.
    for( const auto& row : rows )
    {
        sprites.emplace_back( Factory()->GetSprite( halves ) );
        sprites.back()->MoveTo( 100, row.y );
        sprites.back()->SetScrollRect( row.scroll );
    }
    const platform::CFrameImage picture = frame.Draw();
    // The probes sit at x 110 and 130, mid-height. A scroll rect starting at 120 cuts exactly the
    // left half, one starting at 140 only meets the sprite's right edge and shows nothing, and
    // 200..299 misses it.
    for( const auto& row : rows )
    {
        EXPECT_TRUE( row.leftShown ? Near( picture.GetPixel( 110, row.y + 10 ), 255, 0, 0 )
                                   : Near( picture.GetPixel( 110, row.y + 10 ), 0, 0, 0 ) )
            << row.why;
        EXPECT_TRUE( row.rightShown ? Near( picture.GetPixel( 130, row.y + 10 ), 0, 255, 0 )
                                    : Near( picture.GetPixel( 130, row.y + 10 ), 0, 0, 0 ) )
            << row.why;
    }
}

// A sprite file that says "Zoomable" 0 keeps its sprite where it is on the screen while the
// view zooms; one that says 1, or nothing, is zoomed with the view.
TEST( SpriteFactoryFrame, ASpriteThatIsNotZoomableStaysAtItsPlaceOnTheScreen )
{
    testsupport::CScreenFrame frame;
    const std::string red = frame.SolidPng( "red.png", 40, 40, { 255, 0, 0, 255 } );
    const auto spriteAt = [&frame, &red]( const std::string& name, int x, const std::string& zoomable ) {
        return frame.WriteFile( name + ".xml", "<Sprite><ImageFilename>" + red + "</ImageFilename><ImageRect x='" +
                                                   std::to_string( x ) + "' y='20' w='40' h='40'/>" + zoomable +
                                                   "</Sprite>" );
    };
    // All three use red.png at y 20, 40 by 40; the two at x 20 are zoomable and the one at x 160
    // says Zoomable 0.
    CSmartPtr<CSprite> zoomed( Factory()->GetSprite( spriteAt( "zoomed", 20, "" ) ) );
    CSmartPtr<CSprite> zoomedToo( Factory()->GetSprite( spriteAt( "zoomed_too", 20, "<Zoomable>1</Zoomable>" ) ) );
    CSmartPtr<CSprite> fixed( Factory()->GetSprite( spriteAt( "fixed", 160, "<Zoomable>0</Zoomable>" ) ) );
    testsupport::CDoublingCamera camera;
    // The camera is installed only for this draw and reset right after, since Gfx::myCamera is
    // used by every later draw.
    ceng::Gfx::myCamera = &camera;
    const platform::CFrameImage picture = frame.Draw();
    ceng::Gfx::myCamera = nullptr;

    // Doubled, the zoomed sprites span 40..119, so (100, 100) is red and (30, 30) empty. The fixed
    // one keeps 160..199 by 20..59, and (330, 50) lies where doubling would have put it, 320..399
    // by 40..119.
    const testsupport::CPixelCase pixels[] = {
        { 30, 30, 0, 0, 0, "the zoomed sprites left their own place" },
        { 100, 100, 255, 0, 0, "and cover twice their size from twice their corner" },
        { 170, 30, 255, 0, 0, "the fixed one stays where its file puts it" },
        { 195, 55, 255, 0, 0, "at its own size" },
        { 205, 30, 0, 0, 0, "and no larger" },
        { 330, 50, 0, 0, 0, "not where the view would have taken it" },
    };
    testsupport::ExpectPixels( picture, pixels );
}

} // namespace
