// A level naming more pictures, brushes and XML files than the game should hold for one level:
// past the level's budget each further file is left out with one warning naming the level and
// the file, and the level loads and plays on without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ceng/gfx/brush/cbrush.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/sprites/screen_frame.h"
#include "quillo_full/level_fixture.h"
#include "quillo_full/utils/cstarmanager.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/levelbudget.h"
#include "platform/platform_files.h"
#include "support/log_capture.h"

namespace {

using leveltest::Level;

// A 512 x 512 picture holds 1 MiB decoded and a 1 MiB texture: this many distinct ones pass
// the budget.
const int big_pictures = static_cast<int>( quillo::level_budget_bytes / ( size_t( 2 ) << 20 ) ) + 3;

std::string Bytes( const std::string& path )
{
    std::ifstream in( path, std::ios::binary );
    return std::string( std::istreambuf_iterator<char>( in ), std::istreambuf_iterator<char>() );
}

size_t Said( const testsupport::CLogCapture& log, const std::string& what )
{
    size_t said = 0;
    for( const std::string& line : log.lines )
        said += line.find( what ) != std::string::npos;
    return said;
}

// A body of one square drawn as points (file units, "x,y;" each) with the brush file, and
// stored stamps (pixels, "x,y;" each) painted in place of the points when there are any.
std::string DrawnBody( const std::string& id, const std::string& points, const std::string& brushFile,
                       const std::string& stamps = "" )
{
    return "<Body><Position x=\"0\" y=\"0\"/><Shapes>" + leveltest::Square() +
           "</Shapes><Gfx type=\"drawing\"><GameSpecificData>" + id +
           "</GameSpecificData><DrawingData is_erasable=\"0\" version=\"1.3.1\"><Color a=\"255\" b=\"0\" g=\"0\" "
           "r=\"0\"/><BrushFile>" +
           brushFile + "</BrushFile><Points><DrawData>" + points + "</DrawData></Points><UncompressedPoints><Vertices>" + stamps +
           "</Vertices></UncompressedPoints></DrawingData></Gfx></Body>";
}

class LevelBudgetTest : public ::testing::Test
{
protected:
    LevelBudgetTest()
    {
        // Brush masks of another test's files would be found without a load.
        ceng::CBrush::ForgetSharedImages();
        const std::string first = screen.SolidPng( "big00.png", 512, 512, platform::CRgba{ 200, 80, 40, 255 } );
        for( int i = 1; i < big_pictures; ++i )
            std::filesystem::copy_file( first, Documents() / BigPicture( i ) );
    }
    ~LevelBudgetTest() override { ceng::CBrush::ForgetSharedImages(); }

    static std::string BigPicture( int i ) { return "big" + std::string( i < 10 ? "0" : "" ) + std::to_string( i ) + ".png"; }
    std::filesystem::path Documents() const { return screen.bed.Documents(); }

    // "square_brush.xml": a brush stamping a black square of side pixels.
    void WriteSquareBrush( int side )
    {
        screen.SolidPng( "square.png", side, side, platform::CRgba{ 0, 0, 0, 255 } );
        screen.WriteFile( "square_brush.xml", "<Brush type=\"brush_quillo\">\n<BrushImage image_file=\"square.png\">\n"
                                              "</BrushImage>\n<Repeat>\n32\n</Repeat>\n</Brush>\n" );
    }

    // Loads the level and checks which drawn bodies it kept, what their strokes were charged
    // (within tolerance) and that the stroke bound's warning came exactly when one was left out.
    static void ExpectDrawingsKept( const std::string& levelFile, const std::vector<std::string>& kept,
                                    double strokePx, double tolerance, const char* why )
    {
        testsupport::CLogCapture log;
        quillo::CPhysicsTask task;
        ASSERT_TRUE( task.LoadFromFile( levelFile, false ) ) << why;
        std::vector<std::string> ids = leveltest::BodyIds( task );
        std::sort( ids.begin(), ids.end() );
        EXPECT_EQ( ids, kept ) << why;
        EXPECT_NEAR( quillo::LevelBudget().GetChargedStrokePx(), strokePx, tolerance ) << why;
        EXPECT_EQ( Said( log, "[WARNING] Level \"" + levelFile + "\": its drawings would paint more than 45000 pixels" ),
                   kept.size() == 1 ? 1u : 0u )
            << why;
    }

