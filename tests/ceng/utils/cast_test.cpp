#include <gtest/gtest.h>

#include <sstream>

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

TEST( Cast, AWholeStringIsOneNumberThatFitsOrNothing )
{
    struct Case { const char* text; bool parses; unsigned int value; const char* why; };
    const Case cases[] = {
        { "24", true, 24u, "plain decimal" },
        { " 24 ", true, 24u, "blanks around it" },
        { "4294967295", true, 4294967295u, "the largest that fits" },
        { "4294967296", false, 7u, "one more does not fit" },
        { "99999999999999999999", false, 7u, "far too large" },
        { "-1", false, 7u, "no sign for an unsigned number" },
        { "24.9e3", false, 7u, "a fraction is left over" },
        { "nan", false, 7u, "no number" },
        { "", false, 7u, "nothing" },
        { "12abc", false, 7u, "text after it" },
    };
    for( const Case& c : cases )
    {
        unsigned int value = 7u;
        EXPECT_EQ( ceng::TryCastWholeString( c.text, value ), c.parses ) << c.why;
        EXPECT_EQ( value, c.value ) << c.why;
    }
    int signedValue = 0;
    EXPECT_TRUE( ceng::TryCastWholeString( "-12", signedValue ) );
    EXPECT_EQ( signedValue, -12 );
    EXPECT_FALSE( ceng::TryCastWholeString( "2147483648", signedValue ) ) << "past the largest int";
}

TEST( Cast, AnIntIsReadFromItsFrontAsAStreamReadsIt )
{
    const char* const texts[] = {
        "12", "-12", "+12", "0", "-0", "007", "  \t\n\v\f\r42", "12abc", "12 34", "3.9", "1e3",
        "2147483647", "-2147483648", "2147483648", "-2147483649", "99999999999999999999",
        "", " ", "abc", "+", "-", "+-5", "-+5", "--5", "++5", "+ 5", "- 5", "0x1F", "\xC2\xA0" "5",
    };
    for( const char* text : texts )
    {
        std::istringstream stream( text );
        int expected = 77;
        int streamed = 0;
        const bool streamParses = static_cast<bool>( stream >> streamed );
        if( streamParses )
            expected = streamed;
        int value = 77;
        EXPECT_EQ( TryCastFromString( std::string( text ), value ), streamParses ) << '"' << text << '"';
        EXPECT_EQ( value, expected ) << '"' << text << '"';
    }
}
