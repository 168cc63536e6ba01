/*
 * Tests the task factory singleton. Types registered by name at static initialisation are built by
 * StartTask, added to the kernel singleton, and then reached by the name they were started under
 * for pause, resume, stop and console commands. Each test runs single kernel loops through Pass()
 * and compares the TaskEvents() record that every probe task writes to, while a log capture
 * collects what the factory logs. The factory and kernel are process-wide singletons, so the
 * fixture clears the event record first and never deletes the factory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceng/kernel.h"
#include "ceng/taskfactory.h"
#include "ceng/utils/console/parameterlist.h"
#include "ceng/utils/logger/logger.h"
#include "support/log_capture.h"
#include "support/probe_task.h"

using ceng::CTaskFactory;
using testsupport::CLogCapture;
using testsupport::CProbeTask;
using testsupport::TaskEvents;

namespace {

using Events = std::vector<std::string>;

// A task that handles no console lines.
class CPlainTask : public ceng::CTask
{
public:
    // Adds no events when the kernel updates it, and since Execute is not overridden,
    // ExecuteCommand on a task of this type returns false without logging.
    void Update() override {}
};

// The type names here are the first argument of StartTask; they are registered before any test
// runs, and the last test relies on them surviving DeleteStartedTasks.
const ceng::CTaskRegisterer<CProbeTask> theProbeType( "probe" );
const ceng::CTaskRegisterer<CPlainTask> thePlainType( "plain" );

class TaskFactoryTest : public ::testing::Test
{
protected:
    // TaskEvents() is one record shared by every probe task, so each test starts from an empty
    // one.
    TaskFactoryTest() { TaskEvents().clear(); }

    // Runs exactly one kernel loop and returns only the events written during it, in update order;
    // for example Gfx at priority 5 and Late at 20 give {update Gfx, update Late}.
    Events Pass()
    {
        TaskEvents().clear();
        ceng::CKernel::GetSingletonPtr()->SingleLoop();
        return TaskEvents();
    }

    // Null both when no task has the name and when the task under it is not a CProbeTask.
    CProbeTask* Probe( const std::string& name )
    {
        return dynamic_cast<CProbeTask*>( factory->GetTaskByName( name ) );
    }

    // StopTask's log text has no line end: finish its line, so that it does not open the
    // next test's first log line.
    void TearDown() override { ceng::CLog::GetSingletonPtr()->Write( "\n" ); }

    // Not owned by the fixture: deleting the factory would drop the types registered at start-up.
    CTaskFactory* factory = CTaskFactory::GetSingletonPtr();
    // Collects logger output from the fixture's construction on; tests compare whole captured
    // lines, trailing newline included.
    CLogCapture log;
};

TEST_F( TaskFactoryTest, StaticRegistrationInALinkedLibraryIsFoundByName )
{
    // linkprobe is not registered in this file, so finding it shows a registration outside it ran;
    // GetObject builds a new object that the caller owns, hence the delete.
    ceng::CTask* task = factory->GetPlugFactory().GetObject( "linkprobe" );
    ASSERT_NE( task, nullptr );
    EXPECT_NE( dynamic_cast<CProbeTask*>( task ), nullptr );
    delete task;
}

TEST_F( TaskFactoryTest, UnknownTypeIsReportedAndChangesNothing )
{
    // An unknown type returns false, logs one error line and neither names nor queues a task.
    EXPECT_FALSE( factory->StartTask( "nosuch", "Name", 100, nullptr ) );
    EXPECT_EQ( log.lines, std::vector<std::string>{ "[ERROR] Trying to start a task nosuch that doesn't exist.\n" } );
    EXPECT_EQ( factory->GetTaskByName( "Name" ), nullptr );
    EXPECT_FALSE( ceng::CKernel::GetSingletonPtr()->SingleLoop() ) << "no task reached the kernel";
}

TEST_F( TaskFactoryTest, StartedTasksRunByPriorityAndAreFoundByExactName )
{
    // Started against priority order, so the pass shows the kernel orders by priority, lower
    // number first, rather than by start order.
    EXPECT_TRUE( factory->StartTask( "probe", "Late", 20, nullptr ) );
    EXPECT_TRUE( factory->StartTask( "probe", "Gfx", 5, nullptr ) );
    ASSERT_NE( Probe( "Gfx" ), nullptr );
    EXPECT_EQ( Probe( "Gfx" )->GetName(), "Gfx" );
    EXPECT_EQ( Probe( "Gfx" )->GetPriority(), 5 );
    EXPECT_EQ( factory->GetTaskByName( "gfx" ), nullptr ) << "names are case-sensitive";
    EXPECT_EQ( Pass(), ( Events{ "update Gfx", "update Late" } ) );
    EXPECT_TRUE( log.lines.empty() );
}

TEST_F( TaskFactoryTest, StartArgumentsReachTheTask )
{
    ceng::CParameterList params;
    params.Add( std::string( "Menu" ) );
    // The list pointer is passed through unchanged; the probe keeps the address it got.
    EXPECT_TRUE( factory->StartTask( "probe", "Game", 100, &params ) );
    EXPECT_EQ( Probe( "Game" )->startParams, &params );
    EXPECT_EQ( Probe( "Game" )->Count( "start with params" ), 1 );
}

TEST_F( TaskFactoryTest, TaskWhoseStartFailsIsEnteredButWaitsPaused )
{
    EXPECT_TRUE( factory->StartTask( "probe", "Keeper", 1, nullptr ) );
    // Keeper is started first so the pass has a running task to compare with; the failed start of
    // Lazy still returns true and names the task, but it is skipped until resumed.
    CProbeTask::failNextStart = true;
    EXPECT_TRUE( factory->StartTask( "probe", "Lazy", 2, nullptr ) );
    ASSERT_NE( Probe( "Lazy" ), nullptr );
    EXPECT_EQ( Pass(), Events{ "update Keeper" } );

    // Resuming brings the failed task into the loop, after Keeper by priority.
    factory->ResumeTask( "Lazy" );
    EXPECT_EQ( Pass(), ( Events{ "update Keeper", "update Lazy" } ) );
}

TEST_F( TaskFactoryTest, SecondTaskUnderATakenNameRunsButIsNotReachedByName )
{
    // Both starts under Game create tasks: the kernel runs both, but GetTaskByName keeps returning
    // the first.
    factory->StartTask( "probe", "Game", 1, nullptr );
    CProbeTask* first = Probe( "Game" );
    factory->StartTask( "probe", "Game", 2, nullptr );
    EXPECT_EQ( Probe( "Game" ), first );
    EXPECT_EQ( Pass(), ( Events{ "update Game", "update Game" } ) );

    TaskEvents().clear();
    // The command reaches only the first Game, shown by the single event across both tasks.
    EXPECT_TRUE( factory->ExecuteCommand( "Game", "ping" ) );
    EXPECT_EQ( first->Count( "execute ping" ), 1 );
    EXPECT_EQ( TaskEvents().size(), 1u );
}

TEST_F( TaskFactoryTest, StopTaskStopsOnceAndKeepsTheName )
{
    factory->StartTask( "probe", "Audio", 1, nullptr );
    CProbeTask* audio = Probe( "Audio" );
    // A second stop of the same name does not stop the task again, and the task stays reachable by
    // name.
    factory->StopTask( "Audio" );
    factory->StopTask( "Audio" );
    EXPECT_EQ( audio->Count( "stop" ), 1 );
    EXPECT_TRUE( audio->IsDead() );
    EXPECT_EQ( Probe( "Audio" ), audio ) << "the stopped task keeps its name";

    factory->StopTask( "Nobody" );
    // Each StopTask call, the failing one included, writes its notice without a newline, so three
    // notices and the error run together into one captured line.
    EXPECT_EQ( log.lines, std::vector<std::string>{
        "CTaskFactory::StopTask() calledCTaskFactory::StopTask() calledCTaskFactory::StopTask() called"
        "[ERROR] Trying to stop a task Nobody that doesn't exist.\n" } )
        << "the call notice has no line end of its own";
}

TEST_F( TaskFactoryTest, PauseAndResumeByName )
{
    factory->StartTask( "probe", "Keeper", 1, nullptr );
    factory->StartTask( "probe", "Menu", 2, nullptr );
    // The paused task gets a suspend call and is skipped by the loop; after resume it runs in its
    // priority place again.
    factory->PauseTask( "Menu" );
    EXPECT_EQ( Pass(), Events{ "update Keeper" } );
    factory->ResumeTask( "Menu" );
    EXPECT_EQ( Pass(), ( Events{ "update Keeper", "update Menu" } ) );
    EXPECT_EQ( Probe( "Menu" )->Count( "suspend" ), 1 );
    EXPECT_EQ( Probe( "Menu" )->Count( "resume" ), 1 );

    // Lookups are exact, so lowercase menu fails like an unknown name; each failure logs one error
    // line.
    factory->PauseTask( "menu" );
    factory->ResumeTask( "Nobody" );
    EXPECT_EQ( log.lines, ( std::vector<std::string>{
        "[ERROR] Trying to pause a task menu that doesn't exist.\n",
        "[ERROR] Trying to resume a task Nobody that doesn't exist.\n" } ) );
}

TEST_F( TaskFactoryTest, ExecuteCommandReachesTheNamedTask )
{
    factory->StartTask( "probe", "Game", 1, nullptr );
    factory->StartTask( "plain", "Plain", 2, nullptr );
    // The command text reaches the task's Execute whole, spaces and parentheses included.
    EXPECT_TRUE( factory->ExecuteCommand( "Game", "StartSubTask( Menu )" ) );
    EXPECT_EQ( Probe( "Game" )->Count( "execute StartSubTask( Menu )" ), 1 );
    EXPECT_FALSE( factory->ExecuteCommand( "Plain", "anything" ) ) << "Execute not overridden";
    EXPECT_TRUE( log.lines.empty() );

    // An unknown name returns false and logs an error, unlike the known task above that handles
    // nothing and logs nothing.
    EXPECT_FALSE( factory->ExecuteCommand( "Nobody", "x" ) );
    EXPECT_EQ( log.lines, std::vector<std::string>{ "[ERROR] Sorry the namespace or task Nobody doesn't exist.\n" } );
}

TEST_F( TaskFactoryTest, AfterTheKernelWasReplacedTasksStartPauseResumeAndStopInTheNewOne )
{
    // After the kernel singleton is deleted, StartTask, PauseTask, ResumeTask and StopTask must
    // all act on the kernel that GetSingletonPtr gives next, which Pass() also uses.
    delete ceng::CKernel::GetSingletonPtr();
    ASSERT_TRUE( factory->StartTask( "probe", "A", 1, nullptr ) );
    ASSERT_TRUE( factory->StartTask( "probe", "B", 2, nullptr ) );
    EXPECT_EQ( Pass(), ( Events{ "update A", "update B" } ) );
    factory->PauseTask( "B" );
    EXPECT_EQ( Pass(), ( Events{ "update A" } ) );
    factory->ResumeTask( "B" );
    EXPECT_EQ( Pass(), ( Events{ "update A", "update B" } ) );
    factory->StopTask( "A" );
    EXPECT_EQ( Pass(), ( Events{ "update B" } ) );
}

// The factory's destructor does the same; deleting the factory here would lose the types
// every later test registers at start-up.
TEST_F( TaskFactoryTest, DeletingTheStartedTasksGoesInNameOrderAndFreesTheNamesButKeepsTheTypes )
{
    // Started as b, a, c but deleted in name order with the duplicate a beside the first; the
    // paused c is deleted too.
    factory->StartTask( "probe", "b", 1, nullptr );
    factory->StartTask( "probe", "a", 2, nullptr );
    factory->StartTask( "probe", "c", 3, nullptr );
    factory->PauseTask( "c" );
    // A second task under a taken name is the factory's too: it goes with the others.
    factory->StartTask( "probe", "a", 4, nullptr );

    TaskEvents().clear();
    // Afterwards no name resolves and the kernel loop finds no task, yet the probe type can be
    // started again with a new priority.
    factory->DeleteStartedTasks();
    EXPECT_EQ( TaskEvents(), ( Events{ "delete a", "delete a", "delete b", "delete c" } ) );
    EXPECT_FALSE( ceng::CKernel::GetSingletonPtr()->SingleLoop() ) << "none is left in the kernel";
    EXPECT_EQ( factory->GetTaskByName( "a" ), nullptr );

    ASSERT_TRUE( factory->StartTask( "probe", "a", 5, nullptr ) ) << "the type is still registered";
    ASSERT_NE( Probe( "a" ), nullptr );
    EXPECT_EQ( Probe( "a" )->GetPriority(), 5 );
}

} // namespace
