#include <gtest/gtest.h>

#include "ceng/utils/string/cast.h"

using ceng::CastFromString;
using ceng::CastToString;
using ceng::TryCastFromString;

TEST( Cast, NumbersAreWrittenWithSixSignificantDigits )
{
    EXPECT_EQ( CastToString( 2.5 ), "2.5" );
    EXPECT_EQ( CastToString( 3.0f ), "3" );
    EXPECT_EQ( CastToString( 0.1 ), "0.1" );
    EXPECT_EQ( CastToString( 100000.0 ), "100000" );
    EXPECT_EQ( CastToString( 1234567.0 ), "1.23457e+06" );
    EXPECT_EQ( CastToString( 0.00001 ), "1e-05" );
    EXPECT_EQ( CastToString( true ), "1" );
    EXPECT_EQ( CastToString( -12 ), "-12" );
    EXPECT_EQ( CastToString( std::string( " as is " ) ), " as is " );
}

TEST( Cast, TextIsReadFromItsFront )
{
    EXPECT_EQ( CastFromString<int>( "12abc" ), 12 );
    EXPECT_EQ( CastFromString<int>( "  7" ), 7 );
    EXPECT_FLOAT_EQ( CastFromString<float>( "2.5e1" ), 25.0f );
    EXPECT_EQ( CastFromString<int>( "abc" ), 0 );
    EXPECT_EQ( CastFromString<std::string>( " x y " ), " x y " );
    EXPECT_TRUE( CastFromString<bool>( "1" ) );
    EXPECT_FALSE( CastFromString<bool>( "0" ) );
}

TEST( Cast, TextThatDoesNotParseLeavesTheValue )
{
    struct Case { const char* text; bool parses; bool after; };
    const Case cases[] = {
        { "1", true, true },
        { "0", true, false },
        { "true", false, true }, // words are not bools
        { "2", false, true },    // only 0 and 1 are bools
        { "", false, true },
    };
    for( const Case& c : cases )
    {
        bool flag = true;
        EXPECT_EQ( TryCastFromString( c.text, flag ), c.parses ) << c.text;
        EXPECT_EQ( flag, c.after ) << c.text;
    }

    int number = 5;
    EXPECT_FALSE( TryCastFromString( "abc", number ) );
    EXPECT_EQ( number, 5 );
}
