/*
 * Tests CSmartPtr, a reference-counting pointer whose counts live in a per-type CSmartPtrManager
 * singleton: a map from each raw pointer to the list of CSmartPtrImpl records of its holders.
 * Because counting is per raw pointer, CSmartPtrs built separately from the same raw pointer share
 * ownership, and the object is deleted when its last record goes. Records and Holders read that
 * map directly, so tests can check the holder counts. PointerTest::i moves by one for each
 * PointerTest made or deleted, and CNode::alive does the same for chains in which each node owns
 * its successor.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ceng/utils/smartptr/smartptr.h"
#include "ceng/tester/scenarios/smartptr_scenarios.h"

using ceng::CSmartPtr;
using ceng::CSmartPtrImpl;
using ceng::CSmartPtrManager;
using ceng::test::PointerTest;

namespace {

// The records registered for p, in registration order (empty when p is not a key).
template <class T>
std::vector<CSmartPtrImpl<T>*> Records( T* p )
{
    // The null key collects holders that were set to null.
    const auto& map = CSmartPtrManager<T>::GetSingletonPtr()->GetReferences().myDataMap;
    auto i = map.find( p );
    if( i == map.end() )
        return {};
    // Copying the records out keeps the result valid while later assignments change the map.
    return std::vector<CSmartPtrImpl<T>*>( i->second.begin(), i->second.end() );
}

template <class T>
size_t Holders( T* p )
{
    return Records( p ).size();
}

TEST( SmartPtr, IndependentWrapsOfOneRawPointerShareOwnership )
{
    // LeakSanitizer checks that the int went with the second holder.
    EXPECT_EQ( ceng::test::IndependentWrapsScenario(), "" );
}

TEST( SmartPtr, IndependentWrapsDeleteTheObjectOnlyWithTheLastHolder )
{
    // Counts are checked relative to the starting value, so objects left by other code do not
    // matter.
    const int start = PointerTest::i;
    PointerTest* raw = new PointerTest( 1 );
    {
        CSmartPtr<PointerTest> outer( raw );
        {
            // inner's release drops only its own record, and the object survives because outer
            // still holds it.
            CSmartPtr<PointerTest> inner( raw );
        }
        EXPECT_EQ( PointerTest::i, start + 1 );
    }
    EXPECT_EQ( PointerTest::i, start );
}

TEST( SmartPtr, AssigningWhatIsAlreadyHeldChangesNothing )
{
    const int start = PointerTest::i;
    PointerTest* raw = new PointerTest( 1 );
    CSmartPtr<PointerTest> only( raw );
    const auto before = Records( raw );

    // Assigning a pointer to itself, or the raw pointer it already holds, must keep the exact same
    // record pointer.
    only = only;
    only = raw;
    EXPECT_EQ( Records( raw ), before ) << "no record may be replaced";
    EXPECT_EQ( PointerTest::i, start + 1 );

    CSmartPtr<PointerTest> other( raw );
    const auto both = Records( raw );
    // Two holders of one object assigned to each other change neither record.
    only = other;
    other = only;
    EXPECT_EQ( Records( raw ), both );
    EXPECT_EQ( PointerTest::i, start + 1 );
}

TEST( SmartPtr, AssigningANewObjectToTheOnlyHolderDeletesTheOldOne )
{
    const int start = PointerTest::i;
    CSmartPtr<PointerTest> holder( new PointerTest( 1 ) );
    PointerTest* second = new PointerTest( 2 );
    // holder was the only holder of object 1, so this deletes 1, and the count stays at start + 1
    // for object 2.
    holder = second;
    EXPECT_EQ( PointerTest::i, start + 1 );
    EXPECT_EQ( holder->myValue, 2 );

    CSmartPtr<PointerTest> other( new PointerTest( 3 ) );
    // This deletes object 2, and holder joins other as a second record for object 3.
    holder = other;
    EXPECT_EQ( PointerTest::i, start + 1 );
    EXPECT_EQ( Holders( other.Get() ), 2u );
}

TEST( SmartPtr, AssigningNullToTheOnlyHolderDeletesAndRegistersUnderTheNullKey )
{
    const int start = PointerTest::i;
    PointerTest* raw = new PointerTest( 1 );
    CSmartPtr<PointerTest> holder( raw );
    const size_t nullHolders = Holders<PointerTest>( nullptr );

    // The object is deleted, raw's key goes from the map, and holder is recorded under the null
    // key.
    holder = static_cast<PointerTest*>( nullptr );
    EXPECT_EQ( PointerTest::i, start );
    EXPECT_EQ( Holders( raw ), 0u );
    EXPECT_EQ( Holders<PointerTest>( nullptr ), nullHolders + 1 );
    EXPECT_EQ( holder.Get(), nullptr );

    holder = static_cast<PointerTest*>( nullptr ); // already null: nothing
    CSmartPtr<PointerTest> empty;
    empty = static_cast<PointerTest*>( nullptr ); // empty and null compare equal: nothing
    EXPECT_EQ( Holders<PointerTest>( nullptr ), nullHolders + 1 );
}

TEST( SmartPtr, EmptyPointerRegistersNothingAndItsCopyIsANullHolder )
{
    const size_t nullHolders = Holders<int>( nullptr );
    // A default-constructed pointer registers nothing, but its copy is recorded under the null key
    // until it is destroyed.
    CSmartPtr<int> empty;
    EXPECT_EQ( Holders<int>( nullptr ), nullHolders );
    EXPECT_EQ( empty.Get(), nullptr );
    {
        CSmartPtr<int> copy( empty );
        EXPECT_EQ( Holders<int>( nullptr ), nullHolders + 1 );
        EXPECT_EQ( copy.Get(), nullptr );
    }
    EXPECT_EQ( Holders<int>( nullptr ), nullHolders );
}

TEST( SmartPtr, FreeIsHarmlessWhenRepeatedOrFollowedByDestruction )
{
    const int start = PointerTest::i;
    {
        CSmartPtr<PointerTest> holder( new PointerTest( 1 ) );
        // The first Free deletes the object; the second Free and the destructor delete nothing
        // more.
        holder.Free();
        EXPECT_EQ( PointerTest::i, start );
        holder.Free();
        EXPECT_EQ( holder.operator->(), nullptr );
    }
    EXPECT_EQ( PointerTest::i, start );
}

TEST( SmartPtr, ReleasingAnyOfManyThousandHoldersKeepsTheCountRight )
{
    // More holders than any fixed walking bound: the newest record sits far down the list.
    const int start = PointerTest::i;
    PointerTest* raw = new PointerTest( 1 );
    std::vector<std::unique_ptr<CSmartPtr<PointerTest> > > holders;
    // 10001 holders of one pointer, each adding a record to the same list.
    for( int k = 0; k < 10001; ++k )
        holders.push_back( std::make_unique<CSmartPtr<PointerTest> >( raw ) );

    // This releases the newest record, which sits at the far end of the list.
    holders.back().reset();
    EXPECT_EQ( Holders( raw ), 10000u );
    holders.pop_back();
    // The object lives on while one holder remains and goes only with the final clear.
    while( holders.size() > 1 )
        holders.pop_back();
    EXPECT_EQ( PointerTest::i, start + 1 );
    holders.clear();
    EXPECT_EQ( PointerTest::i, start );
}

// A chain that owns its successor, as sprites own children and XML nodes own their subtrees.
struct CNode
{
    explicit CNode( int value ) : myValue( value ) { ++alive; }
    ~CNode() { --alive; }

    int myValue;
    CSmartPtr<CNode> myNext;
    static inline int alive = 0;
};

TEST( SmartPtr, StepsAlongAChainItsOnlyHolderOwns )
{
    CSmartPtr<CNode> cursor( new CNode( 0 ) );
    // Assigning a raw new node makes myNext its only holder.
    cursor->myNext = new CNode( 1 );
    cursor->myNext->myNext = new CNode( 2 );
    ASSERT_EQ( CNode::alive, 3 );

    // The next node is held only by the member of the node being released.
    cursor = cursor->myNext;
    EXPECT_EQ( CNode::alive, 2 );
    EXPECT_EQ( cursor->myValue, 1 );
    // Get gives a raw pointer, so cursor registers as a second holder of node 2 before node 1, and
    // with it node 1's myNext, is released.
    cursor = cursor->myNext.Get();
    EXPECT_EQ( CNode::alive, 1 );
    EXPECT_EQ( cursor->myValue, 2 );
}

TEST( SmartPtr, ReleasingAChainDeletesItFromInsideDestructors )
{
    {
        CSmartPtr<CNode> head( new CNode( 0 ) );
        CNode* last = head.Get();
        for( int k = 1; k < 50; ++k )
        {
            last->myNext = new CNode( k );
            last = last->myNext.Get();
        }
        EXPECT_EQ( CNode::alive, 50 );
    }
    EXPECT_EQ( CNode::alive, 0 );
}

TEST( SmartPtrScenario, ReplacingTheHeldObjectTwentyFiveTimes )
{
    // Each scenario returns an empty string when none of its checks fail.
    EXPECT_EQ( ceng::test::ReplaceHeldObjectScenario( 25 ), "" );
}

TEST( SmartPtrScenario, CopiedListHoldsItsOwnRecords )
{
    EXPECT_EQ( ceng::test::CopiedListScenario( 5 ), "" );
}

TEST( SmartPtrScenario, TwoDimensionalArraysCopiedResizedAndCropped )
{
    EXPECT_EQ( ceng::test::GridScenario(), "" );
}

} // namespace
