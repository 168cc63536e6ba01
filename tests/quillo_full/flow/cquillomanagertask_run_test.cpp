// A newcomer's tour of the game as the bundled start-up script starts it, run by the quillo
// host headless on its stepped clock with tests/quillo_full/data/events/newcomer_tour.txt: the
// title, "New Game", level 1 and its pause menu, level 2 picked on the strip, its pause menu,
// "To the Map" and back, "Quit to Title", then Best Times, Trophies, Options and Select Level
// from the title (its strip dragged by its numbers), level 1 from the strip finished by a kick,
// level 2 and "To the Map" again. Frames are saved as pictures; the test reads the pause menu's
// dimming, the map's first frames, the strip and the levels' lesson plates, the Select Level
// page over level 1 and the icon of the kick that finishes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "support/own_process.h"
#include "support/temp_folder.h"
#include "vo/host_frames.h"

namespace {

const std::filesystem::path here = std::filesystem::path( __FILE__ ).parent_path();

// The lesson plate: the tutorial texts' and the level lessons' place near the top.
const int plate_x = 82, plate_y = 42, plate_w = 394, plate_h = 30;

// White ink of text inside the lesson plate.
int PlateInk( const platform::CDecodedImage& image )
{
    return testsupport::CountPixels( image, plate_x + 4, plate_y + 4, plate_x + plate_w - 4, plate_y + plate_h - 4,
                                     []( int r, int g, int b ) { return r > 200 && g > 200 && b > 200; } );
}

// Summed brightness of the lesson plate.
long PlateLight( const platform::CDecodedImage& image )
{
    long light = 0;
    testsupport::CountPixels( image, plate_x, plate_y, plate_x + plate_w, plate_y + plate_h, [&]( int r, int g, int b ) {
        light += r + g + b;
        return false;
    } );
    return light;
}

// The leftmost and rightmost columns of the plate that hold white ink ({ -1, -1 } for none).
std::pair<int, int> PlateInkColumns( const platform::CDecodedImage& image )
{
    std::pair<int, int> columns( -1, -1 );
    for( int x = plate_x + 4; x < plate_x + plate_w - 4; ++x )
        if( testsupport::CountPixels( image, x, plate_y + 4, x + 1, plate_y + plate_h - 4,
                                      []( int r, int g, int b ) { return r > 200 && g > 200 && b > 200; } ) > 0 )
        {
            if( columns.first < 0 )
                columns.first = x;
            columns.second = x;
        }
    return columns;
}

// Light pixels of the pause menu's "Resume Game" caption: the menu is up.
int ResumeCaption( const platform::CDecodedImage& image )
{
    return testsupport::CountPixels( image, 180, 132, 300, 147, []( int r, int g, int b ) { return r > 60 && g > 60 && b > 60; } );
}

// Sea pixels along the bottom edge, where the island map shows its sea and no level does.
int Sea( const platform::CDecodedImage& image )
{
    return testsupport::CountPixels( image, 0, 300, 480, 320, []( int r, int, int b ) { return b > 150 && b > r + 60; } );
}

// The service board: its panel's colour right of the Back button.
int BoardPanel( const platform::CDecodedImage& image )
{
    return testsupport::CountPixels( image, 300, 200, 440, 280, []( int r, int g, int b ) { return r == 34 && g == 40 && b == 56; } );
}

// Green pixels of the title's tree crown.
int Crown( const platform::CDecodedImage& image )
{
    return testsupport::CountPixels( image, 220, 20, 460, 50, []( int r, int g, int b ) { return g > 90 && g > r + 30 && g > b + 30; } );
}

// The saved frame that shows the game ms into the run (a pass is 17 ms): the first frame drawn
// at that moment or after it.
const testsupport::CSavedFrame& At( const std::vector<testsupport::CSavedFrame>& frames, int ms )
{
    for( const testsupport::CSavedFrame& frame : frames )
        if( frame.pass * 17 >= ms )
            return frame;
    return frames.back();
}

// The map's ball: deep blue (the sea is paler or darker).
bool BallBlue( int r, int g, int b )
{
    return b > 200 && r < 100 && g < 130;
}

// The dark grey ring round a node on the island map.
bool NodeRing( int r, int g, int b )
{
    return std::abs( r - g ) < 10 && std::abs( g - b ) < 10 && r > 55 && r < 95;
}

// The middle of the pixels of the image that pass the test, and how many there are.
template <class Test>
int Middle( const platform::CDecodedImage& image, Test test, int& x, int& y )
{
    long sumX = 0, sumY = 0;
    int count = 0;
    const int step = image.bitsPerPixel / 8;
    for( int py = 0; py < 320; ++py )
        for( int px = 0; px < 480; ++px )
        {
            const unsigned char* p = &image.pixels[ ( static_cast<size_t>( py ) * image.widthPx + px ) * step ];
            if( test( p[ 0 ], p[ 1 ], p[ 2 ] ) )
            {
                sumX += px;
                sumY += py;
                ++count;
            }
        }
    x = count > 0 ? static_cast<int>( sumX / count ) : -1;
    y = count > 0 ? static_cast<int>( sumY / count ) : -1;
    return count;
}

// The map from its first frame (still fading in) on: the level's panel (its number, record and
// clock, under the map's star count) is gone and the ball stands near the middle; once faded
// in (shown), every node's dark ring lies whole on the screen, none under the star count.
void CheckMap( const testsupport::CSavedFrame& first, const testsupport::CSavedFrame& shown )
{
    for( const testsupport::CSavedFrame* frame : { &first, &shown } )
    {
        const platform::CDecodedImage& image = frame->image;
        EXPECT_EQ( testsupport::LevelPanelInk( image ), 0 ) << "the level's number, record and clock in frame "
                                                             << frame->number;
        int x = 0, y = 0;
        ASSERT_GT( Middle( image, BallBlue, x, y ), 40 ) << "the ball in frame " << frame->number;
        EXPECT_LE( std::abs( x - 240 ), 96 ) << "the ball's node near the middle, frame " << frame->number;
        EXPECT_LE( std::abs( y - 160 ), 64 ) << "the ball's node near the middle, frame " << frame->number;
    }
    const platform::CDecodedImage& image = shown.image;
    EXPECT_GT( testsupport::CountPixels( image, 0, 0, 480, 320, NodeRing ), 150 ) << "the nodes, frame " << shown.number;
    const int edge = 3;
    const int cut = testsupport::CountPixels( image, 0, 0, edge, 320, NodeRing ) +
                    testsupport::CountPixels( image, 480 - edge, 0, 480, 320, NodeRing ) +
                    testsupport::CountPixels( image, 0, 0, 480, edge, NodeRing ) +
                    testsupport::CountPixels( image, 0, 320 - edge, 480, 320, NodeRing );
    EXPECT_EQ( cut, 0 ) << "a node cut by the screen's edge, frame " << shown.number;
    // A ring has some 25 of these pixels; the count's own outline a few.
    EXPECT_LT( testsupport::CountPixels( image, 0, 0, 200, 36, NodeRing ), 12 ) << "a node under the star count, frame "
                                                                                   << shown.number;
}

// The pause menu's Select Level page of level 1 (up from 12.5 s until level 2 is picked at
// 16 s) covers the level: neither its lesson nor its ball shows through.
void CheckSelectLevelPageCoversTheLevel( const std::vector<testsupport::CSavedFrame>& frames )
{
    for( const testsupport::CSavedFrame& frame : frames )
        if( frame.pass * 17 >= 13000 && frame.pass * 17 < 16000 )
        {
            EXPECT_EQ( PlateInk( frame.image ), 0 ) << "the lesson over the page in frame " << frame.number;
            EXPECT_EQ( testsupport::CountPixels( frame.image, 0, 0, 480, 320, BallBlue ), 0 )
                << "the ball over the page in frame " << frame.number;
        }
}

// The kick that finishes level 1 (a tap on the ball at (90, 166) at 80 s) shows no cannot-kick
// icon: the kick worked.
void CheckKickShowsNoCannotKickIcon( const std::vector<testsupport::CSavedFrame>& frames )
{
    for( const testsupport::CSavedFrame& frame : frames )
    {
        if( frame.pass * 17 > 80050 && frame.pass * 17 <= 80450 )
        {
            EXPECT_EQ( testsupport::CannotKickIcon( frame.image ), 0 ) << "the icon in frame " << frame.number;
        }
    }
}

class NewcomerTour : public testsupport::CHostFrameRun
{
protected:
    NewcomerTour()
    {
        // A player who has seen the intro, on the game's own levels.
        ceng::CSingleton<quillo::CGlobalOptions>::Delete();
        ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
        myOwnDocuments.Write( "havePrintedINTRO", "" );
    }

};

TEST_F( NewcomerTour, EveryScreenShowsInTurnThePauseDimsTheLessonAndLevel2ShowsItsOwnLesson )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const std::string script = testsupport::ReadWholeFile( here / "../../../bundle/autoexec.txt" );
    const std::string events = ( here / "../data/events/newcomer_tour.txt" ).string();
    ASSERT_EQ( Run( script, { "--events", events, "--passes", "400000", "--capture-every", "3" } ), 0 );
    EXPECT_EQ( myErr.find( "[ERROR]" ), std::string::npos ) << myErr;
    const std::vector<testsupport::CSavedFrame> frames = testsupport::SavedFrames( Frames() );
    ASSERT_FALSE( frames.empty() );

