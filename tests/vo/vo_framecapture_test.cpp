#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image_decoder.h"
#include "support/fake_clock.h"
#include "support/temp_folder.h"
#include "vo/vo_enginehost.h"

namespace {

// The graphics tasks and the rotating test sprite, as a reviewer's script would start them.
const char* const gfx_lines = "taskload( \"d3d\" )\n"
                              "starttask( \"window\", \"window\", 1000, 480, 320 )\n"
                              "starttask( \"event\", \"Event\" )\n"
                              "starttask( \"gfx\", \"Gfx\" )\n";
const char* const sprites_on = "d3d_use_sprite_device = 0\n";
const char* const tester = "starttask( \"gfxtest\" )\n";

// One saved frame: its number, the pass that drew it and its pixels.
struct CSavedFrame
{
    int number = 0;
    int pass = 0;
    platform::CDecodedImage image;
};

// The pass written in a frame file's "Comment" text chunk, or -1.
int PassOf( const std::filesystem::path& file )
{
    std::ifstream in( file, std::ios::binary );
    const std::string bytes( ( std::istreambuf_iterator<char>( in ) ), std::istreambuf_iterator<char>() );
    const std::string key( "tEXtComment\0", 12 );
    const size_t at = bytes.find( key );
    if( at == std::string::npos || at < 4 )
        return -1;
    // The chunk's length (big-endian) comes before its type and counts "Comment\0" too.
    size_t length = 0;
    for( size_t i = at - 4; i < at; ++i )
        length = length * 256 + static_cast<unsigned char>( bytes[ i ] );
    const std::string text = bytes.substr( at + key.size(), length - ( key.size() - 4 ) );
    return text.compare( 0, 5, "pass " ) == 0 ? std::atoi( text.c_str() + 5 ) : -1;
}

// Every frame file of the folder, in frame order.
std::vector<CSavedFrame> SavedFrames( const std::filesystem::path& folder )
{
    std::vector<std::filesystem::path> files;
    for( const auto& entry : std::filesystem::directory_iterator( folder ) )
        files.push_back( entry.path() );
    std::sort( files.begin(), files.end() );
    std::vector<CSavedFrame> frames;
    for( const auto& file : files )
    {
        CSavedFrame frame;
        frame.number = std::atoi( file.filename().string().substr( 6, 4 ).c_str() );
        frame.pass = PassOf( file );
        EXPECT_TRUE( platform::DecodeImageFile( file.string(), frame.image ) ) << file;
        frames.push_back( std::move( frame ) );
    }
    return frames;
}

// Pixels whose colour is not black.
int LitPixels( const platform::CDecodedImage& image )
{
    int lit = 0;
    for( size_t i = 0; i + 3 < image.pixels.size(); i += 4 )
        lit += ( image.pixels[ i ] | image.pixels[ i + 1 ] | image.pixels[ i + 2 ] ) != 0 ? 1 : 0;
    return lit;
}

// Pixels that differ between two pictures of one size.
int DifferentPixels( const platform::CDecodedImage& a, const platform::CDecodedImage& b )
{
    int different = 0;
    for( size_t i = 0; i + 3 < a.pixels.size() && i + 3 < b.pixels.size(); i += 4 )
        different += std::equal( a.pixels.begin() + i, a.pixels.begin() + i + 3, b.pixels.begin() + i ) ? 0 : 1;
    return different;
}

// A headless host run on the game's bundle (the test environment points at it) with a script
// and frames in a folder of its own. The clock moves 1 ms with every reading, so which pass
// draws which frame does not depend on the machine's speed.
class FrameCapture : public ::testing::Test
{
protected:
    FrameCapture() : myClock( 1000000 ) { myClock.SetStepPerReading( 1 ); }

    int Run( const std::string& script, std::vector<std::string> args )
    {
        const std::string path = myFolder.Write( "s.txt", script ).string();
        args.insert( args.begin(), { "quillo", "--headless", "--script", path, "--capture", Frames().string() } );
        std::vector<char*> argv;
        for( std::string& arg : args )
            argv.push_back( arg.data() );
        argv.push_back( nullptr );
        testing::internal::CaptureStderr();
        const int exitCode = VoRunEngineHost( static_cast<int>( args.size() ), argv.data() );
        myErr = testing::internal::GetCapturedStderr();
        return exitCode;
    }

    std::filesystem::path Frames() const { return myFolder.Path() / "frames"; }