    testsupport::CScreenFrame screen;
};

TEST_F( LevelBudgetTest, FilesPastTheBudgetAreLeftOutWithOneWarningAndTheLevelPlaysOnWithoutThem )
{
    // A megabyte of XML a file, each file a background element's.
    const int big_xml_files = static_cast<int>( quillo::level_budget_bytes >> 20 ) + 2;
    for( int i = 0; i < big_xml_files; ++i )
        screen.WriteFile( "element" + std::to_string( i ) + ".xml",
                          "<BackgroundData type=\"hidden\"/>\n" + std::string( size_t( 1 ) << 20, ' ' ) + "\n" );
    const auto repeat = []( int count, const std::function<std::string( int )>& one ) {
        std::string all;
        for( int i = 0; i < count; ++i )
            all += one( i );
        return all;
    };
    const struct
    {
        const char* name;
        std::string level;
        std::function<size_t( const quillo::CPhysicsTask& )> kept;
        size_t count;
        std::string refused;
    } cases[] = {
        { "stars",
          Level( "<Collectables>" + repeat( quillo::stars_per_level, []( int i ) {
                     return "<Collectable gfx_file=\"" + BigPicture( i ) + "\"><Position x=\"" + std::to_string( i ) +
                            "\" y=\"2\"/></Collectable>";
                 } ) + "</Collectables>" ),
          []( const quillo::CPhysicsTask& task ) { return task.GetImpl()->GetCollectables().size(); },
          static_cast<size_t>( quillo::stars_per_level ), Documents().string() + "/big" },
        { "bodies",
          Level( leveltest::World( repeat( big_pictures, []( int i ) {
              return "<Body><Position x=\"" + std::to_string( 2 * i ) + "\" y=\"0\"/><Shapes>" + leveltest::Square() +
                     "</Shapes><Gfx type=\"file\"><GameSpecificData>crate" + std::to_string( i ) +
                     "</GameSpecificData><GfxFilename>" + BigPicture( i ) + "</GfxFilename></Gfx></Body>";
          } ) ) ),
          []( const quillo::CPhysicsTask& task ) { return leveltest::BodyIds( task ).size(); },
          static_cast<size_t>( big_pictures ), Documents().string() + "/big" },
        { "background elements",
          Level( "<Background><BackgroundHandler>" + repeat( big_pictures, []( int i ) {
                     return "<BackgroundElement id=\"e" + std::to_string( i ) + "\" type=\"show_always\"><BackgroundFile>" +
                            BigPicture( i ) + "</BackgroundFile></BackgroundElement>";
                 } ) + "</BackgroundHandler></Background>" ),
          []( const quillo::CPhysicsTask& task ) {
              return task.GetImpl()->GetBackgroundHandler()->GetImpl()->myElements.size();
          },
          static_cast<size_t>( big_pictures ), Documents().string() + "/big" },
        { "XML files",
          Level( "<Background><BackgroundHandler>" + repeat( big_xml_files, []( int i ) {
                     return "<ExternalBackgroundElement filename=\"element" + std::to_string( i ) + ".xml\" id=\"x" +
                            std::to_string( i ) + "\"/>";
                 } ) + "</BackgroundHandler></Background>" ),
          []( const quillo::CPhysicsTask& task ) {
              return task.GetImpl()->GetBackgroundHandler()->GetImpl()->myElements.size();
          },
          0, "element" },  // named as the level names it
    };
    for( const auto& c : cases )
    {
        const std::string levelFile = screen.WriteFile( "level.xml", c.level );
        std::vector<std::string> before;
        for( int i = 0; i < big_pictures; ++i )
            before.push_back( Bytes( ( Documents() / BigPicture( i ) ).string() ) );

        testsupport::CLogCapture log;
        quillo::CPhysicsTask task;
        ASSERT_TRUE( task.LoadFromFile( levelFile, false ) ) << c.name;
        for( int step = 0; step < 10; ++step )
            task.Update( 0.016f );

        EXPECT_EQ( Said( log, "is not loaded: the files it names would hold" ), 1u ) << c.name << ": once a level";
        const std::string said = "[WARNING] Level \"" + levelFile + "\": the file \"" + c.refused;
        EXPECT_EQ( Said( log, said ), 1u ) << c.name << ": naming the level and the file";
        EXPECT_LE( quillo::LevelBudget().GetChargedBytes(), quillo::level_budget_bytes ) << c.name;
        if( c.count > 0 )
            EXPECT_EQ( c.kept( task ), c.count ) << c.name << ": every record loads, some without their picture";
        else
            EXPECT_GT( c.kept( task ), 0u ) << c.name << ": the files within the budget load";
        EXPECT_EQ( Bytes( levelFile ), c.level ) << c.name << ": the level file is left as it was";
        for( int i = 0; i < big_pictures; ++i )
            EXPECT_EQ( Bytes( ( Documents() / BigPicture( i ) ).string() ), before[ static_cast<size_t>( i ) ] ) << c.name;

        // The menus' pictures load whatever the level took.
        ceng::IPixel* menu = ceng::Gfx::LoadImage( ( Documents() / BigPicture( big_pictures - 1 ) ).string(),
                                                   ceng::types::global_color_key );
        EXPECT_FALSE( menu->IsNull() ) << c.name;
        ceng::Gfx::FreeImage( menu );
    }
}

TEST_F( LevelBudgetTest, ASpriteFilesAnimationsAreMadeOnceALoadAndSpritesPastTheLevelsBoundAreNotMadeWithOneWarning )
{
    // One animation of a quarter of the bound, frames and all.
    const size_t parts = quillo::level_animation_parts / 4;
    std::string text = "<Sprite type=\"sprite_animated\"><CurrentAnimation>a</CurrentAnimation><Animation name=\"a\">";
    for( size_t f = 1; f < parts; ++f )
        text += "<Frame type=\"frame_rect\"/>";
    screen.WriteFile( "walker.xml", text + "</Animation></Sprite>" );
    std::string elements;
    for( int i = 0; i < 3; ++i )
        elements += "<BackgroundElement id=\"e" + std::to_string( i ) +
                    "\" type=\"show_always\"><BackgroundFile>walker.xml</BackgroundFile></BackgroundElement>";
    const std::string levelFile =
        screen.WriteFile( "level.xml", Level( "<Background><BackgroundHandler>" + elements + "</BackgroundHandler></Background>" ) );

    testsupport::CLogCapture log;
    quillo::CPhysicsTask task;
    ASSERT_TRUE( task.LoadFromFile( levelFile, false ) );
    auto& shown = task.GetImpl()->GetBackgroundHandler()->GetImpl()->myElements;
    ASSERT_EQ( shown.size(), 3u );
    for( const auto& element : shown )
        EXPECT_NE( element->GetFileSprite().Get(), nullptr );
    EXPECT_EQ( quillo::LevelBudget().GetAnimationParts(), parts ) << "made once for the three";

    // Hidden past the time a hidden picture is kept, then shown again: each show finds the
    // animations the level's files keep.
    const auto showAgain = [&shown]() {
        shown[ 0 ]->Hide();
        shown[ 0 ]->Update( 2000 );
        EXPECT_EQ( shown[ 0 ]->GetFileSprite().Get(), nullptr );
        shown[ 0 ]->Show();
        return shown[ 0 ]->GetFileSprite().Get() != nullptr;
    };
    for( int round = 0; round < 5; ++round )
        EXPECT_TRUE( showAgain() ) << round;
    EXPECT_EQ( quillo::LevelBudget().GetAnimationParts(), parts );

    // Where nothing is kept (the level's files dropped, as when they pass their bound), each
    // show reads the file again and is charged again: past the bound the element shows nothing.
    quillo::LevelXmlFiles().reset();
    for( const bool made : { true, true, true, false, false } )
        EXPECT_EQ( showAgain(), made );
    EXPECT_EQ( quillo::LevelBudget().GetAnimationParts(), quillo::level_animation_parts );
    EXPECT_EQ( Said( log, "[WARNING] Level \"" + levelFile + "\": its sprite files would make more than " +
                              std::to_string( quillo::level_animation_parts ) + " animations and frames in all" ),
               1u )
        << "once a load";
    EXPECT_NE( shown[ 1 ]->GetFileSprite().Get(), nullptr ) << "nothing else changes";
}

TEST_F( LevelBudgetTest, EachLoadStartsANewBudgetAndAFileThatGivesNoLevelKeepsTheLevelsBudget )
{
    const std::string level = Level( "<Collectables>" + std::string( "<Collectable gfx_file=\"big00.png\"/>" ) +
                                     "</Collectables>" );
    const std::string levelFile = screen.WriteFile( "level.xml", level );
    quillo::CPhysicsTask task;
    ASSERT_TRUE( task.LoadFromFile( levelFile, false ) );
    const size_t charged = quillo::LevelBudget().GetChargedBytes();
    EXPECT_GE( charged, size_t( 2 ) << 20 ) << "the picture decoded and its texture";
    ASSERT_TRUE( task.LoadFromFile( levelFile, false ) );
    EXPECT_EQ( quillo::LevelBudget().GetChargedBytes(), charged ) << "the same again, its picture cached or not";
    EXPECT_FALSE( task.LoadFromFile( screen.WriteFile( "map.xml", "<Map/>" ), false ) );
    EXPECT_EQ( quillo::LevelBudget().GetChargedBytes(), charged );
}

TEST_F( LevelBudgetTest, AHugeBrushPictureIsLeftOutOfTheLevelsDrawingsWithOneWarning )
{
    screen.SolidPng( "huge_brush.png", 2048, 2048, platform::CRgba{ 0, 0, 0, 255 } );
    screen.WriteFile( "huge_brush.xml", "<Brush type=\"brush_quillo\">\n<BrushImage image_file=\"huge_brush.png\">\n"
                                        "</BrushImage>\n<Repeat>\n1\n</Repeat>\n</Brush>\n" );
    std::string drawings;
    for( int i = 0; i < 4; ++i )
        drawings += "<BackgroundDrawingData><MoveBy x=\"0\" y=\"0\"/><DrawData is_erasable=\"0\" version=\"1.3.1\">"
                    "<Color a=\"255\" b=\"240\" g=\"240\" r=\"240\"/><BrushFile>huge_brush.xml</BrushFile>"
                    "<CenterPoint x=\"240\" y=\"160\"/><Points><DrawData>64,384;960,384;</DrawData></Points></DrawData>"
                    "</BackgroundDrawingData>";
    const std::string level = Level( "<Background>" + drawings + "<BackgroundHandler/></Background>" );
    const std::string levelFile = screen.WriteFile( "level.xml", level );

    testsupport::CLogCapture log;
    quillo::CPhysicsTask task;
    ASSERT_TRUE( task.LoadFromFile( levelFile, false ) );
    task.Update( 0.016f );
    EXPECT_EQ( Said( log, "huge_brush.png\" is 2048 x 2048 pixels, more than 64 a side; the brush goes without it." ), 1u );
    EXPECT_EQ( Bytes( levelFile ), level );
}

TEST_F( LevelBudgetTest, APictureCostsItsWholeDecodedFileAndItsTextureReadFromItsHeaderBeforeItIsDecoded )
{
    const auto charged = [ this ]( const std::string& picture ) {
        quillo::CPhysicsTask task;
        const std::string level = Level( "<Collectables><Collectable gfx_file=\"" + picture + "\"/></Collectables>" );
        EXPECT_TRUE( task.LoadFromFile( screen.WriteFile( "level.xml", level ), false ) );
        return quillo::LevelBudget().GetChargedBytes();
    };
    // The level without a picture: a name of the same length that names no file.
    const size_t level = charged( "none.png" );
    const struct
    {
        int w;
        int h;
        size_t bytes;
    } cases[] = {
        { 512, 512, size_t( 2 ) << 20 },                // 1 MiB decoded, a 1 MiB texture
        { 600, 300, 600 * 300 * 4 + 1024 * 512 * 4 },  // the texture's sides grow to powers of two
        { 2048, 2048, 0 },                              // 16 MiB decoded passes the budget alone
    };
    for( const auto& c : cases )
    {
        screen.SolidPng( "pict.png", c.w, c.h, platform::CRgba{ 0, 90, 200, 255 } );
        testsupport::CLogCapture log;
        EXPECT_EQ( charged( "pict.png" ) - level, c.bytes ) << c.w << " x " << c.h;
        EXPECT_EQ( Said( log, "the file \"" + ( Documents() / "pict.png" ).string() + "\" is not loaded" ),
                   c.bytes == 0 ? 1u : 0u )
            << c.w << " x " << c.h;
    }
}

TEST_F( LevelBudgetTest, DrawingsPastTheLevelsStrokeBoundAreLeftOutWithTheirBodiesAndOneWarning )
{
    // 40 strokes across the screen, 469 pixels each: 18,750 pixels, two fit the bound.
    std::string across;
    for( int i = 0; i <= 40; ++i )
        across += i % 2 == 0 ? "0,300;" : "1000,300;";
    const auto drawn = []( const std::string& id, const std::string& points ) {
        return DrawnBody( id, points, "data/gfx/quillo_brush.xml" );
    };
    const std::string crate = "<Body><Position x=\"4\" y=\"0\"/><Shapes>" + leveltest::Square() +
                              "</Shapes><Gfx type=\"file\"><GameSpecificData>crate</GameSpecificData><GfxFilename>" +
                              BigPicture( 0 ) + "</GfxFilename></Gfx></Body>";
    const std::string level = Level( leveltest::World( drawn( "first", across ) + drawn( "second", across ) +
                                                       drawn( "third", across ) + drawn( "short", "0,300;20,300;" ) + crate ) );
    const std::string levelFile = screen.WriteFile( "level.xml", level );
    for( int load = 0; load < 2; ++load )
    {
        testsupport::CLogCapture log;
        quillo::CPhysicsTask task;
        ASSERT_TRUE( task.LoadFromFile( levelFile, false ) );
        std::vector<std::string> ids = leveltest::BodyIds( task );
        std::sort( ids.begin(), ids.end() );
        EXPECT_EQ( ids, ( std::vector<std::string>{ "crate", "first", "second" } ) )
            << "the third passes 45,000 pixels; the short one after it goes too, the picture stays";
        EXPECT_LE( quillo::LevelBudget().GetChargedStrokePx(), quillo::level_stroke_px );
        EXPECT_EQ( Said( log, "pixels of stroke in all" ), 1u );
        EXPECT_EQ( Said( log, "[WARNING] Level \"" + levelFile + "\": its drawings would paint more than 45000 pixels" ),
                   1u )
            << "naming the level, at each load";
    }
    EXPECT_EQ( Bytes( levelFile ), level );
}

TEST_F( LevelBudgetTest, AWideBrushsStrokeCountsItsAreaAgainstTheLevelsStrokeBound )
{
    // Two drawings of 17 strokes across the screen, about 7,970 pixels each, with a brush of
    // one square mask; sparse stamps keep the painting quick, as the count is by length.
    std::string across;
    for( int i = 0; i <= 17; ++i )
        across += i % 2 == 0 ? "0,300;" : "1000,300;";
    const std::string levelFile = screen.WriteFile(
        "level.xml", Level( leveltest::World( DrawnBody( "first", across, "square_brush.xml" ) +
                                              DrawnBody( "second", across, "square_brush.xml" ) ) ) );
    const struct
    {
        int side;
        std::vector<std::string> kept;
        // What the two drawings count against the bound, about.
        double strokePx;
        const char* why;
    } cases[] = {
        { 15, { "first", "second" }, 15937.5, "the game's widest brush: the stroke's length" },
        { 32, { "first", "second" }, 15937.5, "up to 32 pixels a side, the length alone" },
        { 48, { "first", "second" }, 35859.4, "2.25 times the length" },
        { 64, { "first" }, 31875.0, "four times: the second passes 45,000, left out with its body" },
    };
    for( const auto& c : cases )
    {
        ceng::CBrush::ForgetSharedImages();
        WriteSquareBrush( c.side );
        ExpectDrawingsKept( levelFile, c.kept, c.strokePx, 50.0, c.why );
    }
}

TEST_F( LevelBudgetTest, StoredStampsCountAPixelEachAgainstTheLevelsStrokeBoundWhenMoreThanTheStroke )
{
    // Two drawings across the screen (468.75 pixels each) with a brush of a 64-pixel square
    // mask, four times the area the length alone counts for; the second has stored stamps.
    WriteSquareBrush( 64 );
    const struct
    {
        int stamps;
        std::vector<std::string> kept;
        double strokePx;
        const char* why;
    } cases[] = {
        { 0, { "first", "second" }, 3750.0, "no stamps: the strokes' length" },
        { 400, { "first", "second" }, 3750.0, "fewer stamps than the stroke has pixels: the stroke's length" },
        { 1000, { "first", "second" }, 5875.0, "more: a pixel a stamp, 1,000 of them" },
        { 11000, { "first" }, 1875.0, "44,000 more pass 45,000: left out with its body" },
    };
    for( const auto& c : cases )
    {
        std::string stamps;
        for( int i = 0; i < c.stamps; ++i )
            stamps += i % 2 == 0 ? "240,150;" : "241,150;";
        const std::string levelFile = screen.WriteFile(
            "level.xml", Level( leveltest::World( DrawnBody( "first", "0,300;1000,300;", "square_brush.xml" ) +
                                                  DrawnBody( "second", "0,300;1000,300;", "square_brush.xml", stamps ) ) ) );
        ExpectDrawingsKept( levelFile, c.kept, c.strokePx, 1.0, c.why );
    }
}

TEST_F( LevelBudgetTest, EveryLevelOfTheGameIsChargedItsPicturesWellWithinTheBudgetAndPaintsLessThanAQuarterOfIt )
{
    // The game's levels name only the game's own files, of which a level pays for the pictures
    // (here the game shows none of them itself): the budget is a few times the largest level's,
    // as the stroke budget is the longest level's, so a load never refuses any of its files
    // or drawings.
    testsupport::CLogCapture log;
    size_t largest = 0;
    std::string largestLevel;
    double longest = 0.0;
    std::string longestLevel;
    int levels = 0;
    for( const auto& entry : std::filesystem::directory_iterator( platform::BundleFolder() + "/data/levels" ) )
    {
        const std::string name = "data/levels/" + entry.path().filename().string();
        quillo::CPhysicsTask task;
        ASSERT_TRUE( task.LoadFromFile( name, false ) ) << name;
        ++levels;
        if( quillo::LevelBudget().GetChargedBytes() > largest )
        {
            largest = quillo::LevelBudget().GetChargedBytes();
            largestLevel = name;
        }
        // Background elements read later, as scripts show them, are charged as they are read.
        for( int step = 0; step < 600; ++step )
            task.Update( 0.016f );
        if( quillo::LevelBudget().GetChargedStrokePx() > longest )
        {
            longest = quillo::LevelBudget().GetChargedStrokePx();
            longestLevel = name;
        }
    }
    EXPECT_GE( levels, 50 );
    EXPECT_GT( largest, 0u ) << largestLevel;
    EXPECT_LT( largest, quillo::level_budget_bytes / 3 ) << largestLevel;
    EXPECT_LT( longest, quillo::level_stroke_px / 4 ) << longestLevel;
    EXPECT_EQ( Said( log, "is not loaded" ), 0u );
    EXPECT_EQ( Said( log, "pixels of stroke in all" ), 0u );
}

} // namespace
