/*
 * Tests XML serialisation of CRect and CPoint: a shared scenario for the attributes, a null cursor
 * that must leave values alone, and a table for BindPixels, which reads one attribute into an int
 * or a float. Each table case is read both ways against a fresh node. Warnings are caught by a log
 * capture so their count and text can be checked.
 */
#include <gtest/gtest.h>

#include "ceng/tester/scenarios/xml_scenarios.h"
#include "ceng/utils/rect/crect_serialize.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/cxmlfilesys.h"
#include "ceng/utils/xml/xmlnode.h"
#include "support/log_capture.h"

using ceng::CPoint;
using ceng::CRect;

TEST( RectSerialize, RectanglesAndPointsAreAttributesAndMissingOnesKeepTheirFields )
{
    EXPECT_EQ( ceng::test::RectSerializeScenario(), "" );
}

TEST( RectSerialize, NullCursorChangesNothing )
{
    CRect<int> rect( 1, 20, 30, 4 );
    CPoint<int> point( 8, 20 );
    // The casts pick the CXmlFileSys overloads; neither reading nor writing through null may touch
    // the values.
    ceng::XmlSerializeTo( static_cast<ceng::CXmlFileSys*>( nullptr ), rect );
    ceng::XmlSerializeFrom( static_cast<ceng::CXmlFileSys*>( nullptr ), point );
    EXPECT_EQ( rect, CRect<int>( 1, 20, 30, 4 ) );
    EXPECT_EQ( point, CPoint<int>( 8, 20 ) );
}

// Pixel values as a file gives them, read into an int and into a float: the number at the
// front of the text (0 when none is, or when it does not fit), bounded to +-2^24 with a warning.
TEST( RectSerialize, PixelAttributesReadTheirLeadingNumberWithinTheBound )
{
    struct Case
    {
        const char* text;
        int asInt;
        float asFloat;
        const char* intWarning;
        const char* floatWarning;
    };
    // Int and float reads differ. "2.75" gives 2 or 2.75. "1e" gives 1 as an int but fails as a
    // float and gives 0. "4e38" does not fit a float and gives 0 without a warning, and
    // "2147483648" does not fit an int. "16777217" rounds to 16777216.0f, so only the int read
    // warns. Warnings print the parsed float to nine digits.
    const Case cases[] = {
        { "12", 12, 12.0f, nullptr, nullptr },
        { "  -7px", -7, -7.0f, nullptr, nullptr },
        { "+5", 5, 5.0f, nullptr, nullptr },
        { "2.75", 2, 2.75f, nullptr, nullptr },
        { ".5", 0, 0.5f, nullptr, nullptr },
        { "abc", 0, 0.0f, nullptr, nullptr },
        { "", 0, 0.0f, nullptr, nullptr },
        { "0x10", 0, 0.0f, nullptr, nullptr },
        { "nan", 0, 0.0f, nullptr, nullptr },
        { "1e", 1, 0.0f, nullptr, nullptr },
        { "16777216", 16777216, 16777216.0f, nullptr, nullptr },
        { "16777217", 16777216, 16777216.0f,
          "[WARNING] <R x=\"16777217\">: pixel values beyond 16777216 are not used; 16777216 is", nullptr },
        { "1e9", 1, 16777216.0f, nullptr,
          "[WARNING] <R x=\"1e+09\">: pixel values beyond 16777216 are not used; 16777216 is" },
        { "-3e38", -3, -16777216.0f, nullptr,
          "[WARNING] <R x=\"-3.00000001e+38\">: pixel values beyond 16777216 are not used; -16777216 is" },
        { "4e38", 4, 0.0f, nullptr, nullptr },
        { "2147483648", 0, 16777216.0f, nullptr,
          "[WARNING] <R x=\"2.14748365e+09\">: pixel values beyond 16777216 are not used; 16777216 is" },
        { "-2147483648", -16777216, -16777216.0f,
          "[WARNING] <R x=\"-2147483648\">: pixel values beyond 16777216 are not used; -16777216 is",
          "[WARNING] <R x=\"-2.14748365e+09\">: pixel values beyond 16777216 are not used; -16777216 is" },
    };
    for( const Case& c : cases )
    {
        ceng::CXmlNode node;
        node.SetName( "R" );
        node.AddAttribute( "x", ceng::CAnyContainer( std::string( c.text ) ) );
        ceng::CXmlFileSys reading( &node, ceng::CXmlFileSys::reading );
        for( const bool isInt : { true, false } )
        {
            testsupport::CLogCapture log;
            // Starting from 99 shows that text without a number writes 0 rather than keeping the
            // old value.
            int intValue = 99;
            float floatValue = 99.0f;
            if( isInt )
                ceng::xml_detail::BindPixels( &reading, "x", intValue );
            else
                ceng::xml_detail::BindPixels( &reading, "x", floatValue );
            const char* warning = isInt ? c.intWarning : c.floatWarning;
            if( isInt )
            {
                EXPECT_EQ( intValue, c.asInt ) << '"' << c.text << '"';
            }
            else
            {
                EXPECT_EQ( floatValue, c.asFloat ) << '"' << c.text << '"';
            }
            // The ASSERT stops the case before front() could be read from an empty capture.
            ASSERT_EQ( log.lines.size(), warning != nullptr ? 1u : 0u ) << '"' << c.text << "\" as " << ( isInt ? "int" : "float" );
            if( warning != nullptr )
            {
                EXPECT_TRUE( log.Contains( warning ) ) << log.lines.front();
            }
        }
    }
}
