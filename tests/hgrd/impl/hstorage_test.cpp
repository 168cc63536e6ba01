/*
 * Checks HChain, a chain of item pointers with N slots: unlinked items leave gaps that iteration,
 * front() and size() skip, and later pushes fill those gaps while keeping the order. A push is
 * refused once N items are live.
 */
#include <gtest/gtest.h>

#include <vector>

#include "hgrd/src/impl/hstorage.h"

namespace {

struct CItem
{
    int id;
    int chainSlot = -1;
};

// Lists the ids in iteration order, so each comparison checks both which items are live and their
// order.
template <int N>
std::vector<int> Ids( const HChain<CItem, N>& chain )
{
    std::vector<int> ids;
    for( const CItem* item : chain )
        ids.push_back( item->id );
    return ids;
}

} // namespace

TEST( HgrdChain, KeepsOrderThroughGapsAndClosingThem )
{
    CItem items[ 8 ];
    for( int i = 0; i < 8; ++i )
        items[ i ].id = i;
    HChain<CItem, 5> chain;
    for( int i = 0; i < 5; ++i )
        ASSERT_TRUE( chain.PushBack( &items[ i ] ) );

    // Unlinks the first and a middle item, leaving gaps at the front and inside the chain.
    chain.Unlink( &items[ 0 ] );
    chain.Unlink( &items[ 3 ] );
    EXPECT_EQ( Ids( chain ), ( std::vector<int>{ 1, 2, 4 } ) );
    EXPECT_EQ( chain.front(), &items[ 1 ] ) << "the front skips the gap";
    EXPECT_EQ( chain.size(), 3u );

    // The slots are used up: the next pushes close the gaps first, keeping the order.
    ASSERT_TRUE( chain.PushBack( &items[ 5 ] ) );
    ASSERT_TRUE( chain.PushBack( &items[ 6 ] ) );
    EXPECT_EQ( Ids( chain ), ( std::vector<int>{ 1, 2, 4, 5, 6 } ) );
    EXPECT_FALSE( chain.PushBack( &items[ 7 ] ) ) << "five live items fill five slots";
    EXPECT_EQ( Ids( chain ), ( std::vector<int>{ 1, 2, 4, 5, 6 } ) ) << "a refused push changes nothing";

    // Unlinking during a walk, behind the walk, is allowed.
    for( auto it = chain.begin(); it != chain.end(); )
    {
        CItem* item = *it;
        // Steps past the item before unlinking it, so the removal lies behind the walk; from 1, 2,
        // 4, 5, 6 this drops 2, 4 and 6.
        ++it;
        if( item->id % 2 == 0 )
            chain.Unlink( item );
    }
    EXPECT_EQ( Ids( chain ), ( std::vector<int>{ 1, 5 } ) );
    chain.Unlink( &items[ 1 ] );
    chain.Unlink( &items[ 5 ] );
    EXPECT_TRUE( chain.empty() );
    EXPECT_EQ( chain.front(), nullptr );
}
