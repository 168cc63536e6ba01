// Strokes painted with the game's pencil brush by the Direct3D-style back end on the headless
// device, drawn through the screen layer as the graphics task draws a frame, and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Direct3D/d3d_device.h"
#include "Direct3D/d3d_texture.h"
#include "ceng/gfx/brush/cbrush.h"
#include "ceng/gfx/d3d/d3dtexture.h"
#include "ceng/gfx/d3d/pixeld3d.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/gfx/sprites/screen_frame.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/utils/random/random.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/world/cphysicstask.h"
#include "support/fake_clock.h"

namespace {

using ceng::CPoint;
using ceng::CSmartPtr;
using ceng::CSprite;
using platform::CFrameImage;
typedef ceng::math::CVector2<float> Vec;
typedef ceng::CColor<unsigned char> Color;

const Color chalk( 240, 240, 240, 255 );

// True when a pixel within radius of (x, y) shows the light stroke on the dark screen.
bool InkNear( const CFrameImage& frame, int x, int y, int radius = 3 )
{
    for( int dy = -radius; dy <= radius; ++dy )
        for( int dx = -radius; dx <= radius; ++dx )
        {
            const platform::CRgba pixel = frame.GetPixel( x + dx, y + dy );
            if( std::max( { pixel.r, pixel.g, pixel.b } ) > 100 )
                return true;
        }
    return false;
}

struct CSpot
{
    int x, y;
    bool ink;
    const char* why;
};

template <size_t N>
void ExpectInk( const CFrameImage& frame, const CSpot ( &spots )[ N ] )
{
    for( const CSpot& spot : spots )
        EXPECT_EQ( InkNear( frame, spot.x, spot.y ), spot.ink ) << spot.why << " at " << spot.x << ", " << spot.y;
}

class DrawingFrameTest : public ::testing::Test
{
protected:
    DrawingFrameTest()
    {
        ceng::Random( 0, 1 );
        ceng::LGMRandom::SetSeed( 99 );
        srand( 3 );
    }

    CFrameImage Draw()
    {
        ceng::CScreenLayer::GetSingletonPtr()->SetDrawAll();
        return screen.Draw();
    }

