/*
 * Checks the singleton templates. The scenario functions return an empty string when the
 * CStaticSingleton and CSingleton behaviours hold. CSingletonPtr gives one shared instance of a
 * plain class until Delete is called. A forked child process shows which kind of singleton is
 * destroyed at exit.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "ceng/designpatterns/singleton.h"
#include "ceng/tester/scenarios/singleton_scenarios.h"

namespace {

struct CPlain
{
    int counter = 1;
};

TEST( StaticSingleton, IsMadeOnceAndRemadeAfterDeletionOrAnEndOfADirectObject )
{
    EXPECT_EQ( ceng::test::StaticSingletonScenario(), "" );
}

TEST( Singleton, DeleteEndsTheObjectAndNextUseMakesAFreshOne )
{
    ceng::test::CSingletonTest::Delete(); // never made: nothing happens
    EXPECT_EQ( ceng::test::SingletonScenario(), "" );
}

TEST( SingletonPtr, WorksForAClassWithoutASingletonBase )
{
    CPlain* first = ceng::CSingletonPtr<CPlain>::GetSingletonPtr();
    EXPECT_EQ( first, ceng::CSingletonPtr<CPlain>::GetSingletonPtr() );
    first->counter = 5;
    ceng::CSingletonPtr<CPlain>::Delete();
    // After Delete, the next call creates a fresh object with the default counter, not the changed
    // one.
    EXPECT_EQ( ceng::CSingletonPtr<CPlain>::GetSingletonPtr()->counter, 1 );
}

// At exit a singleton is destroyed exactly once and a static singleton not at all.
int g_exitPipe = -1;

struct CExitProbe : public ceng::CSingleton<CExitProbe>
{
    // This writes one letter to the pipe, so the parent can see which destructors ran in the
    // child.
    ~CExitProbe() override { (void)!write( g_exitPipe, "S", 1 ); }
};

struct CStaticExitProbe : public ceng::CStaticSingleton<CStaticExitProbe>
{
    ~CStaticExitProbe() override { (void)!write( g_exitPipe, "T", 1 ); }
};

TEST( Singleton, ExitDestroysSingletonsButNotStaticOnes )
{
    int fds[ 2 ];
    ASSERT_EQ( pipe( fds ), 0 );
    // The fork lets std::exit run exit-time destruction in a separate process, without ending the
    // test runner.
    const pid_t child = fork();
    ASSERT_GE( child, 0 );
    if( child == 0 )
    {
        close( fds[ 0 ] );
        g_exitPipe = fds[ 1 ];
        CExitProbe::GetSingletonPtr();
        CStaticExitProbe::GetSingletonPtr();
        std::exit( 0 );
    }
    close( fds[ 1 ] );
    std::string destroyed;
    char c;
    // The loop reads until the child's exit closes its write end. The parent closed its own copy
    // of that end above, without which read would never see end of file.
    while( read( fds[ 0 ], &c, 1 ) == 1 )
        destroyed += c;
    close( fds[ 0 ] );
    int status = 0;
    waitpid( child, &status, 0 );
    // Only "S" arrives: the CSingleton was destroyed once, and the static singleton's destructor
    // never ran.
    EXPECT_EQ( destroyed, "S" );
}

} // namespace
