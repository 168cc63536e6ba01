// A level naming more pictures, brushes and XML files than the game should hold for one level:
// past the level's budget each further file is left out with one warning naming the level and
// the file, and the level loads and plays on without it.
#include <gtest/gtest.h>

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
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/levelbudget.h"
#include "platform/platform_files.h"
#include "support/log_capture.h"

namespace {

using leveltest::Level;

// A 1024 x 1024 picture holds a 4 MiB texture: this many distinct ones pass the budget.
const int big_pictures = static_cast<int>( quillo::level_budget_bytes / ( size_t( 4 ) << 20 ) ) + 3;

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

class LevelBudgetTest : public ::testing::Test
{
protected:
    LevelBudgetTest()
    {
        // Brush masks of another test's files would be found without a load.
        ceng::CBrush::ForgetSharedImages();
        const std::string first = screen.SolidPng( "big00.png", 1024, 1024, platform::CRgba{ 200, 80, 40, 255 } );
        for( int i = 1; i < big_pictures; ++i )
            std::filesystem::copy_file( first, Documents() / BigPicture( i ) );
    }
    ~LevelBudgetTest() override { ceng::CBrush::ForgetSharedImages(); }

    static std::string BigPicture( int i ) { return "big" + std::string( i < 10 ? "0" : "" ) + std::to_string( i ) + ".png"; }
    std::filesystem::path Documents() const { return screen.bed.Documents(); }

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
          Level( "<Collectables>" + repeat( big_pictures, []( int i ) {
                     return "<Collectable gfx_file=\"" + BigPicture( i ) + "\"><Position x=\"" + std::to_string( i ) +
                            "\" y=\"2\"/></Collectable>";
                 } ) + "</Collectables>" ),
          []( const quillo::CPhysicsTask& task ) { return task.GetImpl()->GetCollectables().size(); },
          static_cast<size_t>( big_pictures ), Documents().string() + "/big" },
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

TEST_F( LevelBudgetTest, EachLoadStartsANewBudgetAndAFileThatGivesNoLevelKeepsTheLevelsBudget )
{
    const std::string level = Level( "<Collectables>" + std::string( "<Collectable gfx_file=\"big00.png\"/>" ) +
                                     "</Collectables>" );
    const std::string levelFile = screen.WriteFile( "level.xml", level );
    quillo::CPhysicsTask task;
    ASSERT_TRUE( task.LoadFromFile( levelFile, false ) );
    const size_t charged = quillo::LevelBudget().GetChargedBytes();
    EXPECT_GE( charged, size_t( 4 ) << 20 ) << "the picture's texture";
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

TEST_F( LevelBudgetTest, EveryLevelOfTheGameHoldsLessThanAQuarterOfTheBudget )
{
    // The budget is a few times the largest level's files: a level made for the game fits
    // with room to grow, and a load never refuses any of its files.
    testsupport::CLogCapture log;
    size_t largest = 0;
    std::string largestLevel;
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
    }
    EXPECT_GE( levels, 50 );
    EXPECT_LT( largest, quillo::level_budget_bytes / 4 ) << largestLevel;
    EXPECT_EQ( Said( log, "is not loaded" ), 0u );
}

} // namespace
