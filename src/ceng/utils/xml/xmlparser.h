#ifndef CENG_UTILS_XML_XMLPARSER_H
#define CENG_UTILS_XML_XMLPARSER_H

#include <iosfwd>
#include <map>
#include <string>

#include "ceng/utils/containers/anycontainer.h"

namespace ceng {

class CXmlHandlerInterface;

/// Most elements and attributes, counted together, one document may hold: the game's largest
/// file (a level) holds under 1,500, a level of the most bodies and shapes a level may have
/// about 25,000 elements and as many attributes. The tree of a file at the bound holds about
/// 35 MB (about 200 bytes an element, 150 an attribute), about twice the largest file read;
/// without the bound a file of short attributes holds some 30 times its size.
constexpr int max_xml_parts = 200000;

/// The line-oriented XML reader of every data file. It understands what the writer produces
/// (elements, attributes in double quotes, text, self-closing tags), skips tags beginning with
/// "!", drops line ends, and never reports a syntax error: malformed input gives whatever the
/// handler builds from it. A parser reads one document, of at most max_xml_parts elements and
/// attributes: past them it stops reading, and what it has passed on stays incomplete.
class CXmlParser
{
public:
    CXmlParser();

    /// The handler that receives the document (not owned); null drops everything read.
    void SetHandler( CXmlHandlerInterface* handler );
    /// The handler set, or null.
    CXmlHandlerInterface* GetHandler() const;
    /// Lowers the most elements and attributes the document may hold below max_xml_parts (a
    /// caller's own bound; below 0 counts as 0, above max_xml_parts as max_xml_parts).
    void SetMaxParts( int maxParts );
    /// The most elements and attributes the document may hold.
    int GetMaxParts() const { return myMaxParts; }
    /// Elements and attributes read so far; one more than GetMaxParts once the document passed
    /// it (the reader then read nothing more, not even the rest of the tag it stopped in).
    int GetPartCount() const { return myPartCount; }
    /// True once the document passed GetMaxParts.
    bool IsPastMaxParts() const { return myPartCount > myMaxParts; }

    /// Reads the whole file into the handler. A file that does not open is tried again under
    /// the application bundle's resource path; when that fails too the handler sees an empty
    /// document, and the failure is logged as a "[WARNING]" (nothing goes to standard output).
    void ParseFile( const std::string& fileName );
    /// Reads a whole document from the stream into the handler, line by line; stops early
    /// once the handler is done (IsDone) or the document passed its most parts.
    void ParseStream( std::istream& in );

    /// Reads one line (without its line end); text and tags carry over to the next line.
    void ParseLine( const std::string& line );
    /// Hands the text gathered so far to the handler, unless there is none.
    void ParseContentBuffer();
    /// Reads the finished tag text: an end tag, a comment, or a start tag with attributes.
    void ParseTagBuffer();
    /// Takes the attributes off a start tag's text into the attribute map; returns what is
    /// left, the element name (with a trailing "/" for a self-closing tag). Each attribute
    /// counts as a part; past the most it stops.
    std::string ParseAttributes( const std::string& tagText );

private:
    enum ParserState { state_text, state_tag };

    /// Where the open tag ends in line, searching from pos: the first ">" outside double
    /// quotes (for comments, the first ">" at all), or npos. Keeps track of the quotes read.
    size_t FindTagEnd( const std::string& line, size_t pos );
    std::string Unescaped( const std::string& text ) const;
    /// True when the document passed its most parts, or the handler wants nothing more.
    bool IsDone() const;
    /// Counts one part more; false once that passes the most.
    bool CountPart();

    ParserState myState;
    CXmlHandlerInterface* myHandler;
    std::string myTextBuffer;
    std::string myTagBuffer;
    /// True when the tag buffer ends inside a double-quoted stretch.
    bool myTagQuoted;
    int myMaxParts;
    int myPartCount;
    std::map<std::string, CAnyContainer> myAttributes;
};

} // namespace ceng

#endif
