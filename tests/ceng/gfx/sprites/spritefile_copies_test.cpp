// A sprite file named many times in one load is read once: each later naming gets a copy of
// the sprite its read made. A copy must be what reading the file again would make, and cost
// what that read would.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ceng/gfx/animation/animatedsprite.h"
#include "ceng/gfx/animation/animationset.h"
#include "ceng/gfx/cfont.h"
#include "ceng/gfx/ctextsprite.h"
#include "ceng/gfx/ipixel.h"
#include "ceng/gfx/sprites/slidersprite.h"
#include "ceng/gfx/sprites/spritecollection.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/files/loadbudget.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "ceng/utils/xml/xmlloadscope.h"
#include "screen_frame.h"
#include "support/fake_work_meter.h"
#include "support/log_capture.h"
#include "support/pixel_near.h"

using ceng::CRect;
using ceng::CSmartPtr;
using ceng::CSprite;

namespace {

// Every read in these tests goes through this one shared factory, so the sprites a load hands out
// and the reads made outside any load are compared along the same path.
ceng::CSpriteFactory* Factory()
{
    return ceng::CSpriteFactory::GetSingletonPtr();
}

// Formats a rect as "x,y,w,h". For example, a rect at 10,0 of 40 by 20 gives "10,0,40,20", which
// is the form the rewrite test later looks for with find.
std::string RectText( const CRect<int>& r )
{
    return std::to_string( r.x ) + "," + std::to_string( r.y ) + "," + std::to_string( r.w ) + "," +
           std::to_string( r.h );
}

// Everything a sprite shows and holds but the name of its own file, its parts' included.
std::string Described( const CSprite* sprite )
{
    // A null sprite describes as "none". This lets a refused naming, or a text sprite without a
    // backdrop, still yield text that can be compared. The recursive calls on parts below rely on
    // it.
    if( sprite == nullptr )
        return "none";
    // These are the fields every sprite has. Two equal descriptions agree on rects, depth, alpha,
    // scale and whether the drawn area took the sprite. to_string turns the bool into 0 or 1.
    std::string text = CSprite::asString( sprite->GetType() ) + " rect " + RectText( sprite->GetRect() ) + " clip " +
                       RectText( sprite->GetClipRect() ) + " scroll " + RectText( sprite->GetScrollRect() ) + " z " +
                       std::to_string( sprite->GetZ() ) + " alpha " + std::to_string( sprite->GetAlpha() ) +
                       " scale " + std::to_string( sprite->GetScaleX() ) + "x" + std::to_string( sprite->GetScaleY() ) +
                       " drawn " + std::to_string( sprite->IsWithinDrawnArea() );
    // The picture's filename and zoomable flag are added only when the sprite has pixel data. A
    // sprite without any describes without this part instead of failing.
    if( const ceng::IPixel* image = sprite->GetPixelData( sprite ) )
        text += " image " + image->GetFilename() + " zoomable " + std::to_string( image->IsZoomable() );
    // Each dynamic_cast block adds the fields of one sprite class. They are separate ifs rather
    // than else-ifs, so a sprite whose class derives from more than one of these gets every
    // matching part.
    if( const auto* texts = dynamic_cast<const ceng::CTextSprite*>( sprite ) )
    {
        text += " text \"" + texts->GetText() + "\"";
        // The font is described by its filename, scale, and its sheet's clip rect and zoomable
        // flag. A copy must match a fresh read in the font it shows, not only in its text.
        if( const ceng::CFont* font = texts->GetFont() )
        {
            text += " font " + font->myFilename + " scale " + std::to_string( font->GetScale() );
            if( const ceng::IPixel* sheet = font->GetPixelData() )
                text += " sheet " + RectText( sheet->GetClipRect() ) + " zoomable " + std::to_string( sheet->IsZoomable() );
        }
        // The backdrop is described recursively inside parentheses, so a copy's backdrop must
        // match a read's backdrop field by field.
        text += " backdrop (" + Described( texts->GetBackdrop() ) + ")";
    }
    // The current animation name, frame and playing flag must match. A copy therefore has to start
    // where a fresh read starts, not where the first read has since moved to.
    if( const auto* animated = dynamic_cast<const ceng::CAnimatedSprite*>( sprite ) )
        text += " playing " + animated->GetCurrentAnimationName() + " frame " +
                std::to_string( animated->GetCurrentFrame() ) + " " + std::to_string( animated->IsPlaying() );
    // The slider value and both of its part sprites are described recursively. A missing part
    // shows as "none".
    if( const auto* slider = dynamic_cast<const ceng::CSliderSprite*>( sprite ) )
        text += " value " + std::to_string( slider->GetValue() ) + " top (" + Described( slider->GetTopSprite() ) +
                ") bottom (" + Described( slider->GetBottomSprite() ) + ")";
    // Members are described in order, each with its center, so two collections only match if their
    // members come in the same order with the same offsets.
    if( const auto* collection = dynamic_cast<const ceng::CSpriteCollection*>( sprite ) )
        for( const ceng::CSpriteCollection::SpriteHelper& member : collection->GetSprites() )
            text += " [" + std::to_string( member.myCenterX ) + "," + std::to_string( member.myCenterY ) + " " +
                    Described( member.mySprite.Get() ) + "]";
    return text;
}

// The sprites made in one load from the files named in turn, and what they cost the content.
struct CLoadMade
{
    // Holds one description per naming, in the order the files were named, including "none" for a
    // naming that made nothing.
    std::vector<std::string> sprites;
    // The meter's live count, read while every made sprite is still held.
    size_t live = 0;
    // The sprite work the meter charged in the load.
    size_t sprites_charged = 0;
    // The animator work the meter charged in the load.
    size_t animators = 0;
    // The area the load's sprites took in the drawn area.
    size_t covered = 0;
    // The picture bytes charged to the budget. ExpectMadeAlike leaves this out, because distinct
    // files each charge their own pictures while one file is charged once a load.
    size_t pictureBytes = 0;
    // The log lines captured during the load. These are compared apart from the rest, since the
    // warning test expects them to differ.
    std::vector<std::string> log;
};

// Reads the files in one level-like load: a meter of at most maxLive live sprites and a drawn
// area, a picture budget, one open load.
CLoadMade ReadInOneLoad( const std::vector<std::string>& files, size_t maxLive )
{
    CLoadMade made;
    // Only the live-sprite limit is set by the caller; the other limit stays unbounded. The
    // meter's live count and charges are read back once the load is done.
    testsupport::CFakeWorkMeter meter( testsupport::CFakeWorkMeter::unbounded, maxLive );
    // A fresh drawn area of 1 << 40 is given to the meter, so covered reflects only the sprites of
    // this load.
    meter.area = std::make_shared<ceng::CDrawnArea>( size_t( 1 ) << 40, "The level" );
    // A 64 << 20 byte budget (67,108,864 bytes), reset for this load. The scope makes it the one
    // charged while this function runs.
    ceng::CLoadBudget budget( size_t( 64 ) << 20 );
    budget.Reset( "The level" );
    const ceng::CLoadBudgetScope charged( &budget );
    testsupport::CLogCapture log;
    // The sprites are held past the load scope so they are still alive when described, and so the
    // live count includes all of them.
    std::vector<CSmartPtr<CSprite> > kept;
    {
        // Namings of one file become copies only while a load is open. This scope closes before
        // the descriptions are taken.
        const ceng::CXmlLoadScope load( "The level" );
        for( const std::string& file : files )
            kept.emplace_back( Factory()->GetSprite( file ) );
    }
    for( const CSmartPtr<CSprite>& sprite : kept )
        made.sprites.push_back( Described( sprite.Get() ) );
    // This is read while kept still owns every sprite. Reading it after kept goes out of scope
    // would count none of them.
    made.live = *meter.live;
    made.sprites_charged = meter.charged[ ceng::EWork::sprite ];
    made.animators = meter.charged[ ceng::EWork::animator ];
    made.covered = meter.area->GetCovered();
    made.pictureBytes = budget.GetChargedBytes();
    made.log = log.lines;
    return made;
}

// The sprites one load made and what they cost the content, alike in both (the log aside).
void ExpectMadeAlike( const CLoadMade& named, const CLoadMade& expected, const std::string& why )
{
    // Compares everything except the log and the picture bytes, which the callers check in their
    // own ways. why labels each failure with the kind and the live limit.
    EXPECT_EQ( named.sprites, expected.sprites ) << why;
    EXPECT_EQ( named.live, expected.live ) << why;
    EXPECT_EQ( named.sprites_charged, expected.sprites_charged ) << why;
    EXPECT_EQ( named.animators, expected.animators ) << why;
    EXPECT_EQ( named.covered, expected.covered ) << why;
}

// The fixture's frame writes files and pictures and draws what is shown, giving each test its own
// set of files.
class SpriteFileCopies : public ::testing::Test
{
protected:
    // Writes the text as name and as count more files of their own ("<name>.<i>.xml").
    std::vector<std::string> Twins( const std::string& name, const std::string& text, int count )
    {
        // Writes count files with the same text. For name "plain" and count 3 it writes
        // plain.0.xml, plain.1.xml and plain.2.xml, and returns their paths in that order.
        std::vector<std::string> files;
        for( int i = 0; i < count; ++i )
            files.push_back( frame.WriteFile( name + "." + std::to_string( i ) + ".xml", text ) );
        return files;
    }

