/*
 * Tests for CAnyContainer, a holder of one value of any type, and the free casts over it. GetValue
 * gives the held value as text. CAnyContainerCast returns the held value directly when the asked
 * type matches, and otherwise reads the asked type from that text, falling back to the type's
 * default. CAnyContainerCasto gives a pointer only for the exact held type. The tests also fix the
 * text form of each basic type, the opaque black fallback for colours, and that copies hold their
 * own value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceng/utils/containers/anycontainer.h"

using ceng::CAnyContainer;
using ceng::CAnyContainerCast;
using ceng::CAnyContainerCasto;
using Color = ceng::CColor<unsigned char>;

TEST( AnyContainer, TextForms )
{
    // The why text is streamed into each failure so a failing row in the loop can be told apart.
    struct Case { CAnyContainer value; const char* text; const char* why; };
    // The float rows fix six significant digits: 0.1f prints as 0.1 rather than its full binary
    // value, while 1234567 needs seven digits and so becomes 1.23457e+06.
    const Case cases[] = {
        { CAnyContainer( std::string( " as is " ) ), " as is ", "string" },
        { CAnyContainer( "literal" ), "literal", "string literal" },
        { CAnyContainer( -42 ), "-42", "int" },
        { CAnyContainer( 4294967295u ), "4294967295", "unsigned int" },
        { CAnyContainer( 0.25f ), "0.25", "float" },
        { CAnyContainer( 0.1f ), "0.1", "float with six digits" },
        { CAnyContainer( 1234567.0f ), "1.23457e+06", "large float" },
        { CAnyContainer( true ), "1", "true" },
        { CAnyContainer( false ), "0", "false" },
        { CAnyContainer( Color( 1, 2, 3, 4 ) ), "", "colour has no text" },
        { CAnyContainer(), "", "empty" },
    };
    for( const Case& c : cases )
        EXPECT_EQ( c.value.GetValue(), c.text ) << c.why;
}

TEST( AnyContainer, CastOfTheHeldTypeGivesTheValue )
{
    EXPECT_EQ( CAnyContainerCast<int>( CAnyContainer( -7 ) ), -7 );
    EXPECT_EQ( CAnyContainerCast<unsigned int>( CAnyContainer( 3000000000u ) ), 3000000000u );
    // Read back from its text "1.23457e+06" this value would be 1234570, so a matching type must
    // skip the text to come back exact.
    EXPECT_EQ( CAnyContainerCast<float>( CAnyContainer( 1234567.0f ) ), 1234567.0f );
    EXPECT_EQ( CAnyContainerCast<bool>( CAnyContainer( true ) ), true );
    EXPECT_EQ( CAnyContainerCast<std::string>( CAnyContainer( "a b" ) ), "a b" );
    EXPECT_EQ( CAnyContainerCast<Color>( CAnyContainer( Color( 9, 8, 7, 6 ) ) ), Color( 9, 8, 7, 6 ) );
}

TEST( AnyContainer, CastOfAnotherTypeGoesThroughText )
{
    EXPECT_EQ( CAnyContainerCast<int>( CAnyContainer( "42" ) ), 42 );
    // The text "3.75" is read as an integer only up to the dot, giving 3 and not 4.
    EXPECT_EQ( CAnyContainerCast<int>( CAnyContainer( 3.75f ) ), 3 );
    // true is held as the text "1", which reads as 1.
    EXPECT_EQ( CAnyContainerCast<int>( CAnyContainer( true ) ), 1 );
    EXPECT_EQ( CAnyContainerCast<unsigned int>( CAnyContainer( "4294967295" ) ), 4294967295u );
    EXPECT_FLOAT_EQ( CAnyContainerCast<float>( CAnyContainer( "0.5" ) ), 0.5f );
    EXPECT_FLOAT_EQ( CAnyContainerCast<float>( CAnyContainer( 12 ) ), 12.0f );
    EXPECT_EQ( CAnyContainerCast<std::string>( CAnyContainer( 7 ) ), "7" );
    EXPECT_EQ( CAnyContainerCast<std::string>( CAnyContainer( 0.5f ) ), "0.5" );
    EXPECT_FALSE( CAnyContainerCast<bool>( CAnyContainer( "0" ) ) );
    EXPECT_TRUE( CAnyContainerCast<bool>( CAnyContainer( "1" ) ) );
    EXPECT_TRUE( CAnyContainerCast<bool>( CAnyContainer( 1 ) ) );
}

TEST( AnyContainer, TextThatDoesNotParseGivesTheDefault )
{
    // "abc" does not parse as an int, so the int default 0 comes back.
    EXPECT_EQ( CAnyContainerCast<int>( CAnyContainer( "abc" ) ), 0 );
    EXPECT_FALSE( CAnyContainerCast<bool>( CAnyContainer( "true" ) ) ); // bools read only 0 and 1
    // The int 2 gives the text "2", which is neither 0 nor 1, so the bool read falls back to
    // false.
    EXPECT_FALSE( CAnyContainerCast<bool>( CAnyContainer( 2 ) ) );
    EXPECT_EQ( CAnyContainerCast<int>( CAnyContainer() ), 0 );
    // A colour's text is "", so asking for a string yields "" and not any form of its channels.
    EXPECT_EQ( CAnyContainerCast<std::string>( CAnyContainer( Color() ) ), "" );
}

TEST( AnyContainer, ColourComesOnlyFromAHeldColour )
{
    const Color black( 0, 0, 0, 255 );
    // Neither an unsigned whose bits could be taken as channels nor text of four numbers is read
    // as a colour: both fall back to opaque black.
    EXPECT_EQ( CAnyContainerCast<Color>( CAnyContainer( 0x12345678u ) ), black );
    EXPECT_EQ( CAnyContainerCast<Color>( CAnyContainer( "255 0 0 255" ) ), black );
    EXPECT_EQ( CAnyContainerCast<Color>( CAnyContainer() ), black );
}

TEST( AnyContainer, GetValueParsesIntoTheOutput )
{
    int number = 5;
    // The text comes back unchanged, and the output is read from it only as far as it parses, so
    // "12abc" sets 12.
    EXPECT_EQ( CAnyContainer( "12abc" ).GetValue( number ), "12abc" );
    EXPECT_EQ( number, 12 );
    EXPECT_EQ( CAnyContainer( "abc" ).GetValue( number ), "abc" );
    EXPECT_EQ( number, 12 ) << "text that does not parse leaves the output";

    std::string text = "old";
    EXPECT_EQ( CAnyContainer( 0.5f ).GetValue( text ), "0.5" );
    EXPECT_EQ( text, "0.5" );

    Color colour( 1, 2, 3, 4 );
    // A colour output is never read from text, so holding 7 leaves it untouched.
    EXPECT_EQ( CAnyContainer( 7 ).GetValue( colour ), "7" );
    EXPECT_EQ( colour, Color( 1, 2, 3, 4 ) );
}

TEST( AnyContainer, PointerCastOnlyForTheExactType )
{
    CAnyContainer number( 7 );
    // The pointer aims into the container's own storage, so writing 8 through it changes what
    // GetValue reports.
    int* held = CAnyContainerCasto<int>( &number );
    ASSERT_NE( held, nullptr );
    *held = 8;
    EXPECT_EQ( number.GetValue(), "8" );

    // The held int's text would convert to either type, yet both are refused: this path does no
    // conversion.
    EXPECT_EQ( CAnyContainerCasto<unsigned int>( &number ), nullptr );
    EXPECT_EQ( CAnyContainerCasto<std::string>( &number ), nullptr );

    const CAnyContainer empty;
    EXPECT_EQ( CAnyContainerCasto<int>( &empty ), nullptr );
    // An empty container and a null container pointer both give nullptr.
    EXPECT_EQ( CAnyContainerCasto<int>( static_cast<const CAnyContainer*>( nullptr ) ), nullptr );
}

TEST( AnyContainer, CopiesAreIndependentValues )
{
    // The source is deleted before the copies are read, so each copy must own its storage to still
    // read "kept".
    CAnyContainer* source = new CAnyContainer( std::string( "kept" ) );
    const CAnyContainer first( *source );
    CAnyContainer second( *source ); // a second copy of one source
    EXPECT_EQ( source->GetValue(), "kept" );
    delete source;
    EXPECT_EQ( first.GetValue(), "kept" );
    EXPECT_EQ( second.GetValue(), "kept" );

    // Giving one copy a value of another type must leave the other copy untouched.
    second = CAnyContainer( 3 );
    EXPECT_EQ( first.GetValue(), "kept" );
    EXPECT_EQ( CAnyContainerCast<int>( second ), 3 );

    // Values kept in containers that copy and reallocate stay intact.
    std::vector<CAnyContainer> values;
    // Fifty pushes make the vector reallocate and move its elements several times; the first and
    // the last must still read back.
    for( int i = 0; i < 50; ++i )
        values.push_back( CAnyContainer( std::to_string( i ) ) );
    EXPECT_EQ( CAnyContainerCast<int>( values[ 49 ] ), 49 );
    EXPECT_EQ( values.front().GetValue(), "0" );
}

TEST( AnyContainer, XmlCastIgnoresTheDefault )
{
    // The default passed in plays no part: "yes" does not read as a bool, yet the result is false
    // and not the given true.
    EXPECT_EQ( ceng::XML_CAnyContainerCast<std::string>( CAnyContainer( "v" ), std::string( "d" ) ), "v" );
    EXPECT_TRUE( ceng::XML_CAnyContainerCast<bool>( CAnyContainer( "1" ), false ) );
    EXPECT_FALSE( ceng::XML_CAnyContainerCast<bool>( CAnyContainer( "yes" ), true ) );
}
