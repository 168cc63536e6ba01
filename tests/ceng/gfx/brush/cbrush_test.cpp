/*
 * Tests CBrush and CBrushImage. It covers naming brush types and reading brushes from XML: mask
 * images, scatter, angle jitter and Repeat spacing. It checks how the stamp size is derived from
 * these, the cache of mask images shared between brushes by file name, and which brush files and
 * mask pictures may be read. It also checks how parsed brush files are cached and how stamps are
 * drawn into a sprite. BrushTest installs a fake graphics factory with two masks and clears the
 * shared images on entry and exit, so each test starts with no loads. BrushDrawTest adds a 200 x
 * 100 memory surface whose stamper records every stamp. Tests that compare centres seed the
 * generators alike before each run.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ceng/gfx/brush/cbrush.h"
#include "ceng/gfx/brush/cbrushimage.h"
#include "ceng/gfx/brush/colormixers.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/random/random.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/work/workmeter.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlloadscope.h"
#include "support/fake_work_meter.h"
#include "support/log_capture.h"
#include "support/memory_surface.h"
#include "support/temp_folder.h"

using ceng::CBrush;
using ceng::CPoint;
typedef ceng::math::CVector2<float> Vec;
typedef ceng::CColor<unsigned char> Color;

namespace {

// Masks the fake factory hands out: their alpha is the mask.
class BrushTest : public ::testing::Test
{
protected:
    BrushTest()
    {
        // The first call of Random seeds both generators from the clock: get it over with, so
        // that a test's own seed holds.
        ceng::Random( 0, 1 );
        // Masks an earlier test's brushes left shared would be found without a load.
        CBrush::ForgetSharedImages();
        // The size checks below come from these sides: the square mask is 16 x 16 at alpha 200,
        // and the wide one 32 x 8 at alpha 100.
        factory.AddImage( "data/square.png", 16, 16, Color( 0, 0, 0, 200 ) );
        factory.AddImage( "data/wide.png", 32, 8, Color( 0, 0, 0, 100 ) );
    }
    // Nor do later brushes find this factory's masks.
    ~BrushTest() override { CBrush::ForgetSharedImages(); }

    // A brush read from XML text.
    CBrush Read( const std::string& xml )
    {
        // Loads into a fresh default brush, so any setting the XML leaves out keeps its default.
        CBrush brush;
        ceng::XmlLoadFromMemory( brush, xml, "Brush" );
        return brush;
    }

    // Stamp centres of one segment.
    static std::vector<Vec> Centres( CBrush& brush, const CPoint<int>& from, const CPoint<int>& to )
    {
        // UncompressLine appends to the vector it is given, so each call here starts from an empty
        // one and returns only this segment's centres.
        std::vector<Vec> centres;
        CBrush::UncompressLine( from, to, &brush, centres );
        return centres;
    }

    testsupport::CFakeGfxFactory factory;
    testsupport::CLogCapture log;
};

// asString gives "" for any number outside 0..2. fromString is case-sensitive and returns
// brush_quillo for any name it does not know.
TEST( Brush, NamesItsTypes )
{
    EXPECT_EQ( CBrush::asString( CBrush::brush_quillo ), "brush_quillo" );
    EXPECT_EQ( CBrush::asString( CBrush::brush_normal_alpha ), "brush_normal_alpha" );
    EXPECT_EQ( CBrush::asString( CBrush::brush_eraser ), "brush_eraser" );
    EXPECT_EQ( CBrush::asString( 3 ), "" );
    EXPECT_EQ( CBrush::asString( -1 ), "" );
    EXPECT_EQ( CBrush::fromString( "brush_normal_alpha" ), CBrush::brush_normal_alpha );
    EXPECT_EQ( CBrush::fromString( "brush_eraser" ), CBrush::brush_eraser );
    EXPECT_EQ( CBrush::fromString( "brush_quillo" ), CBrush::brush_quillo );
    EXPECT_EQ( CBrush::fromString( "Brush_Eraser" ), CBrush::brush_quillo ) << "any other name";
}

// A default brush has no masks, a 20 x 20 stamp and a buffer of half that. UncompressLine adds no
// centres for an empty brush or for a null one.
TEST( Brush, StartsEmptyWithATwentyPixelStamp )
{
    CBrush brush;
    EXPECT_TRUE( brush.IsEmpty() );
    EXPECT_EQ( brush.GetMaxSize(), CPoint<int>( 20, 20 ) );
    EXPECT_EQ( brush.GetBufferSize(), CPoint<int>( 10, 10 ) );

    std::vector<Vec> centres;
    CBrush::UncompressLine( CPoint<int>( 0, 0 ), CPoint<int>( 100, 0 ), &brush, centres );
    CBrush::UncompressLine( CPoint<int>( 0, 0 ), CPoint<int>( 100, 0 ), nullptr, centres );
    EXPECT_TRUE( centres.empty() ) << "an empty brush steps nowhere";
}

TEST_F( BrushTest, SizesItsStampFromTheLargestMaskAndTheScatter )
{
    CBrush brush = Read( "<Brush type=\"brush_eraser\">\n"
                         "<BrushImage image_file=\"data/square.png\">\n</BrushImage>\n"
                         "<BrushImage image_file=\"data/wide.png\">\n</BrushImage>\n"
                         "<ScatterVector x=\"2\" y=\"3\">\n</ScatterVector>\n"
                         "<Repeat>\n10\n</Repeat>\n</Brush>\n" );
    EXPECT_FALSE( brush.IsEmpty() );
    // sqrt(32^2 + 16^2) = 35.78, plus the scatter of each axis.
    EXPECT_EQ( brush.GetMaxSize(), CPoint<int>( 38, 39 ) );
    // The buffer is half the stamp in integer division: 38 / 2 and 39 / 2 are both 19.
    EXPECT_EQ( brush.GetBufferSize(), CPoint<int>( 19, 19 ) );
    EXPECT_TRUE( log.lines.empty() );
}

TEST_F( BrushTest, SharesMaskImagesBetweenBrushes )
{
    const std::string xml = "<Brush>\n<BrushImage image_file=\"data/square.png\">\n</BrushImage>\n"
                            "<Repeat>\n10\n</Repeat>\n</Brush>\n";
    CBrush first = Read( xml );
    CBrush second = Read( xml );
    CBrush copy = first;
    // Two reads of the same file name and a copy of a brush load the mask once, since shared
    // images are keyed by file name.
    EXPECT_EQ( factory.myLoads, std::vector<std::string>{ "data/square.png" } ) << "one load per file name";
    EXPECT_FALSE( copy.IsEmpty() );
}

// The shared images have ten slots. Of eleven names only ten are loaded; the eleventh brush image
// is the one in the first slot, mask0, so it is written last.
TEST_F( BrushTest, AnEleventhMaskFileReusesTheFirstSlot )
{
    std::string xml = "<Brush>\n";
    for( int i = 0; i < 11; ++i )
    {
        factory.AddImage( "data/mask" + std::to_string( i ) + ".png", 4, 4, Color( 0, 0, 0, 255 ) );
        xml += "<BrushImage image_file=\"data/mask" + std::to_string( i ) + ".png\">\n</BrushImage>\n";
    }
    CBrush brush = Read( xml + "<Repeat>\n10\n</Repeat>\n</Brush>\n" );
    EXPECT_EQ( factory.myLoads.size(), 10u ) << "the cache holds ten";

    std::string written;
    ceng::XmlSaveToMemory( brush, written, "Brush" );
    const size_t last = written.rfind( "image_file=" );
    // 27 is the length of image_file="data/mask0.png": 11 for the attribute name, 14 for the path
    // and 2 for the quotes.
    EXPECT_EQ( written.substr( last, 27 ), "image_file=\"data/mask0.png\"" ) << written;
}

TEST_F( BrushTest, SkipsMaskFilesThatCannotBeLoaded )
{
    // The missing file and the BrushImage without image_file each log one warning; the second
    // names "". Neither adds a mask, so the brush stays empty and places no centres.
    CBrush brush = Read( "<Brush>\n<BrushImage image_file=\"data/missing.png\">\n</BrushImage>\n"
                         "<BrushImage>\n</BrushImage>\n<Repeat>\n10\n</Repeat>\n</Brush>\n" );
    EXPECT_TRUE( brush.IsEmpty() );
    EXPECT_TRUE( log.Contains( "[WARNING] Brush image \"data/missing.png\" cannot be loaded" ) );
    EXPECT_TRUE( log.Contains( "[WARNING] Brush image \"\" cannot be loaded" ) ) << "no image_file attribute";
    EXPECT_TRUE( Centres( brush, CPoint<int>( 0, 0 ), CPoint<int>( 50, 0 ) ).empty() );
}

// max_brush_image_side bounds each side of a mask. Each case clears the shared images and the load
// record, then reads the brush three times. A mask over the bound is left out and is warned about
// only once across the three reads. When the factory tells sizes (myTellsSizes), an oversized mask
// is never decoded; otherwise it is decoded, then left out. Leaving a mask out is not a load
// failure, so no cannot-be-loaded line appears.
TEST_F( BrushTest, AMaskWiderOrHigherThanTheBoundIsLeftOutWithOneWarningAndUndecodedWhenItsSizeIsKnown )
{
    const int side = ceng::max_brush_image_side;
    const struct
    {
        int w;
        int h;
        bool tellsSize;
        bool kept;
    } cases[] = {
        { side, side, true, true },        { side + 1, 4, true, false },  { 4, side + 1, true, false },
        { side + 1, side + 1, false, false }, { 2048, 2048, true, false }, { side, side, false, true },
    };
    for( const auto& c : cases )
    {
        CBrush::ForgetSharedImages();
        factory.myLoads.clear();
        factory.myTellsSizes = c.tellsSize;
        const std::string file = "data/mask" + std::to_string( c.w ) + "x" + std::to_string( c.h ) + ".png";
        factory.AddImage( file, c.w, c.h, Color( 0, 0, 0, 255 ) );
        const std::string xml = "<Brush>\n<BrushImage image_file=\"" + file + "\">\n</BrushImage>\n"
                                "<BrushImage image_file=\"data/square.png\">\n</BrushImage>\n<Repeat>\n10\n</Repeat>\n</Brush>\n";
        log.lines.clear();
        // Every drawing of a level reads its brush again.
        for( int read = 0; read < 3; ++read )
        {
            const CBrush brush = Read( xml );
            // wide is the longer of the checked mask's sides and square.png's 16; the stamp
            // reaches it only when the checked mask was kept.
            const int wide = std::max( std::max( c.w, c.h ), 16 );
            EXPECT_EQ( brush.GetMaxSize().x >= wide, c.kept ) << file << ": the largest stamp";
        }
        size_t said = 0;
        for( const std::string& line : log.lines )
            said += line.find( "more than " + std::to_string( side ) + " a side" ) != std::string::npos;
        EXPECT_EQ( said, c.kept ? 0u : 1u ) << file;
        if( !c.kept )
        {
            EXPECT_TRUE( log.Contains( "[WARNING] Brush image \"" + file + "\" is " + std::to_string( c.w ) + " x " +
                                       std::to_string( c.h ) + " pixels, more than " + std::to_string( side ) +
                                       " a side; the brush goes without it.\n" ) );
        }
        EXPECT_FALSE( log.Contains( "cannot be loaded" ) ) << file;
        const bool decoded = std::count( factory.myLoads.begin(), factory.myLoads.end(), file ) > 0;
        EXPECT_EQ( decoded, c.kept || !c.tellsSize ) << file << ": a known size is refused before decoding";
    }
}

TEST_F( BrushTest, ARepeatOfZeroOrLessStepsOnePixelAndWarns )
{
    // A missing Repeat, 0 and -2 each log a warning and fall back to one-pixel steps, so a 3 px
    // segment gives 3 centres.
    for( const char* repeat : { "", "<Repeat>\n0\n</Repeat>\n", "<Repeat>\n-2\n</Repeat>\n" } )
    {
        log.lines.clear();
        CBrush brush = Read( std::string( "<Brush>\n<BrushImage image_file=\"data/square.png\">\n</BrushImage>\n" ) + repeat
                             + "</Brush>\n" );
        EXPECT_TRUE( log.Contains( "[WARNING] Brush \"Repeat\" of " ) ) << repeat;
        EXPECT_EQ( Centres( brush, CPoint<int>( 0, 0 ), CPoint<int>( 0, 3 ) ).size(), 3u ) << repeat;
    }
}

// Checks that the written XML holds each setting as read, then reads it back. The copy has the
// same stamp size, and with the generator seeded alike before each run it gives the same centres.
TEST_F( BrushTest, WritesWhatItReads )
{
    CBrush brush = Read( "<Brush type=\"brush_normal_alpha\">\n"
                         "<BrushImage image_file=\"data/square.png\">\n</BrushImage>\n"
                         "<BrushImage image_file=\"data/wide.png\">\n</BrushImage>\n"
                         "<ScatterVector x=\"0.5\" y=\"1.5\">\n</ScatterVector>\n"
                         "<AngleJitter>\n0.25\n</AngleJitter>\n<Repeat>\n3\n</Repeat>\n</Brush>\n" );
    std::string written;
    ceng::XmlSaveToMemory( brush, written, "Brush" );
    for( const char* part : { "<Brush type=\"brush_normal_alpha\"", "<BrushImage image_file=\"data/square.png\"",
                               "<BrushImage image_file=\"data/wide.png\"", "<ScatterVector x=\"0.5\" y=\"1.5\"",
                               "<AngleJitter>\n0.25\n</AngleJitter>", "<Repeat>\n3\n</Repeat>" } )
        EXPECT_NE( written.find( part ), std::string::npos ) << part << " in\n" << written;

    CBrush again = Read( written );
    EXPECT_EQ( again.GetMaxSize(), brush.GetMaxSize() );
    ceng::LGMRandom::SetSeed( 99 );
    const std::vector<Vec> first = Centres( brush, CPoint<int>( 0, 0 ), CPoint<int>( 40, 30 ) );
    ceng::LGMRandom::SetSeed( 99 );
    const std::vector<Vec> second = Centres( again, CPoint<int>( 0, 0 ), CPoint<int>( 40, 30 ) );
    EXPECT_EQ( first, second );
    // From (0,0) to (40,30) is 50 px; at spacing 3 the stamps fall at 3, 6, ..., 48, which makes
    // 16.
    EXPECT_EQ( first.size(), 16u ) << "50 px at 3 px";
}

// Brush files are read only from the game's data folder or the player's folder, both set through
// environment variables. Relative names are looked up there, not in the working folder, which is
// moved elsewhere. The cases cover absolute paths, /proc paths and symlinks that resolve outside,
// device files, names with "..", a FIFO, and a sparse file over 1 MiB. Each refusal logs exactly
// one warning naming the file and its reason, and reads nothing. The same rule stops a mask
// picture outside both folders.
TEST_F( BrushTest, BrushFilesAndTheirPicturesComeOnlyFromTheGamesDataOrThePlayersFolder )
{
    testsupport::CTempFolder bundle;
    testsupport::CScopedEnv bundleEnv( "QUILLO_BUNDLE", bundle.Path().c_str() );
    testsupport::CTempFolder documents;
    testsupport::CScopedEnv documentsEnv( "QUILLO_DOCUMENTS", documents.Path().c_str() );
    testsupport::CTempFolder elsewhere;
    const std::string brush = "<Brush>\n<BrushImage image_file=\"data/square.png\">\n</BrushImage>\n</Brush>\n";
    const std::string inBundle = bundle.Write( "data/brush.xml", brush ).string();
    const std::string mine = documents.Write( "mine.xml", brush ).string();
    const std::string outside = elsewhere.Write( "brush.xml", brush ).string();
    std::filesystem::create_symlink( outside, documents.Path() / "link.xml" );
    std::filesystem::create_directory_symlink( elsewhere.Path(), documents.Path() / "out" );
    const std::filesystem::path pipe = documents.Path() / "pipe.xml";
    // A FIFO exists under the name but is not a regular file, so it must be refused by its type.
    ASSERT_EQ( mkfifo( pipe.c_str(), 0600 ), 0 );
    // A sparse file of gigabytes: refused by its size, never read.
    std::filesystem::resize_file( documents.Write( "huge.xml", brush ), std::uintmax_t( 4 ) << 30 );
    // The working folder lies outside both.
    std::filesystem::current_path( elsewhere.Path() );
    const std::string outsideFolders = "is refused: it lies outside the game's data and the player's folder";
    const std::string parent = "is refused: a name with \"..\" may lead out";
    const struct
    {
        std::string file;
        std::string why; // "" when read
    } cases[] = {
        { "data/brush.xml", "" },
        { inBundle, "" },
        { "mine.xml", "" },
        { mine, "" },
        { outside, outsideFolders },
        { "/" + outside, outsideFolders },
        { "/proc/self/root" + outside, outsideFolders },
        { "/proc/self/cwd/brush.xml", outsideFolders },
        { "link.xml", outsideFolders },
        { documents.Path().string() + "/out/brush.xml", outsideFolders },
        { "/etc/passwd", outsideFolders },
        { "/dev/zero", outsideFolders },
        { "data/../../../../../../etc/passwd", parent },
        { "bundle/../mine.xml", parent },
        { "..", parent },
        { "pipe.xml", "the file is not a regular file" },
        { "huge.xml", "the file is more than 1048576 bytes" },
    };
    for( const auto& c : cases )
    {
        log.lines.clear();
        const size_t reads = ceng::XmlFilesRead();
        std::unique_ptr<CBrush> loaded( CBrush::LoadFromFile( c.file ) );
        // The result is dereferenced without a check: a refused file still gives a brush, one
        // whose stamp stays at the default 20. A stamp over 20 therefore means the file was read.
        EXPECT_EQ( loaded->GetMaxSize().x > 20, c.why.empty() ) << c.file;
        if( c.why.empty() )
            continue;
        EXPECT_EQ( ceng::XmlFilesRead(), reads ) << c.file << ": nothing is read";
        ASSERT_EQ( log.lines.size(), 1u ) << c.file;
        const std::string& line = log.lines.front();
        EXPECT_EQ( line.compare( 0, 10, "[WARNING] " ), 0 ) << line;
        EXPECT_NE( line.find( c.why ), std::string::npos ) << c.file << ": " << line;
        EXPECT_NE( line.find( std::filesystem::path( c.file ).filename().string() ), std::string::npos )
            << "the file is named: " << line;
    }

    log.lines.clear();
    factory.myLoads.clear();
    // The factory knows this picture, so an empty load record means the folder rule stopped it,
    // not a missing image.
    const std::string far = elsewhere.Write( "mask.png" ).string();
    factory.AddImage( far, 16, 16, Color( 0, 0, 0, 200 ) );
    CBrush picture = Read( "<Brush>\n<BrushImage image_file=\"" + far + "\">\n</BrushImage>\n</Brush>\n" );
    EXPECT_TRUE( factory.myLoads.empty() ) << "the picture outside is not loaded";
    EXPECT_TRUE( log.Contains( "[WARNING] Brush: the file \"" + far + "\" is refused" ) );
}

// Every name here reaches the same file: relative, absolute, with doubled slashes or ".", through
// a directory symlink loop, a file symlink, a hard link, and with up to 299 slashes. All of them
// parse the file once in total, so the cache is keyed by the file itself rather than by its
// spelling. A file symlink inside the player's folder is accepted, unlike one leading out. The 23
// is the 16 x 16 mask's diagonal, 22.63, rounded up.
TEST_F( BrushTest, EverySpellingOfABrushFileIsParsedOnceUntilTheFileChanges )
{
    testsupport::CTempFolder documents;
    testsupport::CScopedEnv documentsEnv( "QUILLO_DOCUMENTS", documents.Path().c_str() );
    const std::string dir = documents.Path().string();
    const std::string file = documents.Write( "brush.xml", "<Brush>\n<BrushImage image_file=\"data/square.png\">\n"
                                                           "</BrushImage>\n<Repeat>\n2\n</Repeat>\n</Brush>\n" )
                                 .string();
    std::filesystem::create_symlink( file, dir + "/link.xml" );
    std::filesystem::create_directory( dir + "/sub" );
    std::filesystem::create_directory_symlink( dir, dir + "/sub/up" );
    ASSERT_EQ( ::link( file.c_str(), ( dir + "/hard.xml" ).c_str() ), 0 );
    // The player's folder runs a name's components together: "b/rush.xml" is "brush.xml".
    std::vector<std::string> names = { "brush.xml", file,       dir + "//brush.xml", dir + "/./brush.xml",
                                       dir + "/sub/up/brush.xml", "link.xml", "hard.xml" };
    // Hundreds of spellings, as a hostile level may give.
    for( int i = 1; i < 300; ++i )
        names.push_back( "b" + std::string( static_cast<size_t>( i ), '/' ) + "rush.xml" );

    const size_t reads = ceng::XmlFilesRead();
    for( const std::string& name : names )
    {
        CBrush brush;
        brush.ReadFile( name );
        EXPECT_EQ( brush.GetMaxSize(), CPoint<int>( 23, 23 ) ) << name;
    }
    EXPECT_EQ( ceng::XmlFilesRead() - reads, 1u );
    EXPECT_TRUE( log.lines.empty() ) << log.lines.front();

    // Written again (by a save, as a new file under the name): the new contents are read.
    const std::string fresh =
        documents.Write( "brush.new", "<Brush>\n<BrushImage image_file=\"data/wide.png\">\n</BrushImage>\n</Brush>\n" ).string();
    // rename puts a new file under the old name, and the next read gets its contents and the wide
    // mask.
    std::filesystem::rename( fresh, file );
    CBrush brush;
    brush.ReadFile( "b/rush.xml" );
    EXPECT_EQ( brush.GetMaxSize(), CPoint<int>( 33, 33 ) ) << "sqrt(32 * 32 + 8 * 8) = 33";
}

// Parsed brush files are kept up to 1 MiB in total, the least recently used going first; three
// files of 409600 bytes pass the bound. Trace: a and b are read once each (2 reads) and then
// found. Reading a makes it the most recent; c is read and b, used longest ago, is dropped (1). a
// and c are found again (0), and b must be read again (1).
TEST_F( BrushTest, KeptBrushFilesComeToAtMostOneMebibyte )
{
    testsupport::CTempFolder documents;
    testsupport::CScopedEnv documentsEnv( "QUILLO_DOCUMENTS", documents.Path().c_str() );
    // Three brushes of 400 KiB each (a comment fills them): two fit, the third pushes out
    // the least recently used.
    const std::string padding = "<!--" + std::string( 400 << 10, '-' ) + "-->";
    for( const char* name : { "a.xml", "b.xml", "c.xml" } )
        documents.Write( name, "<Brush>" + padding + "<BrushImage image_file=\"data/square.png\"/></Brush>" );
    // Returns how many files the XML reader parsed while reading the given names in order.
    const auto readsOf = [&]( const std::vector<std::string>& names ) {
        const size_t reads = ceng::XmlFilesRead();
        for( const std::string& name : names )
        {
            CBrush brush;
            brush.ReadFile( name );
            EXPECT_FALSE( brush.IsEmpty() ) << name;
        }
        return ceng::XmlFilesRead() - reads;
    };
    EXPECT_EQ( readsOf( { "a.xml", "b.xml", "a.xml", "b.xml" } ), 2u );
    EXPECT_EQ( readsOf( { "a.xml", "c.xml" } ), 1u ) << "c pushes out b, used before a";
    EXPECT_EQ( readsOf( { "a.xml", "c.xml" } ), 0u );
    EXPECT_EQ( readsOf( { "b.xml" } ), 1u );
}

// Every drawing of a level names its brush: in a load each name is looked up once, and what it
// gave, a tree or nothing, comes back at its later namings without a look at the file system.
// Missing brush files are told in one line with their count, as missing sprite files are.
TEST_F( BrushTest, InALoadEachBrushNameIsLookedUpOnceAndMissingFilesAreToldInOneLine )
{
    // Inside the load scope, with repeats folded, 250 drawings look up each name once. The
    // file-call charge on the fake meter after those 250 equals the charge after 750 more, in
    // which every name repeats. Missing names cycle through absent_0 to absent_249. The log ends
    // with two lines: the warning, then the same warning marked with 250.
    testsupport::CTempFolder documents;
    testsupport::CScopedEnv documentsEnv( "QUILLO_DOCUMENTS", documents.Path().c_str() );
    documents.Write( "brush.xml", "<Brush>\n<BrushImage image_file=\"data/square.png\">\n</BrushImage>\n<Repeat>\n2\n"
                                  "</Repeat>\n</Brush>\n" );
    const size_t reads = ceng::XmlFilesRead();
    testsupport::CFakeWorkMeter meter;
    const auto drawings = [&]( int count ) {
        for( int i = 0; i < count; ++i )
        {
            CBrush drawn;
            drawn.ReadFile( "brush.xml" );
            EXPECT_FALSE( drawn.IsEmpty() );
            CBrush missing;
            missing.ReadFile( "absent_" + std::to_string( i % 250 ) + ".xml" );
            EXPECT_TRUE( missing.IsEmpty() );
        }
        return meter.charged[ ceng::EWork::file_call ];
    };
    {
        const ceng::CXmlLoadScope load( "Level" );
        const ceng::CLogRepeatFold repeats;
        const size_t looks = drawings( 250 );
        EXPECT_EQ( drawings( 750 ), looks ) << "no name looked up again";
    }
    EXPECT_EQ( ceng::XmlFilesRead() - reads, 1u ) << "the brush file read once";
    const std::string told = "[WARNING] Brush files not found (the first \"absent_0.xml\"); drawings of them draw "
                             "nothing.";
    EXPECT_EQ( log.lines, ( std::vector<std::string>{ told + "\n", told + " (250 times)\n" } ) );
}

// A second load into the same brush keeps what the new XML leaves out. The Repeat of 10 stays, so
// there is no warning and 30 px gives 3 centres. In the first read 22.63 + 4 rounds up to 27.
TEST_F( BrushTest, KeepsSettingsTheFileDoesNotHave )
{
    CBrush brush = Read( "<Brush>\n<BrushImage image_file=\"data/square.png\">\n</BrushImage>\n"
                         "<ScatterVector x=\"4\">\n</ScatterVector>\n<Repeat>\n10\n</Repeat>\n</Brush>\n" );
    // Only x is given: y keeps 0, so the stamp grows by 4 across only.
    EXPECT_EQ( brush.GetMaxSize(), CPoint<int>( 27, 23 ) );
    ceng::XmlLoadFromMemory( brush, std::string( "<Brush>\n<BrushImage image_file=\"data/wide.png\">\n</BrushImage>\n</Brush>\n" ),
                             "Brush" );
    EXPECT_TRUE( log.lines.empty() ) << "the spacing of 10 stays: " << log.lines.front();
    EXPECT_EQ( Centres( brush, CPoint<int>( 0, 0 ), CPoint<int>( 0, 30 ) ).size(), 3u );
}

} // namespace

namespace {

using testsupport::CMemorySurface;
using testsupport::CStampRecorder;

// A brush drawing into a 200 x 100 memory image at (0, 0) that records its stamps. The
// sprite gives its image back to the fake factory, which leaves it to the fixture.
class BrushDrawTest : public BrushTest
{
protected:
    // The stamper is set before any drawing so every stamp is recorded. image is declared before
    // target, so it is built before target takes its address and outlives it.
    BrushDrawTest() : image( 200, 100 ), target( &image ) { image.myStamper = &stamps; }

    // Positions in the order the stamps were drawn.
    std::vector<CPoint<int> > StampPositions() const
    {
        std::vector<CPoint<int> > positions;
        for( const CStampRecorder::CStamp& stamp : stamps.myStamps )
            positions.push_back( stamp.position );
        return positions;
    }

    CStampRecorder stamps;
    CMemorySurface image;
    ceng::CSprite target;
};

// Settings no brush can use: each is named in a warning and falls back, and the brush still
// paints a stroke without aborting or overflowing.
TEST_F( BrushDrawTest, SettingsOutOfRangeAreNamedAndFallBack )
{
    struct Case
    {
        std::string settings;
        std::string warning;
    };
    // The limits named are AngleJitter from -1 to 1 of a turn, each ScatterVector axis from 0 to
    // 100 px, and Repeat above 0; infinities and nan are included. Each case logs exactly one
    // warning and keeps the stamp within the 16 x 16 mask's 23 plus at most 100 of scatter. Each
    // still draws at least 25 stamps over the two 50 px segments at a spacing of 1 or 2 pixels.
    const std::vector<Case> cases = {
        { "<AngleJitter>\nnan\n</AngleJitter>", "\"AngleJitter\" of nan is not a fraction of a turn from -1 to 1; stamps are not turned" },
        { "<AngleJitter>\ninf\n</AngleJitter>", "\"AngleJitter\" of inf is not a fraction" },
        { "<AngleJitter>\n-inf\n</AngleJitter>", "\"AngleJitter\" of -inf is not a fraction" },
        { "<AngleJitter>\n1e38\n</AngleJitter>", "\"AngleJitter\" of 1e+38 is not a fraction" },
        { "<ScatterVector x=\"1e38\" y=\"2\">\n</ScatterVector>",
          "\"ScatterVector\" of 1e+38 is not a distance from 0 to 100 pixels; stamps are not scattered" },
        { "<ScatterVector x=\"1\" y=\"101\">\n</ScatterVector>", "\"ScatterVector\" of 101 is not a distance" },
        { "<ScatterVector x=\"-3\" y=\"1\">\n</ScatterVector>", "\"ScatterVector\" of -3 is not a distance" },
        { "<Repeat>\nnan\n</Repeat>", "\"Repeat\" of nan is not a number above 0; stamps are 1 pixel apart" },
        { "<Repeat>\ninf\n</Repeat>", "\"Repeat\" of inf is not a number above 0" },
    };
    for( const Case& c : cases )
    {
        log.lines.clear();
        stamps.myStamps.clear();
        // A repeat of 2 unless the case gives its own.
        const std::string repeat = c.settings.find( "<Repeat>" ) == std::string::npos ? "<Repeat>\n2\n</Repeat>\n" : "";
        CBrush brush = Read( "<Brush>\n<BrushImage image_file=\"data/square.png\">\n</BrushImage>\n" + repeat + c.settings +
                             "\n</Brush>\n" );
        EXPECT_TRUE( log.Contains( "[WARNING] Brush " + c.warning ) ) << c.settings;
        EXPECT_EQ( log.lines.size(), 1u ) << c.settings;
        // A 16 x 16 mask is 23 across its diagonal; the scatter adds at most 100.
        EXPECT_LE( brush.GetMaxSize().x, 23 + 100 ) << c.settings;
        EXPECT_LE( brush.GetMaxSize().y, 23 + 100 ) << c.settings;
        CBrush::DrawLine( CPoint<int>( 0, 0 ), CPoint<int>( 40, 30 ), &brush, &target );
        CBrush::DrawLine( CPoint<int>( 40, 30 ), CPoint<int>( 80, 0 ), &brush, &target );
        EXPECT_GE( stamps.myStamps.size(), 25u ) << c.settings;
    }

    log.lines.clear();
    // A brush given a source name puts it after "Brush" in its warnings.
    CBrush named;
    named.SetSourceName( "data/gfx/odd_brush.xml" );
    ceng::XmlLoadFromMemory( named, std::string( "<Brush>\n<AngleJitter>\n-inf\n</AngleJitter>\n</Brush>\n" ), "Brush" );
    EXPECT_TRUE( log.Contains( "[WARNING] Brush \"data/gfx/odd_brush.xml\": \"AngleJitter\" of -inf is not a fraction" ) );
}

// Copies of one brush, with both generators seeded alike (LGMRandom and the C library's rand),
// make DrawLine and UncompressLine agree. Each drawn stamp's position is the centre rounded half
// up. An AngleJitter of 1 turns the masks, so some stamp is not 16 x 16, or is wider than 16.
TEST_F( BrushDrawTest, UncompressLineGivesTheCentresDrawLinePaintsForTheSameSeed )
{
    const std::string xml = "<Brush>\n<BrushImage image_file=\"data/square.png\">\n</BrushImage>\n"
                            "<BrushImage image_file=\"data/wide.png\">\n</BrushImage>\n"
                            "<ScatterVector x=\"1.5\" y=\"2.5\">\n</ScatterVector>\n"
                            "<AngleJitter>\n1\n</AngleJitter>\n<Repeat>\n7\n</Repeat>\n</Brush>\n";
    const std::vector<CPoint<int> > stroke = { CPoint<int>( 10, 10 ), CPoint<int>( 60, 15 ), CPoint<int>( 62, 16 ),
                                               CPoint<int>( 90, 80 ), CPoint<int>( 150, 20 ) };
    CBrush drawn = Read( xml );
    CBrush measured = drawn;

    ceng::LGMRandom::SetSeed( 4242 );
    srand( 7 );
    for( size_t i = 1; i < stroke.size(); ++i )
        CBrush::DrawLine( stroke[ i - 1 ], stroke[ i ], &drawn, &target );
    ceng::LGMRandom::SetSeed( 4242 );
    srand( 7 );
    std::vector<Vec> centres;
    for( size_t i = 1; i < stroke.size(); ++i )
        CBrush::UncompressLine( stroke[ i - 1 ], stroke[ i ], &measured, centres );

    std::vector<CPoint<int> > rounded;
    for( const Vec& centre : centres )
        rounded.push_back( CPoint<int>( static_cast<int>( centre.x + 0.5f ), static_cast<int>( centre.y + 0.5f ) ) );
    EXPECT_GT( rounded.size(), 20u );
    EXPECT_EQ( StampPositions(), rounded );
    // Turned stamps: the jitter changed the masks' sizes along the way.
    bool turned = false;
    for( const CStampRecorder::CStamp& stamp : stamps.myStamps )
        turned = turned || stamp.width != stamp.height || stamp.width > 16;
    EXPECT_TRUE( turned );
}

// DrawOnce takes the point in the target's coordinates. With the sprite moved to (5,7), the point
// (50,60) lands at (45,53) in its image. A brush read without a type uses brush_quillo's mixer. A
// null brush, a null target or an empty brush draws nothing.
TEST_F( BrushDrawTest, StampsInTheTargetsCoordinatesWithTheBrushColour )
{
    CBrush brush = Read( "<Brush>\n<BrushImage image_file=\"data/square.png\">\n</BrushImage>\n<Repeat>\n10\n</Repeat>\n</Brush>\n" );
    brush.SetDrawingColor( Color( 10, 20, 30, 0 ) );
    target.MoveTo( 5, 7 );
    CBrush::DrawOnce( CPoint<int>( 50, 60 ), &brush, &target );
    ASSERT_EQ( stamps.myStamps.size(), 1u );
    const CStampRecorder::CStamp& stamp = stamps.myStamps[ 0 ];
    EXPECT_EQ( stamp.position, CPoint<int>( 45, 53 ) );
    EXPECT_EQ( stamp.colour, Color( 10, 20, 30, 255 ) ) << "an alpha of 0 is taken as opaque";
    EXPECT_EQ( stamp.maxAlpha, 255 );
    EXPECT_EQ( stamp.width, 16 );
    EXPECT_EQ( stamp.mixer, ceng::GetColorMixer( CBrush::brush_quillo ) );

    CBrush::DrawOnce( CPoint<int>( 50, 60 ), &brush, nullptr );
    CBrush::DrawOnce( CPoint<int>( 50, 60 ), nullptr, &target );
    CBrush empty;
    CBrush::DrawLine( CPoint<int>( 0, 0 ), CPoint<int>( 100, 0 ), &empty, &target );
    EXPECT_EQ( stamps.myStamps.size(), 1u );
}

// Points map through the sprite's position and scale. (110,70) minus (10,20) is (100,50); the
// sprite is twice as wide and half as high as its image, so x halves to 50 and y doubles to 100.
TEST_F( BrushDrawTest, MapsPointsIntoAResizedSpritesImage )
{
    CBrush brush = Read( "<Brush>\n<BrushImage image_file=\"data/square.png\">\n</BrushImage>\n<Repeat>\n10\n</Repeat>\n</Brush>\n" );
    target.MoveTo( 10, 20 );
    target.Resize( 400, 50 ); // twice as wide, half as high as its 200 x 100 image
    CBrush::DrawOnce( CPoint<int>( 110, 70 ), &brush, &target );
    ASSERT_EQ( stamps.myStamps.size(), 1u );
    EXPECT_EQ( stamps.myStamps[ 0 ].position, CPoint<int>( 50, 100 ) );
}

// Masks are shared by file name, and reading a brush sets the mixer on the shared image. So after
// the normal brush is read, the eraser brush draws with the normal mixer.
TEST_F( BrushDrawTest, TheLastBrushReadSetsTheMixerOfSharedImages )
{
    const std::string images = "<BrushImage image_file=\"data/square.png\">\n</BrushImage>\n<Repeat>\n10\n</Repeat>\n</Brush>\n";
    CBrush eraser = Read( "<Brush type=\"brush_eraser\">\n" + images );
    CBrush::DrawOnce( CPoint<int>( 5, 5 ), &eraser, &target );
    CBrush normal = Read( "<Brush type=\"brush_normal_alpha\">\n" + images );
    CBrush::DrawOnce( CPoint<int>( 5, 5 ), &eraser, &target );
    ASSERT_EQ( stamps.myStamps.size(), 2u );
    EXPECT_EQ( stamps.myStamps[ 0 ].mixer, ceng::GetColorMixer( CBrush::brush_eraser ) );
    EXPECT_EQ( stamps.myStamps[ 1 ].mixer, ceng::GetColorMixer( CBrush::brush_normal_alpha ) );
}

// A default CBrushImage holds a 10 x 10 gradient mask with no file name and brush_quillo's mixer.
// Rotate always turns the unrotated source: at pi/4 the 10 px side becomes about 10 times sqrt 2,
// which is 14. After FreeAllPixelData there is no mask, so turning and drawing do nothing.
TEST( BrushImage, StartsWithAGradientMaskAndTurnsFromItsSource )
{
    ceng::CBrushImage image;
    EXPECT_TRUE( image.HasPixelData() );
    EXPECT_EQ( image.GetWidth(), 10 );
    EXPECT_EQ( image.GetHeight(), 10 );
    EXPECT_EQ( image.GetFilename(), "" );
    EXPECT_EQ( image.GetMixer(), ceng::GetColorMixer( CBrush::brush_quillo ) );
    image.Rotate( 3.14159265f / 4 );
    EXPECT_EQ( image.GetWidth(), 14 ) << "a quarter of a half turn widens the square";
    image.Rotate( 0.0f );
    EXPECT_EQ( image.GetWidth(), 10 ) << "each turn starts from the source";

    // The sprite gives its surface back through the fake factory, which records it.
    testsupport::CFakeGfxFactory factory;
    CMemorySurface surface( 20, 20 );
    CStampRecorder stamps;
    surface.myStamper = &stamps;
    ceng::CSprite sprite( &surface );
    image.SetPosition( 4, 6 );
    image.DrawTo( sprite );
    ASSERT_EQ( stamps.myStamps.size(), 1u );
    EXPECT_EQ( stamps.myStamps[ 0 ].colour, Color( 55, 68, 223, 0 ) );

    image.FreeAllPixelData();
    EXPECT_FALSE( image.HasPixelData() );
    image.Rotate( 1.0f );
    image.DrawTo( sprite );
    EXPECT_EQ( stamps.myStamps.size(), 1u ) << "no mask, no stamp";
}

} // namespace
