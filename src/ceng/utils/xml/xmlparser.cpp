#include "ceng/utils/xml/xmlparser.h"

#include <algorithm>
#include <istream>
#include <limits>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/work/workmeter.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlentities.h"
#include "ceng/utils/xml/xmlhandler.h"
#include "ceng/utils/xml/xmlnode.h"
#include "mq/mq_paths.h"
#include "platform/regular_file.h"

namespace ceng {

namespace {

// A stream's parse is charged to the work meter ahead of the bytes it reads, this many at a
// time, so that short lines are not each rounded away.
const size_t work_chunk_bytes = size_t( 16 ) << 10;

bool IsBlank( char c )
{
    return c == ' ' || c == '\t';
}

// The longest text a string keeps inside itself.
const size_t kept_inside = std::string().capacity();

// What a string of length characters holds outside itself: nothing while it fits inside.
size_t HeapBytes( size_t length )
{
    return length > kept_inside ? length + 1 : 0;
}

// How many "<" (each may open a tag) and "=" (each may make an attribute) stand in text, and
// how many line ends: one plain pass, counted in bytes for each block of 64 bytes. A loop of a
// fixed length is one the compiler turns into a vector loop even at -O2 (one of a length known
// only at run time it leaves byte by byte, about ten instructions a byte: most of a long
// text's parse); the bytes past the last whole block are counted one by one.
void CountMarks( std::string_view text, size_t& marks, size_t& lineEnds )
{
    const size_t block_bytes = 64;
    marks = 0;
    lineEnds = 0;
    size_t pos = 0;
    for( ; pos + block_bytes <= text.size(); pos += block_bytes )
    {
        const char* block = text.data() + pos;
        unsigned char blockMarks = 0;
        unsigned char blockLineEnds = 0;
        for( size_t i = 0; i < block_bytes; ++i )
        {
            blockMarks = static_cast<unsigned char>( blockMarks + ( block[ i ] == '<' || block[ i ] == '=' ? 1 : 0 ) );
            blockLineEnds = static_cast<unsigned char>( blockLineEnds + ( block[ i ] == '\n' ? 1 : 0 ) );
        }
        marks += blockMarks;
        lineEnds += blockLineEnds;
    }
    for( ; pos < text.size(); ++pos )
    {
        marks += text[ pos ] == '<' || text[ pos ] == '=' ? 1 : 0;
        lineEnds += text[ pos ] == '\n' ? 1 : 0;
    }
}

// What reading a document held whole costs, counted in bytes of plain text: its bytes, each of
// its lines (as std::getline gives them: a last one without a line end too), and each "<" and
// "=", counted before it is read, so that what it makes is paid for before it is made.
size_t TextWork( std::string_view text )
{
    size_t marks = 0;
    size_t lines = 0;
    CountMarks( text, marks, lines );
    if( !text.empty() && text.back() != '\n' )
        ++lines;
    return text.size() + lines * xml_line_work_bytes + marks * xml_part_work_bytes;
}

// What reading a line of a stream costs: as TextWork, the line end counted whether the stream
// has one or not.
size_t LineWork( std::string_view line )
{
    size_t marks = 0;
    size_t lineEnds = 0;
    CountMarks( line, marks, lineEnds );
    return line.size() + 1 + xml_line_work_bytes + marks * xml_part_work_bytes;
}

// Where the last blank or tab stands in text, or npos.
size_t LastBlank( std::string_view text )
{
    for( size_t i = text.size(); i > 0; --i )
        if( IsBlank( text[ i - 1 ] ) )
            return i - 1;
    return std::string_view::npos;
}

// Where the first of the bytes Ends stands in text from pos on, outside double-quoted
// stretches, or npos. quoted says whether pos lies inside one, and is left saying whether the
// text's end does when none is found.
template <char... Ends>
size_t FindOutsideQuotes( std::string_view text, size_t pos, bool& quoted )
{
    // Bytes above ">" (letters among them) are neither a quote nor an end: each is passed at
    // one look.
    static_assert( ( ( Ends <= '>' ) && ... ), "an end above > would be passed" );
    bool inside = quoted;
    if constexpr( sizeof...( Ends ) == 1 )
    {
        // One end (a tag's): the library's searches find it and the quotes before it, so a
        // tag's run of blanks or letters costs a scan, not a look at each byte. Each search
        // stops at the end found or passes bytes no other search reads: linear in the line.
        constexpr char end[] = { Ends... };
        size_t next = text.find( end[ 0 ], pos );
        for( ;; )
        {
            if( inside )
            {
                const size_t closing = text.find( '"', pos );
                if( closing == std::string_view::npos )
                    break;
                inside = false;
                pos = closing + 1;
                if( next != std::string_view::npos && next < pos )
                    next = text.find( end[ 0 ], pos );
                continue;
            }
            const size_t until = next == std::string_view::npos ? text.size() : next;
            const size_t opening = text.substr( 0, until ).find( '"', pos );
            if( opening == std::string_view::npos )
            {
                quoted = false;
                return next;
            }
            inside = true;
            pos = opening + 1;
        }
        quoted = true;
        return std::string_view::npos;
    }
    for( size_t i = pos; i < text.size(); ++i )
    {
        const char c = text[ i ];
        if( static_cast<unsigned char>( c ) > '>' )
            continue;
        if( c == '"' )
            inside = !inside;
        else if( !inside && ( ( c == Ends ) || ... ) )
        {
            quoted = false;
            return i;
        }
    }
    quoted = inside;
    return std::string_view::npos;
}

} // namespace

CXmlParser::CXmlParser() :
    myState( state_text ),
    myHandler( nullptr ),
    myTagQuoted( false ),
    myPartCount( 0 ),
    myMaxHeldBytes( std::numeric_limits<size_t>::max() ),
    myHeldBytes( 0 ),
    myChargedAhead( 0 ),
    myStop( EXmlStop::none )
{
}

void CXmlParser::SetHandler( CXmlHandlerInterface* handler )
{
    myHandler = handler;
}

CXmlHandlerInterface* CXmlParser::GetHandler() const
{
    return myHandler;
}

std::string CXmlParser::GetStopReason() const
{
    switch( myStop )
    {
    case EXmlStop::none:
        return std::string();
    case EXmlStop::parts:
        return "more than " + std::to_string( max_xml_parts ) + " elements and attributes, the most a file may hold";
    case EXmlStop::held_bytes:
        return "what it holds comes to more than " + std::to_string( myMaxHeldBytes ) + " bytes";
    case EXmlStop::text:
        return "a text of more than " + std::to_string( max_xml_text_bytes ) + " bytes, the longest a file may hold";
    case EXmlStop::tag:
        return "a tag of more than " + std::to_string( max_xml_tag_bytes ) + " bytes, the longest a file may hold";
    case EXmlStop::work:
        return "parsing it would pass the work allowed for now";
    }
    return std::string();
}

bool CXmlParser::CountPart( size_t heldBytes )
{
    // Counted before the part is kept anywhere: a file of millions of short attributes, even
    // in one tag, is given up at the bound, not after it was held whole.
    if( myStop != EXmlStop::none )
        return false;
    if( ++myPartCount > max_xml_parts )
    {
        myStop = EXmlStop::parts;
        return false;
    }
    return CountHeld( xml_part_bytes + heldBytes );
}

bool CXmlParser::CountHeld( size_t bytes )
{
    myHeldBytes += bytes;
    if( myHeldBytes > myMaxHeldBytes )
        myStop = EXmlStop::held_bytes;
    return myStop == EXmlStop::none;
}

void CXmlParser::ParseFile( const std::string& fileName )
{
    // Read whole first, within a bound, and only a regular file: a pipe would block the read,
    // a device never end it.
    std::string text;
    std::string problem;
    bool read = platform::ReadRegularFile( fileName, xml_max_file_bytes, text, problem );
    if( !read && !fileName.empty() )
    {
        // A full path into another copy of the application's folder names a bundle resource.
        const char* resource = appPathToFullResourcePath( fileName.c_str() );
        std::string resourceProblem;
        read = resource != nullptr && platform::ReadRegularFile( resource, xml_max_file_bytes, text, resourceProblem );
    }
    if( read )
    {
        ParseText( text );
        return;
    }
    if( !fileName.empty() )
        CLog::GetSingletonPtr()->Write( "%s Could not read the XML file %s: %s\n", warning_prefix,
                                        QuotedFileName( fileName ).c_str(), problem.c_str() );
    if( myHandler != nullptr )
    {
        myHandler->StartDocument();
        myHandler->EndDocument();
    }
}

bool CXmlParser::IsDone() const
{
    return myStop != EXmlStop::none || ( myHandler != nullptr && myHandler->IsDone() );
}

void CXmlParser::ParseStream( std::istream& in )
{
    if( myHandler != nullptr )
        myHandler->StartDocument();

    std::string line;
    while( !IsDone() && std::getline( in, line ) )
        if( SpendWork( LineWork( line ) ) )
            ParseLine( line );

    if( myHandler != nullptr )
        myHandler->EndDocument();
}

void CXmlParser::ParseText( std::string_view text )
{
    if( myHandler != nullptr )
        myHandler->StartDocument();

    // A document held whole is charged whole before a byte of it is parsed, so that one the
    // meter would refuse on the way is refused before its parse begins, not a step's work
    // later. A document its handler ends early has paid for the rest all the same; what was
    // charged for the lines not read stays charged ahead.
    const size_t work = TextWork( text );
    if( myChargedAhead < work )
    {
        if( WorkAllows( EWork::parse_bytes, work - myChargedAhead ) )
            myChargedAhead = work;
        else
            myStop = EXmlStop::work;
    }
    size_t pos = 0;
    while( !IsDone() && pos < text.size() )
    {
        const size_t end = std::min( text.find( '\n', pos ), text.size() );
        ParseLine( text.substr( pos, end - pos ) );
        pos = end + 1;
    }
    myChargedAhead -= pos >= text.size() ? work : TextWork( text.substr( 0, pos ) );

    if( myHandler != nullptr )
        myHandler->EndDocument();
}

bool CXmlParser::SpendWork( size_t work )
{
    if( myChargedAhead < work )
    {
        const size_t charge = std::max( work - myChargedAhead, work_chunk_bytes );
        if( !WorkAllows( EWork::parse_bytes, charge ) )
        {
            myStop = EXmlStop::work;
            return false;
        }
        myChargedAhead += charge;
    }
    myChargedAhead -= work;
    return true;
}

void CXmlParser::ParseLine( std::string_view line )
{
    // Each tag edge switches the state and hands over the finished buffer; what follows the
    // edge is read on in the new state.
    size_t pos = 0;
    while( pos <= line.size() )
    {
        if( myState == state_text )
        {
            // Tags mostly follow one another: the text between is looked at only when there is.
            const size_t open = pos < line.size() && line[ pos ] == '<' ? pos : line.find( '<', pos );
            const size_t end = open == std::string_view::npos ? line.size() : open;
            const std::string_view part = line.substr( pos, end - pos );
            // A whole text run within the bound is read where it stands in the line; the buffer
            // gathers a run over lines.
            const bool inPlace = open != std::string_view::npos && myTextBuffer.empty() && part.size() <= max_xml_text_bytes;
            if( !inPlace && !Buffer( myTextBuffer, part, max_xml_text_bytes, EXmlStop::text ) )
                return;
            if( open == std::string_view::npos )
                return;
            myState = state_tag;
            // Between two tags there is mostly no text: nothing is handed on, nothing to ask.
            const std::string_view text = inPlace ? part : std::string_view( myTextBuffer );
            if( !text.empty() )
            {
                PassText( text );
                myTextBuffer.clear();
                if( IsDone() )
                    return;
            }
            pos = open + 1;
        }
        else
        {
            const bool comment = myTagBuffer.empty() ? ( pos < line.size() && line[ pos ] == '!' ) : myTagBuffer[ 0 ] == '!';
            const size_t close = FindTagEnd( line, pos, comment );
            const size_t end = close == std::string_view::npos ? line.size() : close;
            const std::string_view part = line.substr( pos, end - pos );
            // A whole tag within the bound is read where it stands in the line; the buffer
            // gathers a tag over lines. Of a comment only the "!" that marks it is kept: its
            // text is never read.
            const bool inPlace = !comment && close != std::string_view::npos && myTagBuffer.empty() &&
                                 part.size() <= max_xml_tag_bytes;
            if( comment )
                myTagBuffer.assign( 1, '!' );
            else if( !inPlace && !Buffer( myTagBuffer, part, max_xml_tag_bytes, EXmlStop::tag ) )
                return;
            if( close == std::string_view::npos )
                return;
            myState = state_text;
            ParseTag( inPlace ? part : std::string_view( myTagBuffer ) );
            myTagBuffer.clear();
            if( IsDone() )
                return;
            pos = close + 1;
        }
    }
}

bool CXmlParser::Buffer( std::string& buffer, std::string_view part, size_t most, EXmlStop past )
{
    // Checked before the bytes are kept: a run of gigabytes is given up at the bound.
    if( part.size() > most - buffer.size() )
    {
        myStop = past;
        return false;
    }
    if( !part.empty() )
        buffer.append( part );
    return true;
}

size_t CXmlParser::FindTagEnd( std::string_view line, size_t pos, bool comment )
{
    if( comment )
        return line.find( '>', pos );
    // A quoted attribute value may hold ">" and may continue from an earlier line; whether the
    // tag's text so far ends inside quotes is kept, so a tag over many lines is read once.
    return FindOutsideQuotes<'>'>( line, pos, myTagQuoted );
}

void CXmlParser::PassText( std::string_view text )
{
    if( Unescape( text ) )
        text = myUnescaped;
    if( CountHeld( HeapBytes( text.size() ) ) && myHandler != nullptr )
        myHandler->Characters( text );
}

void CXmlParser::ParseTag( std::string_view tag )
{
    myTagQuoted = false;
    if( tag.empty() || tag[ 0 ] == '!' )
        return;
    if( tag[ 0 ] == '/' )
    {
        if( myHandler != nullptr )
            myHandler->EndElement( tag.substr( 1 ) );
        return;
    }

    if( !CountPart( 0 ) )
        return;
    std::string_view name = ParseAttributes( tag );
    const bool selfClosing = !name.empty() && name.back() == '/';
    if( selfClosing )
        name = TrimBlanks( name.substr( 0, name.size() - 1 ) );
    if( myStop != EXmlStop::none || !CountHeld( HeapBytes( name.size() ) ) || myHandler == nullptr )
        return;

    myAttributes.Order();
    myHandler->StartElement( name, myAttributes );
    if( selfClosing )
        myHandler->EndElement( name );
}

std::string_view CXmlParser::ParseAttributes( std::string_view tag )
{
    // Takes off the first attribute, name="value", and goes on with what stands before the
    // name joined to what follows the value. That rest is kept as kept + tag[ pos, end ): kept
    // (the element name, and any words before an attribute name) never holds a "=", so each
    // step reads only the attribute it takes off and the whole tag is read in linear time.
    std::string& kept = myName;
    kept.clear();
    myAttributes.Clear();
    size_t pos = 0;
    size_t end = tag.size();
    for( ;; )
    {
        const size_t equals = tag.find( '=', pos );
        if( equals == std::string_view::npos || equals >= end )
        {
            // A tag without attributes is its name as it stands.
            if( kept.empty() )
                return tag.substr( pos, end - pos );
            kept.append( tag.substr( pos, end - pos ) );
            return kept;
        }

        // The left part: kept and the text before the "=", trimmed; its last word is the
        // attribute's name. That word mostly stands whole in the text before the "=", and is
        // read there; otherwise it ends kept, which is cut before it once it is taken.
        std::string_view left = tag.substr( pos, equals - pos );
        if( kept.empty() )
            left = TrimBlanks( left );
        while( !left.empty() && IsBlank( left.back() ) )
            left.remove_suffix( 1 );
        std::string_view name;
        size_t cut = std::string::npos;
        const size_t blank = LastBlank( left );
        if( blank != std::string_view::npos )
        {
            if( blank > 0 )
                kept.append( left.substr( 0, blank ) );
            name = left.substr( blank + 1 );
        }
        else
        {
            kept.append( left );
            while( !kept.empty() && IsBlank( kept.back() ) )
                kept.pop_back();
            cut = LastBlank( kept );
            if( cut == std::string::npos )
            {
                // Nothing separates the attribute from the element name: the rest of the tag
                // cannot be read, so it is dropped.
                CLog::GetSingletonPtr()->Write( "%s XML tag could not be read: <%s>\n", warning_prefix,
                                                PrintableText( std::string( tag ) ).c_str() );
                return kept;
            }
            name = std::string_view( kept ).substr( cut + 1 );
        }

        // The right part: the text after the "=", trimmed. Its value ends at the first blank,
        // tab or "/" outside double quotes; what follows stays in the rest.
        size_t valueAt = equals + 1;
        while( valueAt < end && IsBlank( tag[ valueAt ] ) )
            ++valueAt;
        while( end > valueAt && IsBlank( tag[ end - 1 ] ) )
            --end;
        bool quoted = false;
        const size_t valueEnd = std::min( FindOutsideQuotes<' ', '\t', '/'>( tag.substr( 0, end ), valueAt, quoted ), end );

        std::string_view value = RemoveQuotes( tag.substr( valueAt, valueEnd - valueAt ) );
        if( Unescape( value ) )
            value = myUnescaped;
        // The tree keeps the name twice (by index and by name) and the value once.
        if( !CountPart( 2 * HeapBytes( name.size() ) + HeapBytes( value.size() ) ) )
            return kept;
        myAttributes.Add( name, value );
        if( cut != std::string::npos )
            kept.resize( cut );
        pos = valueEnd;
    }
}

bool CXmlParser::Unescape( std::string_view text )
{
    if( !CXmlNode::myReplaceEscapeChars || text.find( '&' ) == std::string_view::npos )
        return false;
    myUnescaped = XmlUnescape( text );
    return true;
}

} // namespace ceng
