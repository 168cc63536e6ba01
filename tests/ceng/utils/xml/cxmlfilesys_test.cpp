/*
 * Checks the child cursor that CXmlFileSys keeps while reading and the current node it moves while
 * writing. When reading, a name that matches the child at the cursor returns that child and moves
 * the cursor one past it. Any other name scans from the first child and leaves the cursor on the
 * match, or leaves it unchanged when nothing matches. When writing, AddElement and EndElement move
 * one current node down and back up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ceng/utils/xml/cxmlfilesys.h"
#include "ceng/utils/xml/xmlnode.h"

using ceng::CXmlFileSys;
using ceng::CXmlNode;

namespace {

// A root whose children carry the given names and, as content, their index.
std::unique_ptr<CXmlNode> RootWithChildren( std::initializer_list<const char*> names )
{
    // The returned pointer owns the root. Each child holds its position as text, so content "0",
    // "1" or "2" shows which of several same-named children a lookup returned.
    std::unique_ptr<CXmlNode> root( new CXmlNode );
    int index = 0;
    for( const char* name : names )
    {
        CXmlNode* child = new CXmlNode;
        child->SetName( name );
        child->SetContent( std::to_string( index++ ) );
        root->AddChild( child );
    }
    return root;
}

std::string ContentOf( const CXmlNode* node )
{
    // Turning a null result into the text "null" lets one string expectation cover both found and
    // missing steps; the children built above never hold that text.
    return node != nullptr ? node->GetContent() : "null";
}

} // namespace

TEST( XmlFileSys, ReadingInWrittenOrderWalksTheCursorForward )
{
    std::unique_ptr<CXmlNode> root = RootWithChildren( { "a", "b", "c" } );
    CXmlFileSys fs( root.get(), CXmlFileSys::reading );
    for( const char* name : { "a", "b", "c" } )
    {
        const int before = fs.GetChildCursor();
        ASSERT_TRUE( fs.HasChildNamed( name ) );
        EXPECT_EQ( fs.FindChildByName( name ), root->GetChild( before ) ) << "found at the cursor, no scan";
        EXPECT_EQ( fs.GetChildCursor(), before + 1 );
    }
    EXPECT_EQ( fs.GetChildCursor(), 3 );
}

TEST( XmlFileSys, RepeatedNamesComeInDocumentOrderThenFromTheStart )
{
    std::unique_ptr<CXmlNode> root = RootWithChildren( { "item", "item", "item" } );
    CXmlFileSys fs( root.get(), CXmlFileSys::reading );
    EXPECT_EQ( ContentOf( fs.FindChildByName( "item" ) ), "0" );
    EXPECT_EQ( ContentOf( fs.FindChildByName( "item" ) ), "1" );
    EXPECT_EQ( ContentOf( fs.FindChildByName( "item" ) ), "2" );
    EXPECT_EQ( ContentOf( fs.FindChildByName( "item" ) ), "0" ) << "past the last child, the scan finds the first";
    // The scan stops on child 0 and does not move past it, just as "b" did when read out of order
    // below.
    EXPECT_EQ( fs.GetChildCursor(), 0 );
}

TEST( XmlFileSys, OutOfOrderReadsScanAndStayOnTheMatch )
{
    std::unique_ptr<CXmlNode> root = RootWithChildren( { "a", "b", "c" } );
    CXmlFileSys fs( root.get(), CXmlFileSys::reading );
    struct Step { const char* name; const char* content; int cursor; };
    const Step steps[] = {
        { "c", "2", 2 }, { "a", "0", 0 }, { "b", "1", 1 },
        { "b", "1", 2 }, // the same name again: now at the cursor, which moves past it
        { "x", "null", 2 },
    };
    for( const Step& step : steps )
    {
        // HasChildNamed is expected true exactly when the step's content is not "null". Because
        // the cursor is checked only after both calls, the table also shows that HasChildNamed
        // leaves the cursor alone: had it moved to "c", the find would have moved it past.
        EXPECT_EQ( fs.HasChildNamed( step.name ), std::string( step.content ) != "null" ) << step.name;
        EXPECT_EQ( ContentOf( fs.FindChildByName( step.name ) ), step.content ) << step.name;
        EXPECT_EQ( fs.GetChildCursor(), step.cursor ) << step.name;
    }
}

TEST( XmlFileSys, WritesNestedLevelsThroughOneCursor )
{
    CXmlNode root;
    CXmlFileSys fs( &root, CXmlFileSys::writing );
    EXPECT_TRUE( fs.IsWriting() );
    fs.AddElement( "outer" );
    fs.AddElement( "inner" );
    EXPECT_EQ( fs.GetCurrentNode()->GetName(), "inner" );
    fs.EndElement( "inner" );
    fs.EndElement( "outer" );
    EXPECT_EQ( fs.GetCurrentNode(), &root );
    fs.EndElement( "one too many" );
    EXPECT_EQ( fs.GetCurrentNode(), &root ) << "never above the node the cursor was made on";

    // The tree holds one node per AddElement, nested in the order added; the extra EndElement
    // added or removed nothing.
    ASSERT_EQ( root.GetChildCount(), 1 );
    ASSERT_EQ( root.GetChild( 0 )->GetChildCount(), 1 );
    EXPECT_EQ( root.GetChild( 0 )->GetChild( 0 )->GetName(), "inner" );
}

TEST( XmlFileSys, NullNodeFindsNothing )
{
    // With no node behind it, every call must be harmless: lookups find nothing, and AddElement
    // and EndElement leave the current node null.
    CXmlFileSys fs( nullptr, CXmlFileSys::reading );
    EXPECT_FALSE( fs.HasChildNamed( "a" ) );
    EXPECT_EQ( fs.FindChildByName( "a" ), nullptr );
    fs.AddElement( "a" );
    fs.EndElement( "a" );
    EXPECT_EQ( fs.GetCurrentNode(), nullptr );
}
