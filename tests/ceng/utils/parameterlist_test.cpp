/*
 * Tests CParameterList and its variables. An element's kind is fixed by what was added, a number
 * or a string, while GetStr and GetNum convert either way. Numbers print with six significant
 * digits. The list owns the pointers added to it and deletes them on Pop, DestroyAll and
 * destruction, and out-of-range indices assert in a debug build.
 */
#include <gtest/gtest.h>

#include <string>

#include "ceng/utils/console/parameterlist.h"

using ceng::CParameterList;
using ceng::CV_NONE;
using ceng::CV_NUMBER;
using ceng::CV_STRING;

namespace {

// Counts live instances, so a test can see that the list deletes what it owns.
class CCountedVariable : public ceng::CVariableString
{
public:
    // Construction and destruction move the shared alive count, which a test must reset before it
    // counts.
    explicit CCountedVariable( const std::string& text ) : CVariableString( text ) { ++alive; }
    ~CCountedVariable() override { --alive; }
    static int alive;
};
int CCountedVariable::alive = 0;

TEST( ParameterList, KindsAreStrictWhileValuesConvert )
{
    CParameterList list;
    list.Add( 5.0 );
    list.Add( std::string( "abc" ) );
    list.Add( std::string( "x y" ) );
    ASSERT_EQ( list.size(), 3u );
    ASSERT_EQ( list.myParams.size(), 3u );

    EXPECT_TRUE( list.IsOfType( 0, CV_NUMBER ) );
    EXPECT_FALSE( list.IsOfType( 0, CV_STRING ) );
    EXPECT_EQ( list.GetStr( 0 ), "5" );
    EXPECT_EQ( list.GetType( 1 ), CV_STRING );
    EXPECT_FALSE( list.IsOfType( 1, CV_NUMBER ) );
    EXPECT_EQ( list.GetStr( 2 ), "x y" );
    EXPECT_EQ( list.GetNum( 2 ), 0.0 ); // nothing to read from "x y"

    list.Add( std::string( "42" ) );
    EXPECT_FALSE( list.IsOfType( 3, CV_NUMBER ) ); // digits do not make a number element
    EXPECT_EQ( list.GetNum( 3 ), 42.0 );
}

TEST( ParameterList, NumbersAreWrittenWithSixSignificantDigits )
{
    struct Case { double number; const char* text; };
    // Six significant digits: 100000 still fits and prints whole, while 1234567 does not and
    // switches to 1.23457e+06.
    const Case cases[] = {
        { 0.1, "0.1" }, { 100000, "100000" }, { 1234567, "1.23457e+06" }, { -2.5, "-2.5" }, { 3, "3" },
    };
    for( const Case& c : cases )
    {
        ceng::CVariableNumber number( c.number );
        EXPECT_EQ( number.GetStr(), c.text );
        ceng::CVariableString text( "" );
        // A string variable given a number stores the same text a number variable would.
        text.SetNum( c.number );
        EXPECT_EQ( text.GetStr(), c.text );
    }
}

TEST( ParameterList, NumberKeepsItsValueForTextThatIsNoNumber )
{
    ceng::CVariableNumber number( 7 );
    // Leading spaces are skipped and reading stops at 'x', giving 12.5. Text with no number, even
    // empty text, leaves 12.5 instead of zeroing it.
    number.SetStr( "  12.5xyz" );
    EXPECT_EQ( number.GetNum(), 12.5 );
    number.SetStr( "xyz" );
    EXPECT_EQ( number.GetNum(), 12.5 );
    number.SetStr( "" );
    EXPECT_EQ( number.GetNum(), 12.5 );

    ceng::CVariableString text( "1-2" );
    EXPECT_EQ( text.GetNum(), 1.0 ); // reading stops where the number ends
}

TEST( ParameterList, BaseVariableHasNoValue )
{
    // The base class ignores both setters and reports no type.
    ceng::CVariable base;
    base.SetStr( "x" );
    base.SetNum( 3 );
    EXPECT_EQ( base.GetStr(), "" );
    EXPECT_EQ( base.GetNum(), 0.0 );
    EXPECT_EQ( base.GetType(), CV_NONE );
    EXPECT_TRUE( base.IsOfType( CV_NONE ) );
    EXPECT_FALSE( base.IsOfType( CV_STRING ) );
}

TEST( ParameterList, PopMovesTheRestForwardAndDeletesTheFirst )
{
    CCountedVariable::alive = 0;
    {
        CParameterList list;
        list.Add( new CCountedVariable( "a" ) );
        list.Add( new CCountedVariable( "b" ) );
        list.Add( new CCountedVariable( "c" ) );
        EXPECT_EQ( CCountedVariable::alive, 3 );

        // Pop deletes element 0 and moves "b" and "c" to indices 0 and 1.
        list.Pop();
        EXPECT_EQ( CCountedVariable::alive, 2 );
        ASSERT_EQ( list.size(), 2u );
        EXPECT_EQ( list.GetStr( 0 ), "b" );
        EXPECT_EQ( list.GetStr( 1 ), "c" );

        list.DestroyAll();
        EXPECT_EQ( CCountedVariable::alive, 0 );
        EXPECT_EQ( list.size(), 0u );

        // The list stays usable after DestroyAll; this element is the only one left for the
        // destructor to delete.
        list.Add( new CCountedVariable( "d" ) );
    }
    EXPECT_EQ( CCountedVariable::alive, 0 ); // the destructor deletes what is left
}

// Indices outside the list assert in a debug build; otherwise they read as an empty value.
TEST( ParameterListDeathTest, IndexOutsideTheListNeverReadsOutsideIt )
{
    CParameterList list;
    list.Add( std::string( "only" ) );

#ifdef NDEBUG
    // In a release build, out-of-range reads give the empty value of each kind: "", 0, CV_NONE and
    // false.
    EXPECT_EQ( list.GetStr( 1 ), "" );
    EXPECT_EQ( list.GetNum( -1 ), 0.0 );
    EXPECT_EQ( list.GetType( 5 ), CV_NONE );
    EXPECT_FALSE( list.IsOfType( 1, CV_STRING ) );
#else
    EXPECT_DEATH( list.GetStr( 1 ), "outside the list" );
    EXPECT_DEATH( list.GetNum( -1 ), "outside the list" );
    EXPECT_DEATH( list.GetType( 5 ), "outside the list" );
    EXPECT_DEATH( list.IsOfType( 1, CV_STRING ), "outside the list" );
#endif

    CParameterList empty;
    // Pop on an empty list dies only in a debug build; in either build the list stays empty.
    EXPECT_DEBUG_DEATH( empty.Pop(), "empty parameter list" );
    EXPECT_EQ( empty.size(), 0u );
    // The out-of-range calls above left the one element in place.
    EXPECT_EQ( list.GetStr( 0 ), "only" );
}

} // namespace
