/*
 * Tests for CMultiKeyVector, which keeps values in insertion order, each with a key. A lookup by
 * key gives the first value inserted under that key, and later duplicates are reachable only by
 * position. GetKey returns a key only at the position that first had it, and "" elsewhere or past
 * the end. InsertNew adds a value only when its key is not yet present.
 */
#include <gtest/gtest.h>

#include <string>

#include "ceng/utils/containers/multikeyvector.h"

using ceng::CMultiKeyVector;

TEST( MultiKeyVector, RepeatedKeyKeepsItsFirstValue )
{
    CMultiKeyVector<std::string, std::string> values;
    values.Insert( "a", "x" );
    values.Insert( "b", "y" );
    values.Insert( "a", "z" );

    EXPECT_EQ( values.Size(), 3u );
    EXPECT_EQ( values[ "a" ], "x" );
    EXPECT_EQ( values[ "b" ], "y" );
    EXPECT_EQ( values.At( 2 ), "z" );

    EXPECT_EQ( values.GetKey( 0 ), "a" );
    EXPECT_EQ( values.GetKey( 1 ), "b" );
    // Position 2 holds the second "a", which has no key of its own, so it gives "" just as
    // position 7 past the end does.
    EXPECT_EQ( values.GetKey( 2 ), "" );
    EXPECT_EQ( values.GetKey( 7 ), "" );

    EXPECT_TRUE( values.HasKey( "a" ) );
    EXPECT_FALSE( values.HasKey( "c" ) );
}

TEST( MultiKeyVector, ValuesStayInInsertionOrderAndCanChange )
{
    CMultiKeyVector<std::string, int> values;
    values.Insert( "z", 1 );
    values.Insert( "a", 2 );
    EXPECT_EQ( values.At( 0 ), 1 );
    EXPECT_EQ( values.At( 1 ), 2 );
    values[ "a" ] = 5;
    EXPECT_EQ( values.At( 1 ), 5 );
}

// Few values are found by a look along them, more through an index made once they pass a
// count: each key, the empty one among the unkeyed repeats too, is found the same either way.
TEST( MultiKeyVector, KeysAreFoundWhateverTheCount )
{
    // With "last" added the totals are 5, 10, 11, 12 and 45 values, so every lookup is tried both
    // with few values and with many.
    for( const int more : { 0, 5, 6, 7, 40 } )
    {
        SCOPED_TRACE( more );
        CMultiKeyVector<std::string, int> values;
        values.Insert( "a", 0 );
        values.Insert( "a", 1 );
        values.Insert( "", 2 );
        values.Insert( "", 3 );
        for( int i = 0; i < more; ++i )
            values.Insert( "k" + std::to_string( i ), 10 + i );
        EXPECT_FALSE( values.InsertNew( "a", 99 ) );
        // Once the empty key has been inserted it counts as present, and InsertNew refuses it like
        // any other key.
        EXPECT_FALSE( values.InsertNew( "", 99 ) );
        EXPECT_TRUE( values.InsertNew( "last", 4 ) );
        EXPECT_FALSE( values.InsertNew( "last", 99 ) );

        ASSERT_EQ( values.Size(), static_cast<unsigned int>( 5 + more ) );
        EXPECT_EQ( values[ "a" ], 0 );
        EXPECT_EQ( values[ "" ], 2 );
        EXPECT_EQ( values[ "last" ], 4 );
        // Positions 1 and 3 hold repeats and give "", which GetKey alone cannot tell apart from
        // the real empty key at position 2.
        EXPECT_EQ( values.GetKey( 1 ), "" );
        EXPECT_EQ( values.GetKey( 3 ), "" );
        EXPECT_EQ( values.GetKey( values.Size() - 1 ), "last" );
        for( int i = 0; i < more; ++i )
            EXPECT_EQ( *values.Find( "k" + std::to_string( i ) ), 10 + i );
        EXPECT_TRUE( values.HasKey( "" ) );
        EXPECT_FALSE( values.HasKey( "b" ) );
        // k<more was never inserted, so Find gives nullptr.
        EXPECT_EQ( values.Find( "k" + std::to_string( more ) ), nullptr );
    }
}

// Without an empty key inserted, the empty key is not found, however many values.
TEST( MultiKeyVector, EmptyKeyIsFoundOnlyOnceInserted )
{
    for( const int count : { 2, 20 } )
    {
        SCOPED_TRACE( count );
        CMultiKeyVector<std::string, int> values;
        for( int i = 0; i < count; ++i )
            values.Insert( "same", i );
        // Twenty repeats of one key must not make "" look present among the unkeyed positions.
        EXPECT_FALSE( values.HasKey( "" ) );
        EXPECT_EQ( values[ "same" ], 0 );
    }
}
