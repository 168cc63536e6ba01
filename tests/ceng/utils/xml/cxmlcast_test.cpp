#include <gtest/gtest.h>

#include <climits>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "ceng/utils/xml/cxmlcast.h"

using ceng::CXmlFileSys;
using ceng::CXmlNode;
using ceng::XmlConvertFrom;
using ceng::XmlConvertTo;

namespace {

template <class T>
std::string WrittenText( T value )
{
    std::unique_ptr<CXmlNode> node( XmlConvertFrom( value, "v" ) );
    EXPECT_EQ( node->GetName(), "v" );
    return node->GetContent();
}

template <class T>
T ReadFrom( const std::string& text, T before )
{
    CXmlNode node;
    node.SetContent( text );
    XmlConvertTo( &node, before );
    return before;
}

// A small object with one member of each kind of binding.
struct CItem
{
    int id = 0;
    std::string label;
    float weight = 0.0f;

    void Serialize( CXmlFileSys* fs )
    {
        ceng::XmlBindAttribute( fs, "id", id );
        ceng::XmlBindChild( fs, "Label", label );
        ceng::XmlBindChild( fs, "Weight", weight );
    }

    bool operator==( const CItem& other ) const
    {
        return id == other.id && label == other.label && weight == other.weight;
    }
};

} // namespace

TEST( XmlCast, WritesValuesAsText )
{
    EXPECT_EQ( WrittenText( 42 ), "42" );
    EXPECT_EQ( WrittenText( -7 ), "-7" );
    EXPECT_EQ( WrittenText( 4294967295u ), "4294967295" );
    EXPECT_EQ( WrittenText( 1099511627776L ), "1099511627776" );
    EXPECT_EQ( WrittenText( true ), "1" );
    EXPECT_EQ( WrittenText( false ), "0" );
    EXPECT_EQ( WrittenText( 0.5f ), "0.5" );
    EXPECT_EQ( WrittenText( 0.1f ), "0.1" );
    EXPECT_EQ( WrittenText( 100.0f ), "100" );
    EXPECT_EQ( WrittenText( 1234567.0f ), "1.23457e+06" );
    EXPECT_EQ( WrittenText( 0.00001f ), "1e-05" );
    EXPECT_EQ( WrittenText( 16777216.0f ), "1.67772e+07" );
    EXPECT_EQ( WrittenText( std::string( "&lt; stays" ) ), "&lt; stays" ) << "a tree holds text as given";
}

TEST( XmlCast, ReadsValuesFromText )
{
    EXPECT_EQ( ReadFrom<int>( "", 9 ), 0 );
    EXPECT_EQ( ReadFrom<int>( "  42abc", 9 ), 42 );
    EXPECT_EQ( ReadFrom<int>( "-17", 9 ), -17 );
    EXPECT_EQ( ReadFrom<int>( "abc", 9 ), 0 );
    EXPECT_EQ( ReadFrom<unsigned int>( "4294967295", 9 ), 4294967295u ) << "the whole unsigned range";
    EXPECT_EQ( ReadFrom<unsigned int>( "3000000000", 9 ), 3000000000u );
    EXPECT_EQ( ReadFrom<unsigned int>( "", 9 ), 0u );
    EXPECT_EQ( ReadFrom<long>( "1099511627776", 9 ), 1099511627776L );
    EXPECT_EQ( ReadFrom<long>( "-5", 9 ), -5L );
    EXPECT_FLOAT_EQ( ReadFrom<float>( "0.5", 9 ), 0.5f );
    EXPECT_EQ( ReadFrom<float>( "0.1", 9 ), 0.1f ) << "the nearest float";
    EXPECT_EQ( ReadFrom<float>( "1.67772e+07", 9 ), 16777200.0f );
    EXPECT_EQ( ReadFrom<float>( "", 9 ), 0.0f );
    EXPECT_FALSE( ReadFrom<bool>( "", true ) );
    EXPECT_FALSE( ReadFrom<bool>( "0", true ) );
    EXPECT_FALSE( ReadFrom<bool>( "0.9", true ) );
    EXPECT_TRUE( ReadFrom<bool>( "1", false ) );
    EXPECT_TRUE( ReadFrom<bool>( "false", false ) ) << "only a leading zero reads false";
    EXPECT_TRUE( ReadFrom<bool>( " 0", false ) );
    EXPECT_EQ( ReadFrom<std::string>( "  as is ", "x" ), "  as is " );
    EXPECT_EQ( ReadFrom<std::string>( "", "x" ), "" );
}

