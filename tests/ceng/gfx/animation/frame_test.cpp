/*
 * Tests the animation frame types: how type names map to numbers, how a frame is built from an XML
 * node by its type attribute, rectangle frames that clip a sprite to one cell and finish once
 * their length has passed, and sound frames that ask the audio task to play a file. Frames are
 * made through the local Frame helper, which parses XML text and hands the root node to
 * ceng::LoadFrame. Tests that update a frame create a CAnimationBed first, and its AudioLines give
 * what the audio task was asked to play. Log output is checked through CLogCapture. The last test
 * writes an animation to XML and reads it back to compare.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animation_fixture.h"
#include "ceng/gfx/animation/animation.h"
#include "ceng/gfx/animation/frame.h"
#include "ceng/gfx/gfx.h"
#include "ceng/tasks/task_sdl_mixer/task_audio_sdlmixer.h"
#include "support/log_capture.h"

using ceng::CRect;
using ceng::CSprite;
using ceng::IFrame;
using testsupport::CAnimationBed;

namespace {

// Parses the text into a tree owned here and builds a frame from its root; the result is null when
// LoadFrame gives none, as for a node without a type attribute.
std::unique_ptr<IFrame> Frame( const std::string& xml )
{
    std::unique_ptr<ceng::CXmlNode> tree( ceng::XmlLoadTreeFromText( xml ) );
    return std::unique_ptr<IFrame>( ceng::LoadFrame( tree.get() ) );
}

// A sprite showing the 64 x 32 sheet.
std::unique_ptr<CSprite> SheetSprite()
{
    return std::make_unique<CSprite>( ceng::Gfx::LoadImage( testsupport::SheetFile(), ceng::types::global_color_key ) );
}

// fromString falls back to frame_rect for any name it does not match exactly, case included, and
// asString gives "" for any number outside 0 and 1, so only the two known names map both ways.
TEST( FrameType, NamesAndNumbers )
{
    EXPECT_EQ( IFrame::fromString( "frame_rect" ), IFrame::frame_rect );
    EXPECT_EQ( IFrame::fromString( "frame_sound" ), IFrame::frame_sound );
    EXPECT_EQ( IFrame::fromString( "frame_movie" ), IFrame::frame_rect ) << "unknown names give the first type";
    EXPECT_EQ( IFrame::fromString( "FRAME_SOUND" ), IFrame::frame_rect ) << "names are exact";
    EXPECT_EQ( IFrame::asString( 0 ), "frame_rect" );
    EXPECT_EQ( IFrame::asString( 1 ), "frame_sound" );
    EXPECT_EQ( IFrame::asString( 2 ), "" );
    EXPECT_EQ( IFrame::asString( -1 ), "" );
}

// An unknown type value still gives a rectangle frame, as fromString does, but a missing type
// attribute or a null node gives no frame at all.
TEST( FrameFactory, MakesFramesByTheTypeAttribute )
{
    EXPECT_EQ( Frame( "<Frame type=\"frame_sound\"/>" )->GetType(), IFrame::frame_sound );
    EXPECT_EQ( Frame( "<Frame type=\"frame_rect\"/>" )->GetType(), IFrame::frame_rect );
    EXPECT_EQ( Frame( "<Frame type=\"whatever\"/>" )->GetType(), IFrame::frame_rect );
    EXPECT_EQ( Frame( "<Frame/>" ), nullptr ) << "no type, no frame";
    EXPECT_EQ( ceng::LoadFrame( nullptr ), nullptr );
}

// Each case first resets the clip to the whole 64 x 32 sheet, so the check after Update shows the
// cell (x 32, width 32) is set on every call, not only the first. Update returns whether elapsed
// has reached the length of 100: 99 is not finished, while 100 and 150 are.
TEST( RectFrame, ShowsItsCellEveryUpdateAndIsFinishedOnceItsLengthHasPassed )
{
    CAnimationBed bed;
    std::unique_ptr<CSprite> sprite = SheetSprite();
    const std::unique_ptr<IFrame> frame = Frame( testsupport::RectFrame( 32, 100 ) );
    EXPECT_EQ( frame->GetFrameLength(), 100u );
    EXPECT_EQ( frame->GetNextUpdate(), 100u );
    const struct
    {
        unsigned int elapsed;
        bool finished;
    } cases[] = { { 0, false }, { 99, false }, { 100, true }, { 150, true } };
    for( const auto& c : cases )
    {
        sprite->SetClipRect( CRect<int>( 0, 0, 64, 32 ) );
        EXPECT_EQ( frame->Update( sprite.get(), c.elapsed ), c.finished ) << c.elapsed << " ms";
        EXPECT_EQ( sprite->GetClipRect(), CRect<int>( 32, 0, 32, 32 ) ) << c.elapsed << " ms";
        EXPECT_EQ( sprite->GetRect().w, 32 ) << "the sprite takes the cell's size";
    }
}

// GetFrameLength and GetNextUpdate agree in every case. A Wrapped child with a type is loaded as a
// frame, and its length replaces the outer FrameLength: a sound frame's 0 replaces 250, and a rect
// frame's 40 replaces it too. A Wrapped child without a type makes no frame, as at the top level,
// so the outer 250 stands.
TEST( RectFrame, LengthComesFromTheFrameOrItsWrappedFrame )
{
    const struct
    {
        const char* xml;
        unsigned int length;
        const char* why;
    } cases[] = {
        { "<Frame type=\"frame_rect\"><Rect x=\"1\" y=\"2\" w=\"3\" h=\"4\"/></Frame>", 0, "no FrameLength: 0" },
        { "<Frame type=\"frame_rect\"><FrameLength>250</FrameLength>"
          "<Wrapped type=\"frame_sound\" sound_file=\"data/sfx/pop.wav\"/></Frame>",
          0, "a wrapped sound frame replaces the length" },
        { "<Frame type=\"frame_rect\"><FrameLength>250</FrameLength><Wrapped sound_file=\"x.wav\"/></Frame>", 250,
          "a Wrapped without type is ignored" },
        { "<Frame type=\"frame_rect\"><FrameLength>250</FrameLength>"
          "<Wrapped type=\"frame_rect\"><FrameLength>40</FrameLength></Wrapped></Frame>",
          40, "a wrapped rectangle frame too" },
    };
    for( const auto& c : cases )
    {
        const std::unique_ptr<IFrame> frame = Frame( c.xml );
        EXPECT_EQ( frame->GetFrameLength(), c.length ) << c.why;
        EXPECT_EQ( frame->GetNextUpdate(), c.length ) << c.why;
    }

    CAnimationBed bed;
    std::unique_ptr<CSprite> sprite = SheetSprite();
    // With a length of 0, even an elapsed time of 0 reaches it.
    EXPECT_TRUE( Frame( cases[ 0 ].xml )->Update( sprite.get(), 0 ) ) << "a length of 0 is finished at once";
}

// Nesting is bounded at 32 levels. A chain of exactly 32 keeps the innermost length of 70 and logs
// nothing. A chain of 60000 still loads, and it gives one error line rather than one per level.
// Its frame at level 32 has no FrameLength of its own, so the outer length comes out as 0.
TEST( RectFrame, FramesWrappedTooDeepAreCutOffWithAnError )
{
    // Builds depth nested rect frames. The outermost tag is Frame and each inner one is Wrapped,
    // with FrameLength only in the innermost. The closing loop runs in reverse so tags close in
    // order; for depth 2 the text is Frame, Wrapped, FrameLength 70, then /Wrapped, /Frame.
    const auto Nested = []( int depth, unsigned int innermostLength ) {
        std::string xml;
        for( int i = 0; i < depth; ++i )
            xml += i == 0 ? "<Frame type=\"frame_rect\">" : "<Wrapped type=\"frame_rect\">";
        xml += "<FrameLength>" + std::to_string( innermostLength ) + "</FrameLength>";
        for( int i = depth - 1; i >= 0; --i )
            xml += i == 0 ? "</Frame>" : "</Wrapped>";
        return xml;
    };
    {
        // Scoped so that this capture ends before the deep case starts its own.
        testsupport::CLogCapture log;
        EXPECT_EQ( Frame( Nested( 32, 70 ) )->GetFrameLength(), 70u ) << "32 deep is read whole";
        EXPECT_TRUE( log.lines.empty() );
    }
    testsupport::CLogCapture log;
    const std::unique_ptr<IFrame> deep = Frame( Nested( 60000, 70 ) );
    ASSERT_NE( deep, nullptr );
    EXPECT_EQ( deep->GetFrameLength(), 0u ) << "the 32nd frame stands in for the chain below it";
    EXPECT_EQ( log.lines, std::vector<std::string>{ "[ERROR] Frame not read: frames wrapped more than 32 deep\n" } );
}

TEST( RectFrame, AWrappedSoundFramePlaysInTheSameUpdateThatShowsTheCell )
{
    CAnimationBed bed;
    std::unique_ptr<CSprite> sprite = SheetSprite();
    const std::unique_ptr<IFrame> frame = Frame( "<Frame type=\"frame_rect\"><Rect x=\"32\" y=\"0\" w=\"32\" h=\"32\"/>"
                                                 "<FrameLength>500</FrameLength>"
                                                 "<Wrapped type=\"frame_sound\" sound_file=\"data/sfx/pop.wav\"/></Frame>" );
    // Finished at elapsed 0 although FrameLength says 500, because the wrapped sound frame's
    // length 0 replaced it; the clip and the sound both happen in this one call.
    EXPECT_TRUE( frame->Update( sprite.get(), 0 ) );
    EXPECT_EQ( sprite->GetClipRect(), CRect<int>( 32, 0, 32, 32 ) );
    EXPECT_EQ( bed.AudioLines(), std::vector<std::string>{ "PlayEffect( \"data/sfx/pop.wav\" )" } );
}

// Each case clears the shared task event record first, so AudioLines holds only this frame's
// request. A sound frame has length and next update 0, and Update returns true even with a null
// sprite. It plays only a non-empty name without a double quote, because the request puts the file
// name inside double quotes.
TEST( SoundFrame, AsksTheAudioTaskToPlayItsFileAndIsAlwaysFinished )
{
    CAnimationBed bed;
    const struct
    {
        const char* xml;
        std::vector<std::string> lines;
        const char* why;
    } cases[] = {
        { "<Frame type=\"frame_sound\" sound_file=\"data/sfx/pop.wav\"/>", { "PlayEffect( \"data/sfx/pop.wav\" )" },
          "the file in double quotes" },
        { "<Frame type=\"frame_sound\" sound_file=\"\"/>", {}, "an empty name plays nothing" },
        { "<Frame type=\"frame_sound\"/>", {}, "no name plays nothing" },
        { "<Frame type=\"frame_sound\" sound_file=\"a.wav&quot; ); quit; //\"/>", {},
          "a double quote would end the name: refused" },
    };
    for( const auto& c : cases )
    {
        testsupport::TaskEvents().clear();
        const std::unique_ptr<IFrame> frame = Frame( c.xml );
        EXPECT_EQ( frame->GetNextUpdate(), 0u ) << c.why;
        EXPECT_EQ( frame->GetFrameLength(), 0u ) << c.why;
        EXPECT_TRUE( frame->Update( nullptr, 0 ) ) << c.why;
        EXPECT_EQ( bed.AudioLines(), c.lines ) << c.why;
    }
}

// The quote is caught when the frame is read. The warning names the file with its quote written as
// \x22, and the frame written back has an empty sound_file, so the name is dropped rather than
// kept.
TEST( SoundFrame, ANameWithADoubleQuoteIsRefusedWithAWarningWhenRead )
{
    testsupport::CLogCapture log;
    const std::unique_ptr<IFrame> frame = Frame( "<Frame type=\"frame_sound\" sound_file=\"a&quot;b.wav\"/>" );
    EXPECT_TRUE( log.Contains( "[WARNING]" ) );
    EXPECT_TRUE( log.Contains( "\"a\\x22b.wav\"" ) ) << "named in quotes, its own quote written as a code";
    EXPECT_NE( testsupport::WrittenXml( *frame, "Frame" ).find( "sound_file=\"\"" ), std::string::npos )
        << "the frame keeps no name";
}

TEST( SoundFrame, ANameLongerThanAPathIsRefusedWithOneWarningWhenRead )
{
    CAnimationBed bed;
    // Tests a name exactly at max_sound_name_bytes, one byte over, and 30000 bytes. The 13
    // subtracted is the fixed "data/sfx/" (9) plus ".wav" (4), so each name is exactly bytes long.
    // Only the name at the bound plays; each longer one gives exactly one log line and no play.
    for( const size_t bytes : { ceng::max_sound_name_bytes, ceng::max_sound_name_bytes + 1, size_t( 30000 ) } )
    {
        const bool kept = bytes <= ceng::max_sound_name_bytes;
        testsupport::CLogCapture log;
        testsupport::TaskEvents().clear();
        const std::unique_ptr<IFrame> frame =
            Frame( testsupport::SoundFrame( "data/sfx/" + std::string( bytes - 13, 'x' ) + ".wav" ) );
        EXPECT_TRUE( frame->Update( nullptr, 0 ) );
        EXPECT_EQ( bed.AudioLines().size(), kept ? 1u : 0u ) << bytes << " bytes";
        EXPECT_EQ( log.lines.size(), kept ? 0u : 1u ) << bytes << " bytes";
    }
}

// Reads three frames: a rect, a sound, and a rect wrapping a sound. It checks that the written XML
// carries each value read. It then reads that output into a second animation and requires the same
// text again, so one write and read changes nothing for these frame kinds.
TEST( Frames, WrittenAndReadBackTheyAreTheSame )
{
    ceng::CAnimation read;
    testsupport::ReadInto( read, testsupport::AnimationXml(
                                     "blink", false,
                                     testsupport::RectFrame( 32, 100 ) + testsupport::SoundFrame( "data/sfx/pop.wav" ) +
                                         "<Frame type=\"frame_rect\"><Wrapped type=\"frame_sound\" "
                                         "sound_file=\"data/sfx/click.wav\"/></Frame>" ) );
    EXPECT_EQ( read.GetName(), "blink" );
    ASSERT_EQ( read.GetFrameCount(), 3 );

    const std::string written = testsupport::WrittenXml( read, "Animation" );
    for( const char* part : { "name=\"blink\"", "loop=\"0\"", "x=\"32\"", "100", "sound_file=\"data/sfx/pop.wav\"",
                              "<Wrapped", "sound_file=\"data/sfx/click.wav\"" } )
        EXPECT_NE( written.find( part ), std::string::npos ) << part << " in\n" << written;

    ceng::CAnimation again;
    testsupport::ReadInto( again, written );
    EXPECT_EQ( testsupport::WrittenXml( again, "Animation" ), written );
}

} // namespace