    // Its pause menu: the lesson dims with the level behind the menu (the menu's last frame
    // before it closes, the dimming at its deepest).
    size_t pause = 0;
    while( pause < frames.size() && ResumeCaption( frames[ pause ].image ) < 40 )
        ++pause;
    ASSERT_LT( pause, frames.size() ) << "Esc opens the pause menu";
    while( pause + 1 < frames.size() && ResumeCaption( frames[ pause + 1 ].image ) >= 40 )
        ++pause;

    // Level 1 with its first lesson fully up, before the menu.
    size_t lesson1 = 0;
    for( size_t i = 0; i < pause; ++i )
        if( ResumeCaption( frames[ i ].image ) == 0 && PlateInk( frames[ i ].image ) > PlateInk( frames[ lesson1 ].image ) )
            lesson1 = i;
    ASSERT_GT( PlateInk( frames[ lesson1 ].image ), 300 ) << "level 1 shows its first lesson";
    const std::pair<int, int> lesson1Ink = PlateInkColumns( frames[ lesson1 ].image );
    EXPECT_LT( PlateLight( frames[ pause ].image ), PlateLight( frames[ lesson1 ].image ) * 4 / 5 )
        << "the lesson lies behind the menu's dimming";

    // The map comes after level 2: its first frame shows no lesson.
    size_t map = pause;
    while( map < frames.size() && Sea( frames[ map ].image ) < 2000 )
        ++map;
    ASSERT_LT( map, frames.size() ) << "\"To the Map\" shows the map";
    EXPECT_EQ( PlateInk( frames[ map ].image ), 0 ) << "no lesson over the map";
    ASSERT_LT( map + 22, frames.size() );
    CheckMap( frames[ map ], frames[ map + 22 ] );

