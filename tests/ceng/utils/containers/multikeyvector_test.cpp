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
