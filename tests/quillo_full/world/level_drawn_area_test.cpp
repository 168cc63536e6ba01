// The game's own levels against the drawn-area bound: each loaded on the headless device with
// every background element shown at once (more than any of them ever shows), its sprites
// cover well under what a level may draw, so the bound refuses only what no level of the game
// comes near. A level of a thousand large sprites stays within the bound, and its frames still
// show the level: its picture, its ball and its ground are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ceng/gfx/sprites/screen_frame.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/cbackgroundimage.h"
#include "quillo_full/world/clevelwork.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "support/fake_clock.h"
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

// One background element whose picture is a collection of a thousand sprites of one 256 x 256
// picture, all centred at (360, 160) in front of the level's sky picture; the ball (24 pixels)
// centred at (60, 200) and the ground (200 x 20) at (120, 305), both clear of them. Screen
// (x, y) is ((x - 240) / 15, (y - 243) * 0.075) m.
std::string WriteTiledLevel( testsupport::CScreenFrame& screen )
{
    const std::string skyPng = screen.SolidPng( "sky.png", 480, 320, sky );
    screen.WriteFile( "sky.xml", "<Sprite type=\"sprite_base\"><ImageFilename>" + skyPng +
                                     "</ImageFilename><ImageRect x=\"0\" y=\"0\" w=\"480\" h=\"320\"/><Z>200</Z></Sprite>" );
    const std::string tilePng = screen.SolidPng( "tile.png", 256, 256, tile );
    std::string entries;
    for( int i = 0; i < 1000; ++i )
        entries += "<SpriteEntry><Sprite><ImageFilename>" + tilePng +
                   "</ImageFilename><Z>150</Z></Sprite><CenterPos x=\"360\" y=\"160\"/></SpriteEntry>";
    screen.WriteFile( "tiles.xml", "<Sprite type=\"sprite_collection\">" + entries + "</Sprite>" );
    screen.SolidPng( "ball.png", 24, 24, ball );
    screen.SolidPng( "ground.png", 200, 20, ground );
    const auto body = []( const std::string& x, const std::string& y, const std::string& density, const std::string& shape,
                          const std::string& id, const std::string& picture ) {
        return "<Body><Position x=\"" + x + "\" y=\"" + y + "\"/><Rotation>0</Rotation><Shapes>" + shape +
               "<Density>" + density + "</Density></Shape></Shapes><Gfx type=\"file\"><GameSpecificData>" + id +
               "</GameSpecificData><GfxFilename>" + picture + "</GfxFilename></Gfx></Body>";
    };
    return screen.WriteFile(
        "level.xml",
        "<Level version=\"1.6.1\"><Background><BackgroundFile>sky.xml</BackgroundFile><BackgroundHandler>"
        "<BackgroundElement id=\"tiles\" type=\"show_always\"><BackgroundFile>tiles.xml</BackgroundFile>"
        "</BackgroundElement></BackgroundHandler></Background><World><Bodies>" +
            body( "-12", "-3.225", "1", "<Shape shape_type=\"0\"><Radius>0.75</Radius>", "da_ball", "ball.png" ) +
            body( "-8", "4.65", "0",
                  "<Shape shape_type=\"2\"><Vertices><Vertex x=\"-6.6667\" y=\"-0.75\"/><Vertex x=\"6.6667\" "
                  "y=\"-0.75\"/><Vertex x=\"6.6667\" y=\"0.75\"/><Vertex x=\"-6.6667\" y=\"0.75\"/></Vertices>",
                  "ground", "ground.png" ) +
            "</Bodies></World></Level>" );
}

TEST( LevelDrawnArea, AThousandLargeSpritesStayWithinTheBoundAndTheLevelIsStillDrawn )
{
    testsupport::CFakeClock clock( 1000 );
    testsupport::CScreenFrame screen;
    const std::string level = WriteTiledLevel( screen );
    // A level names its pictures in the player's folder (or the game's data).
    testsupport::CScopedEnv documents( "QUILLO_DOCUMENTS", std::filesystem::path( level ).parent_path().c_str() );

    quillo::CPhysicsTask task;
    ASSERT_TRUE( task.LoadFromFile( level, false ) );
    const auto area = quillo::CLevelWork::GetSingletonPtr()->GetDrawnArea();
    // A second of frames, the bodies held where they are (their pictures are looked for
    // there): the element fades in as it is shown.
    platform::CFrameImage shown;
    for( int frame = 0; frame < 60; ++frame )
    {
        clock.Advance( 17 );
        task.Update( 0.0f );
        ceng::CScreenLayer::GetSingletonPtr()->SetDrawAll();
        shown = screen.Draw();
        EXPECT_LE( area->GetCovered(), quillo::max_level_drawn_px ) << "frame " << frame;
    }
    EXPECT_GT( area->GetCovered(), size_t( 256 * 256 ) ) << "more than one of the sprites is drawn";
    EXPECT_TRUE( Near( shown.GetPixel( 40, 40 ), sky ) ) << "the level's picture";
    EXPECT_TRUE( Near( shown.GetPixel( 60, 200 ), ball ) ) << "the ball";
    EXPECT_TRUE( Near( shown.GetPixel( 120, 305 ), ground ) ) << "the ground";
}

} // namespace
