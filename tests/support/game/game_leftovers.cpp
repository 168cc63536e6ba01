// Linked into the test programs that hold the game and the shell: the process-wide objects
// of those layers that an earlier test may leave behind go before the next test starts.
#include "ceng/designpatterns/singleton.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/camera/ccameraanimator.h"
#include "support/test_isolation.h"
#include "vo/services/local_game_service.h"
#include "vo/services/quillogamecentermanager.h"

namespace {

void EndGameLeftovers()
{
    // The animator's clock is a child of the application timer, which the harness deletes;
    // going, it resets the camera. The camera's view is the graphics' camera, which the
    // harness puts back after each test: a camera left by an earlier test would be put back
    // after a test that deleted it.
    ceng::CSingletonPtr<quillo::CCameraAnimator>::Delete();
    ceng::CSingletonPtr<quillo::CCamera>::Delete();
    // The manager's completion queues stop their cooperative threads, which must still be
    // there; a player signed in by an earlier test stays out of the next one.
    ceng::CSingletonPtr<CQuilloGameCenterManager>::Delete();
    ceng::CSingletonPtr<platform::CLocalGameService>::Delete();
}

[[maybe_unused]] const bool registered = ( testsupport::CTestIsolation::AddLeftoverCleanup( EndGameLeftovers ), true );

} // namespace
