#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceng/gfx/d3d/texturemanager.h"
#include "support/own_process.h"

namespace {

// Records every disposal instead of freeing anything.
std::vector<int*> theDisposed;

struct CRecordingReleaser
{
    void operator()( int* pointer ) const { theDisposed.push_back( pointer ); }
};

typedef ceng::CTextureManager<int*, CRecordingReleaser> CCache;

class TextureManager : public ::testing::Test
{
protected:
    void SetUp() override { theDisposed.clear(); }
    void TearDown() override { CCache::Delete(); }

    CCache& Cache() { return *CCache::GetSingletonPtr(); }

    int a = 0;
    int b = 0;
};

TEST_F( TextureManager, CountsUsesAndDisposesAtTheLastRelease )
{
    Cache().AddNew( "a.png", &a, false );
    EXPECT_EQ( Cache().GetPointer( "a.png" ), &a );
    EXPECT_EQ( Cache().GetCount( "a.png" ), 2 );
    Cache().ReleasePointer( &a );
    EXPECT_TRUE( Cache().HasFile( "a.png" ) );
    EXPECT_TRUE( theDisposed.empty() );
    Cache().ReleasePointer( &a );
    EXPECT_FALSE( Cache().HasFile( "a.png" ) );
    EXPECT_EQ( theDisposed, std::vector<int*>{ &a } );
}

TEST_F( TextureManager, AddingAKnownFileKeepsTheOldEntry )
{
    Cache().AddNew( "a.png", &a, false );
    Cache().AddNew( "a.png", &b, true );
    EXPECT_EQ( Cache().GetPointer( "a.png" ), &a );
    EXPECT_EQ( Cache().GetCount( "a.png" ), 2 );
    EXPECT_TRUE( theDisposed.empty() ) << "the refused pointer is neither stored nor disposed of";
}

TEST_F( TextureManager, UnknownNamesAndPointers )
{
    EXPECT_EQ( Cache().GetPointer( "missing.png" ), nullptr );
    EXPECT_FALSE( Cache().HasFile( "missing.png" ) );
    EXPECT_EQ( Cache().GetCount( "missing.png" ), 0 );
    Cache().UnloadFile( "missing.png" );
    Cache().ReleasePointer( nullptr );
    EXPECT_TRUE( theDisposed.empty() );
    Cache().ReleasePointer( &b );
    EXPECT_EQ( theDisposed, std::vector<int*>{ &b } ) << "a pointer the cache does not hold goes at once";
}

TEST_F( TextureManager, KeptEntriesStayAtZeroUntilUnloaded )
{
    Cache().AddNew( "a.png", &a, true );
    Cache().ReleasePointer( &a );
    EXPECT_TRUE( Cache().HasFile( "a.png" ) );
    EXPECT_EQ( Cache().GetCount( "a.png" ), 0 );
    Cache().UnloadFile( "a.png" );
    EXPECT_FALSE( Cache().HasFile( "a.png" ) );
    EXPECT_EQ( theDisposed, std::vector<int*>{ &a } );
}

TEST_F( TextureManager, UsersOfADestroyedCacheDisposeOfTheirPointerOnce )
{
    Cache().AddNew( "a.png", &a, false );
    Cache().GetPointer( "a.png" );
    CCache::Delete();
    EXPECT_TRUE( theDisposed.empty() ) << "destroying the cache disposes of nothing";

    Cache().ReleasePointer( &a );
    EXPECT_TRUE( theDisposed.empty() ) << "the other user still holds it";
    Cache().ReleasePointer( &a );
    EXPECT_EQ( theDisposed, std::vector<int*>{ &a } );
}

// The exit's own deletion of the cache is what is looked at: the process must end cleanly.
TEST( TextureManagerAtExit, ACacheStillInUseHandsItsUsesOverAfterAnEarlierCacheDid )
{
    if( testsupport::RanInOwnProcess() )
        return;
    static int earlier = 0;
    static int kept = 0;
    CCache::GetSingletonPtr()->AddNew( "a.png", &earlier, false );
    CCache::Delete(); // the table of an earlier cache's uses is made now, after the slot
    CCache::GetSingletonPtr()->AddNew( "kept.png", &kept, false );
    EXPECT_TRUE( CCache::GetSingletonPtr()->HasFile( "kept.png" ) ) << "in use when the process ends";
}

} // namespace
