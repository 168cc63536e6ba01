/*
 * Tests that writing a CXmlNode tree with CXmlStreamHandler::ParseOpen gives one tag or one text
 * run per line, sorts attributes by name, and escapes content and attribute values. The tests also
 * check that XmlLoadTreeFromText reads the written text back to the same names, content and
 * attribute strings. Node builds a named node with its content set. Written runs a fresh handler
 * over a tree into a string, so each check compares the whole output text. Each tree is held by a
 * unique_ptr at its root, and children are released from their own unique_ptr as they are passed
 * to AddChild.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlhandler.h"
#include "ceng/utils/xml/xmlnode.h"
#include "ceng/utils/xml/xmlstreamhandler.h"

using ceng::CAnyContainer;
using ceng::CXmlNode;

namespace {

// Returns a heap node with the given name and content; the empty default is set too, so every node
// built here has its content set explicitly.
std::unique_ptr<CXmlNode> Node( const std::string& name, const std::string& content = "" )
{
    std::unique_ptr<CXmlNode> node( new CXmlNode );
    node->SetName( name );
    node->SetContent( content );
    return node;
}

// A new handler is made on each call, so no writer state carries from one call to the next; a null
// root gives an empty string, as checked below.
std::string Written( CXmlNode* root )
{
    std::ostringstream out;
    ceng::CXmlStreamHandler writer;
    writer.ParseOpen( root, out );
    return out.str();
}

} // namespace

// The root's attribute goes on its opening tag, followed by a space before the bracket. Content
// sits on its own line between the open and close tags. label's attributes, added b then a, come
// out a then b.
TEST( XmlStreamHandler, WritesOneTagOrTextPerLineWithSortedAttributes )
{
    std::unique_ptr<CXmlNode> root = Node( "root" );
    root->AddAttribute( "version", CAnyContainer( 2 ) );
    root->AddChild( Node( "volume", "0.5" ).release() );
    std::unique_ptr<CXmlNode> label = Node( "label" );
    label->AddAttribute( "b", CAnyContainer( 1 ) );
    label->AddAttribute( "a", CAnyContainer( "x" ) );
    root->AddChild( label.release() );

    EXPECT_EQ( Written( root.get() ),
               "<root version=\"2\" >\n"
               "<volume>\n"
               "0.5\n"
               "</volume>\n"
               "<label a=\"x\" b=\"1\" >\n"
               "</label>\n"
               "</root>\n" );
}

// Upper-case B (byte 0x42) sorts before lower-case a and b, so names are ordered by byte value and
// case is not folded.
TEST( XmlStreamHandler, OrdersAttributeNamesByByte )
{
    std::unique_ptr<CXmlNode> node = Node( "n" );
    node->AddAttribute( "b", CAnyContainer( "3" ) );
    node->AddAttribute( "B", CAnyContainer( "1" ) );
    node->AddAttribute( "a", CAnyContainer( "2" ) );
    EXPECT_EQ( Written( node.get() ), "<n B=\"1\" a=\"2\" b=\"3\" >\n</n>\n" );
}

// A node with no content and no children still writes an open and close pair. Float, bool and
// unsigned values go through the stream: bools as 1 and 0, and the largest 32-bit unsigned value
// in full. Leading blanks in content are kept, and a null root writes nothing.
TEST( XmlStreamHandler, WritesEdgeCasesAsTheyAre )
{
    std::unique_ptr<CXmlNode> empty = Node( "name" );
    EXPECT_EQ( Written( empty.get() ), "<name>\n</name>\n" ) << "no self-closing form";

    std::unique_ptr<CXmlNode> typed = Node( "t" );
    typed->AddAttribute( "f", CAnyContainer( 0.5f ) );
    typed->AddAttribute( "g", CAnyContainer( true ) );
    typed->AddAttribute( "h", CAnyContainer( false ) );
    typed->AddAttribute( "u", CAnyContainer( 4294967295u ) );
    EXPECT_EQ( Written( typed.get() ), "<t f=\"0.5\" g=\"1\" h=\"0\" u=\"4294967295\" >\n</t>\n" );

    std::unique_ptr<CXmlNode> blanks = Node( "b", "  two blanks" );
    EXPECT_EQ( Written( blanks.get() ), "<b>\n  two blanks\n</b>\n" );
    // Reading the written text back must keep both leading blanks, so the reader does not trim
    // content lines.
    std::unique_ptr<CXmlNode> read = ceng::XmlLoadTreeFromText( Written( blanks.get() ) );
    ASSERT_NE( read, nullptr );
    EXPECT_EQ( read->GetContent(), "  two blanks" );

    EXPECT_EQ( Written( nullptr ), "" );
}

// Angle brackets, ampersand and double quote are escaped in both attribute values and content, and
// the newline becomes a numeric reference so the text stays on one line; the apostrophe is left as
// it is.
TEST( XmlStreamHandler, EscapesWhatWouldBreakTheLineOrTheTag )
{
    std::unique_ptr<CXmlNode> node = Node( "n", "a<b>&\"c\"\nd's" );
    node->AddAttribute( "v", CAnyContainer( "<\"&\">" ) );
    EXPECT_EQ( Written( node.get() ), "<n v=\"&lt;&quot;&amp;&quot;&gt;\" >\n"
                                      "a&lt;b&gt;&amp;&quot;c&quot;&#10;d's\n"
                                      "</n>\n" );
}

// Writing twice must give identical text and leave the attribute readable as the int it was stored
// as, so writing neither consumes nor alters the tree.
TEST( XmlStreamHandler, TreeStaysUsableAfterWriting )
{
    std::unique_ptr<CXmlNode> root = Node( "r" );
    root->AddAttribute( "k", CAnyContainer( 7 ) );
    const std::string first = Written( root.get() );
    EXPECT_EQ( Written( root.get() ), first );
    EXPECT_EQ( ceng::CAnyContainerCast<int>( root->GetAttributeValue( "k" ) ), 7 );
}

TEST( XmlStreamHandler, DeepTreesNeitherOverflowWritingNorDeleting )
{
    // As deep as a document the reader takes may be: far beyond what a recursive walk survives.
    const int depth = ceng::max_xml_elements - 1;
    std::unique_ptr<CXmlNode> root = Node( "d" );
    CXmlNode* tip = root.get();
    for( int i = 0; i < depth; ++i )
    {
        CXmlNode* child = new CXmlNode;
        child->SetName( "d" );
        tip->AddChild( child );
        tip = child;
    }
    const std::string text = Written( root.get() );
    // Each node writes "<d>\n" (4 bytes) and "</d>\n" (5 bytes), and the chain holds depth + 1
    // nodes, so the output is 9 bytes per node.
    EXPECT_EQ( text.size(), static_cast<size_t>( depth + 1 ) * ( 4 + 5 ) );
    // Resetting the root frees the whole chain, which is the deletion half of this test.
    root.reset();

    std::unique_ptr<CXmlNode> read = ceng::XmlLoadTreeFromText( text );
    ASSERT_NE( read, nullptr );
    EXPECT_EQ( read->GetChildCount(), 1 );
}

// Each awkward string is used as root content, as two attribute values and as child content. The
// written tree is then read back, and every copy must match exactly. The list covers empty and
// blank text, tabs, carriage returns, text that already looks like an entity, text that looks like
// markup, and non-ASCII bytes.
TEST( XmlStreamHandler, AnyTextSurvivesAWriteAndARead )
{
    const char* const awkward[] = {
        "", " ", "  leading and trailing  ", "\t", "a < b", "x > y", "Tom & Jerry", "say \"hi\"", "it's",
        "'quoted'", "\"'", "&lt;", "&amp;quot;", "&amp;lt;", "&#10;", "&", "&&;", "a\nb", "\n", "a\r\nb", "end\r",
        "/", "a/b c", "x=1", "a=\"1\" b=\"2\"", "<tag attr=\"v\">", "</n>", "<!-- c -->", "-->", "<?xml?>", "=",
        "gr\xc3\xb6\xc3\x9f" "e \xe2\x9c\x93",
    };
    for( const char* text : awkward )
    {
        std::unique_ptr<CXmlNode> root = Node( "n", text );
        root->AddAttribute( "v", CAnyContainer( text ) );
        root->AddAttribute( "w", CAnyContainer( text ) );
        root->AddChild( Node( "c", text ).release() );

        std::unique_ptr<CXmlNode> read = ceng::XmlLoadTreeFromText( Written( root.get() ) );
        // ASSERT stops the loop on a failed read, and the streamed text names the failing string.
        ASSERT_NE( read, nullptr ) << text;
        EXPECT_EQ( read->GetContent(), text );
        EXPECT_EQ( ceng::CAnyContainerCast<std::string>( read->GetAttributeValue( "v" ) ), text );
        EXPECT_EQ( ceng::CAnyContainerCast<std::string>( read->GetAttributeValue( "w" ) ), text );
        ASSERT_EQ( read->GetChildCount(), 1 ) << text;
        EXPECT_EQ( read->GetChild( 0 )->GetContent(), text );
    }
}
