// The game's own levels against the drawn-area bound: each loaded on the headless device with
// every background element shown at once (more than any of them ever shows), its sprites
// cover well under what a level may draw, so the bound refuses only what no level of the game
// comes near. A level of a thousand large sprites stays within the bound, and its frames still
// show the level: its picture, its ball and its ground are drawn. Seen through a zoomed
// camera, what a frame draws of them stays within the bound too, whatever kind of drawable the
// level placed and whatever picture it shows, and the ball, the stars and the ground come
// before the scenery.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Direct3D/d3d_device.h"
#include "ceng/gfx/ctextsprite.h"
#include "ceng/gfx/sprites/screen_frame.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/utils/cstarmanager.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/cbackgroundimage.h"
#include "quillo_full/world/clevelwork.h"
#include "quillo_full/world/collectable.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/cquillographicsbridge.h"
#include "quillo_full/world/physics/cphysicsworld.h"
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

std::string Repeated( int count, const std::string& text )
{
    std::string all;
    for( int i = 0; i < count; ++i )
        all += text;
    return all;
}

// Background elements (one, or as many as given) whose picture is a collection of a thousand
// sprites of one 256 x 256 picture, all at (224, 32) (centred at (352, 160)), or the sprite
// file of the player's folder named, in front of the level's sky picture; the ball (24 pixels) centred at (60, 200), the ground (200 x 20) at
// (120, 305) and a star in the game's picture at (420, 130), all clear of them. Screen (x, y)
// is ((x - 240) / 15, (y - 243) * 0.075) m. As many static bodies as given, off the screen to
// the right, each showing the collection, are listed before the ball. Stars of a picture of
// their own ("sparkles.xml": a collection of twenty 4 x 4 sprites) stand there instead of the
// game's star, as many as given, off the screen to the right.
std::string WriteTiledLevel( testsupport::CScreenFrame& screen, int elements = 1, const std::string& picture = "tiles.xml",
                             int sceneryBodies = 0, int sparkleStars = 0 )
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
    const std::string sparklePng = screen.SolidPng( "sparkle.png", 4, 4, tile );
    // Sparkle stars, as many as a level holds, take together every live sprite it may keep.
    std::string sparkles;
    for( size_t i = 0; i < quillo::max_level_sprites / quillo::stars_per_level; ++i )
        sparkles += "<SpriteEntry><Sprite><ImageFilename>" + sparklePng +
                    "</ImageFilename><ImageRect x=\"0\" y=\"0\" w=\"4\" h=\"4\"/></Sprite><CenterPos x=\"" +
                    std::to_string( i % 20 * 4 ) + "\" y=\"0\"/></SpriteEntry>";
    screen.WriteFile( "sparkles.xml", "<Sprite type=\"sprite_collection\">" + sparkles + "</Sprite>" );
    screen.SolidPng( "ball.png", 24, 24, ball );
    screen.SolidPng( "ground.png", 200, 20, ground );
    const auto body = []( const std::string& x, const std::string& y, const std::string& density, const std::string& shape,
                          const std::string& id, const std::string& picture ) {
        return "<Body><Position x=\"" + x + "\" y=\"" + y + "\"/><Rotation>0</Rotation><Shapes>" + shape +
               "<Density>" + density + "</Density></Shape></Shapes><Gfx type=\"file\"><GameSpecificData>" + id +
               "</GameSpecificData><GfxFilename>" + picture + "</GfxFilename></Gfx></Body>";
    };
    std::string scenery;
    for( int i = 0; i < sceneryBodies; ++i )
        scenery += body( "40", "0", "0", "<Shape shape_type=\"0\"><Radius>0.5</Radius>", "scenery", "tiles.xml" );
    std::string stars = "<Collectable gfx_file=\"data/gfx/collectable.xml\"><Position x=\"12\" y=\"-8.5\"/><Radius>1"
                        "</Radius></Collectable>";
    if( sparkleStars > 0 )
        stars = Repeated( sparkleStars, "<Collectable gfx_file=\"sparkles.xml\"><Position x=\"40\" y=\"0\"/><Radius>1"
                                        "</Radius></Collectable>" );
    std::string tiles;
    for( int i = 0; i < elements; ++i )
        tiles += "<BackgroundElement id=\"tiles" + std::to_string( i ) +
                 "\" type=\"show_always\"><BackgroundFile>" + picture + "</BackgroundFile></BackgroundElement>";
    return screen.WriteFile(
        "level.xml",
        "<Level version=\"1.6.1\"><Background><BackgroundFile>sky.xml</BackgroundFile><BackgroundHandler>" + tiles +
            "</BackgroundHandler></Background><Collectables>" +
            stars + "</Collectables><World><Bodies>" +
            scenery + body( "-12", "-3.225", "1", "<Shape shape_type=\"0\"><Radius>0.75</Radius>", "da_ball", "ball.png" ) +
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
    explicit CTiledLevel( int elements = 1, const std::string& picture = "tiles.xml", int sceneryBodies = 0,
                          int sparkleStars = 0 ) :
        file( WriteTiledLevel( screen, elements, picture, sceneryBodies, sparkleStars ) ),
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

// Eleven collections of a thousand sprites each: more than a level keeps alive, shown by
// elements or by bodies listed before the ball. What the player plays with is made whatever
// comes before it in the file, so the bound falls on the scenery alone (the level's picture,
// read after the bodies, among it).
TEST( LevelDrawnArea, AtTheLiveSpriteBoundTheBallGroundAndStarAreStillMade )
{
    const struct
    {
        const char* scenery;
        int elements;
        int bodies;
        bool pictureMade;
    } cases[] = {
        { "background elements", 11, 0, true },
        { "bodies listed before the ball", 0, 11, false },
    };
    for( const auto& c : cases )
    {
        SCOPED_TRACE( c.scenery );
        CTiledLevel level( c.elements, "tiles.xml", c.bodies );
        ASSERT_TRUE( level.Load() );
        EXPECT_EQ( quillo::CLevelWork::GetSingletonPtr()->GetLiveSprites(), quillo::max_level_sprites );

        const std::vector<quillo::Collectable>& stars = level.task.GetImpl()->GetCollectables();
        ASSERT_EQ( stars.size(), 1u );
        EXPECT_NE( stars[ 0 ].sprite.Get(), nullptr ) << "the star";
        const platform::CFrameImage shown = level.Frame();
        EXPECT_TRUE( Near( shown.GetPixel( 60, 200 ), ball ) ) << "the ball";
        EXPECT_TRUE( Near( shown.GetPixel( 120, 305 ), ground ) ) << "the ground";
        EXPECT_EQ( Near( shown.GetPixel( 40, 40 ), sky ), c.pictureMade ) << "the level's picture";
    }
}

// Five stars, as many as a level holds, each a collection of 2,000 sprites: read before the
// bodies, they would take every live sprite the level may keep. The ball and the ground are made
// all the same, the last star's collection stopping short instead, and the ball is drawn.
TEST( LevelDrawnArea, StarsReadFirstLeaveTheBallAndTheGroundTheirLiveSprites )
{
    testsupport::CLogCapture log;
    CTiledLevel level( 0, "tiles.xml", 0, quillo::stars_per_level );
    ASSERT_TRUE( level.Load() );
    EXPECT_EQ( quillo::CLevelWork::GetSingletonPtr()->GetLiveSprites(), quillo::max_level_sprites );
    EXPECT_TRUE( log.Contains( "sprites alive, the most a level may" ) );
    const quillo::CPhysicsTaskImpl* task = level.task.GetImpl();
    ASSERT_EQ( task->GetCollectables().size(), static_cast<size_t>( quillo::stars_per_level ) );
    EXPECT_NE( task->GetCollectables().front().sprite.Get(), nullptr ) << "the first star";

    std::vector<std::string> made;
    for( b2Body* body = task->GetWorld()->GetFirstBody(); body; body = task->GetWorld()->GetNextBody( body ) )
        if( const quillo::CQuilloGraphicsBridge* bridge = quillo::GetGraphicsBridge( body ) )
            if( bridge->GetSprite().Get() != nullptr )
                made.push_back( bridge->GetId() );
    std::sort( made.begin(), made.end() );
    EXPECT_EQ( made, ( std::vector<std::string>{ "da_ball", "ground" } ) );
    EXPECT_TRUE( Near( level.Frame().GetPixel( 60, 200 ), ball ) ) << "the ball";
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

// Levels seen through the camera zoomed to its bound (100) on the screen's middle, where the
// level's red ball stands in front of all else (Z 10) and, behind it, many of one kind of
// drawable: each of them fills the whole screen there, so a few pass the level's bound.

const float camera_bound_zoom = 100.0f;
// The screen's middle, (240, 160), in metres and in drawing units (1024 x 768 a screen).
const char* const middle_x_m = "0";
const char* const middle_y_m = "-6.225";
const int copies = 20;

// A sprite file of a w x h picture centred on the screen's middle.
std::string CentredSprite( const std::string& type, const std::string& png, int w, int h, int z,
                           const std::string& more = "" )
{
    return "<Sprite type=\"" + type + "\"><ImageFilename>" + png + "</ImageFilename><ImageRect x=\"" +
           std::to_string( 240 - w / 2 ) + "\" y=\"" + std::to_string( 160 - h / 2 ) + "\" w=\"" + std::to_string( w ) +
           "\" h=\"" + std::to_string( h ) + "\"/><Z>" + std::to_string( z ) + "</Z>" + more + "</Sprite>";
}

std::string Element( const std::string& file )
{
    return "<BackgroundElement id=\"e\" type=\"show_always\"><BackgroundFile>" + file + "</BackgroundFile></BackgroundElement>";
}

// A body of one circle at the screen's middle, its picture a file or a drawing.
std::string MiddleBody( const std::string& density, const std::string& gfx )
{
    return std::string( "<Body><Position x=\"" ) + middle_x_m + "\" y=\"" + middle_y_m +
           "\"/><Rotation>0</Rotation><Shapes><Shape shape_type=\"0\"><Radius>0.75</Radius><Density>" + density +
           "</Density></Shape></Shapes>" + gfx + "</Body>";
}

std::string FileGfx( const std::string& id, const std::string& file )
{
    return "<Gfx type=\"file\"><GameSpecificData>" + id + "</GameSpecificData><GfxFilename>" + file +
           "</GfxFilename></Gfx>";
}

std::string Star( const std::string& file )
{
    return "<Collectable gfx_file=\"" + file + "\"><Position x=\"" + middle_x_m + "\" y=\"" + middle_y_m +
           "\"/><Radius>1</Radius></Collectable>";
}

// What a level holds besides its ball: its background picture, elements, stars and bodies.
struct CLevelParts
{
    std::string background;
    std::string elements;
    std::string stars;
    std::string bodies;
};

std::string LevelOf( const CLevelParts& parts )
{
    return "<Level version=\"1.6.1\"><Background><BackgroundFile>" + parts.background +
           "</BackgroundFile><BackgroundHandler>" + parts.elements + "</BackgroundHandler></Background><Collectables>" +
           parts.stars + "</Collectables><World><Bodies>" +
           MiddleBody( "1", FileGfx( "da_ball", "ball.xml" ) ) + parts.bodies + "</Bodies></World></Level>";
}

// One kind of drawable a level can cause, copies of it at the screen's middle; whole when each
// quad it draws there fills the whole screen (a text's glyphs lie beside one another).
struct CDrawableKind
{
    const char* name;
    CLevelParts ( *parts )( testsupport::CScreenFrame& screen );
    bool whole;
};

std::string TileFile( testsupport::CScreenFrame& screen )
{
    screen.SolidPng( "tile.png", 64, 64, tile );
    screen.WriteFile( "tile.xml", CentredSprite( "sprite_base", "tile.png", 64, 64, 150 ) );
    return "tile.xml";
}

const CDrawableKind drawable_kinds[] = {
    { "sprite", []( testsupport::CScreenFrame& screen ) { return CLevelParts{ "", Repeated( copies, Element( TileFile( screen ) ) ), "", "" }; }, true },
    { "animated_sprite",
      []( testsupport::CScreenFrame& screen ) {
          screen.SolidPng( "frames.png", 128, 64, tile );
          screen.WriteFile( "animated.xml",
                            CentredSprite( "sprite_animated", "frames.png", 64, 64, 150,
                                           "<CurrentAnimation>a</CurrentAnimation><Animation name=\"a\" loop=\"1\"><Frame "
                                           "type=\"frame_rect\"><Rect x=\"0\" y=\"0\" w=\"64\" h=\"64\"/><FrameLength>100"
                                           "</FrameLength></Frame><Frame type=\"frame_rect\"><Rect x=\"64\" y=\"0\" w=\"64\" "
                                           "h=\"64\"/><FrameLength>100</FrameLength></Frame></Animation>" ) );
          return CLevelParts{ "", Repeated( copies, Element( "animated.xml" ) ), "", "" };
      },
      true },
    { "collection",
      []( testsupport::CScreenFrame& screen ) {
          const std::string entry = "<SpriteEntry>" + CentredSprite( "sprite_base", "tile.png", 64, 64, 150 ) + "</SpriteEntry>";
          TileFile( screen );
          screen.WriteFile( "collection.xml", "<Sprite type=\"sprite_collection\">" + Repeated( copies, entry ) + "</Sprite>" );
          return CLevelParts{ "", Element( "collection.xml" ), "", "" };
      },
      true },
    { "text",
      []( testsupport::CScreenFrame& screen ) {
          // As many glyphs as a text holds, in lines across the screen's middle.
          screen.WriteFile( "text.xml", "<Sprite type=\"sprite_text\"><ImageRect x=\"0\" y=\"0\" w=\"480\" h=\"320\"/>"
                                        "<Z>150</Z><FontStartPosition x=\"0\" y=\"150\"/><FontRect x=\"0\" y=\"150\" w=\"480\" "
                                        "h=\"170\"/><Text>" + Repeated( 64, "MMM " ) + "</Text><FontFile>data/fonts/"
                                        "quillo_sans.ogf</FontFile></Sprite>" );
          return CLevelParts{ "", Element( "text.xml" ), "", "" };
      },
      false },
    { "brush_stroke",
      []( testsupport::CScreenFrame& ) {
          const std::string drawing =
              "<Gfx type=\"drawing\"><GameSpecificData>stroke</GameSpecificData><CenterPoint x=\"0.5\" y=\"0.5\"/><DrawingData is_erasable=\"0\" "
              "version=\"1.3.1\"><Color a=\"255\" b=\"30\" g=\"220\" r=\"230\"/><BrushFile>data/gfx/quillo_brush.xml"
              "</BrushFile><Points><DrawData>480,384;544,384;</DrawData></Points></DrawingData></Gfx>";
          return CLevelParts{ "", "", "", Repeated( copies, MiddleBody( "0", drawing ) ) };
      },
      true },
    { "star", []( testsupport::CScreenFrame& ) { return CLevelParts{ "", "", Repeated( copies, Star( "data/gfx/collectable.xml" ) ), "" }; }, true },
    { "ball_picture",
      []( testsupport::CScreenFrame& ) {
          return CLevelParts{ "", "", "", Repeated( copies, MiddleBody( "0", FileGfx( "b", "data/gfx/the_ball.xml" ) ) ) };
      },
      true },
    { "body_picture",
      []( testsupport::CScreenFrame& screen ) {
          return CLevelParts{ "", "", "", Repeated( copies, MiddleBody( "0", FileGfx( "b", TileFile( screen ) ) ) ) };
      },
      true },
    // One picture cannot pass the bound: the elements take what it leaves.
    { "background_picture",
      []( testsupport::CScreenFrame& screen ) {
          return CLevelParts{ "data/gfx/level_background_5.xml", Repeated( copies, Element( TileFile( screen ) ) ), "", "" };
      },
      true },
};

class LevelDrawnAreaZoomed : public testing::TestWithParam<CDrawableKind>
{
};

// The camera zoomed on the screen's middle while it lives.
struct CZoomedCamera
{
    explicit CZoomedCamera( float zoom ) { quillo::CCamera::GetSingletonPtr()->SetTransformScale( zoom ); }
    ~CZoomedCamera() { quillo::CCamera::GetSingletonPtr()->SetTransformScale( 1.0f ); }
    CZoomedCamera( const CZoomedCamera& ) = delete;
    CZoomedCamera& operator=( const CZoomedCamera& ) = delete;
};

// A level of the parts loaded on the headless screen, its red ball (24 pixels, at depth ballZ:
// in front of all by default) at the screen's middle, drawn frame by frame.
struct CMiddleLevel
{
    explicit CMiddleLevel( CLevelParts ( *parts )( testsupport::CScreenFrame& ), int ballZ = 10 )
    {
        screen.SolidPng( "ball.png", 24, 24, ball );
        screen.WriteFile( "ball.xml", CentredSprite( "sprite_base", "ball.png", 24, 24, ballZ ) );
        file = screen.WriteFile( "level.xml", LevelOf( parts( screen ) ) );
        documents.emplace( "QUILLO_DOCUMENTS", std::filesystem::path( file ).parent_path().c_str() );
    }

    // The next frame as CTiledLevel draws it, and the quads the device drew for it.
    platform::CFrameImage Frame( uint64_t& quads )
    {
        clock.Advance( 17 );
        task.Update( 0.0f );
        ceng::CScreenLayer::GetSingletonPtr()->SetDrawAll();
        const uint64_t before = d3dDrawCounts().quads;
        platform::CFrameImage frame = screen.Draw();
        quads = d3dDrawCounts().quads - before;
        return frame;
    }

    testsupport::CFakeClock clock{ 1000 };
    testsupport::CScreenFrame screen;
    std::string file;
    std::optional<testsupport::CScopedEnv> documents;
    quillo::CPhysicsTask task;
};

TEST_P( LevelDrawnAreaZoomed, AFrameFillsNoMoreThanTheBoundAndTheBallIsDrawn )
{
    CMiddleLevel level( GetParam().parts );
    ASSERT_TRUE( level.task.LoadFromFile( level.file, false ) );
    const auto area = quillo::CLevelWork::GetSingletonPtr()->GetDrawnArea();
    const CZoomedCamera zoomed( camera_bound_zoom );
    uint64_t quads = 0;
    platform::CFrameImage frame;
    for( int i = 0; i < 10; ++i )
        frame = level.Frame( quads );

    EXPECT_LE( area->GetFrameFill(), quillo::max_level_drawn_px );
    EXPECT_GT( quads, 1u ) << "more than the ball drawn";
    EXPECT_LE( quads * ceng::CDrawnArea::pixels_per_sprite, area->GetFrameFill() ) << "every quad drawn was counted";
    if( GetParam().whole )
    {
        EXPECT_LE( quads * ( 480 * 320 + ceng::CDrawnArea::pixels_per_sprite ), quillo::max_level_drawn_px )
            << quads << " quads each filling the screen";
    }
    EXPECT_TRUE( Near( frame.GetPixel( 240, 160 ), ball ) ) << "the ball";
}

INSTANTIATE_TEST_SUITE_P( EveryKind, LevelDrawnAreaZoomed, testing::ValuesIn( drawable_kinds ),
                          []( const testing::TestParamInfo<CDrawableKind>& info ) { return std::string( info.param.name ); } );

// Five stars, then the ground: each a picture of its own, nearer the front than those before it.
const CRgba firsts[] = { { 200, 40, 200, 255 }, { 40, 200, 200, 255 }, { 250, 250, 250, 255 },
                         { 120, 60, 20, 255 },  { 60, 60, 60, 255 },   { 0, 120, 255, 255 } };

// Seven things of the player's, each filling the screen, in front of the scenery: five such
// quads fit in the bound. The ball and the first four stars are counted first; the fifth star
// and the ground do not fit, nor the scenery. The ball lies behind the stars, so the front one
// drawn, the fourth star, is what shows.
TEST( LevelDrawnArea, PastTheBoundTheBallThenTheStarsInOrderThenTheGroundAreDrawn )
{
    CMiddleLevel level(
        []( testsupport::CScreenFrame& screen ) {
        CLevelParts parts{ "", Repeated( copies, Element( TileFile( screen ) ) ), "", "" };
        // Five stars and then the ground, each a picture of its own nearer the front.
        for( int i = 0; i < 6; ++i )
        {
            const std::string name = "first" + std::to_string( i );
            screen.SolidPng( name + ".png", 24, 24, firsts[ i ] );
            screen.WriteFile( name + ".xml", CentredSprite( "sprite_base", name + ".png", 24, 24, 60 - 5 * i ) );
            if( i < 5 )
                parts.stars += Star( name + ".xml" );
            else
                parts.bodies += MiddleBody( "0", FileGfx( "ground", name + ".xml" ) );
        }
        return parts;
        },
        70 );
    ASSERT_TRUE( level.task.LoadFromFile( level.file, false ) );
    const auto area = quillo::CLevelWork::GetSingletonPtr()->GetDrawnArea();
    const CZoomedCamera zoomed( camera_bound_zoom );
    uint64_t quads = 0;
    const platform::CFrameImage frame = level.Frame( quads );
    const size_t screenFill = 480 * 320 + ceng::CDrawnArea::pixels_per_sprite;
    EXPECT_EQ( area->GetFrameFill(), 5 * screenFill ) << "the ball and four stars";
    EXPECT_EQ( quads, 5u );
    EXPECT_TRUE( Near( frame.GetPixel( 240, 160 ), firsts[ 3 ] ) ) << "the fourth star in front, not the fifth or the ground";
}

// The game's first level as shipped, and with 410 bodies listed before its ball, each picture
// off the screen beyond its right edge: together they would cover more than the bound. Whatever
// their place in the file, the ball, the star and the ground are admitted before them, so the
// frame shows them where the shipped level does.
TEST( LevelDrawnArea, SceneryListedBeforeTheBallLeavesTheBallStarAndGroundDrawn )
{
    testsupport::CFakeClock clock( 1000 );
    testsupport::CScreenFrame screen;
    const char* const bundle = std::getenv( "QUILLO_BUNDLE" );
    ASSERT_NE( bundle, nullptr );
    std::ifstream in( std::string( bundle ) + "/data/levels/level01.xml" );
    std::string shipped( ( std::istreambuf_iterator<char>( in ) ), std::istreambuf_iterator<char>() );
    const size_t bodies = shipped.find( "<Bodies>" );
    ASSERT_NE( bodies, std::string::npos );
    const std::string png = screen.SolidPng( "offscreen.png", 64, 64, tile );
    screen.WriteFile( "offscreen.xml", "<Sprite type=\"sprite_base\"><ImageFilename>" + png +
                                           "</ImageFilename><ImageRect x=\"0\" y=\"0\" w=\"64\" h=\"64\"/></Sprite>" );
    // 40 m right of the middle: 840 px across, wholly past the screen's right edge.
    const std::string offscreen = "<Body><Position x=\"40\" y=\"0\"/><Rotation>0</Rotation><Shapes><Shape "
                                  "shape_type=\"0\"><Radius>0.5</Radius><Density>0</Density></Shape></Shapes>" +
                                  FileGfx( "rock", "offscreen.xml" ) + "</Body>";
    std::string crowded = shipped;
    crowded.insert( bodies + std::string( "<Bodies>" ).size(), Repeated( 410, offscreen ) );
    ASSERT_GT( 410 * ( 64 * 64 + ceng::CDrawnArea::pixels_per_sprite ), quillo::max_level_drawn_px );

    const testsupport::CScopedEnv documents( "QUILLO_DOCUMENTS",
                                             std::filesystem::path( png ).parent_path().c_str() );
    const auto frameOf = [&]( const std::string& text ) {
        quillo::CPhysicsTask task;
        EXPECT_TRUE( task.LoadFromFile( screen.WriteFile( "level.xml", text ), false ) );
        platform::CFrameImage frame;
        for( int i = 0; i < 3; ++i )
        {
            clock.Advance( 17 );
            task.Update( 0.0f );
            ceng::CScreenLayer::GetSingletonPtr()->SetDrawAll();
            frame = screen.Draw();
        }
        EXPECT_LE( quillo::CLevelWork::GetSingletonPtr()->GetDrawnArea()->GetCovered(), quillo::max_level_drawn_px );
        return frame;
    };
    const platform::CFrameImage expected = frameOf( shipped );
    const platform::CFrameImage shown = frameOf( crowded );
    // The ball at (-10, -5.75) m, the star at (11, 3.3) m, the ground along y = 5.2 m.
    const struct
    {
        const char* what;
        int x, y;
    } points[] = { { "the ball", 90, 166 }, { "the star", 405, 287 }, { "the ground", 240, 312 }, { "the ground's end", 20, 312 } };
    for( const auto& point : points )
    {
        const CRgba want = expected.GetPixel( point.x, point.y );
        EXPECT_FALSE( Near( want, CRgba{ 0, 0, 0, 255 } ) ) << point.what << " shows on the shipped level";
        EXPECT_TRUE( Near( shown.GetPixel( point.x, point.y ), want ) ) << point.what;
    }
}

} // namespace
