/*
 * Tests thumbnail creation for levels: how cache file names come from a level path, how the big
 * and small pictures compare with a headless screen frame of the same level, how the ball and
 * stars are marked, that a failed read leaves old files alone, and the run over the whole level
 * list. Levels are built as XML strings by helpers. Pictures are decoded with lodepng and compared
 * with the frame through coarse grids of inked cells and small pixel boxes at known points. The
 * fixture fixes the random sources and the clock, so the brush's grain repeats from run to run.
 */
#include "quillo_full/content/levelthumbnails.h"

#include <gtest/gtest.h>

#include <lodepng.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ceng/gfx/sprites/screen_frame.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/utils/random/random.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "quillo_full/world/cphysicstask.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

using platform::CFrameImage;

// A body of the level: an unturned slab of the drawing's size (metres) at position, drawn by
// the points (file units; the screen is 1024 x 768 of them) in the colour.
std::string DrawnBody( const std::string& id, float x, float y, float hx, float hy, const std::string& points,
                       const std::string& colour )
{
    std::ostringstream body;
    // The four vertices run from (-hx, -hy) to (hx, hy) about the body's position, so hx = 6 and
    // hy = 0.5 make a 12 x 1 m slab. The points string goes into DrawData unchanged, each point
    // written as "x,y;".
    body << "<Body><Position x=\"" << x << "\" y=\"" << y << "\"/><Rotation>0</Rotation><Shapes>"
         << "<Shape shape_type=\"2\"><Density>0</Density><Vertices>"
         << "<Vertex x=\"" << -hx << "\" y=\"" << -hy << "\"/><Vertex x=\"" << hx << "\" y=\"" << -hy << "\"/>"
         << "<Vertex x=\"" << hx << "\" y=\"" << hy << "\"/><Vertex x=\"" << -hx << "\" y=\"" << hy << "\"/>"
         << "</Vertices></Shape></Shapes><Gfx type=\"drawing\"><GameSpecificData>" << id << "</GameSpecificData>"
         << "<InitialRotation>0</InitialRotation><CenterPoint x=\"0.5\" y=\"0.5\"/>"
         << "<DrawingData is_erasable=\"0\" version=\"1.3.1\"><Color " << colour << "/>"
         << "<BrushFile>data/gfx/quillo_brush.xml</BrushFile><Points><DrawData>" << points
         << "</DrawData></Points></DrawingData></Gfx></Body>";
    return body.str();
}

// A level of drawings only (a thumbnail holds no pictures): a light stroke across the
// background at y = 160, a ledge at y = 216 reaching out past the left edge, and the ground
// along the bottom.
std::string DrawnLevel()
{
    // The ledge's points start at x = -64, left of the 1024-unit screen, so its drawing is cut off
    // there. The ground's points fill y 730 to 768, the bottom of the 768-unit height.
    return "<Level version=\"1.6.1\"><Background><BackgroundDrawingData><MoveBy x=\"0\" y=\"0\"/>"
           "<DrawData is_erasable=\"0\" version=\"1.3.1\"><Color a=\"255\" b=\"240\" g=\"240\" r=\"240\"/>"
           "<BrushFile>data/gfx/quillo_brush.xml</BrushFile><CenterPoint x=\"240\" y=\"160\"/>"
           "<Points><DrawData>64,384;960,384;</DrawData></Points></DrawData>"
           "</BackgroundDrawingData><BackgroundHandler/></Background><World><Bodies>" +
           DrawnBody( "ledge", -12.0f, -2.0f, 6.0f, 0.5f, "-64,503;320,503;320,535;-64,535;-64,503;",
                      "a=\"255\" b=\"40\" g=\"160\" r=\"220\"" ) +
           DrawnBody( "ground", 0.0f, 5.2f, 16.0f, 0.6f, "0,730;1024,730;1024,768;0,768;0,730;",
                      "a=\"255\" b=\"120\" g=\"160\" r=\"190\"" ) +
           "</Bodies></World></Level>";
}

