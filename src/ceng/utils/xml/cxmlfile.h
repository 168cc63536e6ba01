#ifndef CENG_UTILS_XML_CXMLFILE_H
#define CENG_UTILS_XML_CXMLFILE_H

#include <memory>
#include <string>

#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/xmlnode.h"

namespace ceng {

// Whole trees and whole objects to and from XML files and text. Loading is all or nothing: a
// file or text that does not give one complete element (missing, empty, cut off, with
// something after the root) is reported with a "[WARNING]" log line and leaves the object
// as it was.

/// Reads the XML file at path (used as given; the parser retries under the bundle's resource
/// path) into a tree. Returns the root, or null when no element was read; problem receives
/// why the document is not one complete element, or "" when it is.
std::unique_ptr<CXmlNode> XmlParseFile( const std::string& path, std::string& problem );
/// The same for XML text.
std::unique_ptr<CXmlNode> XmlParseText( const std::string& text, std::string& problem );

/// Writes the tree to path through a temporary file in the same folder that is then renamed
/// over it, so a failed write never leaves a half-written file. Returns false, with an
/// "[ERROR]" log line, when the file cannot be written.
bool XmlWriteFile( CXmlNode* root, const std::string& path );
/// The tree as XML text, as XmlWriteFile writes it.
std::string XmlWriteText( CXmlNode* root );

/// A complete tree from XML text, or null with a "[WARNING]" log line.
std::unique_ptr<CXmlNode> XmlLoadTreeFromText( const std::string& text );

/// Reads object from node (the tree stays the caller's); a null node leaves it unchanged.
/// rootName is not used: the root's name is not compared.
template <class T>
void XmlLoadFromMemory( T& object, CXmlNode* node, const std::string& /*rootName*/ )
{
    XmlConvertTo( node, object );
}

/// Reads object from XML text, as XmlLoadFromFile reads a file.
template <class T>
void XmlLoadFromMemory( T& object, const std::string& text, const std::string& /*rootName*/ )
{
    std::unique_ptr<CXmlNode> tree = XmlLoadTreeFromText( text );
    XmlConvertTo( tree.get(), object );
}

/// A new tree (owned by the caller) whose root, named rootName, holds the written object.
template <class T>
CXmlNode* XmlSaveToMemory( T& object, const std::string& rootName )
{
    return XmlConvertFrom( object, rootName );
}

/// Writes object into text as XmlSaveToFile writes a file (text is replaced).
template <class T>
void XmlSaveToMemory( T& object, std::string& text, const std::string& rootName )
{
    std::unique_ptr<CXmlNode> tree( XmlConvertFrom( object, rootName ) );
    text = XmlWriteText( tree.get() );
}

} // namespace ceng

#endif
