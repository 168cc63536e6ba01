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

void CXmlStreamHandler::StartElement( const std::string& name, const std::map<std::string, CAnyContainer>& attributes,
                                      std::ostream& out )
{
    std::string line = "<" + name;
    if( !attributes.empty() )
    {
        line += " ";
        for( const auto& attribute : attributes )
            line += attribute.first + "=\"" + XmlEscape( CAnyContainerCast<std::string>( attribute.second ) ) + "\" ";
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
        if( next >= current->GetChildCount() )
        {
            EndElement( current->GetName(), out );
            open.pop_back();
            continue;
        }
        open.back().second = next + 1;
        CXmlNode* child = current->GetChild( next );
        StartElement( child->GetName(), CreateAttributes( child ), out );
        Characters( child->GetContent(), out );
        open.emplace_back( child, 0 );
    }
}

std::map<std::string, CAnyContainer> CXmlStreamHandler::CreateAttributes( CXmlNode* node )
{
    std::map<std::string, CAnyContainer> attributes;
    if( node == nullptr )
        return attributes;
    for( int i = 0; i < node->GetAttributeCount(); ++i )
        attributes.insert( std::make_pair( node->GetAttributeName( i ), node->GetAttributeValue( i ) ) );
    return attributes;
}

void CXmlStreamHandler::PrintText( const std::string& text, std::ostream& out )
{
    out << text << std::endl;
}

} // namespace ceng
