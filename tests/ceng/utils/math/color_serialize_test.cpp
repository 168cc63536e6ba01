/*
 * Checks that CColorSerializer writes a byte colour as one attribute per channel plus a _hex
 * attribute. It also checks that reading takes back only the channel attributes, limited to
 * 0..255. ReadInto binds a serializer to its own copy of the start colour and returns that copy
 * after the read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ceng/utils/math/color_serialize.h"
#include "ceng/utils/xml/cxmlfile.h"

using ceng::CXmlNode;
using Color = ceng::CColor<unsigned char>;
using ColorSerializer = ceng::CColorSerializer<Color>;

namespace {

// The colour start after the node has been read into it.
Color ReadInto( Color start, CXmlNode* node )
{
    ColorSerializer reader( start );
    ceng::XmlConvertTo( node, reader );
    return start;
}

} // namespace

TEST( ColorSerialize, WritesChannelsAndTheBlueFirstHexForm )
{
    struct Case { Color color; const char* text; };
    // The _hex text is blue, green, red, alpha, with two hex digits each. For example, r=1,
    // g=0x2b, b=0xc0, a=0 gives C0 2B 01 00.
    const Case cases[] = {
        { Color( 255, 0, 0, 255 ), "<c _hex=\"0000FFFF\" a=\"255\" b=\"0\" g=\"0\" r=\"255\" >\n</c>\n" },
        { Color( 255, 255, 255, 255 ), "<c _hex=\"FFFFFFFF\" a=\"255\" b=\"255\" g=\"255\" r=\"255\" >\n</c>\n" },
        { Color( 1, 0x2b, 0xc0, 0 ), "<c _hex=\"C02B0100\" a=\"0\" b=\"192\" g=\"43\" r=\"1\" >\n</c>\n" },
    };
    for( const Case& c : cases )
    {
        Color color = c.color;
        ColorSerializer serializer( color );
        std::unique_ptr<CXmlNode> node( ceng::XmlConvertFrom( serializer, "c" ) );
        EXPECT_EQ( ceng::XmlWriteText( node.get() ), c.text );

        // Starting the read from 9,9,9,9 shows that every channel is overwritten from the node.
        EXPECT_EQ( ReadInto( Color( 9, 9, 9, 9 ), node.get() ), c.color );
    }
}

TEST( ColorSerialize, ReadsOnlyTheChannelsPresentAndNeverTheHexForm )
{
    std::unique_ptr<CXmlNode> node = ceng::XmlLoadTreeFromText( "<c _hex=\"00000000\" r=\"200\" >\n</c>\n" );
    EXPECT_EQ( ReadInto( Color( 0, 0, 0, 255 ), node.get() ), Color( 200, 0, 0, 255 ) );
}

TEST( ColorSerialize, ChannelsOutsideTheByteRangeAreLimited )
{
    std::unique_ptr<CXmlNode> node = ceng::XmlLoadTreeFromText( "<c r=\"300\" g=\"-4\" b=\"12\" >\n</c>\n" );
    // 300 is cut to 255 and -4 to 0; the absent alpha keeps its start value 1.
    EXPECT_EQ( ReadInto( Color( 1, 1, 1, 1 ), node.get() ), Color( 255, 0, 12, 1 ) );
}
