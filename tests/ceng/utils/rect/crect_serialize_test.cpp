#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ceng/utils/rect/crect_serialize.h"
#include "ceng/utils/xml/cxmlfile.h"

using ceng::CPoint;
using ceng::CRect;
using ceng::CXmlNode;

TEST( RectSerialize, RectangleIsFourAttributesWrittenInNameOrder )
{
    CRect<int> rect( 1, 2, 3, 4 );
    std::unique_ptr<CXmlNode> node( ceng::XmlConvertFrom( rect, "rect" ) );
    EXPECT_EQ( node->GetAttributeName( 0 ), "x" ) << "added in the order x, y, w, h";
    EXPECT_EQ( node->GetAttributeName( 3 ), "h" );
    EXPECT_EQ( ceng::XmlWriteText( node.get() ), "<rect h=\"4\" w=\"3\" x=\"1\" y=\"2\" >\n</rect>\n" );

    CRect<int> read;
    ceng::XmlConvertTo( node.get(), read );
    EXPECT_EQ( read, rect );
}

TEST( RectSerialize, PointIsTwoAttributes )
{
    CPoint<int> point( -5, 7 );
    std::unique_ptr<CXmlNode> node( ceng::XmlConvertFrom( point, "p" ) );
    EXPECT_EQ( ceng::XmlWriteText( node.get() ), "<p x=\"-5\" y=\"7\" >\n</p>\n" );

    CPoint<int> read;
    ceng::XmlConvertTo( node.get(), read );
    EXPECT_EQ( read, point );
}

TEST( RectSerialize, MissingAttributesKeepTheirFields )
{
    std::unique_ptr<CXmlNode> node = ceng::XmlLoadTreeFromText( "<r w=\"30\" y=\"20\" >\n</r>\n" );
    CRect<int> rect( 1, 2, 3, 4 );
    ceng::XmlConvertTo( node.get(), rect );
    EXPECT_EQ( rect, CRect<int>( 1, 20, 30, 4 ) );

    CPoint<int> point( 8, 9 );
    ceng::XmlConvertTo( node.get(), point );
    EXPECT_EQ( point, CPoint<int>( 8, 20 ) );

    ceng::XmlSerializeTo( static_cast<ceng::CXmlFileSys*>( nullptr ), rect );
    ceng::XmlSerializeFrom( static_cast<ceng::CXmlFileSys*>( nullptr ), point );
    EXPECT_EQ( rect, CRect<int>( 1, 20, 30, 4 ) );
}