TEST( XmlCast, NullElementLeavesTheValueUnchanged )
{
    int number = 5;
    float fraction = 2.5f;
    bool flag = true;
    std::string text = "kept";
    unsigned int count = 3;
    long big = 4;
    CItem item;
    item.id = 8;
    XmlConvertTo( nullptr, number );
    XmlConvertTo( nullptr, fraction );
    XmlConvertTo( nullptr, flag );
    XmlConvertTo( nullptr, text );
    XmlConvertTo( nullptr, count );
    XmlConvertTo( nullptr, big );
    XmlConvertTo( nullptr, item );
    EXPECT_EQ( number, 5 );
    EXPECT_EQ( fraction, 2.5f );
    EXPECT_TRUE( flag );
    EXPECT_EQ( text, "kept" );
    EXPECT_EQ( count, 3u );
    EXPECT_EQ( big, 4L );
    EXPECT_EQ( item.id, 8 );
}

TEST( XmlCast, ObjectsRoundTripThroughTheirSerialize )
{
    CItem written;
    written.id = 12;
    written.label = "a label";
    written.weight = 0.25f;
    std::unique_ptr<CXmlNode> node( XmlConvertFrom( written, "Item" ) );
    EXPECT_EQ( node->GetName(), "Item" );
    EXPECT_TRUE( node->HasAttribute( "id" ) );
    ASSERT_EQ( node->GetChildCount(), 2 );
    EXPECT_EQ( node->GetChild( 0 )->GetName(), "Label" );

    CItem read;
    XmlConvertTo( node.get(), read );
    EXPECT_EQ( read, written );
}

TEST( XmlCast, MissingMembersKeepTheirValues )
{
    CXmlNode node;
    node.SetName( "Item" );
    CXmlNode* weight = new CXmlNode;
    weight->SetName( "Weight" );
    node.AddChild( weight ); // present but empty

    CItem item;
    item.id = 3;
    item.label = "default";
    item.weight = 9.0f;
    XmlConvertTo( &node, item );
    EXPECT_EQ( item.id, 3 );
    EXPECT_EQ( item.label, "default" );
    EXPECT_EQ( item.weight, 0.0f ) << "an empty element reads as 0";
}

TEST( XmlCast, ContainersAreItemsDirectlyUnderTheElement )
{
    std::vector<int> numbers = { 3, 1, 2 };
    std::list<std::string> words = { "x", "y" };
    std::vector<CItem> items( 2 );
    items[ 1 ].id = 5;

    CXmlNode root;
    CXmlFileSys writer( &root, CXmlFileSys::writing );
    ceng::XmlSerializeFromContainer( &writer, numbers, "n" );
    ceng::XmlBindContainer( &writer, "w", words );
    ceng::XmlBindContainer( &writer, "Item", items );
    ASSERT_EQ( root.GetChildCount(), 7 );
    EXPECT_EQ( root.GetChild( 0 )->GetName(), "n" );
    EXPECT_EQ( root.GetChild( 2 )->GetContent(), "2" );
    EXPECT_EQ( root.GetChild( 4 )->GetContent(), "y" );

    std::vector<int> readNumbers = { 9 };
    std::list<std::string> readWords;
    std::vector<CItem> readItems;
    CXmlFileSys reader( &root, CXmlFileSys::reading );
    ceng::XmlSerializeToContainer( &reader, readNumbers, "n" );
    ceng::XmlBindContainer( &reader, "w", readWords );
    ceng::XmlBindContainer( &reader, "Item", readItems );
    EXPECT_EQ( readNumbers, std::vector<int>( { 9, 3, 1, 2 } ) ) << "appended, not replaced";
    EXPECT_EQ( readWords, words );
    EXPECT_EQ( readItems, items );
    EXPECT_EQ( reader.GetChildCursor(), 0 ) << "containers do not use the child cursor";
}

TEST( XmlCast, AttributesReadOnlyWhenPresent )
{
    CXmlNode node;
    node.AddAttribute( "n", ceng::CAnyContainer( "12" ) );
    node.AddAttribute( "bad", ceng::CAnyContainer( "abc" ) );
    CXmlFileSys fs( &node, CXmlFileSys::reading );
    int n = 1;
    int bad = 1;
    int missing = 1;
    ceng::XmlBindAttribute( &fs, "n", n );
    ceng::XmlBindAttribute( &fs, "bad", bad );
    ceng::XmlBindAttribute( &fs, "missing", missing );
    EXPECT_EQ( n, 12 );
    EXPECT_EQ( bad, 0 ) << "present but unparsable is converted all the same";
    EXPECT_EQ( missing, 1 );

    ceng::XmlBindAttribute( nullptr, "n", missing );
    ceng::XmlBindChild( nullptr, "n", missing );
    EXPECT_EQ( missing, 1 );
}
