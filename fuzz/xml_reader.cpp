// The XML reader on any text: the tree it gives, written back and read again, and read into
// an object with a member of every kind the game's files hold.
#include <memory>
#include <string>

#include "ceng/tester/scenarios/xml_scenarios.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "fuzz_support.h"

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    std::string problem;
    const std::unique_ptr<ceng::CXmlNode> tree = ceng::XmlParseText( fuzz::Text( data, size ), problem );
    if( tree == nullptr )
        return;
    const std::string written = ceng::XmlWriteText( tree.get() );
    const std::unique_ptr<ceng::CXmlNode> again = ceng::XmlParseText( written, problem );

    ceng::test::CXmlSample sample;
    ceng::XmlLoadFromMemory( sample, tree.get(), "Sample" );
    std::string saved;
    ceng::XmlSaveToMemory( sample, saved, "Sample" );
}
