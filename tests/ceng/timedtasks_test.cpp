/*
 * Drives the kernel's periodic tasks with one kernel pass at a time, at clock times the tests
 * choose. The fake clock starts at 1000, so a probe task with a period of 50 is first due at 1050.
 * PassAt sets the clock, clears the shared event list the probe tasks write to, runs one pass and
 * returns every event except the untimed keeper's update. The tests cover catching up on missed
 * periods, the kernel's wait estimate, the order of due runs, and starting, pausing, resuming,
 * removing and destroying timed tasks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ceng/kernel.h"
#include "ceng/utils/console/parameterlist.h"
#include "support/fake_clock.h"
#include "support/probe_task.h"

using ceng::CKernel;
using testsupport::CProbeTask;
using testsupport::TaskEvents;

namespace {

using Events = std::vector<std::string>;

// Timed tasks run inside the runner's update, one engine pass at a chosen clock time.
class TimedTasksTest : public ::testing::Test
{
protected:
    // An untimed task keeps the kernel from running empty.
    TimedTasksTest() { kernel->AddTask( &keeper, nullptr ); }

    // One pass at the given time; the timed tasks' events it caused.
    Events PassAt( unsigned int ms )
    {
        clock.Set( ms );
        TaskEvents().clear();
        kernel->SingleLoop();
        Events timed;
        for( const std::string& event : TaskEvents() )
            if( event != "update keeper" )
                timed.push_back( event );
        return timed;
    }

    // Declared before the tasks, so the clock already reads 1000 when the constructor adds the
    // keeper. Timed tasks added before the first PassAt count their period from 1000.
    testsupport::CFakeClock clock{ 1000 };
    CProbeTask keeper{ "keeper", 1 };
    CKernel* kernel = CKernel::GetSingletonPtr();
};

// Due times are 1050, 1100 and so on, and a run needs the clock strictly past one. At 1050 nothing
// runs, at 1230 the four due times below it run in one pass, at 1250 none more, and at 1251 the
// fifth.
TEST_F( TimedTasksTest, RunsOncePerMissedPeriodAfterEachDueTime )
{
    CProbeTask task( "t", 10, 50 );
    kernel->AddTask( &task, nullptr );
    PassAt( 1049 );
    PassAt( 1050 );
    EXPECT_EQ( task.Count( "update" ), 0 ) << "due at 1050, run only once the time is past it";
    PassAt( 1230 );
    EXPECT_EQ( task.Count( "update" ), 4 ) << "due times 1050, 1100, 1150 and 1200";
    PassAt( 1250 );
    EXPECT_EQ( task.Count( "update" ), 4 );
    PassAt( 1251 );
    EXPECT_EQ( task.Count( "update" ), 5 );
}

// The wait is one past the next due time minus the time the last pass read: 1051 − 1045 = 6, which
// a later reading of 1049 does not change. After the run at 1051 the task is next due at 1100, so
// from 1090 the wait is 1101 − 1090 = 11.
TEST_F( TimedTasksTest, TheEngineWaitsUntilJustPastTheNextDueTime )
{
    CProbeTask task( "t", 10, 50 );
    kernel->AddTask( &task, nullptr );
    PassAt( 1045 );
    EXPECT_EQ( kernel->GetMsUntilNextPass(), 6 ) << "due at 1050, run once the clock reads 1051";
    clock.Set( 1049 );
    EXPECT_EQ( kernel->GetMsUntilNextPass(), 6 ) << "from the time the pass read, not a new reading";
    PassAt( 1051 );
    EXPECT_EQ( task.Count( "update" ), 1 );
    PassAt( 1090 );
    EXPECT_EQ( kernel->GetMsUntilNextPass(), 11 ) << "next due at 1100";
    kernel->RemoveTask( &task );
    EXPECT_EQ( kernel->GetMsUntilNextPass(), CKernel::pass_period_ms ) << "a removed task is waited for no more";
}

// At 1051 fast, due at 1030, runs first. Slow and twin are both due at 1050, and slow goes before
// twin only because it was added first.
TEST_F( TimedTasksTest, DueTasksRunInDueOrderAndEqualTimesFirstInFirstOut )
{
    CProbeTask slow( "slow", 10, 50 );
    CProbeTask fast( "fast", 10, 30 );
    CProbeTask twin( "twin", 10, 50 );
    kernel->AddTask( &slow, nullptr );
    kernel->AddTask( &fast, nullptr );
    kernel->AddTask( &twin, nullptr );
    EXPECT_EQ( PassAt( 1051 ), ( Events{ "update fast", "update slow", "update twin" } ) );
}

TEST_F( TimedTasksTest, CatchUpInterleavesTasksByDueTime )
{
    CProbeTask a( "a", 10, 30 );
    CProbeTask b( "b", 10, 50 );
    kernel->AddTask( &a, nullptr );
    kernel->AddTask( &b, nullptr );
    EXPECT_EQ( PassAt( 1100 ), ( Events{ "update a", "update b", "update a", "update a" } ) )
        << "a at 1030, b at 1050, a at 1060 and 1090; b's 1100 is not past yet";
}

// The parameter list is not handed on, so only the plain start is logged. The failed start leaves
// the task paused, so it does not run at 2000. The resume at 3000 makes 3050 the next due time.
TEST_F( TimedTasksTest, TimedTaskIsStartedWithoutParamsAndWaitsPausedWhenItFails )
{
    CProbeTask task( "t", 10, 50 );
    task.startResult = false;
    ceng::CParameterList params;
    params.Add( 1.0 );
    kernel->AddTask( &task, &params );
    EXPECT_EQ( task.Count( "start" ), 1 );
    EXPECT_EQ( task.Count( "start with params" ), 0 );
    EXPECT_EQ( PassAt( 2000 ), Events{} );

    clock.Set( 3000 );
    kernel->ResumeTask( &task );
    EXPECT_EQ( task.Count( "resume" ), 1 );
    EXPECT_EQ( PassAt( 3050 ), Events{} ) << "due one period after the resume";
    EXPECT_EQ( PassAt( 3051 ), Events{ "update t" } );
}

// The second pause sends no second suspend. The clock still reads 1500 from the last pass, so the
// resumed task is due at 1550.
TEST_F( TimedTasksTest, PausedTimedTaskDoesNotRunAndRestartsItsPeriodOnResume )
{
    CProbeTask task( "t", 10, 50 );
    kernel->AddTask( &task, nullptr );
    PassAt( 1051 );
    kernel->PauseTask( &task );
    kernel->PauseTask( &task );
    EXPECT_EQ( task.Count( "suspend" ), 1 );
    EXPECT_EQ( PassAt( 1500 ), Events{} );

    kernel->ResumeTask( &task );
    EXPECT_EQ( PassAt( 1550 ), Events{} );
    EXPECT_EQ( PassAt( 1551 ), Events{ "update t" } );
}

// At 1200 both tasks owe runs for 1050, 1100 and 1150. Self removes itself in its first run, is
// stopped at once and skips the other two, while other runs all three. A second RemoveTask stops
// nothing, and at 1400 other runs for 1200 through 1350.
TEST_F( TimedTasksTest, RemovedTimedTaskIsStoppedOnceAndNeverRunsAgain )
{
    CProbeTask self( "self", 10, 50 );
    CProbeTask other( "other", 10, 50 );
    self.onUpdate = [ this ]( CProbeTask& me ) { kernel->RemoveTask( &me ); };
    kernel->AddTask( &self, nullptr );
    kernel->AddTask( &other, nullptr );
    EXPECT_EQ( PassAt( 1200 ), ( Events{ "update self", "stop self", "update other", "update other", "update other" } ) )
        << "removed during its first catch-up run";
    kernel->RemoveTask( &self );
    EXPECT_EQ( self.Count( "stop" ), 1 );
    EXPECT_EQ( PassAt( 1400 ), ( Events{ "update other", "update other", "update other", "update other" } ) );
}

// At 1051 t still runs for 1050, and the stops follow in the same pass. The paused task is not
// stopped.
TEST_F( TimedTasksTest, RemoveEverythingStopsTheTimedTasksToo )
{
    CProbeTask task( "t", 10, 50 );
    CProbeTask paused( "paused", 10, 50 );
    kernel->AddTask( &task, nullptr );
    kernel->AddTask( &paused, nullptr );
    kernel->PauseTask( &paused );
    kernel->RemoveEverything();
    EXPECT_EQ( PassAt( 1051 ), ( Events{ "update t", "stop keeper", "stop t" } ) );
    EXPECT_FALSE( paused.IsDead() );
}

// Self has a period of 20, so it is due first, at 1020. It runs first and deletes itself inside
// its own update. Other then runs for 1050, 1100 and 1150, and 1201 brings its run for 1200. The
// three reset tasks never appear.
TEST_F( TimedTasksTest, DestroyedTimedTasksAreNeverCalledAgain )
{
    auto running = std::make_unique<CProbeTask>( "running", 10, 50 );
    auto paused = std::make_unique<CProbeTask>( "paused", 10, 50 );
    auto failed = std::make_unique<CProbeTask>( "failed", 10, 50 );
    auto self = std::make_unique<CProbeTask>( "self", 10, 20 );
    CProbeTask other( "other", 10, 50 );
    failed->startResult = false;
    self->onUpdate = [ & ]( CProbeTask& ) { self.reset(); };
    for( CProbeTask* task : { running.get(), paused.get(), failed.get(), self.get(), &other } )
        kernel->AddTask( task, nullptr );
    kernel->PauseTask( paused.get() );

    running.reset();
    paused.reset();
    failed.reset();
    EXPECT_EQ( PassAt( 1200 ), ( Events{ "update self", "delete self", "update other", "update other", "update other" } ) );
    EXPECT_EQ( PassAt( 1201 ), Events{ "update other" } );
}

} // namespace
