/*
 * Tests CRecordMouse. Building it replaces the file with a first line holding the current time in
 * seconds, and the random generator is seeded with that number. After that, each pointer move,
 * press and release heard through the event bridge is appended at once, stamped with the global
 * clock. Destroying the recorder stops the recording. A refused or unwritable name logs a warning
 * and writes nothing.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "ceng/appbridges/eventbridge.h"
#include "ceng/tasks/task_debug/recordmouse.h"
#include "ceng/utils/random/random.h"
#include "ceng/utils/string/cast.h"
#include "recording_fixture.h"
#include "support/log_capture.h"

namespace {

using RecordMouse = testsupport::CRecordingTest;

ceng::CEventBridge* Bridge()
{
    return ceng::CEventBridge::GetSingletonPtr();
}

// The text after the first line.
std::string EventLines( const std::string& text )
{
    const size_t end = text.find( '\n' );
    return end == std::string::npos ? "" : text.substr( end + 1 );
}

TEST_F( RecordMouse, WritesTheSeedThenOneLinePerEventAsItArrives )
{
    WriteDocument( "drag.txt", "an older recording\n" );
    // The seed must lie between the times read just before and just after construction.
    const long before = static_cast<long>( std::time( nullptr ) );
    ceng::CRecordMouse recorder( "drag.txt" );
    const long after = static_cast<long>( std::time( nullptr ) );

    const std::string text = ReadDocument( "drag.txt" );
    ASSERT_NE( text.find( '\n' ), std::string::npos );
    const std::string seedLine = text.substr( 0, text.find( '\n' ) );
    const long seed = ceng::CastFromString<long>( seedLine );
    // Converting the number back must give the same text, so the line is a bare whole number.
    EXPECT_EQ( ceng::CastToString( seed ), seedLine );
    EXPECT_GE( seed, before );
    EXPECT_LE( seed, after );
    EXPECT_EQ( EventLines( text ), "" ) << "the old file is replaced";
    // The generator was seeded with that number.
    const double drawn = ceng::LGMRandom::Next();
    ceng::LGMRandom::SetSeed( static_cast<double>( seed ) );
    EXPECT_EQ( ceng::LGMRandom::Next(), drawn );

    myClock.Set( 1200 );
    Bridge()->MouseMove( 10, -20, 3, 4 );
    EXPECT_EQ( EventLines( ReadDocument( "drag.txt" ) ), "1200 mm 10 -20\n" ) << "complete after every event";
    myClock.Set( 2500 );
    Bridge()->MouseButtonDown( 1 );
    Bridge()->MouseScroll( 5, 5 );
    Bridge()->MouseZoom( 1, 2, 150 );
    myClock.Set( 2600 );
    // Button 0x40 is written in decimal, as 64.
    Bridge()->MouseButtonUp( 0x40 );
    EXPECT_EQ( EventLines( ReadDocument( "drag.txt" ) ), "1200 mm 10 -20\n2500 md 1\n2600 mu 64\n" )
        << "times are the global clock's; scroll and zoom are not recorded";
}

TEST_F( RecordMouse, StopsRecordingWhenDestroyed )
{
    {
        ceng::CRecordMouse recorder( "short.txt" );
        Bridge()->MouseButtonDown( 2 );
    }
    Bridge()->MouseButtonUp( 2 );
    EXPECT_EQ( EventLines( ReadDocument( "short.txt" ) ), "1000 md 2\n" );
}

TEST_F( RecordMouse, ARefusedOrUnwritableNameRecordsNothingAndSaysSo )
{
    std::filesystem::create_directory( myDocuments.Path() / "taken" );
    for( const char* name : { "../escape.txt", "/tmp/quillo-recording.txt", "taken" } )
    {
        testsupport::CLogCapture log;
        {
            ceng::CRecordMouse recorder( name );
            Bridge()->MouseMove( 1, 2, 0, 0 );
            // Update on a recorder without a file must do nothing harmful apart from the warning.
            recorder.Update();
        }
        EXPECT_TRUE( log.Contains( "[WARNING]" ) ) << name;
    }
    EXPECT_FALSE( std::filesystem::exists( myDocuments.Path().parent_path() / "escape.txt" ) );
    EXPECT_FALSE( std::filesystem::exists( "/tmp/quillo-recording.txt" ) );
    // The folder named "taken" stays a folder, since it could not be opened as a file.
    EXPECT_TRUE( std::filesystem::is_directory( myDocuments.Path() / "taken" ) );
}

} // namespace
