// What a player sees of the game's own levels, run by the quillo host headless on its stepped
// clock with the bundled start-up script started on a level: the vents' cues of level 29 stay
// under the pause menu's Select Level page; a kick shows no cannot-kick icon; a level picked on
// the Select Level page reads 00:00 as it fades in; a tap refused while the ball rests shows
// the cannot-kick icon for half a second; the loading text never shows over a level or
// the Select Level page; the map after a finished level shows
// nothing of the level and its star effect ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "support/own_process.h"
#include "support/temp_folder.h"
#include "vo/host_frames.h"

namespace {

const std::filesystem::path here = std::filesystem::path( __FILE__ ).parent_path();

// A pass of the stepped clock (ms).
const int pass_ms = 17;

// The bundled start-up script with the title's start line replaced by a start on level.
std::string StartOnLevel( const std::string& level )
{
    std::string script = testsupport::ReadWholeFile( here / "../../../bundle/autoexec.txt" );
    const std::string title = "starttask( \"quillo\", \"Game\", 100, \"Menu\" )";
    const size_t at = script.find( title );
    if( at == std::string::npos )
        return std::string();
    return script.replace( at, title.size(), "starttask( \"quillo\", \"Game\", 100, \"Game\", \"" + level + "\" )" );
}

// The yellow of the vents' rising lines and puffs.
bool VentYellow( int r, int g, int b )
{
    return r > 180 && g > 150 && b < 100;
}

// The map's ball: deep blue.
bool BallBlue( int r, int g, int b )
{
    return b > 200 && r < 100 && g < 130;
}

// The yellow of a star.
bool StarYellow( int r, int g, int b )
{
    return r > 200 && g > 150 && b < 120;
}

// The first saved frame drawn at ms or later.
const testsupport::CSavedFrame& At( const std::vector<testsupport::CSavedFrame>& frames, int ms )
{
    for( const testsupport::CSavedFrame& frame : frames )
        if( frame.pass * pass_ms >= ms )
            return frame;
    return frames.back();
}

// The middle of the pixels of [x0, x1) x [y0, y1) that pass the test; false when none does.
template <class Test>
bool Middle( const platform::CDecodedImage& image, int x0, int y0, int x1, int y1, Test test, int& x, int& y )
{
    long sumX = 0, sumY = 0, count = 0;
    for( int py = y0; py < y1; ++py )
        for( int px = x0; px < x1; ++px )
            if( testsupport::CountPixels( image, px, py, px + 1, py + 1, test ) != 0 )
            {
                sumX += px;
                sumY += py;
                ++count;
            }
    if( count == 0 )
        return false;
    x = static_cast<int>( sumX / count );
    y = static_cast<int>( sumY / count );
    return true;
}

// The level panel's clock ("00:00" under "record"): [clock_x0, clock_x1) x [clock_y0, clock_y1).
const int clock_x0 = 8, clock_y0 = 88, clock_x1 = 72, clock_y1 = 114;

// The clock's ink as the pixels of its region at least 70 % as light as its lightest, so a
// clock dimmed by a fade reads as one at full light; empty when the region is too dark to read
// (its lightest pixel below 40).
std::vector<bool> ClockInk( const platform::CDecodedImage& image )
{
    int lightest = 0;
    testsupport::CountPixels( image, clock_x0, clock_y0, clock_x1, clock_y1, [&]( int r, int g, int b ) {
        lightest = std::max( lightest, std::min( { r, g, b } ) );
        return false;
    } );
    std::vector<bool> ink;
    if( lightest < 40 )
        return ink;
    testsupport::CountPixels( image, clock_x0, clock_y0, clock_x1, clock_y1, [&]( int r, int g, int b ) {
        ink.push_back( std::min( { r, g, b } ) * 10 > lightest * 7 );
        return false;
    } );
    return ink;
}

// Pixels where two clocks' ink differs.
int ClockDifference( const std::vector<bool>& a, const std::vector<bool>& b )
{
    int different = 0;
    for( size_t i = 0; i < a.size() && i < b.size(); ++i )
        different += a[ i ] != b[ i ] ? 1 : 0;
    return different;
}

class LevelDisplayRun : public testsupport::CHostFrameRun
{
protected:
    LevelDisplayRun()
    {
        // A fresh player on the game's own levels.
        ceng::CSingleton<quillo::CGlobalOptions>::Delete();
        ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
    }

