// The game's own levels against the drawn-area bound: each loaded on the headless device with
// every background element shown at once (more than any of them ever shows), its sprites
// cover well under what a level may draw, so the bound refuses only what no level of the game
// comes near. A level of a thousand large sprites stays within the bound, and its frames still
// show the level: its picture, its ball and its ground are drawn. Seen through a zoomed
// camera, what a frame draws of them stays within the bound too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ceng/gfx/ctextsprite.h"
#include "ceng/gfx/sprites/screen_frame.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/cbackgroundimage.h"
#include "quillo_full/world/clevelwork.h"
#include "quillo_full/world/collectable.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

const int level_count = 50;

TEST( LevelDrawnArea, EveryLevelOfTheGameCoversLessThanHalfTheBound )
{
    testsupport::CFakeClock clock( 1000 );
    testsupport::CScreenFrame screen;
    size_t worst = 0;
    std::string worstLevel;
    for( int level = 1; level <= level_count; ++level )
    {
        char file[ 64 ];
        std::snprintf( file, sizeof( file ), "data/levels/level%02d.xml", level );
        quillo::CPhysicsTask task;
        ASSERT_TRUE( task.LoadFromFile( file, false ) ) << file;
        for( const auto& element : task.GetBackgroundHandler()->GetImpl()->myElements )
            element->Show();
        task.Update( 0.0f );
        const size_t covered = quillo::CLevelWork::GetSingletonPtr()->GetDrawnArea()->GetCovered();
        if( covered > worst )
        {
            worst = covered;
            worstLevel = file;
        }
        EXPECT_LE( 2 * covered, quillo::max_level_drawn_px ) << file << " covers " << covered << " pixels";
    }
    RecordProperty( "worst_level", worstLevel );
    RecordProperty( "worst_covered_px", static_cast<int>( worst ) );
    std::printf( "The game's levels cover at most %zu pixels (%s), %.2f screens.\n", worst, worstLevel.c_str(),
                 static_cast<double>( worst ) / ( 480.0 * 320.0 ) );
}

using platform::CRgba;

const CRgba sky{ 20, 30, 90, 255 };
const CRgba ball{ 220, 40, 40, 255 };
const CRgba ground{ 40, 200, 60, 255 };
const CRgba tile{ 230, 220, 30, 255 };

bool Near( const CRgba& p, const CRgba& q )
{
    return std::abs( p.r - q.r ) <= 12 && std::abs( p.g - q.g ) <= 12 && std::abs( p.b - q.b ) <= 12;
}

// Background elements (one, or as many as given) whose picture is a collection of a thousand
// sprites of one 256 x 256 picture, all at (224, 32) (centred at (352, 160)), or the sprite
// file of the player's folder named, in front of the level's sky picture; the ball (24 pixels) centred at (60, 200), the ground (200 x 20) at
// (120, 305) and a star in the game's picture at (420, 130), all clear of them. Screen (x, y)
// is ((x - 240) / 15, (y - 243) * 0.075) m.
std::string WriteTiledLevel( testsupport::CScreenFrame& screen, int elements = 1, const std::string& picture = "tiles.xml" )
{
    const std::string skyPng = screen.SolidPng( "sky.png", 480, 320, sky );
    screen.WriteFile( "sky.xml", "<Sprite type=\"sprite_base\"><ImageFilename>" + skyPng +
                                     "</ImageFilename><ImageRect x=\"0\" y=\"0\" w=\"480\" h=\"320\"/><Z>200</Z></Sprite>" );
    const std::string tilePng = screen.SolidPng( "tile.png", 256, 256, tile );
    std::string entries;
    for( int i = 0; i < 1000; ++i )
        entries += "<SpriteEntry><Sprite><ImageFilename>" + tilePng +
                   "</ImageFilename><ImageRect x=\"224\" y=\"32\" w=\"256\" h=\"256\"/><Z>150</Z></Sprite></SpriteEntry>";
    screen.WriteFile( "tiles.xml", "<Sprite type=\"sprite_collection\">" + entries + "</Sprite>" );
    screen.SolidPng( "ball.png", 24, 24, ball );
    screen.SolidPng( "ground.png", 200, 20, ground );
    const auto body = []( const std::string& x, const std::string& y, const std::string& density, const std::string& shape,
                          const std::string& id, const std::string& picture ) {
        return "<Body><Position x=\"" + x + "\" y=\"" + y + "\"/><Rotation>0</Rotation><Shapes>" + shape +
               "<Density>" + density + "</Density></Shape></Shapes><Gfx type=\"file\"><GameSpecificData>" + id +
               "</GameSpecificData><GfxFilename>" + picture + "</GfxFilename></Gfx></Body>";
    };
    std::string tiles;
    for( int i = 0; i < elements; ++i )
        tiles += "<BackgroundElement id=\"tiles" + std::to_string( i ) +
                 "\" type=\"show_always\"><BackgroundFile>" + picture + "</BackgroundFile></BackgroundElement>";
    return screen.WriteFile(
        "level.xml",
        "<Level version=\"1.6.1\"><Background><BackgroundFile>sky.xml</BackgroundFile><BackgroundHandler>" + tiles +
            "</BackgroundHandler></Background><Collectables><Collectable gfx_file=\"data/gfx/collectable.xml\">"
            "<Position x=\"12\" y=\"-8.5\"/><Radius>1</Radius></Collectable></Collectables><World><Bodies>" +
            body( "-12", "-3.225", "1", "<Shape shape_type=\"0\"><Radius>0.75</Radius>", "da_ball", "ball.png" ) +
            body( "-8", "4.65", "0",
                  "<Shape shape_type=\"2\"><Vertices><Vertex x=\"-6.6667\" y=\"-0.75\"/><Vertex x=\"6.6667\" "
                  "y=\"-0.75\"/><Vertex x=\"6.6667\" y=\"0.75\"/><Vertex x=\"-6.6667\" y=\"0.75\"/></Vertices>",
                  "ground", "ground.png" ) +
            "</Bodies></World></Level>" );
}

