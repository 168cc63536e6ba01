#ifndef CENG_UTILS_XML_XMLPARSER_H
#define CENG_UTILS_XML_XMLPARSER_H

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

#include "ceng/utils/xml/xmlattributes.h"

namespace ceng {

class CXmlHandlerInterface;

/// Most elements and attributes, counted together, one document may hold: the game's largest
/// file (a level) holds under 1,500, a level the editor saves at every bound it keeps about
/// 65,000 (the test FileKindBounds writes one), twice this. The tree of a file at the bound
/// of short attributes holds about 20 MB; without the bound a file of short attributes holds
/// some 30 times its size.
constexpr int max_xml_parts = 130000;

/// What the tree holds for each element and each attribute, in bytes, besides the names,
/// values and texts too long to be kept inside their strings: measured at about 200 an
/// element and 150 an attribute (the node or the attribute's entries, and the vectors' room
/// to grow), rounded up.
constexpr size_t xml_part_bytes = 256;

/// What reading a line and one element, attribute or end tag cost besides their own bytes,
/// counted in bytes of plain text read: each is charged to the open work meter as that many
/// bytes more, so that a document of short lines or many small parts costs what its parse
/// does, not its length (the figures are in docs/developing.md).
constexpr size_t xml_line_work_bytes = 16;
constexpr size_t xml_part_work_bytes = 320;

/// The longest text run one element may hold, in bytes (2 MiB). The longest the game writes
/// is a drawing's stamp list (20,000 stamps, at most about 520 KB), and a level's script of
/// more than 1,000,000 characters passes the calls one step may make whatever it says; the
/// game's own levels hold at most 6.3 KB.
constexpr size_t max_xml_text_bytes = size_t( 2 ) << 20;
/// The longest tag, its name and attributes together, in bytes (64 KiB): the game writes file
/// names and numbers in attributes, at most a path of 4 KB; its own files' longest tag is 79
/// bytes. A comment's text is skipped, never held, whatever its length.
constexpr size_t max_xml_tag_bytes = size_t( 64 ) << 10;

/// Why a parser stopped before the document's end.
enum class EXmlStop
{
    none,       ///< it read the whole document (or its handler wanted nothing more)
    parts,      ///< past max_xml_parts elements and attributes
    held_bytes, ///< past the most bytes its caller let the tree hold
    text,       ///< a text run longer than max_xml_text_bytes
    tag,        ///< a tag longer than max_xml_tag_bytes
    work,       ///< the open work meter (ceng::WorkAllows) refused the bytes still to parse
};

/// The line-oriented XML reader of every data file. It understands what the writer produces
/// (elements, attributes in double quotes, text, self-closing tags), skips tags beginning with
/// "!", drops line ends, and never reports a syntax error: malformed input gives whatever the
/// handler builds from it. A parser reads one document within bounds on what the tree built
/// from it holds: at most max_xml_parts elements and attributes, text runs and tags of at most
/// max_xml_text_bytes and max_xml_tag_bytes, and the bytes a caller sets (SetMaxHeldBytes). Past one it stops reading (GetStop says which), and what it has passed on
/// stays incomplete. Each line is charged to the open work meter (ceng::EWork::parse_bytes)
/// before it is read: its bytes, xml_line_work_bytes, and xml_part_work_bytes for each "<" and
/// "=" in it (each element, attribute and end tag); a document held in memory is charged whole
/// before its first line, a stream a chunk ahead at a time. When the meter refuses, the reader
/// stops there: a document held in memory then gives its handler nothing.
class CXmlParser
{
public:
    CXmlParser();

    /// The handler that receives the document (not owned); null drops everything read.
    void SetHandler( CXmlHandlerInterface* handler );
    /// The handler set, or null.
    CXmlHandlerInterface* GetHandler() const;
    /// Elements and attributes read so far; max_xml_parts + 1 once the document passed it
    /// (the reader then read nothing more, not even the rest of the tag it stopped in).
    int GetPartCount() const { return myPartCount; }
    /// True once the document passed max_xml_parts.
    bool IsPastMaxParts() const { return myStop == EXmlStop::parts; }

