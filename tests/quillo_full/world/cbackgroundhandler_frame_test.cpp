// A level's background on the headless device: its picture and drawings lie under the level's
// bodies, and all of them move with the view when the camera animator zooms and pans it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Direct3D/texture2d.h"
#include "ceng/gfx/sprites/screen_frame.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/utils/random/random.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/camera/ccameraanimator.h"
#include "quillo_full/world/cphysicstask.h"
#include "support/fake_clock.h"
#include "support/temp_folder.h"

namespace {

using platform::CFrameImage;
using platform::CRgba;

const CRgba sky{ 20, 30, 90, 255 };
const CRgba crate{ 220, 40, 40, 255 };

// What the frame shows at (x, y): 's' sky, 'c' crate, 'i' the light ink of the background
// stroke (the brush's grain leaves gaps, so any ink within 3 pixels counts), '-' else.
char Shown( const CFrameImage& frame, int x, int y )
{
    const auto near = []( const CRgba& p, const CRgba& q ) {
        return std::abs( p.r - q.r ) <= 12 && std::abs( p.g - q.g ) <= 12 && std::abs( p.b - q.b ) <= 12;
    };
    const CRgba p = frame.GetPixel( x, y );
    if( near( p, crate ) )
        return 'c';
    for( int dy = -3; dy <= 3; ++dy )
        for( int dx = -3; dx <= 3; ++dx )
        {
            const CRgba q = frame.GetPixel( x + dx, y + dy );
            if( q.r > 150 && q.g > 150 && q.b > 150 )
                return 'i';
        }
    return near( p, sky ) ? 's' : '-';
}

// A level whose background is a sky picture behind a light horizontal stroke across the
// screen at y = 160, and a 40 x 40 pixel crate centred at (240, 160), in front of both.
std::string Level( const std::string& skySprite, const std::string& cratePicture )
{
    // Screen (x, y) is ((x - 240) / 15, (y - 243) * 0.075) m; file units are 1024 / 480 and 768 / 320
    // of a pixel.
    return "<Level version=\"1.6.1\"><Background>"
           "<BackgroundDrawingData><MoveBy x=\"0\" y=\"0\"/>"
           "<DrawData is_erasable=\"0\" version=\"1.3.1\"><Color a=\"255\" b=\"240\" g=\"240\" r=\"240\"/>"
           "<BrushFile>data/gfx/quillo_brush.xml</BrushFile><CenterPoint x=\"240\" y=\"160\"/>"
           "<Points><DrawData>64,384;960,384;</DrawData></Points></DrawData>"
           "</BackgroundDrawingData>"
           "<BackgroundFile>" + skySprite + "</BackgroundFile><BackgroundHandler/></Background>"
           "<World><Bodies><Body><Position x=\"0\" y=\"-6.225\"/><Rotation>0</Rotation><Shapes>"
           "<Shape shape_type=\"2\"><Density>0</Density><Vertices>"
           "<Vertex x=\"-1.3333\" y=\"-1.5\"/><Vertex x=\"1.3333\" y=\"-1.5\"/>"
           "<Vertex x=\"1.3333\" y=\"1.5\"/><Vertex x=\"-1.3333\" y=\"1.5\"/>"
           "</Vertices></Shape></Shapes>"
           "<Gfx type=\"file\"><GameSpecificData>crate</GameSpecificData><GfxFilename>" + cratePicture +
           "</GfxFilename></Gfx></Body></Bodies></World></Level>";
}

// Writes the sky picture, its sprite file, the crate's picture and Level() over them into the
// screen's folder; returns the level file's path.
std::string WriteSkyLevel( testsupport::CScreenFrame& screen )
{
    // The picture's sprite file puts it behind the drawings (Z 110) and the bodies.
    const std::string skyPng = screen.SolidPng( "sky.png", 480, 320, sky );
    screen.WriteFile( "sky.xml", "<Sprite type=\"sprite_base\"><ImageFilename>" + skyPng + "</ImageFilename>"
                                 "<ImageRect x=\"0\" y=\"0\" w=\"480\" h=\"320\"/><Z>200</Z></Sprite>" );
    screen.SolidPng( "crate.png", 40, 40, crate );
    return screen.WriteFile( "level.xml", Level( "sky.xml", "crate.png" ) );
}

TEST( BackgroundFrame, PictureAndDrawingsLieUnderTheBodiesAndMoveWithTheView )
{
    ceng::Random( 0, 1 );
    ceng::LGMRandom::SetSeed( 5 );
    std::srand( 5 );
    testsupport::CFakeClock clock( 1000 );
    testsupport::CScreenFrame screen;
    const std::string level = WriteSkyLevel( screen );
    // A level names its pictures in the player's folder (or the game's data).
    testsupport::CScopedEnv documents( "QUILLO_DOCUMENTS", std::filesystem::path( level ).parent_path().c_str() );

    quillo::CPhysicsTask task;
    ASSERT_TRUE( task.LoadFromFile( level, false ) );
    task.Update( 0.0f );
    ceng::CScreenLayer::GetSingletonPtr()->SetDrawAll();
    const CFrameImage before = screen.Draw();
    EXPECT_EQ( Shown( before, 100, 60 ), 's' ) << "the picture fills the screen";
    EXPECT_EQ( Shown( before, 100, 160 ), 'i' ) << "the stroke over the picture";
    EXPECT_EQ( Shown( before, 240, 160 ), 'c' ) << "the crate over the stroke";
    EXPECT_EQ( Shown( before, 275, 160 ), 'i' ) << "right of the crate";

    // Twice the size about the screen's centre, panned 40 pixels left.
    quillo::CCameraAnimator animator;
    quillo::CCameraTarget target;
    target.zoom = 2.0f;
    target.offset = ceng::math::CVector2<float>( 200.0f, 160.0f );
    animator.AnimateTo( target, 0 );
    clock.Advance( 20 );
    animator.Update();
    ceng::CScreenLayer::GetSingletonPtr()->SetDrawAll();
    const CFrameImage after = screen.Draw();
    EXPECT_EQ( Shown( after, 200, 160 ), 'c' ) << "the crate's centre, panned";
    EXPECT_EQ( Shown( after, 235, 160 ), 'c' ) << "80 pixels wide now";
    EXPECT_EQ( Shown( after, 100, 160 ), 'i' ) << "the stroke, stretched";
    EXPECT_EQ( Shown( after, 100, 60 ), 's' );
    animator.Clear();
}

} // namespace

