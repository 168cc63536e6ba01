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

// A level of thousands of distinct pictures: each use and release finds its own entry among
// all the others, whatever order they come in.
TEST_F( TextureManager, ManyDistinctEntriesEachCountAndGoOnTheirOwn )
{
    const int entries = 3000;
    std::vector<int> records( entries );
    auto name = []( int i ) { return "picture" + std::to_string( i ) + ".png"; };
    for( int i = 0; i < entries; ++i )
        Cache().AddNew( name( i ), &records[ i ], i % 7 == 0 );
    // Every third entry gets a second user; released from the last entry back to the first,
    // each entry once.
    for( int i = 0; i < entries; i += 3 )
        EXPECT_TRUE( Cache().AddUse( &records[ i ] ) ) << i;
    std::vector<int*> gone;
    size_t stay = 0;
    for( int i = entries - 1; i >= 0; --i )
    {
        Cache().ReleasePointer( &records[ i ] );
        const bool used = i % 3 == 0;
        const bool kept = i % 7 == 0;
        if( !used && !kept )
            gone.push_back( &records[ i ] );
        else
            ++stay;
        ASSERT_EQ( Cache().GetCount( name( i ) ), used ? 1 : 0 ) << i;
        ASSERT_EQ( Cache().HasFile( name( i ) ), used || kept ) << i;
        if( i > 0 )
        {
            ASSERT_EQ( Cache().GetCount( name( i - 1 ) ), ( i - 1 ) % 3 == 0 ? 2 : 1 ) << i << ": a neighbour untouched";
        }
    }
    EXPECT_EQ( theDisposed, gone ) << "each disposed of at its own last release, in release order";
    EXPECT_FALSE( Cache().AddUse( gone.front() ) ) << "a disposed entry is not found by its pointer";
    EXPECT_EQ( Cache().Files().size(), stay );
}

// One pointer added under two names: uses and releases count on the first entry in name
// order, and on the second once the first has gone.
TEST_F( TextureManager, APointerUnderTwoNamesCountsOnTheFirstInNameOrder )
{
    Cache().AddNew( "b.png", &a, false );
    Cache().AddNew( "a.png", &a, false );
    EXPECT_TRUE( Cache().AddUse( &a ) );
    EXPECT_EQ( Cache().GetCount( "a.png" ), 2 );
    EXPECT_EQ( Cache().GetCount( "b.png" ), 1 );
    Cache().ReleasePointer( &a );
    Cache().ReleasePointer( &a );
    EXPECT_FALSE( Cache().HasFile( "a.png" ) );
    EXPECT_EQ( Cache().GetCount( "b.png" ), 1 );
    Cache().ReleasePointer( &a );
    EXPECT_FALSE( Cache().HasFile( "b.png" ) );
    EXPECT_EQ( theDisposed, ( std::vector<int*>{ &a, &a } ) );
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