    testsupport::CTempFolder myFolder;
    testsupport::CFakeClock myClock;
    std::string myErr;
};

TEST_F( FrameCapture, SixtyFramesShowTheTestSpriteTurning )
{
    ASSERT_EQ( Run( std::string( gfx_lines ) + sprites_on + tester, { "--frames", "60" } ), 0 ) << myErr;
    EXPECT_EQ( myErr.find( "[ERROR]" ), std::string::npos ) << myErr;
    const std::vector<CSavedFrame> frames = SavedFrames( Frames() );
    ASSERT_EQ( frames.size(), 60u );
    EXPECT_EQ( frames.front().number, 1 );
    EXPECT_EQ( frames.back().number, 60 );
    EXPECT_EQ( frames.front().image.widthPx, 480 );
    EXPECT_EQ( frames.front().image.heightPx, 320 );
    EXPECT_GT( LitPixels( frames.front().image ), 1000 ) << "the sprite is there";
    EXPECT_GT( LitPixels( frames.back().image ), 1000 );
    EXPECT_GT( DifferentPixels( frames.front().image, frames.back().image ), 1000 ) << "and it has turned";
    for( size_t i = 1; i < frames.size(); ++i )
        EXPECT_GT( frames[ i ].pass, frames[ i - 1 ].pass ) << "one frame per pass at most";
}

TEST_F( FrameCapture, WithoutTurningTheSpriteDeviceFlagOffEveryFrameIsBlack )
{
    ASSERT_EQ( Run( std::string( gfx_lines ) + tester, { "--frames", "10" } ), 0 ) << myErr;
    const std::vector<CSavedFrame> frames = SavedFrames( Frames() );
    ASSERT_EQ( frames.size(), 10u );
    for( const CSavedFrame& frame : frames )
        EXPECT_EQ( LitPixels( frame.image ), 0 ) << "frame " << frame.number;
}

TEST_F( FrameCapture, EveryKthFrameIsSavedAndTheRunEndsAtTheFrameCount )
{
    ASSERT_EQ( Run( std::string( gfx_lines ) + sprites_on + tester, { "--frames", "7", "--capture-every", "3" } ), 0 );
    const std::vector<CSavedFrame> frames = SavedFrames( Frames() );
    ASSERT_EQ( frames.size(), 2u );
    EXPECT_EQ( frames[ 0 ].number, 3 );
    EXPECT_EQ( frames[ 1 ].number, 6 );
    EXPECT_GT( frames[ 1 ].pass, frames[ 0 ].pass );
}

TEST_F( FrameCapture, AKeyBoundToTheFlagBlanksTheFramesAfterItIsPressed )
{
    const std::string script = std::string( gfx_lines ) + sprites_on + tester +
                               "starttask( \"keyboard\", \"Keyboard\" )\n"
                               "starttask( \"mouse\", \"Mouse\" )\n"
                               "Keyboard::Bind( \"space\", \"d3d_use_sprite_device = 1\" )\n";
    const std::string events = myFolder.Write( "events.txt", "p30 key_down 0 0 32\np31 key_up 0 0 32\n" ).string();
    ASSERT_EQ( Run( script, { "--events", events, "--passes", "120" } ), 0 ) << myErr;
    EXPECT_EQ( myErr.find( "[ERROR]" ), std::string::npos ) << myErr;
    int before = 0;
    int after = 0;
    for( const CSavedFrame& frame : SavedFrames( Frames() ) )
    {
        ASSERT_GT( frame.pass, 0 );
        // The key reaches the binding in pass 30 or 31, depending on the order of the tasks.
        if( frame.pass < 30 )
        {
            ++before;
            EXPECT_GT( LitPixels( frame.image ), 1000 ) << "frame " << frame.number << " of pass " << frame.pass;
        }
        else if( frame.pass > 31 )
        {
            ++after;
            EXPECT_EQ( LitPixels( frame.image ), 0 ) << "frame " << frame.number << " of pass " << frame.pass;
        }
    }
    EXPECT_GT( before, 0 );
    EXPECT_GT( after, 0 );
}

TEST_F( FrameCapture, AQuitStopsTheGraphicsTaskBeforeTheSpritesOfLaterTasksDie )
{
    // The tester's priority 200 comes after the graphics task's 100, so its sprite dies after
    // the factory, the screen and the textures are gone.
    const std::string script = std::string( gfx_lines ) + sprites_on + "starttask( \"gfxtest\", \"Late\", 200 )\n";
    const std::string events = myFolder.Write( "events.txt", "p40 quit\n" ).string();
    ASSERT_EQ( Run( script, { "--events", events, "--passes", "100" } ), 0 ) << myErr;
    EXPECT_EQ( myErr.find( "[ERROR]" ), std::string::npos ) << myErr;
    const std::vector<CSavedFrame> frames = SavedFrames( Frames() );
    ASSERT_FALSE( frames.empty() );
    EXPECT_LE( frames.back().pass, 40 ) << "nothing is drawn after the quit";
}

TEST_F( FrameCapture, AFolderThatCannotBeMadeEndsTheRunWithAFailure )
{
    myFolder.Write( "frames", "a file where the folder would go" );
    EXPECT_EQ( Run( std::string( gfx_lines ), { "--frames", "1" } ), 1 );
    EXPECT_NE( myErr.find( "[ERROR] The capture folder" ), std::string::npos ) << myErr;
}

} // namespace
