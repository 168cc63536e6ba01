// Text sprites and brush strokes drawn by the Direct3D-style back end on the headless
// device through the screen layer, as the graphics task draws a frame, and read back.
#include <gtest/gtest.h>

#include <lodepng.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ceng/gfx/brush/cbrush.h"
#include "ceng/gfx/cfont.h"
#include "ceng/gfx/ctextsprite.h"
#include "ceng/gfx/d3d/surface_testbed.h"
#include "ceng/gfx/font/csystemfontloader.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/gfx/sprites/screenlayerimmediate.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/random/random.h"

using ceng::CPoint;
using ceng::CRect;
using platform::CFrameImage;
using platform::CRgba;
using testsupport::CSurfaceTestBed;

namespace {

// The test bed with the immediate-mode screen layer installed, as the graphics task has it.
class FrameTest : public ::testing::Test
{
protected:
    FrameTest() { ceng::CScreenLayer::GetSingletonPtr()->SetImpl( std::make_unique<ceng::CScreenLayerImmediateMode>() ); }
    ~FrameTest() override { ceng::CScreenLayer::GetSingletonPtr()->SetImpl( nullptr ); }

    // Draws the screen layer and presents the frame.
    CFrameImage DrawFrame()
    {
        ceng::CScreenLayer::GetSingletonPtr()->SetDrawAll();
        ceng::CScreenLayer::GetSingletonPtr()->Update();
        return bed.Present();
    }

