/*
 * Tests the slider sprite, which puts a fill sprite over a track sprite and sets the fill's width
 * from a value. Sliders are read from XML through the sprite factory. The tests check clamping in
 * SetValue, and the forwarding of depth, position, alpha, zoom and visibility to both parts. They
 * also check writing back to XML, the clamping of extreme values read from a file, and that every
 * surface is freed once. SliderXml builds the text each test reads. The fixture records the screen
 * layer, and the last test draws a real frame through headless surfaces.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ceng/gfx/sprites/slidersprite.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "screen_frame.h"
#include "sprite_fakes.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

using ceng::CRect;
using ceng::CSliderSprite;
using ceng::CSmartPtr;
using ceng::CSprite;
using ceng::CSpriteFactory;
using testsupport::CFakeGfx;
using testsupport::Near;

namespace {

std::string SliderXml( const std::string& top, const std::string& bottom, const std::string& value,
                       const CRect<int>& topRect, const CRect<int>& bottomRect )
{
    // rect writes an empty element with x, y, w and h attributes. The children come in the order
    // the writer produces, which the test at 434 checks.
    const auto rect = []( const char* name, const CRect<int>& r ) {
        return std::string( "<" ) + name + " x='" + std::to_string( r.x ) + "' y='" + std::to_string( r.y ) +
               "' w='" + std::to_string( r.w ) + "' h='" + std::to_string( r.h ) + "'/>";
    };
    return "<S type='sprite_slider'>" + rect( "BottomRect", bottomRect ) + rect( "TopRect", topRect ) +
           "<TopSprite>" + top + "</TopSprite><BottomSprite>" + bottom + "</BottomSprite><Value>" + value +
           "</Value></S>";
}

// A slider read from a file through the fake graphics: a 200 x 14 fill 4, 3 inside a
// 210 x 20 track at (0, 0).
class SliderSprite : public ::testing::Test
{
protected:
    SliderSprite()
    {
        // The recording layer must be installed before the slider is made, so that it sees the
        // fill, the track and the slider join.
        gfx.RecordScreenLayer();
        const std::string file = folder.Write( "slider.xml", SliderXml( "data/fill.png", "data/track.png", "0.25",
                                                                        { 4, 3, 200, 14 }, { 0, 0, 210, 20 } ) )
                                     .string();
        // The factory returns a CSprite*. The cast depends on the file's type being sprite_slider,
        // which the first test asserts.
        slider.reset( static_cast<CSliderSprite*>( CSpriteFactory::GetSingletonPtr()->GetSprite( file ) ) );
    }

    // The top sprite is the fill and the bottom sprite is the track.
    CRect<int> Fill() const { return slider->GetTopSprite()->GetRect(); }
    CRect<int> Track() const { return slider->GetBottomSprite()->GetRect(); }

    CFakeGfx gfx;
    testsupport::CTempFolder folder;
    std::unique_ptr<CSliderSprite> slider;
};

TEST_F( SliderSprite, TheFillIsTheValuesShareOfTheTopRect )
{
    ASSERT_EQ( slider->GetType(), CSprite::sprite_slider );
    // Worked case: a value of 0.25 of TopRect's width of 200 gives a fill 50 wide, at TopRect's x,
    // y and height. The track takes BottomRect as it is.
    EXPECT_EQ( Fill(), CRect<int>( 4, 3, 50, 14 ) );
    EXPECT_EQ( Track(), CRect<int>( 0, 0, 210, 20 ) );
    // 200 x 0.333 is 66.6 and gives 66, so the width is truncated, not rounded. Values outside 0
    // to 1 are clamped, and the clamped value is what is stored.
    const struct
    {
        float value;
        int width;
        float stored;
        const char* why;
    } cases[] = {
        { 0.333f, 66, 0.333f, "200 x 0.333, truncated" },
        { 2.0f, 200, 1.0f, "above 1: full" },
        { -1.0f, 0, 0.0f, "below 0: empty" },
        { 0.5f, 100, 0.5f, "half" },
    };
    for( const auto& c : cases )
    {
        slider->SetValue( c.value );
        EXPECT_EQ( Fill().w, c.width ) << c.why;
        EXPECT_FLOAT_EQ( slider->GetValue(), c.stored ) << c.why;
    }

    // The last case left the value at 0.5. Setting 0.5 again must not recompute the fill, even
    // though its rect was changed by hand.
    slider->GetTopSprite()->SetRect( CRect<int>( 1, 1, 1, 1 ) );
    slider->SetValue( 0.5f );
    EXPECT_EQ( Fill(), CRect<int>( 1, 1, 1, 1 ) ) << "the current value touches nothing";
}

TEST_F( SliderSprite, MovesDepthsAndFadesBothSprites )
{
    // The track takes the slider's Z and the fill one less, which puts the fill in front. A second
    // SetZ leaves the slider's own Z at 100.
    slider->SetZ( 100 );
    EXPECT_EQ( slider->GetBottomSprite()->GetZ(), 100 );
    EXPECT_EQ( slider->GetTopSprite()->GetZ(), 99 ) << "the fill in front of the track";
    slider->SetZ( 40 );
    EXPECT_EQ( slider->GetZ(), 100 ) << "the slider's own Z stays";

    // The track moves to (10, 20), and the fill moves by the same amount, so it keeps its 4, 3
    // offset and ends up at (14, 23).
    slider->MoveTo( 10, 20 );
    EXPECT_EQ( Track(), CRect<int>( 10, 20, 210, 20 ) );
    EXPECT_EQ( Fill(), CRect<int>( 14, 23, 50, 14 ) ) << "the fill keeps its offset in the track";
    EXPECT_EQ( slider->GetRect(), CRect<int>( 0, 0, 0, 0 ) ) << "the slider's own rect stays";

    slider->SetAlpha( 77 );
    EXPECT_EQ( slider->GetAlpha(), 77 );
    EXPECT_EQ( slider->GetTopSprite()->GetAlpha(), 77 );
    EXPECT_EQ( slider->GetBottomSprite()->GetAlpha(), 77 );

    // Zoomability reaches each part's surface through SetState, and is read back through the
    // fake's zoomable flag. Resize leaves the track at 210 x 20.
    slider->SetZoomability( false );
    for( CSprite* part : { slider->GetTopSprite(), slider->GetBottomSprite() } )
        EXPECT_FALSE( static_cast<testsupport::CFakePixel*>( part->GetPixelData( part ) )->zoomable );
    slider->Resize( 5, 5 );
    EXPECT_EQ( Track(), CRect<int>( 10, 20, 210, 20 ) );
}

TEST_F( SliderSprite, HidesAndShowsBothSpritesWithItself )
{
    // onLayer holds the two parts and the slider itself. Hiding the slider takes all three off,
    // and showing it puts all three back.
    slider->SetVisibility( false );
    EXPECT_TRUE( gfx.onLayer.empty() ) << "the fill and the track hidden too";
    slider->SetVisibility( true );
    EXPECT_EQ( gfx.onLayer.size(), 3u );
}

TEST_F( SliderSprite, IsWrittenInItsOwnFormatAndAValueReadIsNotClamped )
{
    std::unique_ptr<ceng::CXmlNode> written( ceng::XmlConvertFrom( *slider, "Slider" ) );
    const char* children[] = { "BottomRect", "TopRect", "TopSprite", "BottomSprite", "Value" };
    ASSERT_EQ( written->GetChildCount(), 5 );
    for( int i = 0; i < 5; ++i )
        EXPECT_EQ( written->GetChild( i )->GetName(), children[ i ] );
    EXPECT_EQ( written->GetChild( 2 )->GetContent(), "data/fill.png" );
    EXPECT_EQ( written->GetChild( 3 )->GetContent(), "data/track.png" );
    EXPECT_EQ( written->GetChild( 4 )->GetContent(), "0.25" );

    // The written Value is raised to 1.5 before it is read into a new slider. The value is kept
    // unclamped, so the fill is 200 x 1.5 = 300 wide.
    written->GetChild( 4 )->SetContent( "1.5" );
    std::unique_ptr<CSprite> copy( CSpriteFactory::GetSingletonPtr()->LoadSpriteFromXmlNode( written.get() ) );
    CSliderSprite* read = static_cast<CSliderSprite*>( copy.get() );
    EXPECT_FLOAT_EQ( read->GetValue(), 1.5f );
    EXPECT_EQ( read->GetTopSprite()->GetRect(), CRect<int>( 4, 3, 300, 14 ) ) << "used as read";
    EXPECT_EQ( read->GetBottomSprite()->GetFilename(), "data/track.png" );
}

TEST_F( SliderSprite, AValueMakingTheFillTooWideForAnIntIsClampedWithAWarning )
{
    // The fill is 200 wide: a value is used as read while the width it gives stays within
    // the file pixel bound (16777216).
    const struct
    {
        const char* value;
        int fillWidth;
        bool warned;
    } cases[] = {
        { "1.5", 300, false },      { "-0.5", -100, false }, { "80000", 16000000, false },
        { "1e30", 200, true },      { "-1e30", 0, true },    { "nan", 0, true },
        { "inf", 200, true },
    };
    for( const auto& c : cases )
    {
        std::unique_ptr<ceng::CXmlNode> node( ceng::XmlLoadTreeFromText(
            SliderXml( "data/fill.png", "data/track.png", c.value, { 4, 3, 200, 14 }, { 0, 0, 210, 20 } ) ) );
        // A new capture for each case checks each warning on its own.
        testsupport::CLogCapture log;
        // Reads into the existing slider rather than making a new one.
        ceng::XmlConvertTo( node.get(), *slider );
        EXPECT_EQ( Fill(), CRect<int>( 4, 3, c.fillWidth, 14 ) ) << c.value;
        EXPECT_EQ( log.Contains( "[WARNING] A slider's Value" ), c.warned ) << c.value;
    }
}

TEST_F( SliderSprite, ReadingAgainReplacesBothSpritesAndEverySurfaceIsFreedOnce )
{
    CSprite* oldTop = slider->GetTopSprite();
    // The fill joined the layer first, then the track, then the slider.
    EXPECT_EQ( gfx.onLayer, ( std::vector<CSprite*>{ oldTop, slider->GetBottomSprite(), slider.get() } ) );

    std::unique_ptr<ceng::CXmlNode> other(
        ceng::XmlLoadTreeFromText( SliderXml( "", "data/track.png", "1", { 0, 0, 10, 10 }, { 0, 0, 10, 10 } ) ) );
    ceng::XmlConvertTo( other.get(), *slider );
    // Reading again replaces both parts. The count stays at 3, so the old parts left the layer.
    EXPECT_EQ( gfx.onLayer.size(), 3u ) << "the old sprites left the screen layer";
    EXPECT_EQ( slider->GetTopSprite()->GetPixelData( slider->GetTopSprite() ), ceng::IPixel::CreateNull() )
        << "a missing name gives a sprite that draws nothing";

    slider.reset();
    EXPECT_TRUE( gfx.onLayer.empty() );
    // Serial numbers run from 1 to nextId - 1, so this loop covers every fake surface made,
    // including those of the replaced parts.
    for( int id = 1; id < gfx.record.nextId; ++id )
    {
        if( id == gfx.ScreenId() )
            continue;
        EXPECT_EQ( gfx.record.TimesFreed( id ), 1 ) << "surface " << id;
    }
    EXPECT_EQ( gfx.record.TimesFreed( -1 ), 0 ) << "the null surface is never given back";
}

TEST( SliderSpriteFrame, AtHalfTheFillCoversHalfTheTrack )
{
    testsupport::CScreenFrame frame;
    // The fill is white and the track blue, both 200 x 20 and both placed at (100, 100).
    const std::string fill = frame.SolidPng( "fill.png", 200, 20, { 255, 255, 255, 255 } );
    const std::string track = frame.SolidPng( "track.png", 200, 20, { 0, 0, 255, 255 } );
    CSmartPtr<CSprite> slider( CSpriteFactory::GetSingletonPtr()->GetSprite( frame.WriteFile(
        "slider.xml", SliderXml( fill, track, "0.5", { 100, 100, 200, 20 }, { 100, 100, 200, 20 } ) ) ) );
    // Both parts come from files of the default depth, and the track is made last, so it is
    // in front until the slider is given its depth.
    slider->SetZ( 100 );

    // At 0.5 the fill covers x 100 to 200. Columns up to 198 must show white and columns from 202
    // blue, on row 110, inside the 20-pixel height.
    platform::CFrameImage picture = frame.Draw();
    const struct
    {
        int x;
        bool filled;
    } columns[] = { { 101, true }, { 150, true }, { 198, true }, { 202, false }, { 250, false }, { 298, false } };
    for( const auto& c : columns )
    {
        const bool shown = c.filled ? Near( picture.GetPixel( c.x, 110 ), 255, 255, 255 )
                                    : Near( picture.GetPixel( c.x, 110 ), 0, 0, 255 );
        EXPECT_TRUE( shown ) << "column " << c.x;
    }

    // A value of 1 widens the fill to the full 200, so column 298 turns white.
    static_cast<CSliderSprite*>( slider.Get() )->SetValue( 1.0f );
    picture = frame.Draw();
    EXPECT_TRUE( Near( picture.GetPixel( 298, 110 ), 255, 255, 255 ) ) << "full";
}

} // namespace