    // Runs the game started on level with the events (timed lines, see docs/developing.md)
    // for passes passes, saving every every-th frame; returns the saved frames.
    std::vector<testsupport::CSavedFrame> Play( const std::string& level, const std::string& events, int passes,
                                                int every )
    {
        const std::string script = StartOnLevel( level );
        EXPECT_FALSE( script.empty() );
        const std::string file = myFolder.Write( "events.txt", events ).string();
        EXPECT_EQ( Run( script, { "--events", file, "--passes", std::to_string( passes ), "--capture-every",
                                  std::to_string( every ) } ),
                   0 );
        EXPECT_EQ( myErr.find( "[ERROR]" ), std::string::npos ) << myErr;
        return testsupport::SavedFrames( Frames() );
    }
};

// Level 29's vents wind up with rising lines shown over them; the pause menu opens while they
// show. The Select Level page covers the whole level: none of its lines, paged or not.
TEST_F( LevelDisplayRun, TheVentsCuesStayUnderTheSelectLevelPage )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const std::vector<testsupport::CSavedFrame> frames =
        Play( "data/levels/level29.xml",
              "2600ms key_down 0 0 27\n2680ms key_up 0 0 27\n"
              "5600ms motion 238 188\n5650ms down 238 188 1\n5700ms up 238 188 1\n"
              "9600ms motion 456 225\n9650ms down 456 225 1\n9700ms up 456 225 1\n"
              "10600ms down 456 225 1\n10650ms up 456 225 1\n11600ms down 456 225 1\n11650ms up 456 225 1\n",
              760, 10 );
    ASSERT_FALSE( frames.empty() );
    ASSERT_GT( testsupport::CountPixels( At( frames, 2550 ).image, 0, 0, 480, 320, VentYellow ), 100 )
        << "the vents' cues show as the menu opens";
    EXPECT_GT( testsupport::DifferentPixels( At( frames, 9500 ).image, frames.back().image, 43, 251, 442, 296 ), 500 )
        << "the arrows paged the strip";
    for( const testsupport::CSavedFrame& frame : frames )
    {
        if( frame.pass * pass_ms >= 9300 )
        {
            EXPECT_EQ( testsupport::CountPixels( frame.image, 0, 0, 480, 320, VentYellow ), 0 )
                << "a vent's line over the page in frame " << frame.number;
        }
    }
}

// Two kicks of level 6's ball, on its hilltop and where it rests by the curb: the ball rolls and
// the rest bar shows, but no frame after either shows the cannot-kick icon, which answers only a
// tap that does not kick.
TEST_F( LevelDisplayRun, AKickShowsNoCannotKickIcon )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const struct
    {
        int ms, x, y;
    } kicks[] = { { 3000, 93, 73 }, { 7000, 282, 206 } };
    std::string events;
    for( const auto& kick : kicks )
        events += std::to_string( kick.ms - 50 ) + "ms motion " + std::to_string( kick.x ) + " " + std::to_string( kick.y ) +
                  "\n" + std::to_string( kick.ms ) + "ms down " + std::to_string( kick.x ) + " " +
                  std::to_string( kick.y ) + " 1\n" + std::to_string( kick.ms + 50 ) + "ms up " +
                  std::to_string( kick.x ) + " " + std::to_string( kick.y ) + " 1\n";
    const std::vector<testsupport::CSavedFrame> frames = Play( "data/levels/level06.xml", events, 460, 2 );
    ASSERT_FALSE( frames.empty() );

    for( const auto& kick : kicks )
    {
        EXPECT_GT( testsupport::DifferentPixels( At( frames, kick.ms - 100 ).image, At( frames, kick.ms + 400 ).image ), 50 )
            << "the kick at " << kick.ms << " ms moved the ball";
        for( const testsupport::CSavedFrame& frame : frames )
        {
            const int ms = frame.pass * pass_ms;
            if( ms <= kick.ms || ms > kick.ms + 400 )
                continue;
            EXPECT_EQ( testsupport::CannotKickIcon( frame.image ), 0 )
                << "the icon after the kick at " << kick.ms << " ms, in frame " << frame.number;
        }
    }
}

