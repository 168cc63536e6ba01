#include <gtest/gtest.h>

#include "platform/vosystem.h"

namespace {

TEST( VoSystem, IsOneObjectThatNeverReportsAnOldSystem )
{
    VoSystem* system = VoSystem::getInstance();
    ASSERT_NE( system, nullptr );
    EXPECT_EQ( VoSystem::getInstance(), system );
    EXPECT_FALSE( system->checkUnderSDK3() );
    VoSystem::releaseInstance();
    EXPECT_FALSE( VoSystem::getInstance()->checkUnderSDK3() );
}

} // namespace
