#ifndef CENG_UTILS_XML_XMLPARSER_H
#define CENG_UTILS_XML_XMLPARSER_H

#include <iosfwd>
#include <map>
#include <string>

#include "ceng/utils/containers/anycontainer.h"

namespace ceng {

class CXmlHandlerInterface;

/// The line-oriented XML reader of every data file. It understands what the writer produces
/// (elements, attributes in double quotes, text, self-closing tags), skips tags beginning with
/// "!", drops line ends, and never reports a syntax error: malformed input gives whatever the
/// handler builds from it. A parser reads one document.
class CXmlParser
{
public:
    CXmlParser();

    /// The handler that receives the document (not owned); null drops everything read.
    void SetHandler( CXmlHandlerInterface* handler );
    /// The handler set, or null.
    CXmlHandlerInterface* GetHandler() const;

    /// Reads the whole file into the handler. A file that does not open is tried again under
    /// the application bundle's resource path; when that fails too the handler sees an empty
    /// document, and the failure is logged as a "[WARNING]" (nothing goes to standard output).
    void ParseFile( const std::string& fileName );
    /// Reads a whole document from the stream into the handler, line by line; stops early
    /// once the handler is done (IsDone).
    void ParseStream( std::istream& in );

    /// Reads one line (without its line end); text and tags carry over to the next line.
    void ParseLine( const std::string& line );
    /// Hands the text gathered so far to the handler, unless there is none.
    void ParseContentBuffer();
    /// Reads the finished tag text: an end tag, a comment, or a start tag with attributes.
    void ParseTagBuffer();
    /// Takes the attributes off a start tag's text into the attribute map; returns what is
    /// left, the element name (with a trailing "/" for a self-closing tag).
    std::string ParseAttributes( const std::string& tagText );

private:
    enum ParserState { state_text, state_tag };

    /// Where the open tag ends in line, searching from pos: the first ">" outside double
    /// quotes (for comments, the first ">" at all), or npos. Keeps track of the quotes read.
    size_t FindTagEnd( const std::string& line, size_t pos );
    std::string Unescaped( const std::string& text ) const;
    /// True when there is a handler and it wants nothing more.
    bool IsHandlerDone() const;

    ParserState myState;
    CXmlHandlerInterface* myHandler;
    std::string myTextBuffer;
    std::string myTagBuffer;
    /// True when the tag buffer ends inside a double-quoted stretch.
    bool myTagQuoted;
    std::map<std::string, CAnyContainer> myAttributes;
};

} // namespace ceng

#endif