// A tiled level (WriteTiledLevel) loaded on the headless screen, its pictures in the player's
// folder as a level names them, and its frames drawn one by one.
struct CTiledLevel
{
    explicit CTiledLevel( int elements = 1, const std::string& picture = "tiles.xml" ) :
        file( WriteTiledLevel( screen, elements, picture ) ),
        documents( "QUILLO_DOCUMENTS", std::filesystem::path( file ).parent_path().c_str() )
    {}

    bool Load() { return task.LoadFromFile( file, false ); }

    // The next frame: 17 ms of play, the bodies held where they are (their pictures are looked
    // for there), the whole screen drawn.
    platform::CFrameImage Frame()
    {
        clock.Advance( 17 );
        task.Update( 0.0f );
        ceng::CScreenLayer::GetSingletonPtr()->SetDrawAll();
        return screen.Draw();
    }

    testsupport::CFakeClock clock{ 1000 };
    testsupport::CScreenFrame screen;
    const std::string file;
    const testsupport::CScopedEnv documents;
    quillo::CPhysicsTask task;
};

TEST( LevelDrawnArea, AThousandLargeSpritesStayWithinTheBoundAndTheLevelIsStillDrawn )
{
    CTiledLevel level;
    ASSERT_TRUE( level.Load() );
    const auto area = quillo::CLevelWork::GetSingletonPtr()->GetDrawnArea();
    // A second of frames: the element fades in as it is shown.
    platform::CFrameImage shown;
    for( int frame = 0; frame < 60; ++frame )
    {
        shown = level.Frame();
        EXPECT_LE( area->GetCovered(), quillo::max_level_drawn_px ) << "frame " << frame;
    }
    EXPECT_GT( area->GetCovered(), size_t( 2 * 256 * 256 ) ) << "more than one of the sprites is drawn";
    EXPECT_TRUE( Near( shown.GetPixel( 360, 160 ), tile ) ) << "the sprites within the bound";
    EXPECT_TRUE( Near( shown.GetPixel( 40, 40 ), sky ) ) << "the level's picture";
    EXPECT_TRUE( Near( shown.GetPixel( 60, 200 ), ball ) ) << "the ball";
    EXPECT_TRUE( Near( shown.GetPixel( 120, 305 ), ground ) ) << "the ground";
}

// The camera zoomed four times about the screen's middle: each tile it shows fills the right
// part of the screen. As the level stands, a frame fills what its sprites cover; zoomed, the
// frame draws tiles until the bound and no more, the front one still on the screen.
TEST( LevelDrawnArea, ThroughAZoomedCameraAFrameFillsNoMoreThanTheBound )
{
    CTiledLevel level;
    ASSERT_TRUE( level.Load() );
    const auto area = quillo::CLevelWork::GetSingletonPtr()->GetDrawnArea();

    level.Frame();
    EXPECT_EQ( area->GetFrameFill(), area->GetCovered() ) << "every sprite wholly on the screen, unzoomed";
    EXPECT_GT( area->GetCovered(), quillo::max_level_drawn_px - 66560 ) << "the tiles take what the bound leaves";

    quillo::CCamera* camera = quillo::CCamera::GetSingletonPtr();
    camera->SetTransformScale( 4.0f );
    const platform::CFrameImage zoomed = level.Frame();
    camera->SetTransformScale( 1.0f );
    const size_t tileFill = ( 480 - 176 ) * 320 + ceng::CDrawnArea::pixels_per_sprite;
    EXPECT_LE( area->GetFrameFill(), quillo::max_level_drawn_px );
    EXPECT_GT( area->GetFrameFill() + tileFill, quillo::max_level_drawn_px ) << "tiles drawn up to the bound";
    EXPECT_TRUE( Near( zoomed.GetPixel( 400, 160 ), tile ) );

    level.Frame();
    EXPECT_EQ( area->GetFrameFill(), area->GetCovered() ) << "back out, every shown sprite drawn again";
}