// DrawnLevel with its ball at (-4, -6) m, unseen in the level's drawing (a ball's picture is a
// file), and a star at (8, -10) m: on the screen at (180, 163) and (360, 109.7) pixels.
std::string LevelWithBallAndStar()
{
    std::string level = DrawnLevel();
    const std::string ball = "<Body><Position x=\"-4\" y=\"-6\"/><Rotation>0</Rotation><Shapes>"
                             "<Shape shape_type=\"0\"><Density>1</Density><Radius>0.75</Radius></Shape></Shapes>"
                             "<Gfx><GameSpecificData>da_ball</GameSpecificData></Gfx></Body>";
    // The ball is inserted just before the closing Bodies tag, making it the last body. Its Gfx
    // has no drawing, so it adds nothing to the drawing data.
    level.insert( level.find( "</Bodies>" ), ball );
    // The collectables block goes before World, so it sits in the Level beside the World rather
    // than inside it.
    level.insert( level.find( "<World>" ), "<Collectables><Collectable gfx_file=\"\"><Position x=\"8\" y=\"-10\"/>"
                                           "<Radius>1</Radius></Collectable></Collectables>" );
    return level;
}

// Decoded RGBA pixels, 4 bytes each, row by row. In a 512-wide picture, Alpha(2, 1) reads byte (1
// * 512 + 2) * 4 + 3 = 2059.
struct CPng
{
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> rgba;

    unsigned char Alpha( int x, int y ) const { return rgba[ ( static_cast<size_t>( y ) * width + x ) * 4 + 3 ]; }
    const unsigned char* Pixel( int x, int y ) const { return &rgba[ ( static_cast<size_t>( y ) * width + x ) * 4 ]; }
};

CPng ReadPng( const std::filesystem::path& path )
{
    CPng png;
    // lodepng::decode returns 0 on success; on failure the path is printed with the expectation.
    EXPECT_EQ( lodepng::decode( png.rgba, png.width, png.height, path.string() ), 0u ) << path;
    return png;
}

