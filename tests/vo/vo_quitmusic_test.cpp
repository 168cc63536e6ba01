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
#include <iostream>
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

// The game's bundle with a 440 Hz tone of 4 s (whole periods: it loops without a seam) for
// each of its music tracks; every other file is the game's own, hard-linked.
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
    // Puts every entry of from into the folder to, but the one named except: its files
    // hard-linked (copied where that cannot be), as symbolic links would lead out of the bundle,
    // which the game does not take as its own.
    static void LinkEntries( const fs::path& from, const fs::path& to, const std::string& except )
    {
        fs::create_directories( to );
        for( const fs::directory_entry& entry : fs::directory_iterator( from ) )
            if( entry.path().filename() != except )
            {
                const fs::path target = to / entry.path().filename();
                std::error_code linked;
                fs::copy( entry.path(), target, fs::copy_options::recursive | fs::copy_options::create_hard_links, linked );
                if( linked )
                    fs::copy( entry.path(), target, fs::copy_options::recursive | fs::copy_options::overwrite_existing );
            }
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
    title_then_close,   // a level's pause menu, "Quit to Title", then the close button
};

struct SQuitCase
{
    EQuit way;
    const char* name;
};

// How long a sanitizer build of the game may take to start, or to reach the title, on a loaded
// machine.
constexpr int startup_seconds = 180;

class QuitMusic : public ::testing::TestWithParam<SQuitCase>
{
};

// The title's sun, pale yellow at window pixel (140, 110); a level's sky is dark there.
bool ShowsTheTitle( const testsupport::CVirtualDisplay& display, Window window )
{
    const unsigned long pixel = display.PixelAt( window, 140, 110 );
    const int red = static_cast<int>( pixel >> 16 & 0xFF );
    return red > 200 && static_cast<int>( pixel >> 8 & 0xFF ) > 180 && static_cast<int>( pixel & 0xFF ) < red - 60;
}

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
    if( c.way == EQuit::close_under_menu || c.way == EQuit::title_then_close )
    {
        const std::string script = flowtest::StartOnFirstLevel( testsupport::ReadText( bundle.Path() / "autoexec.txt" ) );
        ASSERT_FALSE( script.empty() );
        args = { "--script", folder.Write( "level.txt", script ).string() };
    }
    // Esc, then a tap on "Quit to Title".
    if( c.way == EQuit::title_then_close )
    {
        const std::string records = "p60 key_down 0 0 27\np70 key_up 0 0 27\n"
                                    "p150 motion 238 236\np153 down 238 236 1\np160 up 238 236 1\n";
        args.insert( args.end(), { "--events", folder.Write( "title.txt", records ).string() } );
    }
    const fs::path errors = folder.Path() / "errors.txt";
    // The end is timed: a sanitizer build's leak scan at exit is left out.
    const std::vector<std::string> env = testsupport::EnvironmentWith(
        { "DISPLAY=" + display.Name(), "QUILLO_DOCUMENTS=" + documents.Path().string(),
          "QUILLO_BUNDLE=" + bundle.Path().string(), "QUILLO_NO_SCORES=1", "ASAN_OPTIONS=detect_leaks=0" } );
    const pid_t child = testsupport::StartGame( args, env, errors.string() );
    ASSERT_GT( child, 0 );

    // The music has played for a second and a half; the quit record may come first.
    int status = 0;
    bool ended = false;
    const bool heard = testsupport::WaitFor( [ & ] {
        ended = waitpid( child, &status, WNOHANG ) == child;
        testsupport::SCapturedSound soFar;
        if( ended || !testsupport::ReadCapturedWav( capture.Path(), soFar, true ) )
            return ended;
        const size_t begin = testsupport::FirstLoud( soFar );
        return begin < soFar.samples.size() && soFar.samples.size() - begin >= size_t( soFar.rateHz ) * 3 / 2;
    }, startup_seconds );
    if( !heard )
        testsupport::WaitForEnd( child, std::chrono::seconds( 0 ) );
    ASSERT_TRUE( heard ) << "the game made no sound:\n" << testsupport::ReadText( errors );
    ASSERT_TRUE( !ended || c.way == EQuit::quit_record ) << "the game ended by itself:\n" << testsupport::ReadText( errors );
    Window window = 0;
    const bool closes = c.way == EQuit::close || c.way == EQuit::close_under_menu || c.way == EQuit::title_then_close;
    if( closes )
    {
        ASSERT_TRUE( testsupport::WaitFor( [ & ] { return ( window = display.FindGameWindow() ) != 0; } ) );
    }
    if( c.way == EQuit::title_then_close )
    {
        ASSERT_TRUE( testsupport::WaitFor( [ & ] { return ShowsTheTitle( display, window ); }, startup_seconds ) )
            << "the title never showed";
        std::this_thread::sleep_for( std::chrono::milliseconds( 500 ) );
    }
    if( c.way == EQuit::close_under_menu )
    {
        display.Focus( window );
        display.Key( XK_Escape );
        std::this_thread::sleep_for( std::chrono::milliseconds( 500 ) );
    }
    const auto asked = std::chrono::steady_clock::now();
    if( closes )
        display.Close( window );
    else if( c.way == EQuit::terminate )
        kill( child, SIGTERM );
    else if( c.way == EQuit::interrupt )
        kill( child, SIGINT );
    if( !ended )
        status = testsupport::WaitForEnd( child, std::chrono::seconds( 60 ) );
    const auto tookMs = std::chrono::duration_cast<std::chrono::milliseconds>( std::chrono::steady_clock::now() - asked ).count();
    ASSERT_NE( status, -1 ) << "the game did not end";
    ASSERT_TRUE( WIFEXITED( status ) ) << "the game was killed:\n" << testsupport::ReadText( errors );
    // Past the second of a quit the player asked for, the watchdog would have ended it (5).
    EXPECT_EQ( WEXITSTATUS( status ), 0 ) << testsupport::ReadText( errors );

    testsupport::SCapturedSound mix;
    ASSERT_TRUE( testsupport::ReadCapturedWav( capture.Path(), mix ) ) << "the device was not closed";
    const std::vector<double> peaks = testsupport::MillisecondPeaks( mix );
    const size_t begin = testsupport::FirstLoud( mix );
    const size_t beginMs = begin * 1000 / size_t( mix.rateHz );
    ASSERT_GT( peaks.size(), beginMs + 500 ) << "the music was heard";
    // The tone's own level and its quietest step, over 0.4 s of it.
    const double level = testsupport::UsualLevel( peaks, beginMs + 100, beginMs + 500 );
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
    {
        // The quit's second runs from when the game hears of it, to the end of its teardown.
        EXPECT_LE( tookMs, 1250 ) << "the game did not end within a second of the quit";
        std::cout << "[ MEASURED ] " << c.name << ": ended " << tookMs << " ms after the quit was asked\n";
    }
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
    { EQuit::title_then_close, "QuitToTitleThenClose" },
};

INSTANTIATE_TEST_SUITE_P( EveryWayOut, QuitMusic, ::testing::ValuesIn( quit_cases ),
                          []( const ::testing::TestParamInfo<SQuitCase>& info ) { return std::string( info.param.name ); } );

} // namespace
