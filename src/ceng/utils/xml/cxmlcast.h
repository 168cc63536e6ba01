#ifndef CENG_UTILS_XML_CXMLCAST_H
#define CENG_UTILS_XML_CXMLCAST_H

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "ceng/utils/containers/anycontainer.h"
#include "ceng/utils/xml/cxmlfilesys.h"
#include "ceng/utils/xml/xmlnode.h"

namespace ceng {

// Values and objects to and from XML elements. A simple value is the text of an element; an
// object is an element filled by its Serialize(CXmlFileSys*), which writes or reads each
// member through the cursor it is given. Reading is defensive: a missing element or attribute
// leaves the member as it was.

// --- Simple values ------------------------------------------------------------------------

/// A new element (owned by the caller) named name whose text is the value: numbers in
/// decimal, a float with six significant digits ("0.5", "1.23457e+06"), a bool as "1" or "0",
/// a string as it is.
CXmlNode* XmlConvertFrom( bool& value, const std::string& name );
CXmlNode* XmlConvertFrom( float& value, const std::string& name );
CXmlNode* XmlConvertFrom( long& value, const std::string& name );
CXmlNode* XmlConvertFrom( unsigned int& value, const std::string& name );
CXmlNode* XmlConvertFrom( int& value, const std::string& name );
CXmlNode* XmlConvertFrom( std::string& value, const std::string& name );

/// Sets value from the element's text; a null element leaves it unchanged. Numbers are read
/// from the front of the text (leading white space skipped, 0 when no digit comes first); a
/// bool is false for empty text or text beginning with "0" and true otherwise (so "false"
/// reads true); a string takes the whole text.
void XmlConvertTo( CXmlNode* node, bool& value );
void XmlConvertTo( CXmlNode* node, float& value );
void XmlConvertTo( CXmlNode* node, long& value );
void XmlConvertTo( CXmlNode* node, unsigned int& value );
void XmlConvertTo( CXmlNode* node, int& value );
void XmlConvertTo( CXmlNode* node, std::string& value );

// --- Objects --------------------------------------------------------------------------------

/// Writes object into the cursor's current element through object.Serialize; nothing for a
/// null cursor. Types outside the Serialize scheme (points, rectangles) specialise it.
template <class T>
void XmlSerializeFrom( CXmlFileSys* fs, T& object )
{
    if( fs != nullptr )
        object.Serialize( fs );
}

/// Reads object from the cursor's current element through object.Serialize; nothing for a
/// null cursor. Specialised like XmlSerializeFrom.
template <class T>
void XmlSerializeTo( CXmlFileSys* fs, T& object )
{
    if( fs != nullptr )
        object.Serialize( fs );
}

/// A new element (owned by the caller) named name, filled by writing object into it.
template <class T>
CXmlNode* XmlConvertFrom( T& object, const std::string& name )
{
    CXmlNode* node = new CXmlNode;
    node->SetName( name );
    CXmlFileSys fs( node, CXmlFileSys::writing );
    XmlSerializeFrom<T>( &fs, object );
    return node;
}

/// Reads object from node through a fresh reading cursor; a null node leaves it unchanged.
template <class T>
void XmlConvertTo( CXmlNode* node, T& object )
{
    if( node == nullptr )
        return;
    CXmlFileSys fs( node, CXmlFileSys::reading );
    XmlSerializeTo<T>( &fs, object );
}

// --- Containers -------------------------------------------------------------------------

/// Writes one element named itemName per item, in order, directly under the current element
/// (no wrapping element). C is a std::vector or std::list; nothing for a null cursor.
template <class C>
void XmlSerializeFromContainer( CXmlFileSys* fs, C& container, const std::string& itemName )
{
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    for( auto& item : container )
        fs->GetCurrentNode()->AddChild( XmlConvertFrom( item, itemName ) );
}

namespace xml_detail {

template <class C>
void AppendItemsNamed( CXmlFileSys* fs, C& container, const std::string& itemName )
{
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    CXmlNode* node = fs->GetCurrentNode();
    for( int i = 0; i < node->GetChildCount(); ++i )
    {
        CXmlNode* child = node->GetChild( i );
        if( child->GetName() != itemName )
            continue;
        typename C::value_type item{};
        XmlConvertTo( child, item );
        container.push_back( std::move( item ) );
    }
}

} // namespace xml_detail

/// Appends one item per child of the current element named itemName, in document order.
/// The container is not emptied first; the child cursor is not used.
template <class T>
void XmlSerializeToContainer( CXmlFileSys* fs, std::vector<T>& container, const std::string& itemName )
{
    xml_detail::AppendItemsNamed( fs, container, itemName );
}

template <class T>
void XmlSerializeToContainer( CXmlFileSys* fs, std::list<T>& container, const std::string& itemName )
{
    xml_detail::AppendItemsNamed( fs, container, itemName );
}

// --- Binding one member, both directions -------------------------------------------------

/// Binds member to the child element name of the current element. Writing: appends the
/// element XmlConvertFrom makes. Reading: reads the member from that child when there is one,
/// and leaves it unchanged otherwise.
template <class T>
void XmlBindChild( CXmlFileSys* fs, const std::string& name, T& member )
{
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    if( fs->IsWriting() )
        fs->GetCurrentNode()->AddChild( XmlConvertFrom( member, name ) );
    else if( fs->HasChildNamed( name ) )
        XmlConvertTo( fs->FindChildByName( name ), member );
}

/// Binds member (a type CAnyContainer holds) to the attribute name of the current element.
/// Writing: adds the attribute. Reading: when the attribute is present, the member becomes
/// its value as a T (text that does not parse gives 0); otherwise it is unchanged.
template <class T>
void XmlBindAttribute( CXmlFileSys* fs, const std::string& name, T& member )
{
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    CXmlNode* node = fs->GetCurrentNode();
    if( fs->IsWriting() )
        node->AddAttribute( name, CAnyContainer( member ) );
    else if( const CAnyContainer* value = node->FindAttribute( name ) )
        member = CAnyContainerCast<T>( *value );
}

/// Binds a std::vector or std::list to the children named itemName of the current element:
/// XmlSerializeFromContainer when writing, XmlSerializeToContainer (appending) when reading.
template <class C>
void XmlBindContainer( CXmlFileSys* fs, const std::string& itemName, C& container )
{
    if( fs == nullptr )
        return;
    if( fs->IsWriting() )
        XmlSerializeFromContainer( fs, container, itemName );
    else
        XmlSerializeToContainer( fs, container, itemName );
}

} // namespace ceng

#endif