TEST( BackgroundFrame, ALevelLoadedOverOneWithTheSamePicturesTakesTheirTexturesFromTheCache )
{
    testsupport::CFakeClock clock( 1000 );
    testsupport::CScreenFrame screen;
    const std::string level = WriteSkyLevel( screen );
    // A level names its pictures in the player's folder (or the game's data).
    testsupport::CScopedEnv documents( "QUILLO_DOCUMENTS", std::filesystem::path( level ).parent_path().c_str() );

    // The brush's masks are read once in a process; a first load does that.
    {
        quillo::CPhysicsTask first;
        ASSERT_TRUE( first.LoadFromFile( level, false ) );
    }
    // Into an empty task the sky's and the crate's textures are made; the stroke's picture goes
    // onto the texture page the first task's unload emptied and left for the next pictures.
    quillo::CPhysicsTask task;
    const int beforeFirst = Texture2D::GetCreatedCount();
    ASSERT_TRUE( task.LoadFromFile( level, false ) );
    const int firstLoad = Texture2D::GetCreatedCount() - beforeFirst;
    EXPECT_EQ( firstLoad, 2 );
    // Over the same level the sky and the crate are still held: no texture is made anew.
    const int beforeSecond = Texture2D::GetCreatedCount();
    ASSERT_TRUE( task.LoadFromFile( level, false ) );
    EXPECT_EQ( Texture2D::GetCreatedCount() - beforeSecond, 0 );

    task.Update( 0.0f );
    ceng::CScreenLayer::GetSingletonPtr()->SetDrawAll();
    const CFrameImage frame = screen.Draw();
    EXPECT_EQ( Shown( frame, 100, 60 ), 's' ) << "the reloaded level shows its picture";
    EXPECT_EQ( Shown( frame, 240, 160 ), 'c' );
}
