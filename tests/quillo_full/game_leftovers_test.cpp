// What one test of the game leaves process-wide is gone when the next test of the program
// starts (support/game/game_leftovers.cpp with support/test_isolation.h).
#include <gtest/gtest.h>

#include "ceng/designpatterns/singleton.h"
#include "ceng/gfx/gfx.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/camera/ccameraanimator.h"
#include "support/test_isolation.h"
#include "vo/services/local_game_service.h"

namespace {

TEST( GameLeftovers, AnEarlierTestsCameraAnimationViewAndSignedInPlayerAreGoneWhenTheNextStarts )
{
    // As a level script and a signed-in run leave them.
    quillo::CCameraTarget target;
    target.zoom = 2.0f;
    ceng::CSingletonPtr<quillo::CCameraAnimator>::GetSingletonPtr()->AnimateTo( target, 1000 );
    ceng::CSingletonPtr<quillo::CCamera>::GetSingletonPtr();
    ASSERT_FALSE( ceng::Gfx::GetCamera()->IsNull() );
    platform::CLocalGameService::GetSingletonPtr()->SignIn();

    testsupport::CTestIsolation::EndLeftoverTasks();

    quillo::CCameraAnimator* animator = ceng::CSingletonPtr<quillo::CCameraAnimator>::GetSingletonPtr();
    EXPECT_TRUE( animator->IsEmpty() ) << "no animation of the earlier test";
    animator->Update(); // its clock runs on the new application timer
    EXPECT_TRUE( ceng::Gfx::GetCamera()->IsNull() ) << "the earlier test's view is no longer the graphics' camera";
    EXPECT_FALSE( platform::CLocalGameService::GetSingletonPtr()->IsSignedIn() );
}

} // namespace
