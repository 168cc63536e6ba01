#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ceng/utils/math/vector2_serialize.h"
#include "ceng/utils/rect/point.h"
#include "ceng/utils/xml/cxmlfile.h"

using ceng::CXmlNode;
using ceng::math::CVector2;
using ceng::math::CVector2_Serializer;

namespace {

// Stands in for the physics library's vector: any type with public x and y.
struct CPlainVec
{
    float x;
    float y;
};

} // namespace

TEST( Vector2Serialize, FloatVectorIsTwoFloatAttributes )
{
    CVector2<float> vector( 0.5f, -1234567.0f );
    CVector2_Serializer<CVector2<float> > serializer( &vector );
    std::unique_ptr<CXmlNode> node( ceng::XmlConvertFrom( serializer, "Pos" ) );
    EXPECT_EQ( ceng::XmlWriteText( node.get() ), "<Pos x=\"0.5\" y=\"-1.23457e+06\" >\n</Pos>\n" );

    // The vector itself goes through its serialiser. In the tree the value is still the float;
    // through the text it has six significant digits.
    CVector2<float> read( 9.0f, 9.0f );
    ceng::XmlConvertTo( node.get(), read );
    EXPECT_EQ( read, vector );
    std::unique_ptr<CXmlNode> reread = ceng::XmlLoadTreeFromText( ceng::XmlWriteText( node.get() ) );
    ceng::XmlConvertTo( reread.get(), read );
    EXPECT_EQ( read, CVector2<float>( 0.5f, -1234570.0f ) );
}

TEST( Vector2Serialize, WorksForAnyTypeWithXAndY )
{
    CPlainVec plain = { 1.5f, 2.5f };
    CVector2_Serializer<CPlainVec> serializer( &plain );
    std::unique_ptr<CXmlNode> node( ceng::XmlConvertFrom( serializer, "v" ) );

    ceng::CPoint<int> point;
    CVector2_Serializer<ceng::CPoint<int> > pointSerializer( &point );
    ceng::XmlConvertTo( node.get(), pointSerializer );
    EXPECT_EQ( point, ceng::CPoint<int>( 1, 2 ) ) << "int members read the text as ints";
}

TEST( Vector2Serialize, MissingAttributeKeepsItsComponent )
{
    std::unique_ptr<CXmlNode> node = ceng::XmlLoadTreeFromText( "<v y=\"3\" >\n</v>\n" );
    CVector2<float> vector( 7.0f, 7.0f );
    ceng::XmlConvertTo( node.get(), vector );
    EXPECT_EQ( vector, CVector2<float>( 7.0f, 3.0f ) );

    CVector2_Serializer<CVector2<float> > none( nullptr );
    ceng::XmlConvertTo( node.get(), none ); // nothing to read into: no crash
}
