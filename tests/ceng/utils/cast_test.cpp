/*
 * Checks the string cast helpers. CastToString writes values as a default stream does,
 * CastFromString reads a value from the front of a text, and TryCastFromString also reports
 * whether anything parsed, leaving the target untouched when nothing did. TryCastWholeString
 * accepts the text only as one number that fits its type. The last two tests use
 * std::istringstream as the reference: for each text the helper must agree with a stream both on
 * success and on the value read, including the sign of a zero.
 */
#include <gtest/gtest.h>

#include <cmath>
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
    // 100000 has exactly six digits, so it stays in fixed form.
    EXPECT_EQ( CastToString( 100000.0 ), "100000" );
    // Six significant digits round 1234567 to 1.23457, which forces exponent form.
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
    // With nothing to read the result is 0.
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
        // Starting at true shows whether a failed parse left the value alone.
        bool flag = true;
        EXPECT_EQ( TryCastFromString( c.text, flag ), c.parses ) << c.text;
        EXPECT_EQ( flag, c.after ) << c.text;
    }

    int number = 5;
    EXPECT_FALSE( TryCastFromString( "abc", number ) );
    // Nothing parsed, so the target keeps the 5 it held.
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
        // Every failing case expects 7 afterwards, so a failure never writes the target.
        unsigned int value = 7u;
        EXPECT_EQ( ceng::TryCastWholeString( c.text, value ), c.parses ) << c.why;
        EXPECT_EQ( value, c.value ) << c.why;
    }
    int signedValue = 0;
    EXPECT_TRUE( ceng::TryCastWholeString( "-12", signedValue ) );
    EXPECT_EQ( signedValue, -12 );
    // 2147483648 is one past the largest 32-bit int.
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
        // 77 stands for "nothing parsed": when the stream fails, the helper must leave its own 77
        // in place.
        int expected = 77;
        int streamed = 0;
        // The stream's own success flag decides the expected outcome, so no case's result is
        // written by hand.
        const bool streamParses = static_cast<bool>( stream >> streamed );
        if( streamParses )
            expected = streamed;
        int value = 77;
        // The text is shown in quotes so that blanks and empty texts are visible in a failure
        // message.
        EXPECT_EQ( TryCastFromString( std::string( text ), value ), streamParses ) << '"' << text << '"';
        EXPECT_EQ( value, expected ) << '"' << text << '"';
    }
}

TEST( Cast, AFloatIsReadFromItsFrontAsAStreamReadsIt )
{
    const std::string texts[] = {
        "12", "-12", "+12", "0", "-0", "007", "000.5", "00", "0e5", "  \t\n\v\f\r4.25", "12abc", "12 34",
        "3.9", ".5", "-.5", "+.5", "5.", "1.2.3", "1e3", "1E3", "1e+3", "1e-3", "2.5e1x", "1e", "1e+", "1e-",
        "1ee3", "1e3e4", "1e3.5", "e3", ".e3", ".", "-", "+", "+-5", "--5", "+ 5", "0x1F", "0x1p3", "nan",
        "inf", "-inf", "infinity", "3.4028234e38", "3.5e38", "-3.5e38", "1e39", "1e-40", "1e-50",
        "16777217", "0.1", "123456789012345678901234567890", "", " ", "abc", "\xC2\xA0" "5", "1,5",
        // Runs of digits longer than any buffer: the stream reads them whole.
        "0." + std::string( 5000, '0' ) + "1" + std::string( 3000, '9' ), "1" + std::string( 40, '0' ),
        std::string( 3000, '0' ) + "2.5",
    };
    for( const std::string& text : texts )
    {
        std::istringstream stream( text );
        float expected = 77.0f;
        float streamed = 0.0f;
        const bool streamParses = static_cast<bool>( stream >> streamed );
        if( streamParses )
            expected = streamed;
        float value = 77.0f;
        // Only the first 40 characters are shown, so the long digit runs do not flood the output.
        const std::string shown = '"' + text.substr( 0, 40 ) + '"';
        EXPECT_EQ( TryCastFromString( text, value ), streamParses ) << shown;
        EXPECT_EQ( value, expected ) << shown;
        // EXPECT_EQ treats -0 and 0 as equal, so the sign is compared separately.
        EXPECT_EQ( std::signbit( value ), std::signbit( expected ) ) << shown;
    }
}