    testsupport::CScreenFrame frame;
};

TEST_F( SpriteFileCopies, AFileNamedManyTimesMakesWhatAsManyFilesOfItsOwnMake )
{
    // The pictures have different sizes and colours, so descriptions and draws can tell them
    // apart.
    const std::string red = frame.SolidPng( "red.png", 40, 20, { 255, 0, 0, 255 } );
    const std::string blue = frame.SolidPng( "blue.png", 64, 32, { 0, 0, 255, 255 } );
    const std::string sheet = frame.SolidPng( "sheet.png", 160, 120, { 200, 200, 200, 255 } );
    std::string characters;
    std::string widths;
    // Builds every character from space to tilde, each with the width "40", for the font file's
    // line.
    for( char c = ' '; c <= '~'; ++c )
    {
        characters += c;
        widths += "40";
    }
    // A font of the player's own, tinted: its sheet is made from the picture and charged.
    frame.WriteFile( "tinted.ogf", "OGF;16;6;10;20;95;846;" + characters + ";" + widths + ";" + sheet + "\n" );
    // A sprite file named from inside other files: the text backdrop, the slider's parts and the
    // collection entries. This makes copies of files that name files part of the check.
    const std::string plainPart = frame.WriteFile( "part.xml", "<Sprite><ImageFilename>" + blue +
                                                                   "</ImageFilename><ImageRect x=\"5\" y=\"6\" w=\"64\" "
                                                                   "h=\"32\"/><Z>80</Z></Sprite>" );
    // Two entries: one inline sprite, and one naming part.xml at offset -5,7. The collection
    // repeats them, so its one file names part.xml twice.
    const std::string entries = "<SpriteEntry><Sprite><ImageFilename>" + red +
                                "</ImageFilename><ImageRect x=\"1\" y=\"2\" w=\"40\" h=\"20\"/></Sprite><CenterPos "
                                "x=\"30\" y=\"40\"/></SpriteEntry>"
                                "<SpriteEntry><SpriteFile>" +
                                plainPart + "</SpriteFile><CenterPos x=\"-5\" y=\"7\"/></SpriteEntry>";
    // Each kind covers one sprite class or one failing path: a missing picture, and fonts that are
    // the player's, a named one, or an unknown one.
    const struct
    {
        const char* kind;
        std::string text;
    } kinds[] = {
        { "plain", "<Sprite><ImageFilename>" + red + "</ImageFilename><ImageRect x=\"10\" y=\"20\" w=\"40\" h=\"20\"/>"
                   "<ScrollRect x=\"0\" y=\"0\" w=\"100\" h=\"100\"/><Z>90</Z><Alpha>128</Alpha><Zoomable>0</Zoomable>"
                   "</Sprite>" },
        { "resized", "<Sprite><ImageFilename>" + red + "</ImageFilename><ImageRect x=\"0\" y=\"0\" w=\"40\" h=\"20\"/>"
                     "<Resize size_x=\"100\" size_y=\"30\"/></Sprite>" },
        { "missing picture", "<Sprite><ImageFilename>absent.png</ImageFilename><ImageRect x=\"3\" y=\"4\" w=\"5\" "
                             "h=\"6\"/></Sprite>" },
        { "text", "<Sprite type=\"sprite_text\"><ImageRect x=\"150\" y=\"0\" w=\"64\" h=\"20\"/><FontRect x=\"0\" "
                  "y=\"0\" w=\"64\" h=\"20\"/><Text>Quillo</Text><FontFile>tinted.ogf</FontFile><FontAlignment>"
                  "center</FontAlignment><BackdropFile>" +
                      plainPart + "</BackdropFile><Zoomable>0</Zoomable></Sprite>" },
        { "text in the game's font", "<Sprite type=\"sprite_text\"><ImageRect x=\"0\" y=\"0\" w=\"200\" h=\"20\"/>"
                                     "<Text>Level 1</Text><FontFile>data/fonts/quillo_sans.ogf</FontFile></Sprite>" },
        { "text in the built-in font", "<Sprite type=\"sprite_text\"><ImageRect x=\"0\" y=\"0\" w=\"200\" h=\"20\"/>"
                                       "<Text>Level 1</Text><FontFile>nothing</FontFile></Sprite>" },
        { "animated", "<Sprite type=\"sprite_animated\"><ImageFilename>" + red +
                          "</ImageFilename><ImageRect x=\"0\" y=\"0\" w=\"20\" h=\"20\"/><CurrentAnimation>a"
                          "</CurrentAnimation><Animation name=\"a\"><Frame type=\"frame_rect\"><Rect x=\"20\" y=\"0\" "
                          "w=\"20\" h=\"20\"/><FrameLength>100</FrameLength></Frame></Animation></Sprite>" },
        { "slider", "<Sprite type=\"sprite_slider\"><TopRect x=\"0\" y=\"0\" w=\"64\" h=\"32\"/><BottomRect x=\"0\" "
                    "y=\"0\" w=\"64\" h=\"32\"/><TopSprite>" +
                        plainPart + "</TopSprite><BottomSprite>" + plainPart + "</BottomSprite><Value>0.25</Value>"
                                                                               "</Sprite>" },
        { "collection", "<Sprite type=\"sprite_collection\">" + entries + entries + "</Sprite>" },
    };
    // Three namings per kind, so at least two copies follow the first read.
    const int namings = 3;
    for( const auto& kind : kinds )
    {
        // own holds three distinct files with the same text, each really read. one names the first
        // of them three times. A copy must make what a read of its own file makes.
        const std::vector<std::string> own = Twins( kind.kind, kind.text, namings );
        const std::vector<std::string> one( namings, own.front() );
        // Unbounded, and with the live sprites running out within the last naming.
        const CLoadMade unbounded = ReadInOneLoad( own, testsupport::CFakeWorkMeter::unbounded );
        // A single naming of the file, whose picture bytes are the charge one file should cost
        // however often it is named.
        const CLoadMade once = ReadInOneLoad( { own.front() }, testsupport::CFakeWorkMeter::unbounded );
        for( size_t maxLive : { testsupport::CFakeWorkMeter::unbounded, unbounded.live - 1 } )
        {
            // The reference is the distinct files under the same limit, so a refusal must land on
            // the same sprite in both runs.
            const CLoadMade expected = ReadInOneLoad( own, maxLive );
            const CLoadMade named = ReadInOneLoad( one, maxLive );
            const std::string why = std::string( kind.kind ) + ", live sprites at most " + std::to_string( maxLive );
            ExpectMadeAlike( named, expected, why );
            // The logs must match too, so a refused copy says what a refused read says.
            EXPECT_EQ( named.log, expected.log ) << why;
            // A file's pictures, and the file, are charged once a load however often named.
            EXPECT_EQ( named.pictureBytes, once.pictureBytes ) << why;
        }
        // Every naming leaves an entry, even a refused one, since Described turns null into
        // "none".
        EXPECT_EQ( unbounded.sprites.size(), size_t( namings ) ) << kind.kind;
    }
}

// A file whose every read warns (an animation's frame naming a sound past the longest name) is
// read once a load too: each later naming is a copy, made and charged as a read, and the
// warning is said once, not once a naming (each read built the whole animation again: a level
// of ten thousand namings of a file of a thousand frames held gigabytes).
TEST_F( SpriteFileCopies, AFileWhoseReadWarnsIsReadOnceALoad )
{
    // Only the file's one picture, used by every frame of the animation.
    const std::string red = frame.SolidPng( "red.png", 40, 20, { 255, 0, 0, 255 } );
    std::string frames;
    // Twenty frames alternating between x 0 and x 20 (i % 2 * 20 gives 0, 20, 0, …), each 100
    // long.
    for( int i = 0; i < 20; ++i )
        frames += "<Frame type=\"frame_rect\"><Rect x=\"" + std::to_string( i % 2 * 20 ) +
                  "\" y=\"0\" w=\"20\" h=\"20\"/><FrameLength>100</FrameLength></Frame>";
    // The sound frame comes first, with a 5000-character name. The warning is counted below by the
    // phrase "A sound file name of".
    const std::string text = "<Sprite type=\"sprite_animated\"><ImageFilename>" + red +
                             "</ImageFilename><ImageRect x=\"0\" y=\"0\" w=\"20\" h=\"20\"/><CurrentAnimation>a"
                             "</CurrentAnimation><Animation name=\"a\"><Frame type=\"frame_sound\" sound_file=\"data/sfx/" +
                             std::string( 5000, 'x' ) + ".wav\"/>" + frames + "</Animation></Sprite>";
    const int namings = 3;
    const std::vector<std::string> own = Twins( "warning", text, namings );
    // Distinct files read in one load, each with its own read and its own warning.
    const CLoadMade expected = ReadInOneLoad( own, testsupport::CFakeWorkMeter::unbounded );
    // The first file named three times. Its sprites must match the distinct files while the file
    // is read only once.
    const CLoadMade named = ReadInOneLoad( std::vector<std::string>( namings, own.front() ),
                                           testsupport::CFakeWorkMeter::unbounded );
    ExpectMadeAlike( named, expected, "a file that warns" );
    // Counts the captured log lines that carry the sound-name warning.
    const auto warnings = []( const CLoadMade& made ) {
        return std::count_if( made.log.begin(), made.log.end(), []( const std::string& line ) {
            return line.find( "A sound file name of" ) != std::string::npos;
        } );
    };
    // namings is an int and count_if returns a difference type, so EXPECT_EQ compares two integer
    // values.
    EXPECT_EQ( warnings( expected ), namings ) << "each file of its own read, and warning";
    EXPECT_EQ( warnings( named ), 1 ) << "one file named three times: read once";
}

// An element shown at the player's pin is read held: a file of it named twice is read once and
// copied, and each copy waits hidden as the read does and, shown, plays the read's animation from
// its first frame: one frame of the sheet, not the whole sheet drawn still.
TEST_F( SpriteFileCopies, CopiesOfAHeldReadAnimateAsTheyShow )
{
    // A 200 by 100 sheet: red where x < 100, green from x 100 on. Drawing the whole sheet would
    // show green at x 150.
    const std::string sheet = frame.bed.WritePng( "documents/sheet.png", 200, 100, []( int x, int ) {
        return x < 100 ? platform::CRgba{ 255, 0, 0, 255 } : platform::CRgba{ 0, 255, 0, 255 };
    } );
    // Frame markup at x, 100 by 100, lasting 500.
    const auto rect = []( int x ) {
        return "<Rect x=\"" + std::to_string( x ) + "\" y=\"0\" w=\"100\" h=\"100\"/><FrameLength>500</FrameLength>";
    };
    // Two frames, the red half then the green half, and the animation named blink is current.
    const std::string file = frame.WriteFile(
        "blink.xml", "<Sprite type=\"sprite_animated\"><ImageFilename>" + sheet +
                         "</ImageFilename><ImageRect x=\"0\" y=\"0\" w=\"200\" h=\"100\"/><CurrentAnimation>blink"
                         "</CurrentAnimation><Animation name=\"blink\"><Frame type=\"frame_rect\">" +
                         rect( 0 ) + "</Frame><Frame type=\"frame_rect\">" + rect( 100 ) + "</Frame></Animation></Sprite>" );
    std::vector<CSmartPtr<CSprite> > sprites;
    {
        const ceng::CXmlLoadScope load( "The level" );
        // Sprites read while the hold scope is open are held, and the first draw expects nothing
        // of them.
        const ceng::CSpriteHoldScope hold;
        for( int i = 0; i < 3; ++i )
            sprites.emplace_back( Factory()->GetSprite( file ) );
    }
    // Each pixel case gives a position, an expected colour and a label. Black at 50,50 means the
    // held read and its copies draw nothing yet.
    const testsupport::CPixelCase nothing[] = { { 50, 50, 0, 0, 0, "held: nothing drawn before the show" } };
    testsupport::ExpectPixels( frame.Draw(), nothing );
    for( size_t i = 0; i < sprites.size(); ++i )
    {
        ASSERT_NE( sprites[ i ].Get(), nullptr );
        // Each naming is moved to its own row 100 apart, so naming i's first frame covers y from
        // i*100 to i*100+99.
        sprites[ i ]->MoveTo( 0, static_cast<int>( i ) * 100 );
        sprites[ i ]->SetVisibility( true );
        const auto* animated = dynamic_cast<const ceng::CAnimatedSprite*>( sprites[ i ].Get() );
        ASSERT_NE( animated, nullptr );
        EXPECT_TRUE( animated->IsPlaying() ) << "naming " << i;
        EXPECT_EQ( animated->GetCurrentAnimationName(), "blink" ) << "naming " << i;
        // The clip must be the first frame's 100 by 100 rect, not the whole 200 by 100 sheet from
        // ImageRect.
        EXPECT_EQ( sprites[ i ]->GetClipRect(), CRect<int>( 0, 0, 100, 100 ) ) << "naming " << i;
    }
    const platform::CFrameImage shown = frame.Draw();
    for( int i = 0; i < 3; ++i )
    {
        // For naming 1, the red pixel is checked at 50,150 and the black one at 150,150. Black
        // there means the green half is not drawn beside it.
        const testsupport::CPixelCase pixels[] = {
            { 50, i * 100 + 50, 255, 0, 0, "its first frame" },
            { 150, i * 100 + 50, 0, 0, 0, "the second frame not drawn beside it" },
        };
        SCOPED_TRACE( "naming " + std::to_string( i ) );
        testsupport::ExpectPixels( shown, pixels );
    }
}

TEST_F( SpriteFileCopies, AFileRewrittenBetweenTwoLoadsIsReadAgain )
{
    const std::string red = frame.SolidPng( "red.png", 40, 20, { 255, 0, 0, 255 } );
    // A one-member collection whose member picture sits at the given x. The descriptions are then
    // searched for that member's rect.
    const auto text = [&red]( int x ) {
        return "<Sprite type=\"sprite_collection\"><SpriteEntry><Sprite><ImageFilename>" + red +
               "</ImageFilename><ImageRect x=\"" + std::to_string( x ) +
               "\" y=\"0\" w=\"40\" h=\"20\"/></Sprite></SpriteEntry></Sprite>";
    };
    const std::string file = frame.WriteFile( "moving.xml", text( 10 ) );
    // The second naming in each load is a copy. After the rewrite, both namings of the second load
    // must show x 70, so nothing from the first load's read is reused.
    const CLoadMade first = ReadInOneLoad( { file, file }, testsupport::CFakeWorkMeter::unbounded );
    frame.WriteFile( "moving.xml", text( 70 ) );
    const CLoadMade second = ReadInOneLoad( { file, file }, testsupport::CFakeWorkMeter::unbounded );
    ASSERT_EQ( first.sprites.size(), 2u );
    ASSERT_EQ( second.sprites.size(), 2u );
    // find searches the whole description, members included, so this matches the member's "rect
    // 10,0,40,20".
    EXPECT_NE( first.sprites[ 1 ].find( "rect 10,0,40,20" ), std::string::npos ) << first.sprites[ 1 ];
    EXPECT_NE( second.sprites[ 0 ].find( "rect 70,0,40,20" ), std::string::npos ) << second.sprites[ 0 ];
    EXPECT_NE( second.sprites[ 1 ].find( "rect 70,0,40,20" ), std::string::npos ) << second.sprites[ 1 ];
}

TEST_F( SpriteFileCopies, ChangingOneCopyLeavesTheOthers )
{
    // A 20 by 20 red picture, so the square shown at 100,100 covers 100 to 119 on each axis.
    const std::string red = frame.SolidPng( "red.png", 20, 20, { 255, 0, 0, 255 } );
    const std::string square =
        frame.WriteFile( "square.xml", "<Sprite><ImageFilename>" + red + "</ImageFilename><ImageRect x=\"100\" "
                                       "y=\"100\" w=\"20\" h=\"20\"/></Sprite>" );
    const std::string label =
        frame.WriteFile( "label.xml", "<Sprite type=\"sprite_text\"><ImageRect x=\"0\" y=\"0\" w=\"200\" h=\"20\"/>"
                                      "<Text>Level 1</Text><FontFile>data/fonts/quillo_sans.ogf</FontFile></Sprite>" );
    // Three copies of each file are read in one load, so all but the first are copies, interleaved
    // across the two files.
    std::vector<CSmartPtr<CSprite> > squares;
    std::vector<CSmartPtr<CSprite> > labels;
    {
        const ceng::CXmlLoadScope load( "The level" );
        for( int i = 0; i < 3; ++i )
        {
            squares.emplace_back( Factory()->GetSprite( square ) );
            labels.emplace_back( Factory()->GetSprite( label ) );
        }
    }
    // Copy 0 is moved to 300,100 and faded to alpha 0, copy 1 is hidden, and the labels change
    // text and scale. Copy 2 must keep what was read.
    squares[ 0 ]->MoveTo( 300, 100 );
    squares[ 0 ]->SetAlpha( 0 );
    squares[ 1 ]->SetVisibility( false );
    labels[ 0 ]->SetText( "Level 2" );
    labels[ 1 ]->SetScale( 2.0f, 2.0f );
    EXPECT_EQ( squares[ 2 ]->GetRect(), CRect<int>( 100, 100, 20, 20 ) );
    EXPECT_EQ( squares[ 1 ]->GetRect(), CRect<int>( 100, 100, 20, 20 ) );
    EXPECT_EQ( squares[ 2 ]->GetAlpha(), 255 );
    EXPECT_EQ( static_cast<ceng::CTextSprite*>( labels[ 2 ].Get() )->GetText(), "Level 1" );
    EXPECT_EQ( static_cast<ceng::CTextSprite*>( labels[ 2 ].Get() )->GetFont()->GetScale(), 1.0f );
    // The pixel data pointers must differ, so fading or moving one copy cannot reach another
    // through a shared surface.
    EXPECT_NE( squares[ 0 ]->GetPixelData( squares[ 0 ].Get() ), squares[ 2 ]->GetPixelData( squares[ 2 ].Get() ) )
        << "each copy shows its picture on a surface of its own";

    // The faded copy draws nothing where it went; the hidden one nothing; the third as read.
    const platform::CFrameImage picture = frame.Draw();
    // 110,110 lies inside copy 2 at 100,100. 310,110 lies inside where copy 0 moved, which draws
    // black at alpha 0.
    const testsupport::CPixelCase pixels[] = {
        { 110, 110, 255, 0, 0, "the untouched copy, opaque" },
        { 310, 110, 0, 0, 0, "the copy faded out where it was moved" },
    };
    testsupport::ExpectPixels( picture, pixels );
    // Hiding the third copy leaves 110,110 black, because copy 1 was already hidden and copy 0 is
    // elsewhere.
    squares[ 2 ]->SetVisibility( false );
    const platform::CFrameImage hidden = frame.Draw();
    const testsupport::CPixelCase none[] = { { 110, 110, 0, 0, 0, "the hidden copy and the third hidden after" } };
    testsupport::ExpectPixels( hidden, none );
}

TEST_F( SpriteFileCopies, ACopyTheMeterRefusesIsNotMade )
{
    const std::string red = frame.SolidPng( "red.png", 20, 20, { 255, 0, 0, 255 } );
    const std::string square =
        frame.WriteFile( "square.xml", "<Sprite><ImageFilename>" + red + "</ImageFilename></Sprite>" );
    // The meter allows at most two live sprites, so the third naming must be refused while two are
    // held.
    testsupport::CFakeWorkMeter meter( testsupport::CFakeWorkMeter::unbounded, 2 );
    const ceng::CXmlLoadScope load( "The level" );
    CSmartPtr<CSprite> first( Factory()->GetSprite( square ) );
    CSmartPtr<CSprite> second( Factory()->GetSprite( square ) );
    EXPECT_NE( second.Get(), nullptr );
    // The returned pointer is not kept. Being null, it leaves the live count at 2.
    EXPECT_EQ( Factory()->GetSprite( square ), nullptr ) << "past the live sprites";
    EXPECT_EQ( *meter.live, 2u );
    // Releasing the first sprite frees a live place. The next copy takes it, and the live count
    // returns to 2, not 3.
    first = nullptr;
    CSmartPtr<CSprite> third( Factory()->GetSprite( square ) );
    EXPECT_NE( third.Get(), nullptr ) << "room again";
    EXPECT_EQ( *meter.live, 2u );
}

// An animated sprite file of animations animations of frames frames each, showing red.
std::string AnimatedFileText( const std::string& red, int animations, int frames )
{
    // There is no ImageRect. The animations are named a0, a1 and so on, and a0 is current. Each
    // frame is the 20 by 20 rect at 0,0.
    std::string text = "<Sprite type=\"sprite_animated\"><ImageFilename>" + red +
                       "</ImageFilename><CurrentAnimation>a0</CurrentAnimation>";
    for( int a = 0; a < animations; ++a )
    {
        text += "<Animation name=\"a" + std::to_string( a ) + "\">";
        for( int f = 0; f < frames; ++f )
            text += "<Frame type=\"frame_rect\"><Rect x=\"0\" y=\"0\" w=\"20\" h=\"20\"/></Frame>";
        text += "</Animation>";
    }
    return text + "</Sprite>";
}

// Gives null for a null or non-animated sprite. The tests compare the returned pointers to tell a
// shared set from a rebuilt one.
const ceng::CAnimationSet* AnimationsOf( const CSmartPtr<CSprite>& sprite )
{
    const auto* animated = dynamic_cast<const ceng::CAnimatedSprite*>( sprite.Get() );
    return animated != nullptr ? animated->GetAnimations() : nullptr;
}

TEST_F( SpriteFileCopies, TheSpritesOfOneFileShareItsAnimationsMadeOnceALoadAndFoundAgainWhenTheLoadIsOpenedAgain )
{
    const std::string red = frame.SolidPng( "red.png", 20, 20, { 255, 0, 0, 255 } );
    // 3 animations of 2 frames: 9 made.
    const std::string file = frame.WriteFile( "walker.xml", AnimatedFileText( red, 3, 2 ) );
    // The collection names the walker by its bare name twice. Its two members must share the set
    // of the two direct namings.
    const std::string collection = frame.WriteFile(
        "walkers.xml", "<Sprite type=\"sprite_collection\"><SpriteEntry><SpriteFile>walker.xml</SpriteFile></SpriteEntry>"
                       "<SpriteEntry><SpriteFile>walker.xml</SpriteFile></SpriteEntry></Sprite>" );
    ceng::CLoadBudget budget( size_t( 64 ) << 20 );
    budget.Reset( "The level" );
    const ceng::CLoadBudgetScope charged( &budget );
    std::vector<CSmartPtr<CSprite> > sprites;
    // The load taken with Keep before its scope closes. A later CXmlLoadScope built from it
    // reopens the same load.
    std::shared_ptr<ceng::CXmlLoad> kept;
    {
        const ceng::CXmlLoadScope load( "The level" );
        sprites.emplace_back( Factory()->GetSprite( file ) );
        sprites.emplace_back( Factory()->GetSprite( file ) );
        CSmartPtr<CSprite> walkers( Factory()->GetSprite( collection ) );
        for( const ceng::CSpriteCollection::SpriteHelper& member :
             dynamic_cast<ceng::CSpriteCollection*>( walkers.Get() )->GetSprites() )
            sprites.push_back( member.mySprite );
        kept = load.Keep();
    }
    // Two direct namings plus the collection's two members.
    ASSERT_EQ( sprites.size(), 4u );
    ASSERT_NE( AnimationsOf( sprites[ 0 ] ), nullptr );
    for( const CSmartPtr<CSprite>& sprite : sprites )
        EXPECT_EQ( AnimationsOf( sprite ), AnimationsOf( sprites[ 0 ] ) ) << "one set for the file's every sprite";
    // 3 animations plus 3 × 2 frames makes 9 parts, charged once for all four sprites.
    EXPECT_EQ( budget.GetAnimationParts(), 9u ) << "made and charged once";

    // Shown again later (a level's element, its load opened again): the kept set, nothing made.
    sprites.resize( 1 );
    {
        // Reopening the kept load finds the file's set again, so the budget stays at 9.
        const ceng::CXmlLoadScope again( kept );
        sprites.emplace_back( Factory()->GetSprite( file ) );
    }
    EXPECT_EQ( AnimationsOf( sprites[ 1 ] ), AnimationsOf( sprites[ 0 ] ) );
    EXPECT_EQ( budget.GetAnimationParts(), 9u );
    const auto* played = dynamic_cast<const ceng::CAnimatedSprite*>( sprites[ 1 ].Get() );
    EXPECT_TRUE( played->IsPlaying() );
    EXPECT_EQ( played->GetCurrentAnimationName(), "a0" );

    // Outside a load nothing is kept: each read makes its own, charged as the first.
    sprites.emplace_back( Factory()->GetSprite( file ) );
    EXPECT_NE( AnimationsOf( sprites[ 2 ] ), AnimationsOf( sprites[ 0 ] ) );
    EXPECT_EQ( budget.GetAnimationParts(), 18u );
}

TEST_F( SpriteFileCopies, SpritesWhoseAnimationsPassTheBudgetAreNotMadeWithOneWarning )
{
    const std::string red = frame.SolidPng( "red.png", 20, 20, { 255, 0, 0, 255 } );
    std::vector<std::string> files;
    for( int i = 0; i < 4; ++i )
        files.push_back( frame.WriteFile( "walker" + std::to_string( i ) + ".xml", AnimatedFileText( red, 3, 2 ) ) );
    // Room for two files' 9 animations and frames, not three.
    ceng::CLoadBudget budget( size_t( 64 ) << 20, 1e9, 1000, size_t( 64 ) << 20, 20 );
    budget.Reset( "The level" );
    const ceng::CLoadBudgetScope charged( &budget );
    testsupport::CLogCapture log;
    testsupport::CFakeWorkMeter meter;
    const ceng::CXmlLoadScope load( "The level" );
    std::vector<CSmartPtr<CSprite> > made;
    // File 0 is made (9 parts) and file 1 is made (18). File 2 would reach 27, so it is refused.
    // File 0 named again shares its set at no cost. Files 3 and 2 are refused.
    for( const std::string& file : { files[ 0 ], files[ 1 ], files[ 2 ], files[ 0 ], files[ 3 ], files[ 2 ] } )
        made.emplace_back( Factory()->GetSprite( file ) );
    const bool expected[] = { true, true, false, true, false, false };
    for( size_t i = 0; i < made.size(); ++i )
        EXPECT_EQ( made[ i ].Get() != nullptr, expected[ i ] ) << i << ": a file named again shares what it made";
    // The three sprites made are file 0's read, file 1's read and file 0's copy. Nothing of the
    // refused sprites stays live.
    EXPECT_EQ( *meter.live, 3u ) << "nothing of the refused ones is left";
    EXPECT_EQ( budget.GetAnimationParts(), 18u );
    size_t said = 0;
    // rfind at position 0 tests that a line starts with "[WARNING]". The bool adds 0 or 1 to the
    // count.
    for( const std::string& line : log.lines )
        said += line.rfind( "[WARNING]", 0 ) == 0 &&
                line.find( "its sprite files would make more than 20 animations and frames in all; the sprites past "
                           "it are not made." ) != std::string::npos;
    // Three refusals in one load must give one warning, not three.
    EXPECT_EQ( said, 1u ) << "once a load";
}

} // namespace