// Level 6's ball kicked on its hilltop, then tapped again where it has rolled 0.22 s later, for
// 50 ms, while it rests: the cannot-kick icon shows in every frame of the 0.4 s after that
// tap, and is gone some 0.6 s after it.
TEST_F( LevelDisplayRun, ATapRefusedWhileTheBallRestsShowsTheCannotKickIconForHalfASecond )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const int tap_ms = 3220;
    const std::vector<testsupport::CSavedFrame> frames =
        Play( "data/levels/level06.xml",
              "2950ms motion 93 73\n3000ms down 93 73 1\n3050ms up 93 73 1\n"
              "3220ms motion 107 73\n3220ms down 107 73 1\n3270ms up 107 73 1\n",
              240, 2 );
    ASSERT_FALSE( frames.empty() );
    int shown = 0;
    for( const testsupport::CSavedFrame& frame : frames )
    {
        const int ms = frame.pass * pass_ms;
        if( ms >= tap_ms + 50 && ms <= tap_ms + 400 )
        {
            EXPECT_GT( testsupport::CannotKickIcon( frame.image ), 20 ) << "no icon " << ms - tap_ms << " ms after the tap";
            ++shown;
        }
        if( ms >= tap_ms + 600 )
        {
            EXPECT_EQ( testsupport::CannotKickIcon( frame.image ), 0 ) << "the icon " << ms - tap_ms << " ms after the tap";
        }
    }
    EXPECT_GE( shown, 10 ) << "frames 34 ms apart over 0.35 s";
}

// Level 1 is left with some seconds on its clock through the pause menu's Select Level page,
// where level 3 is picked. Level 3 stands while the page fades out and it fades in: every frame
// of that whose clock can be read reads 00:00, as level 3 does once it runs, never level 1's
// time. (The same holds for a level started from the title after "Quit to Title".)
TEST_F( LevelDisplayRun, ALevelsClockReadsZeroAsItFadesIn )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const std::vector<testsupport::CSavedFrame> frames =
        Play( "data/levels/level01.xml",
              "5000ms key_down 0 0 27\n5080ms key_up 0 0 27\n"
              "8000ms motion 238 188\n8050ms down 238 188 1\n8100ms up 238 188 1\n"
              "13000ms motion 203 273\n13050ms down 203 273 1\n13100ms up 203 273 1\n",
              1150, 2 );
    ASSERT_FALSE( frames.empty() );
    ASSERT_FALSE( ClockInk( At( frames, 4900 ).image ).empty() ) << "level 1's clock";

    // The darkest frame after the pick; the fade from black and the hold after it take 1.75 s
    // (the clock is light enough to read over the last quarter second), and level 3's clock reads 00:00 for
    // its first second after that.
    size_t darkest = 0;
    for( size_t i = 0; i < frames.size(); ++i )
        if( frames[ i ].pass * pass_ms > 13100 &&
            testsupport::LitPixels( frames[ i ].image ) < testsupport::LitPixels( frames[ darkest ].image ) )
            darkest = i;
    const int fadeInMs = frames[ darkest ].pass * pass_ms;
    ASSERT_GT( fadeInMs, 13100 ) << "the page faded out";
    const std::vector<bool> running = ClockInk( At( frames, fadeInMs + 2200 ).image );
    ASSERT_FALSE( running.empty() ) << "level 3's clock";

    int readable = 0;
    for( const testsupport::CSavedFrame& frame : frames )
    {
        const int ms = frame.pass * pass_ms;
        const std::vector<bool> ink = ClockInk( frame.image );
        if( ms <= fadeInMs + 1450 || ms > fadeInMs + 1650 || ink.empty() )
            continue;
        ++readable;
        EXPECT_LT( ClockDifference( ink, running ), 20 ) << "not 00:00 in frame " << frame.number;
    }
    EXPECT_GT( readable, 3 ) << "the clock can be read before level 3 runs";
}

// The shell's loading text: white, right-aligned at the bottom right of the screen, over a
// cover that dims everything else to a quarter of its light. Its white pixels there; 0 when
// any other pixel of the picture is lighter than the cover lets through (no cover).
int LoadingTextPixels( const platform::CDecodedImage& image )
{
    const int x0 = 300, y0 = 276, x1 = 466, y1 = 304;
    const auto light = []( int r, int g, int b ) { return std::max( { r, g, b } ) > 70; };
    const int lightOutside = testsupport::CountPixels( image, 0, 0, 480, 320, light ) -
                             testsupport::CountPixels( image, x0, y0, x1, y1, light );
    return lightOutside > 0 ? 0 : testsupport::CountPixels( image, x0, y0, x1, y1, testsupport::TextWhite );
}