    /// The most bytes the tree built from the document may hold (GetHeldBytes), a caller's
    /// own bound; unbounded unless set.
    void SetMaxHeldBytes( size_t maxBytes ) { myMaxHeldBytes = maxBytes; }
    /// Work (ceng::EWork::parse_bytes) a caller has charged the open work meter for this
    /// document before reading it: the lines' charges draw on it first.
    void PrepayWork( size_t work ) { myChargedAhead += work; }
    /// What the parts passed on so far make a tree hold, in bytes: xml_part_bytes for each
    /// element and attribute, and each name, value and text run too long to be kept inside its
    /// string (an attribute's name is kept twice). Counted before the part is passed on, so
    /// past GetMaxHeldBytes it includes the part that was not.
    size_t GetHeldBytes() const { return myHeldBytes; }

    /// Why the reader stopped before the document's end; EXmlStop::none when it did not.
    EXmlStop GetStop() const { return myStop; }
    /// GetStop in words, as a reason a file is not loaded ("a text run of more than 2097152
    /// bytes, the longest a file may hold"); "" for none.
    std::string GetStopReason() const;

    /// Reads the whole file into the handler. A file that is not read (it does not open, is no
    /// regular file: a pipe is never waited on, or holds over xml_max_file_bytes) is tried
    /// again under the application bundle's resource path; when that fails too the handler
    /// sees an empty document, and the failure is logged as a "[WARNING]" (nothing goes to
    /// standard output).
    void ParseFile( const std::string& fileName );
    /// Reads a whole document from the stream into the handler, line by line; stops early
    /// once the handler is done (IsDone) or a bound is passed.
    void ParseStream( std::istream& in );
    /// Reads a whole document held in memory into the handler, as ParseStream would read it
    /// from a stream, without a copy of it.
    void ParseText( std::string_view text );

    /// Reads one line (without its line end); text and tags carry over to the next line.
    void ParseLine( std::string_view line );

private:
    enum ParserState { state_text, state_tag };

    /// Hands a finished text run (not empty) to the handler.
    void PassText( std::string_view text );
    /// Reads a finished tag's text (what stood between "<" and ">"): an end tag, a comment, or
    /// a start tag with attributes.
    void ParseTag( std::string_view tag );
    /// Takes the attributes off a start tag's text into myAttributes, in the order they stand,
    /// and returns what is left, a view into tag or myName: the element name (with a trailing
    /// "/" for a self-closing tag). Each attribute counts as a part; past the most it stops.
    std::string_view ParseAttributes( std::string_view tag );

    /// Where the open tag ends in line, searching from pos: the first ">" outside double
    /// quotes (for a comment, the first ">" at all), or npos. Keeps track of the quotes read.
    size_t FindTagEnd( std::string_view line, size_t pos, bool comment );
    /// Appends part of a line to a buffer that may hold at most most bytes; false, the reader
    /// stopped for the reason past, when it would hold more.
    bool Buffer( std::string& buffer, std::string_view part, size_t most, EXmlStop past );
    /// Takes work (in bytes) from what was charged to the open work meter ahead, first charging
    /// what is missing, or a chunk when that is more; false, the reader stopped, when the
    /// meter refuses.
    bool SpendWork( size_t work );
    /// True when text holds entities the reader replaces: myUnescaped then holds it with them
    /// replaced.
    bool Unescape( std::string_view text );
    /// True when the reader stopped, or the handler wants nothing more.
    bool IsDone() const;
    /// Counts one part more, holding heldBytes besides its own; false once that passes a bound.
    bool CountPart( size_t heldBytes );
    /// Counts text bytes the tree holds; false once that passes the caller's bound.
    bool CountHeld( size_t bytes );

    ParserState myState;
    CXmlHandlerInterface* myHandler;
    // The text and the tag gathered over lines, the element name left by the last start tag's
    // attributes, its attributes, and a text with its entities replaced: each is emptied and
    // refilled, keeping its room, so that a document's parse allocates for its longest, not
    // for each.
    std::string myTextBuffer;
    std::string myTagBuffer;
    std::string myName;
    CXmlAttributes myAttributes;
    std::string myUnescaped;
    /// True when the tag buffer ends inside a double-quoted stretch.
    bool myTagQuoted;
    int myPartCount;
    size_t myMaxHeldBytes;
    size_t myHeldBytes;
    /// Bytes of the document charged to the work meter and not yet parsed.
    size_t myChargedAhead;
    EXmlStop myStop;
};

} // namespace ceng

#endif
