/*
 * Turns the simple value types into element text and back. Writing makes a new named element,
 * owned by the caller, whose content is CastToString of the value. Reading parses the element's
 * content with the C library conversions and leaves the value unchanged when the node is null.
 */
#include "ceng/utils/xml/cxmlcast.h"

#include <cstdlib>

#include "ceng/utils/string/cast.h"

namespace ceng {

namespace {

// The text form of every simple type is decided by CastToString alone, so the write format changes
// only there.
template <class T>
CXmlNode* NodeWithText( const T& value, const std::string& name )
{
    CXmlNode* node = new CXmlNode;
    node->SetName( name );
    node->SetContent( CastToString( value ) );
    return node;
}

} // namespace

CXmlNode* XmlConvertFrom( bool& value, const std::string& name )
{
    return NodeWithText( value, name );
}

CXmlNode* XmlConvertFrom( float& value, const std::string& name )
{
    return NodeWithText( value, name );
}

CXmlNode* XmlConvertFrom( long& value, const std::string& name )
{
    return NodeWithText( value, name );
}

CXmlNode* XmlConvertFrom( unsigned int& value, const std::string& name )
{
    return NodeWithText( value, name );
}

CXmlNode* XmlConvertFrom( int& value, const std::string& name )
{
    return NodeWithText( value, name );
}

CXmlNode* XmlConvertFrom( std::string& value, const std::string& name )
{
    return NodeWithText( value, name );
}

void XmlConvertTo( CXmlNode* node, bool& value )
{
    if( node == nullptr )
        return;
    const std::string& text = node->GetContent();
    // Only the first character decides: "01" and "" read false, while "10" and "no" read true.
    value = !text.empty() && text[ 0 ] != '0';
}

void XmlConvertTo( CXmlNode* node, float& value )
{
    if( node != nullptr )
        value = std::strtof( node->GetContent().c_str(), nullptr );
}

void XmlConvertTo( CXmlNode* node, long& value )
{
    // Text beyond long's range reads as LONG_MAX or LONG_MIN, as strtol clamps it.
    if( node != nullptr )
        value = std::strtol( node->GetContent().c_str(), nullptr, 10 );
}

void XmlConvertTo( CXmlNode* node, unsigned int& value )
{
    // Read wide, so that the whole unsigned range comes back; a negative text wraps as
    // it always did.
    if( node != nullptr )
        value = static_cast<unsigned int>( std::strtoll( node->GetContent().c_str(), nullptr, 10 ) );
}

void XmlConvertTo( CXmlNode* node, int& value )
{
    if( node != nullptr )
        value = static_cast<int>( std::strtol( node->GetContent().c_str(), nullptr, 10 ) );
}

// The content is taken whole, white space included, with no trimming.
void XmlConvertTo( CXmlNode* node, std::string& value )
{
    if( node != nullptr )
        value = node->GetContent();
}

} // namespace ceng
