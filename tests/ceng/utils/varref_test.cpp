/*
 * Tests the console variable references that bind a name to a program variable. SetValue parses
 * text into the bound variable and GetValue formats the variable back into text. Each reference
 * also reports its name, its type and a read-only flag. The empty, const and dummy variants are
 * checked, as is the helper that picks const or dummy from a template flag.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "ceng/utils/console/varref.h"

namespace {

// A type without a text form, as a colour is.
struct CNoText
{
    // The dummy test checks that this stays 3 after SetValue.
    int value = 3;
};

// Only a leading 0 or 1 changes a bool. Any other text, including words and the empty string,
// leaves the previous value, so "2" keeps false in one case and true in the next.
TEST( VarRef, BoolReadsOnlyALeadingZeroOrOne )
{
    struct Case { const char* text; bool before; bool after; };
    const Case cases[] = {
        { "1", false, true },
        { "0", true, false },
        { "true", false, false }, // words are not flags
        { "2", false, false },    // only 0 and 1
        { "2", true, true },
        { "", true, true },
    };
    for( const Case& c : cases )
    {
        bool flag = c.before;
        ceng::CVarRef<bool> ref( "debug_flag", flag );
        ref.SetValue( c.text );
        EXPECT_EQ( flag, c.after ) << c.text;
        // The value is always written back as "1" or "0", never as a word.
        EXPECT_EQ( ref.GetValue(), c.after ? "1" : "0" );
    }
}

// Numbers read their leading numeric part, as stream extraction does. "12abc" gives 12, leading
// blanks are skipped for "  -3", and text with no number in front, such as "abc" or "x", keeps the
// old value.
TEST( VarRef, NumbersReadTheirFrontAndKeepTheValueForOtherText )
{
    int number = 5;
    ceng::CVarRef<int> ref( "gameplay_mouseOnlyMenu", number );
    ref.SetValue( "12abc" );
    EXPECT_EQ( number, 12 );
    ref.SetValue( "abc" );
    EXPECT_EQ( number, 12 );
    ref.SetValue( "  -3" );
    EXPECT_EQ( ref.GetValue(), "-3" );

    float force = 0;
    ceng::CVarRef<float> floatRef( "gameplay_ballClickForceAngular", force );
    floatRef.SetValue( "1234567" );
    // Floats are written with the stream's default six significant digits, so 1234567 becomes
    // 1.23457e+06.
    EXPECT_EQ( floatRef.GetValue(), "1.23457e+06" );
    floatRef.SetValue( "2.5" );
    EXPECT_EQ( force, 2.5f );

    unsigned int time = 300;
    ceng::CVarRef<unsigned int> timeRef( "gameplay_touchpadDoubleClickTime", time );
    timeRef.SetValue( "450ms" );
    EXPECT_EQ( time, 450u );
    timeRef.SetValue( "x" );
    EXPECT_EQ( time, 450u );
}

TEST( VarRef, ReportsNameTypeAndReadOnlyFlag )
{
    bool flag = false;
    ceng::CVarRef<bool> ref( "drawingRope", flag );
    EXPECT_EQ( ref.GetName(), "drawingRope" );
    // Compared against typeid directly because the name string differs between compilers.
    EXPECT_EQ( ref.GetType(), typeid( bool ).name() );
    EXPECT_FALSE( ref.GetConst() );

    // The console holds references through the base and deletes them through it.
    std::unique_ptr<ceng::CVarRefBase> base( new ceng::CVarRefEmpty<std::string>( "x", true ) );
    // The second constructor argument of CVarRefEmpty is the read-only flag.
    EXPECT_TRUE( base->GetConst() );
    EXPECT_EQ( base->GetType(), typeid( std::string ).name() );
}

// A string takes the whole text as it is, blanks and tabs included, unlike the trimmed number
// parsing above.
TEST( VarRef, EmptyReferenceTakesTheWholeTextUnlessReadOnly )
{
    ceng::CVarRefEmpty<std::string> writable( "new_name", false );
    EXPECT_EQ( writable.GetValue(), "" );
    writable.SetValue( "  with blanks\t " );
    EXPECT_EQ( writable.GetValue(), "  with blanks\t " );

    ceng::CVarRefEmpty<std::string> readOnly( "fixed", true );
    readOnly.SetValue( "ignored" );
    EXPECT_EQ( readOnly.GetValue(), "" );
}

TEST( VarRef, ConstReferenceFollowsItsTargetAndIgnoresSetting )
{
    int value = 1;
    ceng::CVarRefConst<int> ref( "", value );
    EXPECT_TRUE( ref.GetConst() );
    EXPECT_EQ( ref.GetValue(), "1" );
    value = 42;
    // Each GetValue reads the target afresh, so a later change to the variable shows up.
    EXPECT_EQ( ref.GetValue(), "42" );
    ref.SetValue( "7" );
    EXPECT_EQ( value, 42 );

    const std::string text = "as is ";
    ceng::CVarRefConst<std::string> textRef( "", text );
    EXPECT_EQ( textRef.GetValue(), "as is " );
}

// The dummy serves a type with no text form: it always reads as empty text, never writes, and
// reports itself read-only.
TEST( VarRef, DummyReferenceAlwaysReadsEmpty )
{
    CNoText value;
    ceng::CVarRefDummy<CNoText> ref( "", value );
    EXPECT_EQ( ref.GetValue(), "" );
    ref.SetValue( "5" );
    EXPECT_EQ( value.value, 3 );
    EXPECT_TRUE( ref.GetConst() );
}

// The helper's template argument picks the class: 1 makes a CVarRefConst and 0 makes a
// CVarRefDummy. The dynamic_cast checks confirm which one was built.
TEST( VarRef, HelperMakesConstForTextTypesAndDummyOtherwise )
{
    const float number = 2.5f;
    std::unique_ptr<ceng::CVarRefBase> withText(
        ceng::CVarReferenceConstConstructorHelper<1>::CreateNew( "n", number ) );
    EXPECT_NE( dynamic_cast<ceng::CVarRefConst<float>*>( withText.get() ), nullptr );
    EXPECT_EQ( withText->GetValue(), "2.5" );
    EXPECT_EQ( withText->GetName(), "n" );

    const CNoText colour;
    std::unique_ptr<ceng::CVarRefBase> withoutText(
        ceng::CVarReferenceConstConstructorHelper<0>::CreateNew( "c", colour ) );
    EXPECT_NE( dynamic_cast<ceng::CVarRefDummy<CNoText>*>( withoutText.get() ), nullptr );
    EXPECT_EQ( withoutText->GetValue(), "" );
}

} // namespace
