/*
 * Tests frame capture with the CHostFrameRun fixture, named FrameCapture here. Each test runs the
 * host on a script made of gfx_lines, optionally sprites_on, and the graphics tester, passing
 * options such as --frames, --capture-every and --events. It then reads the saved frames back with
 * SavedFrames and checks their count, frame numbers, the pass each was drawn in, and how many
 * pixels are lit or differ. The failure cases check exit code 1, the error text and an empty
 * capture folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host_frames.h"
#include "support/file_size_limit.h"
#include "support/own_process.h"
#include "support/read_only_folder.h"

namespace {

// The rotating test sprite.
const char* const tester = "starttask( \"gfxtest\" )\n";

using testsupport::CSavedFrame;
using testsupport::DifferentPixels;
using testsupport::gfx_lines;
using testsupport::LitPixels;
using testsupport::SavedFrames;
using testsupport::sprites_on;
using FrameCapture = testsupport::CHostFrameRun;

TEST_F( FrameCapture, SixtyFramesShowTheTestSpriteTurning )
{
    if( testsupport::RanInOwnProcess() )
        return;
    ASSERT_EQ( Run( std::string( gfx_lines ) + sprites_on + tester, { "--frames", "60" } ), 0 ) << myErr;
    EXPECT_EQ( myErr.find( "[ERROR]" ), std::string::npos ) << myErr;
    const std::vector<CSavedFrame> frames = SavedFrames( Frames() );
    // Sixty frames numbered 1 to 60, each 480 by 320.
    ASSERT_EQ( frames.size(), 60u );
    EXPECT_EQ( frames.front().number, 1 );
    EXPECT_EQ( frames.back().number, 60 );
    EXPECT_EQ( frames.front().image.widthPx, 480 );
    EXPECT_EQ( frames.front().image.heightPx, 320 );
    EXPECT_GT( LitPixels( frames.front().image ), 1000 ) << "the sprite is there";
    EXPECT_GT( LitPixels( frames.back().image ), 1000 );
    EXPECT_GT( DifferentPixels( frames.front().image, frames.back().image ), 1000 ) << "and it has turned";
    // Passes must rise strictly from frame to frame, so no pass saved two frames.
    for( size_t i = 1; i < frames.size(); ++i )
        EXPECT_GT( frames[ i ].pass, frames[ i - 1 ].pass ) << "one frame per pass at most";
}

TEST_F( FrameCapture, WithoutTurningTheSpriteDeviceFlagOffEveryFrameIsBlack )
{
    if( testsupport::RanInOwnProcess() )
        return;
    // Without sprites_on the sprite is never drawn, so every one of the ten frames has no lit
    // pixel.
    ASSERT_EQ( Run( std::string( gfx_lines ) + tester, { "--frames", "10" } ), 0 ) << myErr;
    const std::vector<CSavedFrame> frames = SavedFrames( Frames() );
    ASSERT_EQ( frames.size(), 10u );
    for( const CSavedFrame& frame : frames )
        EXPECT_EQ( LitPixels( frame.image ), 0 ) << "frame " << frame.number;
}

TEST_F( FrameCapture, EveryKthFrameIsSavedAndTheRunEndsAtTheFrameCount )
{
    if( testsupport::RanInOwnProcess() )
        return;
    // Frames 7 with a step of 3: frames 3 and 6 are saved; 7 is not a multiple of 3, and 9 lies
    // past the count.
    ASSERT_EQ( Run( std::string( gfx_lines ) + sprites_on + tester, { "--frames", "7", "--capture-every", "3" } ), 0 );
    const std::vector<CSavedFrame> frames = SavedFrames( Frames() );
    ASSERT_EQ( frames.size(), 2u );
    EXPECT_EQ( frames[ 0 ].number, 3 );
    EXPECT_EQ( frames[ 1 ].number, 6 );
    EXPECT_GT( frames[ 1 ].pass, frames[ 0 ].pass );
}

TEST_F( FrameCapture, AKeyBoundToTheFlagBlanksTheFramesAfterItIsPressed )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const std::string script = std::string( gfx_lines ) + sprites_on + tester +
                               "starttask( \"keyboard\", \"Keyboard\" )\n"
                               "starttask( \"mouse\", \"Mouse\" )\n"
                               "Keyboard::Bind( \"space\", \"d3d_use_sprite_device = 1\" )\n";
    // Space goes down in pass 30 and up in pass 31; the binding then sets d3d_use_sprite_device to
    // 1.
    const std::string events = myFolder.Write( "events.txt", "p30 key_down 0 0 32\np31 key_up 0 0 32\n" ).string();
    ASSERT_EQ( Run( script, { "--events", events, "--passes", "120" } ), 0 ) << myErr;
    EXPECT_EQ( myErr.find( "[ERROR]" ), std::string::npos ) << myErr;
    // Frames from passes 30 and 31 are not counted; before and after must both be positive so that
    // each side of the key press was actually checked.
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
    if( testsupport::RanInOwnProcess() )
        return;
    // The tester's priority 200 comes after the graphics task's 100, so its sprite dies after
    // the factory, the screen and the textures are gone.
    const std::string script = std::string( gfx_lines ) + sprites_on + "starttask( \"gfxtest\", \"Late\", 200 )\n";
    // The quit arrives in pass 40, well before the 100 passes end.
    const std::string events = myFolder.Write( "events.txt", "p40 quit\n" ).string();
    ASSERT_EQ( Run( script, { "--events", events, "--passes", "100" } ), 0 ) << myErr;
    EXPECT_EQ( myErr.find( "[ERROR]" ), std::string::npos ) << myErr;
    const std::vector<CSavedFrame> frames = SavedFrames( Frames() );
    ASSERT_FALSE( frames.empty() );
    // No frame may come from a pass after the quit.
    EXPECT_LE( frames.back().pass, 40 ) << "nothing is drawn after the quit";
}

TEST_F( FrameCapture, AFolderThatCannotBeMadeEndsTheRunWithAFailure )
{
    if( testsupport::RanInOwnProcess() )
        return;
    // A plain file takes the capture folder's name, so the folder cannot be made and the run ends
    // with 1.
    myFolder.Write( "frames", "a file where the folder would go" );
    EXPECT_EQ( Run( std::string( gfx_lines ), { "--frames", "1" } ), 1 );
    EXPECT_NE( myErr.find( "[ERROR] The capture folder" ), std::string::npos ) << myErr;
}

TEST_F( FrameCapture, FramesThatCannotBeWrittenFailTheRunAndLeaveNoFile )
{
    if( testsupport::RanInOwnProcess() )
        return;
    enum class EFault { readOnlyFolder, fullDisk };
    const struct
    {
        EFault fault;
        const char* folder;
        const char* why;
    } cases[] = {
        // Room for a frame's head, not its picture: each frame fails part way. The limit
        // would cut the captured standard error short too (it goes through a file), so this
        // run is a child's, whose error is not kept.
        { EFault::fullDisk, "full", "the disk fills up as each frame is written" },
        { EFault::readOnlyFolder, "readonly", "the capture folder takes no file" },
    };
    for( const auto& c : cases )
    {
        // The fault is set on an existing folder; each case uses its own folder so the cases do
        // not disturb each other.
        std::filesystem::create_directories( Frames( c.folder ) );
        int status = 0;
        {
            std::unique_ptr<testsupport::CReadOnlyFolder> readOnly;
            std::unique_ptr<testsupport::CFileSizeLimit> fullDisk;
            if( c.fault == EFault::readOnlyFolder )
                readOnly = std::make_unique<testsupport::CReadOnlyFolder>( Frames( c.folder ) );
            else
                fullDisk = std::make_unique<testsupport::CFileSizeLimit>( 200 );
            // One host run a process: the first runs in a child.
            const std::string script = std::string( gfx_lines ) + sprites_on + tester;
            // Only the read-only case keeps its standard error, so only that case checks the text
            // below.
            status = c.fault == EFault::fullDisk ? RunInOwnProcess( script, { "--frames", "3" }, c.folder )
                                                 : Run( script, { "--frames", "3" }, c.folder );
        }
        EXPECT_EQ( status, 1 ) << c.why << ": " << myErr;
        if( c.fault == EFault::readOnlyFolder )
        {
            EXPECT_NE( myErr.find( "[ERROR] 3 frames could not be saved into \"" + Frames( c.folder ).string() + "\"" ),
                       std::string::npos )
                << c.why << ": " << myErr;
        }
        std::vector<std::string> left;
        for( const auto& entry : std::filesystem::directory_iterator( Frames( c.folder ) ) )
            left.push_back( entry.path().filename().string() );
        // Frames that fail part way must not be left behind; the first file left is printed to
        // show what remained.
        EXPECT_TRUE( left.empty() ) << c.why << ": " << ( left.empty() ? "" : left.front() );
    }
}

} // namespace
