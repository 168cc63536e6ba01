// Headless runs of the developer tools on the host: the console window typed into from an
// events file, and a pointer drag recorded in one run and played back in another.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host_frames.h"
#include "ceng/utils/rect/point.h"
#include "support/own_process.h"
#include "support/temp_folder.h"

namespace {

using testsupport::CSavedFrame;
using testsupport::LitPixels;
using testsupport::SavedFrames;

const char* const input_tasks = "starttask( \"keyboard\", \"Keyboard\" )\n"
                                "starttask( \"mouse\", \"Mouse\" )\n"
                                "starttask( \"ui\", \"UI\" )\n"
                                "starttask( \"debug\", \"Debug\" )\n";

// The pixels of the rectangle with a channel above `above` (by default: brighter than the
// console's dark body).
int LitIn( const platform::CDecodedImage& image, int x0, int y0, int w, int h, int above = 40 )
{
    int lit = 0;
    const int bytes = image.bitsPerPixel / 8;
    for( int y = y0; y < y0 + h; ++y )
        for( int x = x0; x < x0 + w; ++x )
        {
            const uint8_t* p = &image.pixels[ static_cast<size_t>( y * image.bytesPerRow + x * bytes ) ];
            lit += std::max( { p[ 0 ], p[ 1 ], p[ 2 ] } ) > above ? 1 : 0;
        }
    return lit;
}

// The top-left corner of the frame counter's text: the first lit pixel, row by row; (-1, -1)
// on a black frame.
ceng::CPoint<int> CounterCorner( const platform::CDecodedImage& image )
{
    int left = -1;
    int top = -1;
    for( int y = 0; y < image.heightPx; ++y )
        for( int x = 0; x < image.widthPx; ++x )
            if( LitIn( image, x, y, 1, 1 ) != 0 )
            {
                left = left < 0 || x < left ? x : left;
                top = top < 0 ? y : top;
            }
    return ceng::CPoint<int>( left, top );
}

// The events that type a line into a field, a key a pass from pass `first` on, then Return.
std::string Typing( const std::string& line, int first )
{
    std::string events;
    int pass = first;
    for( char c : line )
    {
        events += "p" + std::to_string( pass ) + " key_down 0 0 " + std::to_string( static_cast<int>( c ) ) + "\n";
        events += "p" + std::to_string( pass + 1 ) + " key_up 0 0 " + std::to_string( static_cast<int>( c ) ) + "\n";
        pass += 2;
    }
    return events + "p" + std::to_string( pass ) + " key_down 0 0 13\np" + std::to_string( pass + 1 ) + " key_up 0 0 13\n";
}

using DevTools = testsupport::CHostFrameRun;

TEST_F( DevTools, ALineTypedIntoTheConsoleRunsWithItsAnswerInTheLog )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const std::string script =
        std::string( testsupport::gfx_lines ) + testsupport::sprites_on + input_tasks + "Debug::ToggleConsole()\n";
    // A click into the input line gives it the keys; Return comes in pass 650.
    const std::string events = myFolder.Write( "events.txt", "p580 motion 200 198\np581 down 200 198 1\np582 up 200 198 1\n" +
                                                                Typing( "d3d_use_sprite_device = 1", 600 ) )
                                   .string();
    ASSERT_EQ( Run( script, { "--events", events, "--passes", "800" } ), 0 ) << myErr;
    EXPECT_EQ( myErr.find( "[ERROR]" ), std::string::npos ) << myErr;
    EXPECT_NE( myErr.find( "d3d_use_sprite_device = 1\n1\n" ), std::string::npos ) << "the line and its answer: " << myErr;

