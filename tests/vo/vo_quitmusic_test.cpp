// However the game ends, its music falls silent before the sound device closes, within the
// second the quit may take. The game program runs in a real window on a virtual display (the
// music plays only in a window), its mix goes to OpenAL's wave writer, and its two tracks are
// a steady tone, so that a fall shows as plainly as a cut would. The tests are skipped when no
// X server can be started.
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game_program.h"
#include "platform/platform_files.h"
#include "quillo_full/level_start_script.h"
#include "support/music_files.h"
#include "support/music_measures.h"
#include "support/temp_folder.h"
#include "support/wave_capture.h"
#include "virtual_display.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile( const fs::path& path )
{
    std::ifstream in( path, std::ios::binary );
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's bundle with a 440 Hz tone of 4 s (whole periods: it loops without a seam) for
// each of its music tracks; every other file is a link to the game's own.
class CToneBundle
{
public:
    CToneBundle()
    {
        const fs::path game = platform::BundleFolder();
        LinkEntries( game, myFolder.Path(), "data" );
        LinkEntries( game / "data", myFolder.Path() / "data", "sfx" );
        LinkEntries( game / "data" / "sfx", myFolder.Path() / "data" / "sfx", "" );
        for( const char* track : { "quillo_BGM1.m4a", "quillo_BGM2.m4a" } )
        {
            const fs::path file = myFolder.Path() / "data" / "sfx" / track;
            fs::remove( file );
            myMade = testsupport::WriteSineM4a( file.string(), 440.0, 4.0 ) && myMade;
        }
    }

    const fs::path& Path() const { return myFolder.Path(); }
    bool IsMade() const { return myMade; }

private:
    // Links every entry of from into the folder to, but the one named except.
    static void LinkEntries( const fs::path& from, const fs::path& to, const std::string& except )
    {
        fs::create_directories( to );
        for( const fs::directory_entry& entry : fs::directory_iterator( from ) )
            if( entry.path().filename() != except )
                fs::create_symlink( entry.path(), to / entry.path().filename() );
    }

    testsupport::CTempFolder myFolder;
    bool myMade = true;
};

// The ways a player ends the game.
enum class EQuit
{
    close,              // the window's close button, on the title
    terminate,          // SIGTERM (a kill)
    interrupt,          // SIGINT (Ctrl+C)
    quit_record,        // the game's own quit, from a record of the events file
    close_under_menu,   // Esc opens a level's pause menu, then the close button
};

struct SQuitCase
{
    EQuit way;
    const char* name;
};

class QuitMusic : public ::testing::TestWithParam<SQuitCase>
{
};

// Lets the tone play, ends the game the case's way and reads what the device mixed to its end.
TEST_P( QuitMusic, TheMusicFallsSilentBeforeTheSoundDeviceCloses )
{
    const SQuitCase& c = GetParam();
    testsupport::CVirtualDisplay display;
    if( display.Get() == nullptr )
        GTEST_SKIP() << "no X server (Xvfb) could be started";
    const CToneBundle bundle;
    ASSERT_TRUE( bundle.IsMade() );
    testsupport::CTempFolder folder;
    testsupport::CTempFolder documents;
    // No splash and no intro: the title plays its music at once.
    documents.Write( "havePrintedVoCI", "" );
    documents.Write( "havePrintedINTRO", "" );
    // The writer's settings reach the game through the environment; this process plays nothing.
    const testsupport::CWaveCapture capture;

    std::vector<std::string> args;
    if( c.way == EQuit::quit_record )
        args = { "--events", folder.Write( "quit.txt", "p240 quit\n" ).string() };
    if( c.way == EQuit::close_under_menu )
    {
        const std::string script = flowtest::StartOnFirstLevel( ReadFile( bundle.Path() / "autoexec.txt" ) );
        ASSERT_FALSE( script.empty() );
        args = { "--script", folder.Write( "level.txt", script ).string() };
    }
    const fs::path errors = folder.Path() / "errors.txt";
    // The end is timed: a sanitizer build's leak scan at exit is left out.
    const std::vector<std::string> env = testsupport::EnvironmentWith(
        { "DISPLAY=" + display.Name(), "QUILLO_DOCUMENTS=" + documents.Path().string(),
          "QUILLO_BUNDLE=" + bundle.Path().string(), "QUILLO_NO_SCORES=1", "ASAN_OPTIONS=detect_leaks=0" } );
    const pid_t child = testsupport::StartGame( args, env, errors.string() );
    ASSERT_GT( child, 0 );

    // Three seconds of the writer's time: the music has played for a second and more. The
    // quit record may come first.
    int status = 0;
    bool ended = false;
    const bool heard = testsupport::WaitFor( [ & ] {
        const testsupport::SCaptureProgress progress = testsupport::CaptureProgressSoFar( capture.Path() );
        ended = waitpid( child, &status, WNOHANG ) == child;
        return ended || ( progress.rateHz > 0 && progress.samples >= size_t( progress.rateHz ) * 3 );
    } );
    if( !heard )
        testsupport::WaitForEnd( child, std::chrono::seconds( 0 ) );
    ASSERT_TRUE( heard ) << "the game made no sound:\n" << ReadFile( errors );
    ASSERT_TRUE( !ended || c.way == EQuit::quit_record ) << "the game ended by itself:\n" << ReadFile( errors );
    Window window = 0;
    if( c.way == EQuit::close || c.way == EQuit::close_under_menu )
    {
        ASSERT_TRUE( testsupport::WaitFor( [ & ] { return ( window = display.FindGameWindow() ) != 0; } ) );
    }
    if( c.way == EQuit::close_under_menu )
    {
        display.Focus( window );
        display.Key( XK_Escape );
        std::this_thread::sleep_for( std::chrono::milliseconds( 500 ) );
    }
    const auto asked = std::chrono::steady_clock::now();
    if( c.way == EQuit::close || c.way == EQuit::close_under_menu )
        display.Close( window );
    else if( c.way == EQuit::terminate )
        kill( child, SIGTERM );
    else if( c.way == EQuit::interrupt )
        kill( child, SIGINT );
    if( !ended )
        status = testsupport::WaitForEnd( child, std::chrono::seconds( 60 ) );
    const auto tookMs = std::chrono::duration_cast<std::chrono::milliseconds>( std::chrono::steady_clock::now() - asked ).count();
    ASSERT_NE( status, -1 ) << "the game did not end";
    ASSERT_TRUE( WIFEXITED( status ) ) << "the game was killed:\n" << ReadFile( errors );
    // Past the second of a quit the player asked for, the watchdog would have ended it (5).
    EXPECT_EQ( WEXITSTATUS( status ), 0 ) << ReadFile( errors );

    testsupport::SCapturedSound mix;
    ASSERT_TRUE( testsupport::ReadCapturedWav( capture.Path(), mix ) ) << "the device was not closed";
    const std::vector<double> peaks = testsupport::MillisecondPeaks( mix );
    const size_t begin = testsupport::FirstLoud( mix );
    const size_t beginMs = begin * 1000 / size_t( mix.rateHz );
    ASSERT_GT( peaks.size(), beginMs + 500 ) << "the music was heard";
    // The tone's own level and its quietest step, over 0.4 s of it.
    std::vector<double> steady( peaks.begin() + std::ptrdiff_t( beginMs + 100 ), peaks.begin() + std::ptrdiff_t( beginMs + 500 ) );
    std::nth_element( steady.begin(), steady.begin() + 200, steady.end() );
    const double level = steady[ 200 ];
    const int quietest = testsupport::QuietestStep( mix, begin + size_t( mix.rateHz ) / 10, begin + size_t( mix.rateHz ) / 2 );
    ASSERT_GT( quietest, 0 );

    // The last 20 ms are as quiet as the tone's quietest step.
    const size_t tail = size_t( mix.rateHz ) / 50;
    ASSERT_GT( mix.samples.size(), begin + tail );
    int tailPeak = 0;
    for( size_t i = mix.samples.size() - tail; i < mix.samples.size(); ++i )
        tailPeak = std::max( tailPeak, std::abs( int( mix.samples[ i ] ) ) );
    EXPECT_LE( tailPeak, quietest ) << "the device closed on sound";
    // The music played at its level up to the end, then fell silent over milliseconds, with no
    // step above those of the tone before.
    const std::vector<int> ramps = testsupport::RampLengthsMs( peaks, level );
    ASSERT_GE( ramps.size(), 2u ) << "the music rose and fell";
    EXPECT_GE( ramps.back(), 3 ) << "the music falls silent over milliseconds";
    size_t fullUntilMs = peaks.size();
    while( fullUntilMs > 0 && peaks[ fullUntilMs - 1 ] <= 0.9 * level )
        --fullUntilMs;
    const size_t endFrom = ( fullUntilMs > 50 ? fullUntilMs - 50 : 0 ) * size_t( mix.rateHz ) / 1000;
    ASSERT_GT( endFrom, begin + size_t( mix.rateHz ) / 2 ) << "the music played for half a second and more";
    const int own = testsupport::LargestStep( mix, begin + size_t( mix.rateHz ) / 10, endFrom );
    const int largest = testsupport::LargestStep( mix, endFrom, mix.samples.size() );
    EXPECT_LE( largest, own + own / 4 ) << "no step at the end above the tone's own";
    if( c.way != EQuit::quit_record )
        std::cout << "[ MEASURED ] " << c.name << ": ended " << tookMs << " ms after the quit was asked\n";
    std::cout << "[ MEASURED ] " << c.name << ": fall "
              << ramps.back() << " ms, last 20 ms peak " << tailPeak << " (quietest step " << quietest
              << "), largest step at the end " << largest << " (the tone's own " << own << ")\n";
}

const SQuitCase quit_cases[] = {
    { EQuit::close, "CloseButton" },
    { EQuit::terminate, "Sigterm" },
    { EQuit::interrupt, "Sigint" },
    { EQuit::quit_record, "QuitRecord" },
    { EQuit::close_under_menu, "CloseUnderThePauseMenu" },
};

INSTANTIATE_TEST_SUITE_P( EveryWayOut, QuitMusic, ::testing::ValuesIn( quit_cases ),
                          []( const ::testing::TestParamInfo<SQuitCase>& info ) { return std::string( info.param.name ); } );

} // namespace
