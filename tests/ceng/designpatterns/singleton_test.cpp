#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "ceng/designpatterns/singleton.h"

namespace {

int g_staticConstructions = 0;

struct CCountedStatic : public ceng::CStaticSingleton<CCountedStatic>
{
    CCountedStatic() { ++g_staticConstructions; }
    int counter = 1;
};

struct CCounted : public ceng::CSingleton<CCounted>
{
    int counter = 1;
};

struct CPlain
{
    int counter = 1;
};

TEST( StaticSingleton, IsMadeOnceAndRemadeAfterDeletion )
{
    CCountedStatic* first = CCountedStatic::GetSingletonPtr();
    EXPECT_EQ( first, CCountedStatic::GetSingletonPtr() );
    EXPECT_EQ( g_staticConstructions, 1 );

    first->counter++;
    EXPECT_EQ( CCountedStatic::GetSingletonPtr()->counter, 2 );

    delete first;
    EXPECT_EQ( CCountedStatic::GetSingletonPtr()->counter, 1 );
    EXPECT_EQ( g_staticConstructions, 2 );
}

TEST( StaticSingleton, DestroyingADirectlyMadeObjectClearsTheInstance )
{
    CCountedStatic* shared = CCountedStatic::GetSingletonPtr();
    shared->counter = 7;
    {
        CCountedStatic local;
    }
    delete shared;
    // The slot was cleared by the local object's destructor, so a fresh one is made.
    EXPECT_NE( CCountedStatic::GetSingletonPtr(), nullptr );
    EXPECT_EQ( CCountedStatic::GetSingletonPtr()->counter, 1 );
}

TEST( Singleton, DeleteEndsTheObjectAndNextUseMakesAFreshOne )
{
    CCounted::Delete(); // never made: nothing happens
    CCounted* first = CCounted::GetSingletonPtr();
    first->counter++;
    EXPECT_EQ( CCounted::GetSingletonPtr()->counter, 2 );

    CCounted::Delete();
    CCounted::Delete();
    EXPECT_EQ( CCounted::GetSingletonPtr()->counter, 1 );
}

TEST( SingletonPtr, WorksForAClassWithoutASingletonBase )
{
    CPlain* first = ceng::CSingletonPtr<CPlain>::GetSingletonPtr();
    EXPECT_EQ( first, ceng::CSingletonPtr<CPlain>::GetSingletonPtr() );
    first->counter = 5;
    ceng::CSingletonPtr<CPlain>::Delete();
    EXPECT_EQ( ceng::CSingletonPtr<CPlain>::GetSingletonPtr()->counter, 1 );
}

// At exit a singleton is destroyed exactly once and a static singleton not at all.
int g_exitPipe = -1;

struct CExitProbe : public ceng::CSingleton<CExitProbe>
{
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
    while( read( fds[ 0 ], &c, 1 ) == 1 )
        destroyed += c;
    close( fds[ 0 ] );
    int status = 0;
    waitpid( child, &status, 0 );
    EXPECT_EQ( destroyed, "S" );
}

} // namespace