    int withCounter = 0;
    int withTypedText = 0;
    int blank = 0;
    for( const CSavedFrame& frame : SavedFrames( Frames() ) )
    {
        if( frame.pass < 650 )
        {
            EXPECT_GT( LitIn( frame.image, 12, 12, 390, 20 ), 5000 ) << "the title bar in frame " << frame.number;
            EXPECT_EQ( LitIn( frame.image, 10, 10, 400, 200, 0 ), 400 * 200 ) << "the console window in frame " << frame.number;
            withCounter += LitIn( frame.image, 0, 0, 60, 9 ) > 20 ? 1 : 0;
            withTypedText += frame.pass > 620 && LitIn( frame.image, 12, 190, 200, 16 ) > 50 ? 1 : 0;
        }
        else if( frame.pass > 652 )
        {
            EXPECT_EQ( LitPixels( frame.image ), 0 ) << "no sprite reaches the screen in frame " << frame.number;
            ++blank;
        }
    }
    EXPECT_GT( withCounter, 0 ) << "\"Fps: NN\" above the window";
    EXPECT_GT( withTypedText, 0 ) << "the typed text in the input line";
    EXPECT_GT( blank, 0 );
}

TEST_F( DevTools, ADragRecordedInOneRunIsPlayedBackInTheNextAndTheClockRunsOn )
{
    if( testsupport::RanInOwnProcess() )
        return;
    testsupport::CTempFolder documents;
    testsupport::CScopedEnv documentsEnv( "QUILLO_DOCUMENTS", documents.Path().c_str() );
    // With the leaderboard service on, as a player's game runs: its engine-thread jobs must not
    // move the clock between the recorded input and its playback.
    testsupport::CScopedEnv scores( "QUILLO_NO_SCORES", nullptr );
    const std::string tasks = std::string( testsupport::gfx_lines ) + testsupport::sprites_on + input_tasks;
    // The frame counter shows from pass 500 or so; it is dragged by 200, 100 pixels.
    const std::string drag = myFolder.Write( "drag.txt", "p600 motion 20 5\np601 down 20 5 1\np610 motion 70 30\n"
                                                         "p620 motion 120 55\np630 motion 170 80\np640 motion 220 105\n"
                                                         "p650 up 220 105 1\n" )
                                 .string();
    ASSERT_EQ( RunInOwnProcess( tasks + "Debug::RecordInput( \"drag.txt\" )\n", { "--events", drag, "--passes", "800" },
                                "recorded" ),
               0 );

    // The second run plays the recording back; a key later replaces the player by a recorder
    // (a bare word is a text argument). The run's clock runs on while only the player reads it.
    const std::string key = myFolder.Write( "key.txt", "p1000 key_down 0 0 32\np1001 key_up 0 0 32\n" ).string();
    ASSERT_EQ( Run( tasks + "Keyboard::Bind( \"space\", \"Debug::RecordInput( after )\" )\n"
                            "Debug::PlaybackInput( \"drag.txt\" )\n",
                    { "--events", key, "--passes", "1300" }, "played" ),
               0 )
        << myErr;
    EXPECT_EQ( myErr.find( "[ERROR]" ), std::string::npos ) << myErr;

    // The counter's places, each once, in the order the frames show them.
    auto places = []( const std::vector<CSavedFrame>& frames ) {
        std::vector<ceng::CPoint<int> > seen;
        for( const CSavedFrame& frame : frames )
        {
            const ceng::CPoint<int> corner = CounterCorner( frame.image );
            if( corner.x >= 0 && ( seen.empty() || seen.back() != corner ) )
                seen.push_back( corner );
        }
        return seen;
    };
    const std::vector<CSavedFrame> recorded = SavedFrames( Frames( "recorded" ) );
    const std::vector<CSavedFrame> played = SavedFrames( Frames( "played" ) );
    const std::vector<ceng::CPoint<int> > recordedPlaces = places( recorded );
    ASSERT_GE( recordedPlaces.size(), 2u );
    EXPECT_EQ( recordedPlaces.back().x - recordedPlaces.front().x, 200 );
    EXPECT_EQ( recordedPlaces.back().y - recordedPlaces.front().y, 100 );
    EXPECT_EQ( places( played ), recordedPlaces ) << "the counter moves the same way";

    // Frames come as long as the clock runs: after the playback and after the player is gone.
    int late = 0;
    for( const CSavedFrame& frame : played )
        late += frame.pass > 1100 ? 1 : 0;
    EXPECT_GT( late, 10 );
    EXPECT_TRUE( std::filesystem::exists( documents.Path() / "after" ) ) << "the key replaced the player";
}

} // namespace
