#ifndef CENG_UTILS_XML_XMLSTREAMHANDLER_H
#define CENG_UTILS_XML_XMLSTREAMHANDLER_H

#include <iosfwd>
#include <string>

#include "ceng/utils/xml/xmlattributes.h"
#include "ceng/utils/xml/xmlhandler.h"

namespace ceng {

class CXmlNode;

/// The XML writer of every file the system saves. Each start tag, text and end tag goes on a
/// line of its own, without indentation or declaration; attributes are sorted by name (bytes,
/// so upper case first) and a start tag with attributes ends in `" >`. "&", "<", ">", the
/// double quote and the line feed in values and text are written as entities, so the reader
/// gives back exactly what was written. It holds no state.
class CXmlStreamHandler : public CXmlHandlerInterface
{
public:
    using CXmlHandlerInterface::Characters;
    using CXmlHandlerInterface::StartElement;
    using CXmlHandlerInterface::EndElement;

    ~CXmlStreamHandler() override = default;

    /// Nothing: the writer has no document state.
    void StartDocument() override {}
    /// Nothing.
    void EndDocument() override {}

    /// Writes non-empty text on a line of its own; empty text writes nothing.
    virtual void Characters( const std::string& text, std::ostream& out );
    /// Writes the start-tag line: `<name>`, or `<name a="1" b="2" >` with attributes, in the
    /// list's order.
    virtual void StartElement( const std::string& name, const CXmlAttributes& attributes, std::ostream& out );
    /// Writes the end-tag line `</name>`.
    virtual void EndElement( const std::string& name, std::ostream& out );

    /// Writes node and its whole subtree. The stream's state is not checked.
    void ParseOpen( CXmlNode* node, std::ostream& out );
    /// The node's attributes, their values as text, in name order.
    CXmlAttributes CreateAttributes( CXmlNode* node );
    /// Writes text and a line end, and flushes.
    void PrintText( const std::string& text, std::ostream& out );
};

} // namespace ceng

#endif