// Pixels that are not black above the loading text's rows: the level, or the Select Level page.
int ShownPixelsAboveTheText( const platform::CDecodedImage& image )
{
    return testsupport::CountPixels( image, 0, 0, 480, 270, []( int r, int g, int b ) { return ( r | g | b ) != 0; } );
}

// Level 1 loads, is restarted by the restart offer and by the pause menu, and level 3 is picked
// on the pause menu's Select Level page: the loading text may show over black, but never over
// any frame of a level or of the page.
TEST_F( LevelDisplayRun, TheLoadingTextIsGoneBeforeALevelOrTheSelectLevelPageShows )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const std::vector<testsupport::CSavedFrame> frames =
        Play( "data/levels/level01.xml",
              // The restart offer and a tap on it.
              "3000ms key_down 0 0 32\n3050ms key_up 0 0 32\n"
              "3300ms motion 240 160\n3350ms down 240 160 1\n3400ms up 240 160 1\n"
              // The tab and "Restart Game".
              "7000ms motion 441 5\n7050ms down 441 5 1\n7100ms up 441 5 1\n"
              "8000ms motion 238 164\n8050ms down 238 164 1\n8100ms up 238 164 1\n"
              // Esc, "Select Level", and level 3 on its page.
              "12000ms key_down 0 0 27\n12080ms key_up 0 0 27\n"
              "15000ms motion 238 188\n15050ms down 238 188 1\n15100ms up 238 188 1\n"
              "20000ms motion 203 273\n20050ms down 203 273 1\n20100ms up 203 273 1\n",
              1400, 1 );
    ASSERT_GT( frames.size(), 1300u );
    EXPECT_GT( testsupport::DifferentPixels( At( frames, 19500 ).image, At( frames, 11500 ).image ), 10000 )
        << "the Select Level page shows";
    int shown = 0;
    for( const testsupport::CSavedFrame& frame : frames )
    {
        if( ShownPixelsAboveTheText( frame.image ) == 0 )
            continue;
        ++shown;
        EXPECT_EQ( LoadingTextPixels( frame.image ), 0 ) << "the loading text over frame " << frame.number;
    }
    EXPECT_GT( shown, 1000 );
}

// With the map after each finished level, level 1 finished by a kick opens the map on its
// node: nothing of the level's panel over it, the ball's node near the middle (as far as the
// island's camera lets it: 96 x 64 pixels), and the map's own star over the node gone once its
// 1.5 s rise has played.
TEST_F( LevelDisplayRun, TheMapAfterAFinishedLevelShowsNothingOfTheLevel )
{
    if( testsupport::RanInOwnProcess() )
        return;
    myOwnDocuments.Write( "datadevgameplayoptions.xml",
                          "<GameplayOptions>\n<showMapAfterLevelFinish>1</showMapAfterLevelFinish>\n</GameplayOptions>\n" );
    const std::vector<testsupport::CSavedFrame> frames =
        Play( "data/levels/level01.xml", "4000ms motion 90 166\n4050ms down 90 166 1\n4100ms up 90 166 1\n", 1000, 3 );
    ASSERT_FALSE( frames.empty() );

    size_t map = 0;
    while( map < frames.size() &&
           testsupport::CountPixels( frames[ map ].image, 0, 300, 480, 320,
                                     []( int r, int, int b ) { return b > 150 && b > r + 60; } ) < 2000 )
        ++map;
    ASSERT_LT( map, frames.size() ) << "the map shows";
    const int shownMs = frames[ map ].pass * pass_ms;
    int x = 0, y = 0;
    for( const testsupport::CSavedFrame* frame : { &frames[ map ], &At( frames, shownMs + 1800 ) } )
    {
        EXPECT_EQ( testsupport::LevelPanelInk( frame->image ), 0 ) << "the level's panel in frame " << frame->number;
        ASSERT_TRUE( Middle( frame->image, 0, 0, 480, 320, BallBlue, x, y ) ) << "the ball in frame " << frame->number;
        EXPECT_LE( std::abs( x - 240 ), 96 ) << "frame " << frame->number;
        EXPECT_LE( std::abs( y - 160 ), 64 ) << "frame " << frame->number;
    }
    EXPECT_GT( testsupport::CountPixels( frames[ map ].image, x - 60, y - 130, x + 60, y - 12, StarYellow ), 0 )
        << "the map's star rises from the node";
    EXPECT_EQ( testsupport::CountPixels( At( frames, shownMs + 1800 ).image, x - 60, y - 130, x + 60, y - 12, StarYellow ),
               0 )
        << "and is gone";
}

} // namespace
