#ifndef CENG_TESTER_SCENARIOS_XML_SCENARIOS_H
#define CENG_TESTER_SCENARIOS_XML_SCENARIOS_H

// XML serialisation scenarios over a sample object with a member of every kind the game's
// files hold. Each returns "" when every check held, or the first failed check.

#include <list>
#include <string>
#include <vector>

#include "ceng/utils/rect/point.h"
#include "ceng/utils/rect/rect.h"

namespace ceng {

class CXmlFileSys;

namespace test {

/// A nested object: an attribute and a child element.
struct CXmlSampleInner
{
    std::string name = "inner";
    unsigned int count = 1;

    void Serialize( CXmlFileSys* fs );
    bool operator==( const CXmlSampleInner& other ) const { return name == other.name && count == other.count; }
};

/// One member of every kind the files of the game hold.
struct CXmlSample
{
    int number = 0;
    float fraction = 0.0f;
    std::string text;
    bool flag = false;
    std::list<std::string> words;
    std::vector<int> numbers;
    CXmlSampleInner inner;
    std::vector<CXmlSampleInner> inners;
    CPoint<int> point;
    CRect<int> rect;

    void Serialize( CXmlFileSys* fs );
    bool operator==( const CXmlSample& other ) const;
};

/// A sample with every member set away from its default, texts that need escaping included.
CXmlSample FilledXmlSample();

/// A filled sample saved as "temp/test_xml.xml" in the player's folder under the root
/// "Sprite" loads back equal, also when loaded with another root name ("gprite").
std::string XmlFileRoundTripScenario();

/// A rectangle is the four attributes "x", "y", "w", "h" (written in name order) and a
/// point the two "x", "y"; both read back equal, and missing attributes keep their fields.
std::string RectSerializeScenario();

/// The self-tests "CXmlTest" and "CRectSerializeTest"; 0 when the scenario held.
int CXmlTest();
int CRectSerializeTest();

} // namespace test
} // namespace ceng

#endif
