#ifndef QUILLO_TESTS_VO_HOST_FRAMES_H
#define QUILLO_TESTS_VO_HOST_FRAMES_H

// Headless runs of the quillo host that save their frames, and readers of the saved frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/image_decoder.h"
#include "support/fake_clock.h"
#include "support/temp_folder.h"
#include "vo/vo_enginehost.h"

namespace testsupport {

// The graphics tasks, as a reviewer's script would start them.
inline const char* const gfx_lines = "taskload( \"d3d\" )\n"
                                     "starttask( \"window\", \"window\", 1000, 480, 320 )\n"
                                     "starttask( \"event\", \"Event\" )\n"
                                     "starttask( \"gfx\", \"Gfx\" )\n";
// Lets sprites reach the screen: the graphics task starts with the flag on.
inline const char* const sprites_on = "d3d_use_sprite_device = 0\n";

// One saved frame: its number, the pass that drew it and its pixels.
struct CSavedFrame
{
    int number = 0;
    int pass = 0;
    platform::CDecodedImage image;
};

// The pass written in a frame file's "Comment" text chunk, or -1.
inline int PassOf( const std::filesystem::path& file )
{
    // The comment is written before the picture's data: the file's head is enough.
    std::string bytes( 4096, '\0' );
    std::ifstream in( file, std::ios::binary );
    in.read( &bytes[ 0 ], static_cast<std::streamsize>( bytes.size() ) );
    bytes.resize( static_cast<size_t>( in.gcount() ) );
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
inline std::vector<CSavedFrame> SavedFrames( const std::filesystem::path& folder )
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
inline int LitPixels( const platform::CDecodedImage& image )
{
    int lit = 0;
    for( size_t i = 0; i + 3 < image.pixels.size(); i += 4 )
        lit += ( image.pixels[ i ] | image.pixels[ i + 1 ] | image.pixels[ i + 2 ] ) != 0 ? 1 : 0;
    return lit;
}

// Pixels of the rectangle [x0, x1) x [y0, y1) whose red, green and blue pass the test.
template <class Test>
int CountPixels( const platform::CDecodedImage& image, int x0, int y0, int x1, int y1, Test test )
{
    const int step = image.bitsPerPixel / 8;
    int count = 0;
    for( int y = y0; y < y1; ++y )
        for( int x = x0; x < x1; ++x )
        {
            const unsigned char* p = &image.pixels[ ( static_cast<size_t>( y ) * image.widthPx + x ) * step ];
            count += test( p[ 0 ], p[ 1 ], p[ 2 ] ) ? 1 : 0;
        }
    return count;
}

// White text.
inline bool TextWhite( int r, int g, int b )
{
    return r > 180 && g > 180 && b > 180;
}

// White ink where a level's star panel writes the level's number, its record and its clock (top
// left, under the star count).
inline int LevelPanelInk( const platform::CDecodedImage& image )
{
    return CountPixels( image, 8, 32, 188, 116, TextWhite );
}

// The red of the cannot-kick icon (the cursor after a tap on the ball that could not kick it).
inline bool CannotKickRed( int r, int g, int b )
{
    return r > 150 && g < 80 && b < 80;
}

// Pixels of the cannot-kick icon in the image.
inline int CannotKickIcon( const platform::CDecodedImage& image )
{
    return CountPixels( image, 0, 0, image.widthPx, image.heightPx, CannotKickRed );
}

// The whole file as text ("" when it cannot be read).
inline std::string ReadWholeFile( const std::filesystem::path& file )
{
    std::ifstream in( file, std::ios::binary );
    return std::string( ( std::istreambuf_iterator<char>( in ) ), std::istreambuf_iterator<char>() );
}

// Pixels of the rectangle [x0, x1) x [y0, y1) that differ between two pictures of one size.
inline int DifferentPixels( const platform::CDecodedImage& a, const platform::CDecodedImage& b, int x0, int y0, int x1,
                            int y1 )
{
    const int step = a.bitsPerPixel / 8;
    int different = 0;
    for( int y = y0; y < y1; ++y )
        for( int x = x0; x < x1; ++x )
        {
            const size_t at = ( static_cast<size_t>( y ) * a.widthPx + x ) * step;
            different += std::equal( a.pixels.begin() + at, a.pixels.begin() + at + 3, b.pixels.begin() + at ) ? 0 : 1;
        }
    return different;
}

// Pixels that differ between two pictures of one size.
inline int DifferentPixels( const platform::CDecodedImage& a, const platform::CDecodedImage& b )
{
    int different = 0;
    for( size_t i = 0; i + 3 < a.pixels.size() && i + 3 < b.pixels.size(); i += 4 )
        different += std::equal( a.pixels.begin() + i, a.pixels.begin() + i + 3, b.pixels.begin() + i ) ? 0 : 1;
    return different;
}

// A headless host run on the game's bundle (the test environment points at it) with a script
// and frames in a folder of its own, and a player's folder of its own: a run holds its
// player's folder for itself, and tests run in parallel (a derived fixture or a test may set
// QUILLO_DOCUMENTS to another). A run with --events plays on the host's own stepped clock;
// for the others the clock moves 1 ms with every reading. Either way which pass draws which
// frame does not depend on the machine's speed. A host run keeps the GL layer and the
// engine's singletons to the end of its process: each test body starts with
// testsupport::RanInOwnProcess(), so the whole test program can run in one process.
class CHostFrameRun : public ::testing::Test
{
protected:
    CHostFrameRun() : myClock( 1000000 ) { myClock.SetStepPerReading( 1 ); }

    /// Runs the host on the script with the arguments, saving the frames into the folder
    /// Frames( frames ) (an empty name saves none, and no frame is read back); keeps what it
    /// wrote to standard error. Returns its exit code.
    int Run( const std::string& script, std::vector<std::string> args, const std::string& frames = "frames" )
    {
        const std::string path = myFolder.Write( "s.txt", script ).string();
        if( !frames.empty() )
            args.insert( args.begin(), { "--capture", Frames( frames ).string() } );
        args.insert( args.begin(), { "quillo", "--headless", "--script", path } );
        std::vector<char*> argv;
        for( std::string& arg : args )
            argv.push_back( arg.data() );
        argv.push_back( nullptr );
        testing::internal::CaptureStderr();
        const int exitCode = VoRunEngineHost( static_cast<int>( args.size() ), argv.data() );
        myErr = testing::internal::GetCapturedStderr();
        return exitCode;
    }

    /// Run in a child process of its own: one process holds one host run (the GL layer and
    /// the engine's singletons live as long as the process), so a test that runs the host
    /// twice runs the first in a child. Returns the child's exit code, or -1 when it did not
    /// end normally; standard error is not kept.
    int RunInOwnProcess( const std::string& script, std::vector<std::string> args, const std::string& frames = "frames" )
    {
        const pid_t child = fork();
        if( child == 0 )
            _exit( Run( script, std::move( args ), frames ) );
        int status = 0;
        if( child < 0 || waitpid( child, &status, 0 ) != child || !WIFEXITED( status ) )
            return -1;
        return WEXITSTATUS( status );
    }

    std::filesystem::path Frames( const std::string& name = "frames" ) const { return myFolder.Path() / name; }

    testsupport::CTempFolder myFolder;
    testsupport::CTempFolder myOwnDocuments;
    testsupport::CScopedEnv myOwnDocumentsEnv{ "QUILLO_DOCUMENTS", myOwnDocuments.Path().c_str() };
    testsupport::CFakeClock myClock;
    std::string myErr;
};

} // namespace testsupport

#endif