// Eleven elements of a thousand sprites each: more than a level keeps alive. What the player
// plays with is made before the scenery, so the bound falls on the elements alone.
TEST( LevelDrawnArea, AtTheLiveSpriteBoundTheBallGroundAndStarAreStillMade )
{
    CTiledLevel level( 11 );
    ASSERT_TRUE( level.Load() );
    EXPECT_EQ( quillo::CLevelWork::GetSingletonPtr()->GetLiveSprites(), quillo::max_level_sprites );

    const std::vector<quillo::Collectable>& stars = level.task.GetImpl()->GetCollectables();
    ASSERT_EQ( stars.size(), 1u );
    EXPECT_NE( stars[ 0 ].sprite.Get(), nullptr ) << "the star";
    const platform::CFrameImage shown = level.Frame();
    EXPECT_TRUE( Near( shown.GetPixel( 60, 200 ), ball ) ) << "the ball";
    EXPECT_TRUE( Near( shown.GetPixel( 120, 305 ), ground ) ) << "the ground";
    EXPECT_TRUE( Near( shown.GetPixel( 40, 40 ), sky ) ) << "the level's picture";
}

// Ten elements naming one text sprite file of the player's folder: 10,000 letters in the game's
// font on one line of a rectangle as wide as a position may be. Each sprite keeps the first 256
// and covers what their glyphs cover: two fit in the level's bound beside its sky, the rest are
// not drawn; the frame shows the text, the ball and the ground.
TEST( LevelDrawnArea, LongTextsAreCutAndCoverWhatTheirGlyphsCover )
{
    testsupport::CLogCapture log;
    // "W" is the game's font's widest glyph: 16 x 20.
    const size_t textArea = ceng::CDrawnArea::pixels_per_sprite +
                            ceng::CTextSprite::max_text_bytes * ( 16 * 20 + ceng::CDrawnArea::pixels_per_sprite );
    CTiledLevel level( 10, "long_text.xml" );
    level.screen.WriteFile( "long_text.xml",
                            "<Sprite type=\"sprite_text\"><ImageRect x=\"0\" y=\"0\" w=\"480\" h=\"20\"/><Z>100</Z>"
                            "<Zoomable>0</Zoomable><FontRect x=\"0\" y=\"0\" w=\"16777216\" h=\"20\"/><Text>" +
                                std::string( 10000, 'W' ) +
                                "</Text><FontFile>data/fonts/quillo_sans.ogf</FontFile><FontAlignment>left</FontAlignment>"
                                "</Sprite>" );
    ASSERT_TRUE( level.Load() );
    const auto area = quillo::CLevelWork::GetSingletonPtr()->GetDrawnArea();
    platform::CFrameImage shown;
    for( int frame = 0; frame < 60; ++frame )
        shown = level.Frame();
    EXPECT_LE( area->GetCovered(), quillo::max_level_drawn_px );
    EXPECT_GE( area->GetCovered(), 2 * textArea ) << "two texts within the bound";
    EXPECT_LT( area->GetCovered(), 3 * textArea + 480 * 320 ) << "not three beside the sky";
    EXPECT_TRUE( log.Contains( "its text of 10000 bytes" ) );
    EXPECT_TRUE( log.Contains( "the most it may draw" ) );
    int inked = 0;
    for( int x = 0; x < 480; ++x )
        inked += Near( shown.GetPixel( x, 10 ), sky ) ? 0 : 1;
    EXPECT_GT( inked, 100 ) << "the text along the top";
    EXPECT_TRUE( Near( shown.GetPixel( 40, 40 ), sky ) ) << "the level's picture";
    EXPECT_TRUE( Near( shown.GetPixel( 60, 200 ), ball ) ) << "the ball";
    EXPECT_TRUE( Near( shown.GetPixel( 120, 305 ), ground ) ) << "the ground";
}

} // namespace
