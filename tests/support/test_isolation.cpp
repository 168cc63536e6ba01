#include "support/test_isolation.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "Direct3D/screen_direction.h"
#include "ceng/gfx/d3d/globald3d.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/icamera.h"
#include "ceng/kernel.h"
#include "ceng/taskfactory.h"
#include "ceng/tasks/fakethread.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/utils/timer/globalapptimer.h"
#include "ceng/utils/timer/globaltimer.h"
#include "mySDL/sdl_events.h"
#include "support/temp_folder.h"

extern char** environ;

namespace testsupport {

namespace {

using Environment = std::map<std::string, std::string>;

Environment ReadEnvironment()
{
    Environment environment;
    for( char** entry = environ; entry && *entry; ++entry )
    {
        const std::string text( *entry );
        const size_t equals = text.find( '=' );
        if( equals != std::string::npos )
            environment[ text.substr( 0, equals ) ] = text.substr( equals + 1 );
    }
    return environment;
}

// Sets and unsets variables until the environment is the one given.
void RestoreEnvironment( const Environment& wanted )
{
    for( const auto& variable : ReadEnvironment() )
        if( wanted.count( variable.first ) == 0 )
            unsetenv( variable.first.c_str() );
    for( const auto& variable : wanted )
        setenv( variable.first.c_str(), variable.second.c_str(), 1 );
}

// The environment the running test began with; empty between tests.
Environment& TestStartEnvironment()
{
    static Environment environment;
    return environment;
}

// The calls AddLeftoverCleanup added, in the order they came.
std::vector<void ( * )()>& LeftoverCleanups()
{
    static std::vector<void ( * )()> cleanups;
    return cleanups;
}

} // namespace

struct CTestIsolation::SImpl
{
    std::filesystem::path folder;
    ceng::CSmartPtr<ceng::IGlobalTimerImpl> clockSource;
    unsigned int clockOffsetMs = 0;
    unsigned int clockPauseMs = 0;
    bool clockPaused = false;
    int screenDirection = 0;
    ceng::ICamera* camera = nullptr;
    std::unique_ptr<CTempFolder> documents;
    bool anEarlierTestRan = false;
};

CTestIsolation::CTestIsolation() : myImpl( new SImpl ) {}

CTestIsolation::~CTestIsolation() = default;

void CTestIsolation::OnTestStart( const ::testing::TestInfo& )
{
    // What an earlier test of this process left running goes before this one starts, and not
    // at that test's end: its tasks may hold objects of the test that are gone by then, and a
    // process that runs one test never deletes them.
    if( myImpl->anEarlierTestRan )
        EndLeftoverTasks();
    myImpl->anEarlierTestRan = true;
    TestStartEnvironment() = ReadEnvironment();
    std::error_code ignored;
    myImpl->folder = std::filesystem::current_path( ignored );
    myImpl->clockSource = ceng::CGlobalTimer::myImpl;
    myImpl->clockOffsetMs = ceng::CGlobalTimer::myOffSet;
    myImpl->clockPauseMs = ceng::CGlobalTimer::myPauseTime;
    myImpl->clockPaused = ceng::CGlobalTimer::myPause;
    myImpl->screenDirection = getScreenDirection();
    myImpl->camera = ceng::Gfx::myCamera;
    // Whatever an earlier test saved in the player's folder stays out of this one.
    myImpl->documents.reset( new CTempFolder );
    setenv( "QUILLO_DOCUMENTS", myImpl->documents->Path().c_str(), 1 );
}

void CTestIsolation::EndLeftoverTasks()
{
    // The tasks a script started, the cooperative threads (made with new, deleted by the pass
    // after their end) and the kernel they ran in: the next test starts with every task name
    // free, no thread and a kernel that has never been asked to quit.
    ceng::CTaskFactory::GetSingletonPtr()->DeleteStartedTasks();
    for( void ( *cleanup )() : LeftoverCleanups() )
        cleanup();
    if( ceng::CFakeThread::myAutoListPointerList != nullptr )
    {
        for( ceng::CFakeThread* thread : *ceng::CFakeThread::myAutoListPointerList )
            thread->Stop();
        ceng::CFakeThread::RunThreads( 0 );
    }
    delete ceng::CKernel::GetSingletonPtr();
    // The widgets an earlier test left on the desktop may hear through objects of its own
    // that are gone; the device record may point at its device and keep its sprite switch; a
    // focus loss it sent through the event bridge leaves the application timer paused, and
    // that timer counts from the clock of the test that made it.
    delete ceng::ui::CDesktopWidget::GetSingletonPtr();
    ceng::CSingleton<ceng::impl::CGlobalD3D>::Delete();
    ceng::CGlobalAppTimer::Delete();
}

void CTestIsolation::OnTestEnd( const ::testing::TestInfo& )
{
    mySDL_ClearAllEvent();
    unlockScreenDirection();
    setScreenDirection( myImpl->screenDirection );
    // A camera that went during the test left the graphics without one (or with the null
    // camera), and the one saved may have been that camera: a saved camera that can go is put
    // back only over a camera the test set.
    const bool savedStays = myImpl->camera == nullptr || myImpl->camera == ceng::ICamera::CreateNull();
    const bool testSetACamera = ceng::Gfx::myCamera != nullptr && !ceng::Gfx::myCamera->IsNull();
    if( savedStays || testSetACamera )
        ceng::Gfx::myCamera = myImpl->camera;
    ceng::CGlobalTimer::myImpl = myImpl->clockSource;
    ceng::CGlobalTimer::myOffSet = myImpl->clockOffsetMs;
    ceng::CGlobalTimer::myPauseTime = myImpl->clockPauseMs;
    ceng::CGlobalTimer::myPause = myImpl->clockPaused;
    myImpl->clockSource = nullptr;
    std::error_code ignored;
    std::filesystem::current_path( myImpl->folder, ignored );
    RestoreEnvironment( TestStartEnvironment() );
    TestStartEnvironment().clear();
    myImpl->documents.reset();
}

void CTestIsolation::AddLeftoverCleanup( void ( *cleanup )() )
{
    LeftoverCleanups().push_back( cleanup );
}

std::vector<std::string> CTestIsolation::EnvironmentAtStart()
{
    const Environment environment = TestStartEnvironment().empty() ? ReadEnvironment() : TestStartEnvironment();
    std::vector<std::string> entries;
    for( const auto& variable : environment )
        entries.push_back( variable.first + "=" + variable.second );
    return entries;
}

} // namespace testsupport