std::string ReadText( const std::filesystem::path& path )
{
    // Read in binary, so the bytes compare exactly with what was written.
    std::ifstream in( path, std::ios::binary );
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Which cells of a cells x cells grid over a w x h picture hold at least 3 inked pixels.
template <class Inked>
std::vector<bool> InkGrid( int w, int h, int cells, Inked inked )
{
    // Cell edges come from integer division, so the cells cover the whole picture without gaps. On
    // the 480 x 320 frame with 32 cells, each cell is 15 x 10 pixels; on the 512 x 384 picture, 16
    // x 12. Needing 3 inked pixels keeps stray pixels from inking a cell.
    std::vector<bool> grid( static_cast<size_t>( cells * cells ), false );
    for( int row = 0; row < cells; ++row )
        for( int column = 0; column < cells; ++column )
        {
            int count = 0;
            for( int y = row * h / cells; y < ( row + 1 ) * h / cells; ++y )
                for( int x = column * w / cells; x < ( column + 1 ) * w / cells; ++x )
                    count += inked( x, y ) ? 1 : 0;
            grid[ static_cast<size_t>( row * cells + column ) ] = count >= 3;
        }
    return grid;
}

// The headless screen, with fixed random numbers (the brush's grain), on a fake clock.
class LevelThumbnails : public ::testing::Test
{
protected:
    // All three random sources are fixed before each test, so the brush's grain, and with it every
    // picture, is the same on each run.
    LevelThumbnails()
    {
        ceng::Random( 0, 1 );
        ceng::LGMRandom::SetSeed( 7 );
        std::srand( 7 );
    }

    // Drops every slash, so "cache/drawn_dd.xml" is looked for as "cachedrawn_dd.xml" in the test
    // bed's Documents folder.
    std::filesystem::path Saved( const std::string& name ) const
    {
        std::string flat;
        for( char c : name )
            if( c != '/' )
                flat += c;
        return screen.bed.Documents() / flat;
    }

    testsupport::CFakeClock clock{ 1000 };
    testsupport::CScreenFrame screen;
};

TEST( LevelThumbnailNames, CacheNameTable )
{
    struct Case
    {
        const char* level;
        const char* drawing;
        const char* big;
        const char* small;
    };
    // The name is the part after the last slash, up to its last dot. "a.b.xml" keeps "a.b",
    // "plain" has no extension, and a dot in a folder name is ignored. A path with no slash gives
    // an empty name, hence "cache/_dd.xml".
    const Case cases[] = {
        { "data/levels/intro_01.xml", "cache/intro_01_dd.xml", "cache/intro_01_big_thumb.png",
          "cache/intro_01_small_thumb.png" },
        { "data/levels/a.b.xml", "cache/a.b_dd.xml", "cache/a.b_big_thumb.png", "cache/a.b_small_thumb.png" },
        { "intro_01.xml", "cache/_dd.xml", "cache/_big_thumb.png", "cache/_small_thumb.png" },
        { "data/levels/plain", "cache/plain_dd.xml", "cache/plain_big_thumb.png", "cache/plain_small_thumb.png" },
        { "data/lev.els/x", "cache/x_dd.xml", "cache/x_big_thumb.png", "cache/x_small_thumb.png" },
    };
    for( const Case& c : cases )
    {
        EXPECT_EQ( quillo::GetDrawingXmlFile( c.level ), c.drawing ) << c.level;
        EXPECT_EQ( quillo::GetBigThumbFile( c.level ), c.big ) << c.level;
        EXPECT_EQ( quillo::GetSmallThumbFile( c.level ), c.small ) << c.level;
    }
}

TEST_F( LevelThumbnails, ThePicturesShowTheLevelAsItsFrameDoes )
{
    const std::string level = screen.WriteFile( "drawn.xml", DrawnLevel() );
    quillo::CPhysicsTask task;
    // Loads the same level into a physics task. One update with a zero step places the bodies, and
    // SetDrawAll makes the screen draw everything, so the frame is the reference picture.
    ASSERT_TRUE( task.LoadFromFile( level, false ) );
    task.Update( 0.0f );
    ceng::CScreenLayer::GetSingletonPtr()->SetDrawAll();
    const CFrameImage frame = screen.Draw();
    ASSERT_EQ( frame.GetWidth(), 480 );
    // The top-left pixel holds only the background colour; every pixel differing from it counts as
    // ink in the frame.
    const platform::CRgba empty = frame.GetPixel( 2, 2 );

    ASSERT_TRUE( quillo::CreateThumbnail( level, "cache/drawn_dd.xml", "cache/drawn_big_thumb.png",
                                          "cache/drawn_small_thumb.png" ) );
    const CPng big = ReadPng( Saved( "cache/drawn_big_thumb.png" ) );
    const CPng small = ReadPng( Saved( "cache/drawn_small_thumb.png" ) );
    // Both pictures are 4:3, like the level's 1024 x 768 units, while the frame is 480 x 320, so
    // the pictures are scaled unevenly against it.
    EXPECT_EQ( big.width, 512u );
    EXPECT_EQ( big.height, 384u );
    EXPECT_EQ( small.width, 256u );
    EXPECT_EQ( small.height, 192u );

    const int cells = 32;
    // Cells are counted in the same 32 x 32 grid for frame and pictures, so cell i covers the same
    // part of the screen in each.
    const std::vector<bool> shown = InkGrid( 480, 320, cells, [&]( int x, int y ) { return !( frame.GetPixel( x, y ) == empty ); } );
    int inked = 0;
    for( bool cell : shown )
        inked += cell ? 1 : 0;
    EXPECT_GT( inked, 20 ) << "the frame shows the stroke, the ledge and the ground";
    for( const CPng* picture : { &big, &small } )
    {
        const std::vector<bool> drawn = InkGrid( static_cast<int>( picture->width ), static_cast<int>( picture->height ),
                                                 cells, [&]( int x, int y ) { return picture->Alpha( x, y ) > 64; } );
        // Of the cells inked in either, the share inked in both.
        int both = 0;
        // Overlap is checked in whole numbers: with 50 cells inked in either, at least 48 must be
        // inked in both.
        int either = 0;
        for( size_t i = 0; i < shown.size(); ++i )
        {
            both += shown[ i ] && drawn[ i ] ? 1 : 0;
            either += shown[ i ] || drawn[ i ] ? 1 : 0;
        }
        EXPECT_GE( both * 100, either * 96 ) << picture->width << " wide: the picture follows the frame";

        // Where the ledge, cut by the screen's left edge, begins and ends.
        const float sx = static_cast<float>( picture->width ) / 480.0f;
        // Scales frame pixels to picture pixels: 512 / 480 ≈ 1.067 and 384 / 320 = 1.2 for the big
        // picture, half of each for the small.
        const float sy = static_cast<float>( picture->height ) / 320.0f;
        // Looks for ink in a 7 x 7 box about the scaled point, skipping pixels outside the
        // picture. Frame point (150, 216) lands near (160, 259) in the big picture and (80, 129)
        // in the small.
        const auto inkNear = [&]( float x, float y ) {
            for( int dy = -3; dy <= 3; ++dy )
                for( int dx = -3; dx <= 3; ++dx )
                {
                    const int px = static_cast<int>( x * sx ) + dx;
                    const int py = static_cast<int>( y * sy ) + dy;
                    if( px >= 0 && py >= 0 && px < static_cast<int>( picture->width ) &&
                        py < static_cast<int>( picture->height ) && picture->Alpha( px, py ) > 64 )
                        return true;
                }
            return false;
        };
        EXPECT_TRUE( inkNear( 4.0f, 209.0f ) ) << picture->width << ": the ledge runs out at the left edge";
        EXPECT_TRUE( inkNear( 150.0f, 216.0f ) ) << picture->width << ": its right end";
        EXPECT_FALSE( inkNear( 170.0f, 216.0f ) ) << picture->width << ": nothing beyond";
    }

    // The cached drawing: the background stroke, both bodies and the frame's two corners.
    quillo::CQuilloDrawingDataCollection cached;
    // Loads the cached drawing file back into a collection, with the same element name the file is
    // expected to carry.
    ceng::XmlLoadFromFile( cached, Saved( "cache/drawn_dd.xml" ).string(), "DrawingData" );
    EXPECT_EQ( cached.myDrawings.size(), 5u );
    EXPECT_NE( ReadText( Saved( "cache/drawn_dd.xml" ) ).find( "<DrawingData" ), std::string::npos );
}

// The map's pictures show where the ball starts and where the stars wait, though neither is in
// the level's drawing: a dark disc of the ball's size, a gold star; and nothing of either in
// the cached drawing, which is the level's own.
TEST_F( LevelThumbnails, ThePicturesMarkTheBallAndTheStars )
{
    const std::string level = screen.WriteFile( "marked.xml", LevelWithBallAndStar() );
    // The same picture path as above, now with a ball body and a star in the level.
    ASSERT_TRUE( quillo::CreateThumbnail( level, "cache/marked_dd.xml", "cache/marked_big_thumb.png",
                                          "cache/marked_small_thumb.png" ) );
    quillo::CQuilloDrawingDataCollection cached;
    ceng::XmlLoadFromFile( cached, Saved( "cache/marked_dd.xml" ).string(), "DrawingData" );
    // The count matches the level without ball and star, so neither adds a drawing to the cached
    // file.
    EXPECT_EQ( cached.myDrawings.size(), 5u ) << "the background stroke, two bodies, two corners";

    struct Mark
    {
        const char* what;
        float x, y;  // screen pixels
        bool ( *colour )( const unsigned char* rgba );
    };
    // The ball's test wants a dark, opaque pixel. The star's wants high red and green with low
    // blue: gold.
    const Mark marks[] = {
        { "the ball", 180.0f, 163.0f,
          []( const unsigned char* p ) { return p[ 3 ] > 200 && p[ 0 ] < 90 && p[ 1 ] < 90 && p[ 2 ] < 100; } },
        { "the star", 360.0f, 109.7f,
          []( const unsigned char* p ) { return p[ 3 ] > 200 && p[ 0 ] > 200 && p[ 1 ] > 150 && p[ 2 ] < 90; } },
    };
    for( const char* name : { "cache/marked_big_thumb.png", "cache/marked_small_thumb.png" } )
    {
        const CPng picture = ReadPng( Saved( name ) );
        const float sx = static_cast<float>( picture.width ) / 480.0f;
        const float sy = static_cast<float>( picture.height ) / 320.0f;
        for( const Mark& mark : marks )
        {
            // Pixels of the mark's colour within a box of the mark's half size about its point,
            // and within the same box 40 screen pixels to its left, where nothing of its colour lies.
            const auto count = [&]( float x, float y ) {
                // Counts matching pixels in a 9 x 9 box, 81 at most. In the small picture the ball
                // at (180, 163) lands near (96, 97), and the second box, 40 screen pixels to the
                // left, lies about 21 picture pixels away, clear of the first.
                int found = 0;
                for( int dy = -4; dy <= 4; ++dy )
                    for( int dx = -4; dx <= 4; ++dx )
                        found += mark.colour( picture.Pixel( static_cast<int>( x * sx ) + dx,
                                                             static_cast<int>( y * sy ) + dy ) ) ? 1 : 0;
                return found;
            };
            // At least 20 of the 81 pixels must carry the mark's colour.
            EXPECT_GE( count( mark.x, mark.y ), 20 ) << name << ": " << mark.what << " is marked";
            EXPECT_EQ( count( mark.x - 40.0f, mark.y ), 0 ) << name << ": " << mark.what << "'s mark stays small";
        }
    }
}

TEST_F( LevelThumbnails, AnUnreadableLevelLeavesItsFilesAsTheyWere )
{
    testsupport::CLogCapture log;
    std::filesystem::create_directories( screen.bed.Documents() );
    for( const char* name : { "cache/gone_dd.xml", "cache/gone_big_thumb.png", "cache/gone_small_thumb.png" } )
        std::ofstream( Saved( name ) ) << "old";
    EXPECT_FALSE( quillo::CreateThumbnail( screen.WriteFile( "broken.xml", "<Level><World>" ), "cache/gone_dd.xml",
                                           "cache/gone_big_thumb.png", "cache/gone_small_thumb.png" ) );
    // The function returns false and logs an error naming the level.
    EXPECT_TRUE( log.Contains( "[ERROR] Thumbnails: the level" ) );
    for( const char* name : { "cache/gone_dd.xml", "cache/gone_big_thumb.png", "cache/gone_small_thumb.png" } )
        EXPECT_EQ( ReadText( Saved( name ) ), "old" ) << name;
}

TEST_F( LevelThumbnails, EveryLevelOfTheListGetsItsFiles )
{
    testsupport::CTempFolder bundle;
    // The bundle is found through this environment variable for as long as the scoped object
    // lives.
    testsupport::CScopedEnv bundleEnv( "QUILLO_BUNDLE", bundle.Path().c_str() );
    bundle.Write( "data/level_list.xml", "<LevelList>\n"
                                         "<Level filename=\"data/levels/one.xml\" position=\"1\" >\n</Level>\n"
                                         "<Level filename=\"data/levels/missing.xml\" position=\"2\" >\n</Level>\n"
                                         "</LevelList>\n" );
    bundle.Write( "data/levels/one.xml", DrawnLevel() );
    // Deletes the level list singleton so it is read again from this bundle's list; deleted once
    // more at the end so later tests do not see it.
    ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
    testsupport::CLogCapture log;

    // Only the one readable level counts. The missing file is logged and skipped.
    EXPECT_EQ( quillo::CreateThumbnailsForAll(), 1 );
    for( const char* name : { "cache/one_dd.xml", "cache/one_big_thumb.png", "cache/one_small_thumb.png" } )
        EXPECT_TRUE( std::filesystem::exists( Saved( name ) ) ) << name;
    // A record without a filename would map to "cache/_dd.xml" by the name table above; no such
    // file appears.
    EXPECT_FALSE( std::filesystem::exists( Saved( "cache/_dd.xml" ) ) ) << "the placeholder record has no level";
    EXPECT_FALSE( std::filesystem::exists( Saved( "cache/missing_dd.xml" ) ) );
    EXPECT_TRUE( log.Contains( "\"data/levels/missing.xml\" cannot be read" ) );
    ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
}

} // namespace
