/*
 * Defines the XML bindings of two sample types, then checks a file round trip and the conversion
 * of rectangles and points to and from XML nodes. Each Serialize binds its members to attribute or
 * child-element names on the given CXmlFileSys. The round trip expects saving and then loading to
 * give back an equal object, so the bound names and operator== must cover the same members.
 */
#include "ceng/tester/scenarios/xml_scenarios.h"

#include <memory>
#include <sstream>

#include "ceng/tester/scenarios/scenariocheck.h"
#include "ceng/utils/rect/crect_serialize.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlfile.h"

namespace ceng {
namespace test {

void CXmlSampleInner::Serialize( CXmlFileSys* fs )
{
    // name becomes an attribute of the element holding this object, count a child element.
    XmlBindAttribute( fs, "name", name );
    XmlBindChild( fs, "Count", count );
}

void CXmlSample::Serialize( CXmlFileSys* fs )
{
    XmlBindChild( fs, "Number", number );
    XmlBindChild( fs, "Fraction", fraction );
    XmlBindChild( fs, "Text", text );
    XmlBindChild( fs, "Flag", flag );
    // Words and numbers are bound as repeated elements named Word and N.
    XmlBindContainer( fs, "Word", words );
    XmlBindContainer( fs, "N", numbers );
    XmlBindChild( fs, "Inner", inner );
    XmlBindContainer( fs, "Item", inners );
    XmlBindChild( fs, "Point", point );
    XmlBindChild( fs, "Rect", rect );
}

bool CXmlSample::operator==( const CXmlSample& other ) const
{
    // Every bound member appears here too, so a member lost in the round trip shows up as
    // inequality.
    return number == other.number && fraction == other.fraction && text == other.text && flag == other.flag &&
           words == other.words && numbers == other.numbers && inner == other.inner && inners == other.inners &&
           point == other.point && rect == other.rect;
}

CXmlSample FilledXmlSample()
{
    CXmlSample sample;
    sample.number = -42;
    sample.fraction = 0.25f;
    // The text holds quotes, angle brackets and an ampersand, and the words hold an empty and a
    // padded string, so the file must store all of them exactly.
    sample.text = "Level \"one\" <draft> & more";
    sample.flag = true;
    sample.words = { "alpha", "", "  gamma " };
    sample.numbers = { 3, 1, 2 };
    sample.inner.name = "a/b c";
    // 4000000000 is above the largest 32-bit signed int, so the round trip fails if count passes
    // through such a value.
    sample.inner.count = 4000000000u;
    // Only the second item gets a name; the first keeps its default members.
    sample.inners.resize( 2 );
    sample.inners[ 1 ].name = "second";
    sample.point = CPoint<int>( -5, 7 );
    sample.rect = CRect<int>( 1, 2, 3, 4 );
    return sample;
}

std::string XmlFileRoundTripScenario()
{
    CScenarioCheck check;
    const std::string file = "temp/test_xml.xml";
    CXmlSample saved = FilledXmlSample();
    XmlSaveToFile( saved, file, "Sprite" );

    CXmlSample loaded;
    XmlLoadFromFile( loaded, file, "Sprite" );
    check.Expect( loaded == saved, "the sample saved as " + QuotedFileName( file ) + " did not load back equal" );
    CXmlSample renamed;
    // The scenario expects loading under a different root name to give the same object.
    XmlLoadFromFile( renamed, file, "gprite" );
    check.Expect( renamed == saved, "the sample loaded with another root name differs" );
    return check.Result();
}

std::string RectSerializeScenario()
{
    CScenarioCheck check;
    CRect<int> rect( 1, 2, 3, 4 );
    std::unique_ptr<CXmlNode> rectNode( XmlConvertFrom( rect, "rect" ) );
    // Attributes are indexed in the order they were added (x first, h fourth), while the written
    // text lists them sorted by name.
    check.ExpectEqual( rectNode->GetAttributeName( 0 ), std::string( "x" ), "first attribute added" );
    check.ExpectEqual( rectNode->GetAttributeName( 3 ), std::string( "h" ), "last attribute added" );
    check.ExpectEqual( XmlWriteText( rectNode.get() ), std::string( "<rect h=\"4\" w=\"3\" x=\"1\" y=\"2\" >\n</rect>\n" ),
                       "rectangle written" );
    CRect<int> readRect;
    XmlConvertTo( rectNode.get(), readRect );
    check.ExpectEqual( readRect, rect, "rectangle read back" );

    CPoint<int> point( -5, 7 );
    std::unique_ptr<CXmlNode> pointNode( XmlConvertFrom( point, "p" ) );
    check.ExpectEqual( XmlWriteText( pointNode.get() ), std::string( "<p x=\"-5\" y=\"7\" >\n</p>\n" ), "point written" );
    CPoint<int> readPoint;
    XmlConvertTo( pointNode.get(), readPoint );
    check.ExpectEqual( readPoint, point, "point read back" );

    // Only w and y are given; members without an attribute keep their earlier value, so the
    // rectangle becomes (1, 20, 30, 4) and the point takes only y.
    std::unique_ptr<CXmlNode> partial = XmlLoadTreeFromText( "<r w=\"30\" y=\"20\" >\n</r>\n" );
    CRect<int> kept( 1, 2, 3, 4 );
    XmlConvertTo( partial.get(), kept );
    check.ExpectEqual( kept, CRect<int>( 1, 20, 30, 4 ), "rectangle read from w and y only" );
    CPoint<int> keptPoint( 8, 9 );
    XmlConvertTo( partial.get(), keptPoint );
    check.ExpectEqual( keptPoint, CPoint<int>( 8, 20 ), "point read from y only" );
    return check.Result();
}

// CXmlTest runs only the file round trip; the conversion scenario has its own self-test below.
int CXmlTest()
{
    return ScenarioVerdict( { XmlFileRoundTripScenario() } );
}

int CRectSerializeTest()
{
    return ScenarioVerdict( { RectSerializeScenario() } );
}

} // namespace test
} // namespace ceng
