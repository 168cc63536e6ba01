// A newcomer's tour of the game as the bundled start-up script starts it, run by the quillo
// host headless on its stepped clock with tests/quillo_full/data/events/newcomer_tour.txt: the
// title, "New Game", level 1 and its pause menu, level 2 picked on the strip, its pause menu,
// "To the Map" and back, "Quit to Title", then Best Times, Trophies, Options and Select Level
// from the title. Frames are saved as pictures; the test reads the pause menu's dimming, the
// map's first frame and level 2's lesson plate.
#include <gtest/gtest.h>

#include <algorithm>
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

    // Level 2 before it, with its own lesson: not level 1's text, nor one printed over it.
    size_t lesson2 = map;
    while( lesson2 > pause && PlateInk( frames[ lesson2 - 1 ].image ) < 200 )
        --lesson2;
    ASSERT_GT( lesson2, pause + 1 ) << "level 2 shows a lesson";
    const std::pair<int, int> lesson2Ink = PlateInkColumns( frames[ lesson2 - 1 ].image );
    EXPECT_GT( lesson2Ink.first, lesson1Ink.first + 10 ) << "a shorter text than level 1's first, alone on the plate";
    EXPECT_EQ( PlateInkColumns( frames[ lesson2 - 2 ].image ), lesson2Ink ) << "and no other text comes and goes";

    // Back in the level, then the title and its boards; the game ends on the title.
    size_t board = map;
    while( board < frames.size() && BoardPanel( frames[ board ].image ) < 5000 )
        ++board;
    ASSERT_LT( board, frames.size() ) << "Best Times shows its board";
    EXPECT_GT( Crown( frames.back().image ), 2000 ) << "the tour ends on the title";
    EXPECT_EQ( BoardPanel( frames.back().image ), 0 );
}

} // namespace