    // Level 2 before it, with its own lesson: not level 1's text, nor one printed over it.
    size_t lesson2 = map;
    while( lesson2 > pause && PlateInk( frames[ lesson2 - 1 ].image ) < 200 )
        --lesson2;
    ASSERT_GT( lesson2, pause + 1 ) << "level 2 shows a lesson";
    // The plate fades out with the level: read it where it last stood whole, before the fade.
    size_t shown2 = lesson2 - 1;
    while( shown2 > pause + 2 && PlateInk( frames[ shown2 - 1 ].image ) > PlateInk( frames[ shown2 ].image ) )
        --shown2;
    const std::pair<int, int> lesson2Ink = PlateInkColumns( frames[ shown2 ].image );
    EXPECT_GT( lesson2Ink.first, lesson1Ink.first + 10 ) << "a shorter text than level 1's first, alone on the plate";
    EXPECT_EQ( PlateInkColumns( frames[ shown2 - 1 ].image ), lesson2Ink ) << "and no other text comes and goes";

    // Back in the level, then the title and its boards.
    size_t board = map;
    while( board < frames.size() && BoardPanel( frames[ board ].image ) < 5000 )
        ++board;
    ASSERT_LT( board, frames.size() ) << "Best Times shows its board";

    // Select Level on the title: a drag that begins on the numbers moves the strip and plays
    // nothing; Esc leaves the title as it was.
    const platform::CDecodedImage& strip = At( frames, 64900 ).image;
    const platform::CDecodedImage& dragged = At( frames, 67900 ).image;
    EXPECT_GT( testsupport::DifferentPixels( strip, dragged, 43, 251, 442, 296 ), 500 ) << "the strip moved";
    const platform::CDecodedImage& title = At( frames, 69900 ).image;
    EXPECT_GT( Crown( title ), 2000 ) << "no level started: the title";
    EXPECT_EQ( BoardPanel( title ), 0 );

    // A tap on number 1 plays level 1, with its first lesson.
    EXPECT_GT( PlateInk( At( frames, 79000 ).image ), 300 ) << "level 1 from the strip";

    // Finished by a kick, level 1 gives way to level 2; its map comes after it, with nothing
    // of the level's panel over it, the ball's level near the middle and every node of the
    // island whole on the screen.
    size_t second = map;
    while( second < frames.size() && ( frames[ second ].pass * 17 < 99100 || Sea( frames[ second ].image ) < 2000 ) )
        ++second;
    ASSERT_LT( second, frames.size() ) << "\"To the Map\" after level 1 was finished shows the map";
    // The fade from black over the map takes a second: 60 passes, 20 saved frames.
    ASSERT_LT( second + 22, frames.size() );
    CheckMap( frames[ second ], frames[ second + 22 ] );

    CheckSelectLevelPageCoversTheLevel( frames );
    CheckKickShowsNoCannotKickIcon( frames );
}

} // namespace