    testsupport::CScreenFrame screen;
};

TEST_F( DrawingFrameTest, AStoredDrawingShowsItsStrokeWhereItWasDrawn )
{
    quillo::CQuilloDrawingData drawing( { Vec( 100.0f, 100.0f ), Vec( 300.0f, 100.0f ), Vec( 300.0f, 200.0f ) }, chalk,
                                        CPoint<int>( 200, 150 ) );
    CSmartPtr<CSprite> sprite = quillo::CreateDrawing( &drawing, false, 1.0f );
    ASSERT_NE( sprite.Get(), nullptr );
    const CFrameImage frame = Draw();
    const CSpot spots[] = {
        { 102, 100, true, "the start" },      { 200, 100, true, "along the top" },   { 300, 150, true, "down the side" },
        { 300, 198, true, "the end" },         { 200, 150, false, "inside the turn" }, { 150, 190, false, "below it" },
        { 400, 100, false, "past its end" },   { 60, 100, false, "before its start" },
    };
    ExpectInk( frame, spots );
}

TEST_F( DrawingFrameTest, TheLiveStrokeShowsWhileDrawingAndItsSpriteAfterwards )
{
    quillo::CDrawingInterface canvas( true );
    canvas.SetDrawingColor( chalk );
    canvas.StartDrawing( CPoint<int>( 60, 60 ) );
    for( int y = 60; y <= 260; y += 20 )
        canvas.DrawTo( CPoint<int>( 60, y ) );
    const CSpot live[] = {
        { 60, 160, true, "painted so far" },
        { 200, 260, false, "not drawn yet" },
    };
    ExpectInk( Draw(), live );

    for( int x = 80; x <= 400; x += 20 )
        canvas.DrawTo( CPoint<int>( x, 260 ) );
    CSmartPtr<CSprite> stroke = canvas.EndDrawing();
    ASSERT_NE( stroke.Get(), nullptr );
    const CSpot finished[] = {
        { 60, 62, true, "the start" },       { 60, 160, true, "down" },        { 230, 260, true, "across" },
        { 398, 260, true, "the end" },        { 200, 160, false, "off the stroke" }, { 440, 260, false, "past the end" },
    };
    ExpectInk( Draw(), finished );

    stroke = nullptr;
    const CSpot cleared[] = { { 60, 160, false, "the stroke's sprite is gone and the live stroke hidden" } };
    ExpectInk( Draw(), cleared );
}

// The page a sprite's picture lies on; null for a picture on a texture of its own.
const D3DDummyTextureData* PageOf( const CSprite& sprite )
{
    const ceng::CPixelD3D* surface = dynamic_cast<const ceng::CPixelD3D*>( sprite.GetPixelData( &sprite ) );
    if( surface == nullptr || surface->GetTextureRecord() == nullptr || surface->GetTextureRecord()->myTexture == nullptr )
        return nullptr;
    return surface->GetTextureRecord()->myTexture->GetData()->page;
}

// Stored drawings and a stroke's body share one texture page, drawn in one call however many
// there are; the page stays, emptied, when the last of them goes.
TEST_F( DrawingFrameTest, DrawnBodiesShareATexturePageThatStaysForTheNextOnes )
{
    const int pagesBefore = d3dTexturePageCount();
    std::vector<std::unique_ptr<quillo::CQuilloDrawingData> > drawings;
    std::vector<CSmartPtr<CSprite> > bodies;
    for( int i = 0; i < 12; ++i )
    {
        const float x = 20.0f + 35.0f * static_cast<float>( i );
        drawings.emplace_back( new quillo::CQuilloDrawingData(
            { Vec( x, 40.0f ), Vec( x + 20.0f, 60.0f + 3.0f * static_cast<float>( i ) ), Vec( x, 90.0f ) }, chalk,
            CPoint<int>( static_cast<int>( x ) + 10, 65 ) ) );
        bodies.push_back( quillo::CreateDrawing( drawings.back().get(), false, 1.0f ) );
        ASSERT_NE( bodies.back().Get(), nullptr );
    }
    quillo::CDrawingInterface canvas( true );
    canvas.SetDrawingColor( chalk );
    canvas.StartDrawing( CPoint<int>( 60, 200 ) );
    for( int x = 80; x <= 300; x += 20 )
        canvas.DrawTo( CPoint<int>( x, 220 ) );
    bodies.push_back( canvas.EndDrawing() );
    ASSERT_NE( bodies.back().Get(), nullptr );

    const D3DDummyTextureData* page = PageOf( *bodies.front().Get() );
    ASSERT_NE( page, nullptr );
    for( const CSmartPtr<CSprite>& body : bodies )
        EXPECT_EQ( PageOf( *body.Get() ), page );
    const int pagesHeld = d3dTexturePageCount();
    EXPECT_LE( pagesHeld, pagesBefore + 1 ) << "one page at most for all of them";

    Draw();
    D3DDrawCounts before = d3dDrawCounts();
    const CFrameImage frame = Draw();
    const uint64_t withBodies = d3dDrawCounts().drawCalls - before.drawCalls;
    const CSpot spots[] = { { 30, 50, true, "the first drawing" }, { 420, 80, true, "the last drawing" },
                            { 200, 220, true, "the stroke's body" }, { 200, 150, false, "between them" } };
    ExpectInk( frame, spots );

    bodies.clear();
    EXPECT_EQ( d3dTexturePageCount(), pagesHeld ) << "the emptied page stays for the next pictures";
    // The same frame without the bodies: the thirteen of them took one call of their own.
    Draw();
    before = d3dDrawCounts();
    Draw();
    EXPECT_EQ( withBodies, d3dDrawCounts().drawCalls - before.drawCalls + 1 );
}

// Level after level loaded over the last (each unload empties the page, each load fills it
// again), their drawings painted and drawn: the pages do not grow in number.
TEST_F( DrawingFrameTest, LevelLoadsOneAfterAnotherKeepTheirDrawingsOnOnePage )
{
    const testsupport::CFakeClock clock( 1000 );
    const int pagesBefore = d3dTexturePageCount();
    quillo::CPhysicsTask task;
    int pagesHeld = 0;
    for( int load = 0; load < 20; ++load )
    {
        char file[ 64 ];
        std::snprintf( file, sizeof( file ), "data/levels/level%02d.xml", 40 + load % 10 );
        ASSERT_TRUE( task.LoadFromFile( file, false ) ) << file;
        task.Update( 0.0f );
        Draw();
        if( load == 0 )
            pagesHeld = d3dTexturePageCount();
        EXPECT_EQ( d3dTexturePageCount(), pagesHeld ) << file;
    }
    EXPECT_EQ( pagesHeld, std::max( pagesBefore, 1 ) ) << "the levels' drawings share one page";
}

// FNV-1a over the size and every pixel word of a sprite's image: a whole painted picture in
// one number, so a single changed byte anywhere shows.
uint64_t PictureDigest( const CSprite& sprite )
{
    const ceng::CArray2D<Color> pixels = sprite.GetPixelData( &sprite )->GetPixelData();
    uint64_t digest = 14695981039346656037ull;
    const auto add = [&digest]( uint32_t word ) {
        for( int byte = 0; byte < 4; ++byte )
        {
            digest ^= ( word >> ( 8 * byte ) ) & 0xFFu;
            digest *= 1099511628211ull;
        }
    };
    add( static_cast<uint32_t>( pixels.GetWidth() ) );
    add( static_cast<uint32_t>( pixels.GetHeight() ) );
    for( int y = 0; y < pixels.GetHeight(); ++y )
        for( int x = 0; x < pixels.GetWidth(); ++x )
            add( pixels.At( x, y ).Get32() );
    return digest;
}

struct CPinnedDrawing
{
    const char* what;
    std::vector<Vec> points;
    Color colour;
    const char* brushFile;
    uint64_t digest;
};

// Pictures as the game has always painted them, pinned byte for byte: every stamp turned and
// scattered at random (fixed seeds), stamps cut at the sprite's edges, strokes crossing and
// running back over themselves, both of the game's brushes, a half-opaque colour, and black,
// which the pencil treats as unpainted.
TEST_F( DrawingFrameTest, StoredDrawingsPaintTheSamePixelsAsEver )
{
    const std::vector<Vec> zigzag = { Vec( 20.0f, 20.0f ), Vec( 180.0f, 90.0f ), Vec( 30.0f, 120.0f ),
                                      Vec( 200.0f, 25.0f ), Vec( 20.0f, 20.0f ) };
    const std::vector<Vec> tight = { Vec( 50.0f, 50.0f ), Vec( 53.0f, 51.0f ), Vec( 51.0f, 54.0f ), Vec( 50.0f, 50.0f ),
                                     Vec( 57.0f, 50.0f ) };
    const CPinnedDrawing cases[] = {
        { "pencil, crossing and closing on itself", zigzag, Color( 55, 68, 223, 255 ), quillo::default_brush_file, 4399498754941578748ull },
        { "pencil, half opaque", zigzag, Color( 200, 40, 90, 128 ), quillo::default_brush_file, 682959353120363653ull },
        { "pencil, black", zigzag, Color( 0, 0, 0, 255 ), quillo::default_brush_file, 6697312850526155439ull },
        { "pencil, a knot of short segments", tight, Color( 240, 240, 240, 255 ), quillo::default_brush_file, 17415125876209923439ull },
        { "fill brush", zigzag, Color( 90, 160, 30, 255 ), "data/gfx/fill_brush.xml", 974776286205894038ull },
    };
    // The masks keep the turn of their last stamp; fresh ones start unturned, whatever ran before.
    ceng::CBrush::ForgetSharedImages();
    for( const CPinnedDrawing& c : cases )
    {
        ceng::LGMRandom::SetSeed( 1234 );
        srand( 77 );
        quillo::CQuilloDrawingData drawing( c.points, c.colour, CPoint<int>( 100, 60 ) );
        drawing.myBrushFile = c.brushFile;
        const CSmartPtr<CSprite> sprite = quillo::CreateDrawing( &drawing, false, 1.0f );
        ASSERT_NE( sprite.Get(), nullptr ) << c.what;
        EXPECT_EQ( PictureDigest( *sprite.Get() ), c.digest ) << c.what;
    }
}

// FNV-1a over a frame's size and bytes.
uint64_t FrameDigest( const CFrameImage& frame )
{
    uint64_t digest = 14695981039346656037ull;
    const auto add = [&digest]( uint8_t byte ) {
        digest ^= byte;
        digest *= 1099511628211ull;
    };
    add( static_cast<uint8_t>( frame.GetWidth() ) );
    add( static_cast<uint8_t>( frame.GetHeight() ) );
    for( uint8_t byte : frame.GetBytes() )
        add( byte );
    return digest;
}

// The live stroke's buffer is made only when the first stroke starts; the strokes then paint,
// show and come out pinned byte for byte as they did with a buffer made up front, the second
// over the buffer the first left cleaned (the brush's masks keep their last turn, so the two
// strokes differ).
TEST_F( DrawingFrameTest, TheLiveStrokeBufferIsMadeAtTheFirstStrokeAndPaintsAsEver )
{
    ceng::CBrush::ForgetSharedImages();
    quillo::CDrawingInterface canvas( true );
    canvas.SetDrawingColor( Color( 200, 40, 90, 255 ) );
    const CSprite* live = canvas.GetStrokeSprite();
    ASSERT_NE( live, nullptr );
    EXPECT_EQ( dynamic_cast<const ceng::CPixelD3D*>( live->GetPixelData( live ) ), nullptr )
        << "no buffer before the first stroke";
    const uint64_t empty = FrameDigest( Draw() );

    const struct
    {
        uint64_t screen, picture;
    } strokes[] = { { 6231813506373483276ull, 12181443383486528002ull },
                    { 12960328748719459964ull, 3368144317968014698ull } };
    for( const auto& pinned : strokes )
    {
        ceng::LGMRandom::SetSeed( 1234 );
        srand( 77 );
        canvas.StartDrawing( CPoint<int>( 40, 50 ) );
        ASSERT_NE( dynamic_cast<const ceng::CPixelD3D*>( live->GetPixelData( live ) ), nullptr );
        for( int i = 1; i <= 12; ++i )
            canvas.DrawTo( CPoint<int>( 40 + 30 * i, 50 + ( i % 3 ) * 40 ) );
        EXPECT_EQ( FrameDigest( Draw() ), pinned.screen ) << "the live stroke on the screen";
        const CSmartPtr<CSprite> stroke = canvas.EndDrawing();
        ASSERT_NE( stroke.Get(), nullptr );
        EXPECT_EQ( PictureDigest( *stroke.Get() ), pinned.picture ) << "the stroke's sprite";
    }
    EXPECT_EQ( FrameDigest( Draw() ), empty ) << "nothing of the strokes is left on the screen";
}

// A stroke with wobbles: count points around (cx, cy), radius r, 7 bulges, at sub-pixel places.
std::vector<Vec> Blob( float cx, float cy, float r, int count )
{
    std::vector<Vec> points;
    for( int k = 0; k < count; ++k )
    {
        const float a = 6.2831853f * static_cast<float>( k ) / static_cast<float>( count );
        const float reach = r * ( 1.0f + 0.25f * std::sin( 7.0f * a ) );
        points.emplace_back( cx + reach * std::cos( a ), cy + reach * std::sin( a ) );
    }
    return points;
}

// A square of side, centred on (cx, cy), turned by degrees, closed.
std::vector<Vec> TurnedSquare( float cx, float cy, float side, float degrees )
{
    const float a = degrees * 3.14159265f / 180.0f;
    std::vector<Vec> points;
    for( int k = 0; k <= 4; ++k )
    {
        const float x = ( k == 1 || k == 2 ) ? side / 2.0f : -side / 2.0f;
        const float y = ( k >= 2 && k <= 3 ) ? side / 2.0f : -side / 2.0f;
        points.emplace_back( cx + x * std::cos( a ) - y * std::sin( a ), cy + x * std::sin( a ) + y * std::cos( a ) );
    }
    return points;
}

struct CFittedStroke
{
    const char* what;
    std::vector<Vec> points;
    const char* brushFile;
};

// A stroke's body sprite painted straight into the surface it keeps holds the same picture as
// painting it on a surface of its own and fitting that into the kept one: stored points are
// rounded (the kept surface starts up to a pixel away, on either side), and stamps reach past
// both surfaces' edges.
TEST_F( DrawingFrameTest, AStrokePaintedIntoItsFittedSurfaceMatchesPaintingThenFitting )
{
    const std::vector<Vec> zigzag = { Vec( 20.0f, 20.0f ), Vec( 180.0f, 90.0f ), Vec( 30.0f, 120.0f ),
                                      Vec( 200.0f, 25.0f ), Vec( 20.0f, 20.0f ) };
    std::vector<Vec> tail = Blob( 120.0f, 100.0f, 40.0f, 60 );
    tail.push_back( tail.back() + Vec( 0.3f, 0.4f ) );
    const CFittedStroke cases[] = {
        { "a wobbly loop of sub-pixel points", Blob( 240.0f, 160.0f, 90.0f, 300 ), quillo::default_brush_file },
        { "a zigzag on whole pixels, crossing itself", zigzag, quillo::default_brush_file },
        { "a square turned by 30 degrees", TurnedSquare( 200.0f, 150.0f, 80.0f, 30.0f ), quillo::default_brush_file },
        { "a square turned by 75 degrees", TurnedSquare( 90.5f, 70.25f, 33.0f, 75.0f ), quillo::default_brush_file },
        { "the loop scaled down to a scribble", Blob( 61.7f, 42.3f, 9.0f, 40 ), quillo::default_brush_file },
        { "the loop scaled up past the screen", Blob( 240.0f, 160.0f, 260.0f, 300 ), quillo::default_brush_file },
        { "reaching past the screen's top-left", Blob( 10.0f, 5.0f, 30.0f, 80 ), quillo::default_brush_file },
        { "ending in a step under a pixel, which is not kept", tail, quillo::default_brush_file },
        { "fill brush", Blob( 150.0f, 110.0f, 50.0f, 120 ), "data/gfx/fill_brush.xml" },
    };
    const Color colour( 55, 68, 223, 255 );
    for( const CFittedStroke& c : cases )
    {
        quillo::CQuilloDrawingData stored( c.points, colour, CPoint<int>( 100, 60 ) );
        stored.KeepPointsAsStored();
        const auto paintedBy = [&]( bool once ) {
            ceng::CBrush::ForgetSharedImages();
            ceng::LGMRandom::SetSeed( 1234 );
            srand( 77 );
            quillo::CQuilloDrawingData plain( c.points, colour, CPoint<int>( 100, 60 ) );
            plain.myBrushFile = c.brushFile;
            return once ? quillo::CreateFittedDrawing( plain, stored )
                        : quillo::FitToDrawing( quillo::CreateDrawing( &plain, false, 1.0f ), stored );
        };
        const CSmartPtr<CSprite> fitted = paintedBy( false );
        const CSmartPtr<CSprite> once = paintedBy( true );
        ASSERT_NE( fitted.Get(), nullptr ) << c.what;
        ASSERT_NE( once.Get(), nullptr ) << c.what;
        EXPECT_EQ( once->GetRect(), fitted->GetRect() ) << c.what;
        EXPECT_EQ( once->GetZ(), fitted->GetZ() ) << c.what;
        EXPECT_EQ( once->GetCenterPointImpl() == nullptr, fitted->GetCenterPointImpl() == nullptr ) << c.what;
        const ceng::CArray2D<Color> want = fitted->GetPixelData( fitted.Get() )->GetPixelData();
        const ceng::CArray2D<Color> got = once->GetPixelData( once.Get() )->GetPixelData();
        ASSERT_EQ( got.GetWidth(), want.GetWidth() ) << c.what;
        ASSERT_EQ( got.GetHeight(), want.GetHeight() ) << c.what;
        int differing = 0;
        int inked = 0;
        for( int y = 0; y < want.GetHeight(); ++y )
            for( int x = 0; x < want.GetWidth(); ++x )
            {
                differing += got.At( x, y ).Get32() != want.At( x, y ).Get32() ? 1 : 0;
                inked += want.At( x, y ).a != 0 ? 1 : 0;
            }
        EXPECT_EQ( differing, 0 ) << c.what;
        EXPECT_GT( inked, 0 ) << c.what << ": something was painted";
    }
}

} // namespace
