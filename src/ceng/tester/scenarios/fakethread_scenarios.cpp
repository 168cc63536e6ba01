/*
 * Builds four idle cooperative threads and uses Start, Pause, Stop and Resume to put them into
 * running, never-started, paused and dead states. It then checks the order that operator< gives
 * them. Nothing steps the scheduler, and at the end the threads are stopped rather than deleted.
 */
#include "ceng/tester/scenarios/fakethread_scenarios.h"

#include "ceng/tasks/fakethread.h"
#include "ceng/tester/scenarios/scenariocheck.h"

namespace ceng {
namespace test {

namespace {

class CIdleThread : public CFakeThread
{
public:
    // An empty body, since only the state changes are checked.
    void Run() override {}
};

} // namespace

std::string FakeThreadStatesScenario()
{
    CScenarioCheck check;
    CIdleThread* running = new CIdleThread;
    CIdleThread* neverStarted = new CIdleThread;
    CIdleThread* paused = new CIdleThread;
    CIdleThread* dead = new CIdleThread;
    running->Start();
    paused->Start();
    paused->Pause();
    dead->Start();
    dead->Stop();
    // Starting again after Stop must leave the thread dead, which the checks against the paused
    // thread below rely on.
    dead->Start();

    check.Expect( *running < *neverStarted, "a running thread does not order before a never-started one" );
    check.Expect( !( *neverStarted < *running ), "a never-started thread orders before a running one" );
    check.Expect( *running < *paused, "a running thread does not order before a paused one" );
    check.Expect( *paused < *dead, "a paused thread does not order before a dead one" );
    check.Expect( !( *dead < *paused ), "a dead thread orders before a paused one (was it started again?)" );
    check.Expect( *dead < *dead, "a dead thread does not order after itself" );

    paused->Resume();
    check.Expect( *paused < *neverStarted, "a resumed thread does not order before a paused one" );

    // No deletes follow; stopping leaves each thread for the scheduler.
    for( CIdleThread* thread : { running, neverStarted, paused, dead } )
        thread->Stop();
    return check.Result();
}

int CFakeThreadTest()
{
    return ScenarioVerdict( { FakeThreadStatesScenario() } );
}

} // namespace test
} // namespace ceng
