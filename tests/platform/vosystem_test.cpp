/*
 * Checks the VoSystem singleton on the test machine: one instance that prints nothing when built,
 * reports major version 16, the host's machine name and none of the old-device limits. It also
 * checks the static parsers for version text and machine names.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/platform_files.h"
#include "platform/vosystem.h"

namespace {

TEST( VoSystem, IsOneObjectOnAModernSystemWithTheMachinesName )
{
    // Releasing first makes getInstance build a fresh object, so the captured output covers its
    // construction.
    VoSystem::releaseInstance();
    testing::internal::CaptureStdout();
    VoSystem* system = VoSystem::getInstance();
    EXPECT_EQ( testing::internal::GetCapturedStdout(), "" ) << "nothing for the terminal";
    ASSERT_NE( system, nullptr );
    EXPECT_EQ( VoSystem::getInstance(), system );
    EXPECT_EQ( system->getOSMajorVersion(), 16 );
    EXPECT_FALSE( system->checkUnderSDK3() );
    EXPECT_STREQ( system->getMachineName(), platform::MachineName().c_str() );
    // A desktop is neither slow nor without the leaderboard service.
    EXPECT_FALSE( system->checkDeviceLowQuority() );
    EXPECT_FALSE( system->checkDeviceGameCenter() );
    VoSystem::releaseInstance();
    // An instance rebuilt after a release gives the same answer.
    EXPECT_FALSE( VoSystem::getInstance()->checkUnderSDK3() );
}

TEST( VoSystem, TheMajorVersionIsTheWholeLeadingNumber )
{
    struct Case { const char* text; int major; };
    // The result is the number before the first dot, or the whole text when there is no dot. Text
    // that does not start with a digit, and null, give 0.
    const Case cases[] = { { "4.1", 4 }, { "10.0", 10 }, { "3", 3 }, { "17.2.1", 17 }, { "", 0 }, { "beta", 0 }, { nullptr, 0 } };
    for( const Case& c : cases )
        EXPECT_EQ( VoSystem::ParseMajorVersion( c.text ), c.major ) << ( c.text ? c.text : "null" );
}

TEST( VoSystem, TheDeviceListsAreComparedExactly )
{
    struct Case { const char* machine; bool low; bool withoutService; };
    // Names must match exactly, so a lowercase name or a trailing space gives false. iPod2,1 is on
    // the low-quality list but not on the list without the service.
    const Case cases[] = {
        { "iPhone1,1", true, true }, { "iPhone1,2", true, true }, { "iPod1,1", true, true },
        { "iPod2,1", true, false },  { "iPhone2,1", false, false }, { "iphone1,1", false, false },
        { "iPhone1,1 ", false, false }, { "x86_64", false, false }, { "", false, false }, { nullptr, false, false },
    };
    for( const Case& c : cases )
    {
        EXPECT_EQ( VoSystem::IsLowQualityMachine( c.machine ), c.low ) << ( c.machine ? c.machine : "null" );
        EXPECT_EQ( VoSystem::IsMachineWithoutGameCenter( c.machine ), c.withoutService ) << ( c.machine ? c.machine : "null" );
    }
}

} // namespace