    CSurfaceTestBed bed;
};

bool IsInk( const CRgba& pixel )
{
    return pixel.r > 40 || pixel.g > 40 || pixel.b > 40;
}

// The extent of the ink inside rect; right < 0 when there is none.
CRect<int> InkIn( const CFrameImage& frame, const CRect<int>& rect )
{
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    for( int y = rect.y; y < rect.y + rect.h; ++y )
        for( int x = rect.x; x < rect.x + rect.w; ++x )
            if( IsInk( frame.GetPixel( x, y ) ) )
            {
                left = std::min( left, x );
                right = std::max( right, x );
                top = std::min( top, y );
                bottom = std::max( bottom, y );
            }
    return CRect<int>( left, top, right - left + 1, bottom - top + 1 );
}

TEST_F( FrameTest, TextSpriteFromXmlCentresTheGameFontOverTwoLines )
{
    const std::string file = bed.Folder().Write( "hint.xml",
                                                 "<Sprite type=\"sprite_text\">\n"
                                                 "<ImageRect x=\"140\" y=\"100\" w=\"200\" h=\"60\">\n</ImageRect>\n"
                                                 "<FontRect x=\"0\" y=\"0\" w=\"200\" h=\"60\">\n</FontRect>\n"
                                                 "<Text>\nDraw a line to the star\n</Text>\n"
                                                 "<FontFile>\ndata/fonts/quillo_sans.ogf\n</FontFile>\n"
                                                 "<FontAlignment>\ncenter\n</FontAlignment>\n"
                                                 "<Resize size_x=\"200\" size_y=\"60\">\n</Resize>\n"
                                                 "</Sprite>\n" )
                                 .string();
    std::unique_ptr<ceng::CSprite> sprite( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( file ) );
    ASSERT_EQ( sprite->GetType(), 3 );
    const CFrameImage frame = DrawFrame();

    const CRect<int> first = InkIn( frame, CRect<int>( 0, 100, 480, 20 ) );
    const CRect<int> second = InkIn( frame, CRect<int>( 0, 120, 480, 20 ) );
    ASSERT_GT( first.w, 0 ) << "a first line";
    ASSERT_GT( second.w, 0 ) << "a second line";
    EXPECT_LE( InkIn( frame, CRect<int>( 0, 140, 480, 180 ) ).w, 0 ) << "nothing below";
    EXPECT_LE( InkIn( frame, CRect<int>( 0, 0, 480, 100 ) ).w, 0 ) << "nothing above";
    EXPECT_GT( first.w, second.w );
    // Both lines centred on x = 240; a wrapped line keeps its trailing space (half a space,
    // 3 pixels, to the left) and glyphs have side bearings.
    for( const CRect<int>& line : { first, second } )
    {
        EXPECT_GE( line.x, 140 );
        EXPECT_LE( line.x + line.w, 340 );
        EXPECT_NEAR( line.x + line.w / 2.0, 240.0, 6.0 );
    }
}

TEST_F( FrameTest, BuiltInFontShowsTheFrameRate )
{
    ceng::CFont* font = new ceng::CFont;
    ceng::CSystemFontLoader( font, "nothing" );
    ceng::CTextSprite fps( font, 100, 15, nullptr );
    fps.SetText( "Fps: 60" );
    fps.SetWidthByOwnTextWidth();
    fps.MoveTo( 8, 300 );
    fps.SetSpriteLayer( ceng::CScreenLayer::GetSingletonPtr() );
    const CFrameImage frame = DrawFrame();

    const CRect<int> ink = InkIn( frame, CRect<int>( 0, 280, 480, 40 ) );
    ASSERT_GT( ink.w, 0 );
    EXPECT_GE( ink.x, 8 );
    EXPECT_LE( ink.x + ink.w, 8 + 56 );
    EXPECT_GE( ink.y, 300 );
    EXPECT_LE( ink.y + ink.h, 315 );
    // One glyph per 8-pixel cell: ink in the cells of 'F', 'p', 's', ':', '6', '0', none in
    // the space's.
    for( int cell : { 0, 1, 2, 3, 5, 6 } )
        EXPECT_GT( InkIn( frame, CRect<int>( 8 + 8 * cell, 300, 8, 15 ) ).w, 0 ) << "cell " << cell;
    EXPECT_LE( InkIn( frame, CRect<int>( 8 + 8 * 4, 300, 8, 15 ) ).w, 0 ) << "the space";
    EXPECT_LE( InkIn( frame, CRect<int>( 0, 0, 480, 280 ) ).w, 0 );
}

// The alpha of each pixel of a PNG the buffer saved into the player's folder.
std::vector<unsigned char> SavedAlpha( const CSurfaceTestBed& bed, const std::string& name, unsigned& w, unsigned& h )
{
    std::vector<unsigned char> rgba;
    EXPECT_EQ( lodepng::decode( rgba, w, h, ( bed.Documents() / name ).string() ), 0u );
    std::vector<unsigned char> alpha;
    for( size_t i = 3; i < rgba.size(); i += 4 )
        alpha.push_back( rgba[ i ] );
    return alpha;
}

// Runs of inked columns along row y.
std::vector<std::pair<int, int> > InkRuns( const std::vector<unsigned char>& alpha, unsigned w, int y )
{
    std::vector<std::pair<int, int> > runs;
    for( int x = 0; x < static_cast<int>( w ); ++x )
    {
        if( alpha[ static_cast<size_t>( y ) * w + static_cast<size_t>( x ) ] == 0 )
            continue;
        if( runs.empty() || runs.back().second != x - 1 )
            runs.emplace_back( x, x );
        else
            runs.back().second = x;
    }
    return runs;
}

TEST_F( FrameTest, BrushStrokeHasAStampEveryRepeat )
{
    // The game's pencil mask without scatter or turn, stamped every 20 pixels: the stamps
    // stand apart and can be counted in the saved buffer. Brush files are read from the
    // player's folder (or the game's data) only.
    const std::string file = bed.Folder().Write( "documents/sparse.xml",
                                                 "<Brush type=\"brush_quillo\">\n"
                                                 "<BrushImage image_file=\"data/gfx/quillo_brush_00.png\">\n</BrushImage>\n"
                                                 "<Repeat>\n20\n</Repeat>\n</Brush>\n" )
                                 .string();
    std::unique_ptr<ceng::CBrush> brush( ceng::CBrush::LoadFromFile( file ) );
    ASSERT_FALSE( brush->IsEmpty() );
    brush->SetDrawingColor( ceng::CColor<unsigned char>( 40, 40, 48, 255 ) );
    ceng::CSprite buffer( ceng::Gfx::NewBuffer( 240, 40 ) );
    ceng::CBrush::DrawLine( CPoint<int>( 20, 20 ), CPoint<int>( 200, 20 ), brush.get(), &buffer );
    ASSERT_TRUE( ceng::Gfx::myScreen != nullptr );
    ASSERT_TRUE( buffer.GetPixelData( &buffer )->SaveTo( "stroke.png" ) );

    unsigned w = 0, h = 0;
    const std::vector<unsigned char> alpha = SavedAlpha( bed, "stroke.png", w, h );
    ASSERT_EQ( w, 240u );
    const std::vector<std::pair<int, int> > runs = InkRuns( alpha, w, 20 );
    // 180 pixels at one stamp per 20: stamps centred at 40, 60, ..., 200.
    ASSERT_EQ( runs.size(), 180u / 20u );
    for( size_t i = 0; i < runs.size(); ++i )
        EXPECT_NEAR( ( runs[ i ].first + runs[ i ].second ) / 2.0, 40.0 + 20.0 * i, 1.0 ) << "stamp " << i;
}

TEST_F( FrameTest, GameBrushDrawsAnUnbrokenPencilLine )
{
    // The first call of Random seeds both generators from the clock; then a seed of our own.
    ceng::Random( 0, 1 );
    ceng::LGMRandom::SetSeed( 2024 );
    srand( 5 );
    std::unique_ptr<ceng::CBrush> brush( ceng::CBrush::LoadFromFile( "data/gfx/quillo_brush.xml" ) );
    ASSERT_FALSE( brush->IsEmpty() );
    ceng::CBrush measured = *brush;
    std::vector<ceng::math::CVector2<float> > centres;
    ceng::CBrush::UncompressLine( CPoint<int>( 20, 20 ), CPoint<int>( 200, 20 ), &measured, centres );
    EXPECT_EQ( centres.size(), 180u / 2u ) << "a stamp every 2 pixels";

    brush->SetDrawingColor( ceng::CColor<unsigned char>( 40, 40, 48, 230 ) );
    ceng::CSprite buffer( ceng::Gfx::NewBuffer( 240, 40 ) );
    ceng::CBrush::DrawLine( CPoint<int>( 20, 20 ), CPoint<int>( 200, 20 ), brush.get(), &buffer );
    ASSERT_TRUE( buffer.GetPixelData( &buffer )->SaveTo( "pencil.png" ) );

    unsigned w = 0, h = 0;
    const std::vector<unsigned char> alpha = SavedAlpha( bed, "pencil.png", w, h );
    const std::vector<std::pair<int, int> > runs = InkRuns( alpha, w, 20 );
    ASSERT_EQ( runs.size(), 1u ) << "one unbroken line along its middle";
    // From the first stamp, 2 pixels in, to the last, at the end, give or take a turned,
    // scattered half stamp.
    EXPECT_NEAR( runs[ 0 ].first, 22 - 5, 4 );
    EXPECT_NEAR( runs[ 0 ].second, 200 + 5, 4 );
    EXPECT_LE( *std::max_element( alpha.begin(), alpha.end() ), 230 ) << "never above the colour's alpha";
    EXPECT_TRUE( InkRuns( alpha, w, 5 ).empty() ) << "the line is a few pixels thick";
}

} // namespace
