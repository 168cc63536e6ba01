/*
 * Writes a node tree out as XML text, one start tag, text run or end tag per line. ParseOpen walks
 * the tree depth first: each node gets StartElement, with attributes from CreateAttributes, then
 * Characters with its content, and EndElement once all its children are written. Every line goes
 * out through PrintText.
 */
#include "ceng/utils/xml/xmlstreamhandler.h"

#include <ostream>
#include <utility>
#include <vector>

#include "ceng/utils/xml/xmlentities.h"
#include "ceng/utils/xml/xmlnode.h"

namespace ceng {

void CXmlStreamHandler::Characters( const std::string& text, std::ostream& out )
{
    if( !text.empty() )
        PrintText( XmlEscape( text ), out );
}

void CXmlStreamHandler::StartElement( const std::string& name, const CXmlAttributes& attributes, std::ostream& out )
{
    std::string line = "<" + name;
    if( attributes.Size() > 0 )
    {
        line += " ";
        // Each attribute is followed by a space and only values are escaped, so one attribute
        // a="1" on element n gives the line `<n a="1" >`.
        for( size_t i = 0; i < attributes.Size(); ++i )
            line += attributes[ i ].name + "=\"" + XmlEscape( attributes[ i ].value ) + "\" ";
    }
    line += ">";
    PrintText( line, out );
}

void CXmlStreamHandler::EndElement( const std::string& name, std::ostream& out )
{
    PrintText( "</" + name + ">", out );
}

void CXmlStreamHandler::ParseOpen( CXmlNode* node, std::ostream& out )
{
    if( node == nullptr )
        return;

    // Depth-first with a stack of (element, next child) instead of recursion, so that the
    // depth of a tree cannot exhaust the call stack.
    std::vector<std::pair<CXmlNode*, int> > open;
    StartElement( node->GetName(), CreateAttributes( node ), out );
    Characters( node->GetContent(), out );
    open.emplace_back( node, 0 );
    while( !open.empty() )
    {
        CXmlNode* current = open.back().first;
        const int next = open.back().second;
        // All children of the top entry are written, so its end tag closes it; the root's end tag
        // is the last line.
        if( next >= current->GetChildCount() )
        {
            EndElement( current->GetName(), out );
            open.pop_back();
            continue;
        }
        // The entry moves past this child first, so that when the child's entry is popped the next
        // sibling comes up.
        open.back().second = next + 1;
        CXmlNode* child = current->GetChild( next );
        StartElement( child->GetName(), CreateAttributes( child ), out );
        Characters( child->GetContent(), out );
        open.emplace_back( child, 0 );
    }
}

CXmlAttributes CXmlStreamHandler::CreateAttributes( CXmlNode* node )
{
    CXmlAttributes attributes;
    if( node == nullptr )
        return attributes;
    for( int i = 0; i < node->GetAttributeCount(); ++i )
        attributes.Add( node->GetAttributeName( i ), CAnyContainerCast<std::string>( node->GetAttributeValue( i ) ) );
    // Ordering here puts the attributes in name order before StartElement writes them in list
    // order.
    attributes.Order();
    return attributes;
}

void CXmlStreamHandler::PrintText( const std::string& text, std::ostream& out )
{
    // std::endl flushes after every line, not only at the end.
    out << text << std::endl;
}

} // namespace ceng
