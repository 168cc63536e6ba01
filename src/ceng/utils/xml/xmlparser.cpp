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

// What a string of length characters holds outside itself: nothing while it fits inside.
size_t HeapBytes( size_t length )
{
    static const size_t kept_inside = std::string().capacity();
    return length > kept_inside ? length + 1 : 0;
}

// How often c stands in text; a search from one to the next, so that long runs without it
// cost no more than a look.
size_t CountOf( std::string_view text, char c )
{
    size_t count = 0;
    for( size_t at = text.find( c ); at != std::string_view::npos; at = text.find( c, at + 1 ) )
        ++count;
    return count;
}

// What reading one line of a document costs, counted in bytes of plain text: its bytes (its
// line end among them unless the document ends first), the line, and every "<" that may open
// a tag and "=" that may make an attribute, counted before the line is read, so that what a
// line makes is paid for before it is made.
size_t LineWork( std::string_view line, size_t bytesLeft )
{
    const size_t bytes = std::min( line.size() + 1, bytesLeft );
    return bytes + xml_line_work_bytes + ( CountOf( line, '<' ) + CountOf( line, '=' ) ) * xml_part_work_bytes;
}

// Calls line for each line of text as std::getline would give them (a last line without a
// line end is one too), with the bytes left from its start, while more is true.
template <typename More, typename Line>
void ForEachLine( std::string_view text, More more, Line line )
{
    for( size_t pos = 0; more() && pos < text.size(); )
    {
        size_t end = text.find( '\n', pos );
        if( end == std::string_view::npos )
            end = text.size();
        line( text.substr( pos, end - pos ), text.size() - pos );
        pos = end + 1;
    }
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
        CLog::GetSingletonPtr()->Write( "%s Could not read the XML file \"%s\": %s\n", warning_prefix, fileName.c_str(),
                                        problem.c_str() );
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
        ParseDocumentLine( line, std::string_view::npos );

    if( myHandler != nullptr )
        myHandler->EndDocument();
}

void CXmlParser::ParseText( std::string_view text )
{
    if( myHandler != nullptr )
        myHandler->StartDocument();

    // A document held whole is charged whole before a byte of it is parsed, so that one the
    // meter would refuse on the way is refused before its parse begins, not a step's work
    // later. A document its handler ends early has paid for the rest all the same.
    size_t work = 0;
    ForEachLine(
        text, [] { return true; }, [&work]( std::string_view line, size_t bytesLeft ) { work += LineWork( line, bytesLeft ); } );
    if( myChargedAhead < work )
    {
        if( WorkAllows( EWork::parse_bytes, work - myChargedAhead ) )
            myChargedAhead = work;
        else
            myStop = EXmlStop::work;
    }
    ForEachLine(
        text, [this] { return !IsDone(); },
        [this]( std::string_view line, size_t bytesLeft ) { ParseDocumentLine( line, bytesLeft ); } );

    if( myHandler != nullptr )
        myHandler->EndDocument();
}

void CXmlParser::ParseDocumentLine( std::string_view line, size_t bytesLeft )
{
    if( SpendWork( LineWork( line, bytesLeft ) ) )
        ParseLine( line );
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
            const size_t open = line.find( '<', pos );
            const size_t end = open == std::string_view::npos ? line.size() : open;
            if( !Buffer( myTextBuffer, line.substr( pos, end - pos ), max_xml_text_bytes, EXmlStop::text ) ||
                open == std::string_view::npos )
                return;
            myState = state_tag;
            ParseContentBuffer();
            if( IsDone() )
                return;
            pos = open + 1;
        }
        else
        {
            const bool comment = myTagBuffer.empty() ? ( pos < line.size() && line[ pos ] == '!' ) : myTagBuffer[ 0 ] == '!';
            const size_t close = FindTagEnd( line, pos, comment );
            const size_t end = close == std::string_view::npos ? line.size() : close;
            // Of a comment only the "!" that marks it is kept: its text is never read.
            if( comment )
                myTagBuffer.assign( 1, '!' );
            else if( !Buffer( myTagBuffer, line.substr( pos, end - pos ), max_xml_tag_bytes, EXmlStop::tag ) )
                return;
            if( close == std::string_view::npos )
                return;
            myState = state_text;
            ParseTagBuffer();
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
    buffer.append( part );
    return true;
}

size_t CXmlParser::FindTagEnd( std::string_view line, size_t pos, bool comment )
{
    if( comment )
        return line.find( '>', pos );

    // A quoted attribute value may hold ">" and may continue from an earlier line; whether the
    // tag's text so far ends inside quotes is kept, so a tag over many lines is read once.
    for( size_t i = pos; i < line.size(); ++i )
    {
        if( line[ i ] == '"' )
            myTagQuoted = !myTagQuoted;
        else if( line[ i ] == '>' && !myTagQuoted )
            return i;
    }
    return std::string_view::npos;
}

void CXmlParser::ParseContentBuffer()
{
    if( myTextBuffer.empty() )
        return;
    const std::string text = Unescaped( std::move( myTextBuffer ) );
    myTextBuffer.clear();
    if( CountHeld( HeapBytes( text.size() ) ) && myHandler != nullptr )
        myHandler->Characters( text );
}

void CXmlParser::ParseTagBuffer()
{
    if( myTagBuffer.empty() )
        return;
    std::string tag;
    tag.swap( myTagBuffer );
    myTagQuoted = false;

    if( tag[ 0 ] == '/' )
    {
        if( myHandler != nullptr )
            myHandler->EndElement( tag.substr( 1 ) );
        return;
    }
    if( tag[ 0 ] == '!' )
        return;

    if( !CountPart( 0 ) )
        return;
    if( tag.find( '=' ) != std::string::npos )
        tag = ParseAttributes( tag );
    const bool selfClosing = !tag.empty() && tag[ tag.size() - 1 ] == '/';
    const std::string name = selfClosing ? RemoveWhiteSpace( tag.substr( 0, tag.size() - 1 ) ) : tag;
    if( myStop != EXmlStop::none || !CountHeld( HeapBytes( name.size() ) ) )
    {
        myAttributes.clear();
        return;
    }

    if( myHandler != nullptr )
        myHandler->StartElement( name, myAttributes );
    myAttributes.clear();
    if( selfClosing && myHandler != nullptr )
        myHandler->EndElement( name );
}

std::string CXmlParser::ParseAttributes( const std::string& tagText )
{
    // Takes off the first attribute, name="value", and goes on with what stands before the
    // name joined to what follows the value. That rest is kept as kept + tagText[ pos, end ):
    // kept (the element name, and any words before an attribute name) never holds a "=", so
    // each step reads only the attribute it takes off and the whole tag is read in linear time.
    std::string kept;
    size_t pos = 0;
    size_t end = tagText.size();
    for( ;; )
    {
        const size_t equals = tagText.find( '=', pos );
        if( equals == std::string::npos || equals >= end )
            return kept.append( tagText, pos, end - pos );

        // The left part: kept and the text before the "=", trimmed.
        const bool keptWasEmpty = kept.empty();
        kept.append( tagText, pos, equals - pos );
        if( keptWasEmpty )
            kept = RemoveWhiteSpace( kept );
        while( !kept.empty() && ( kept.back() == ' ' || kept.back() == '\t' ) )
            kept.pop_back();

        const size_t blank = kept.find_last_of( " \t" );
        if( blank == std::string::npos )
        {
            // Nothing separates the attribute from the element name: the rest of the tag
            // cannot be read, so it is dropped.
            CLog::GetSingletonPtr()->Write( "%s XML tag could not be read: <%s>\n", warning_prefix,
                                            PrintableText( tagText ).c_str() );
            return kept;
        }
        const std::string name = kept.substr( blank + 1 );
        kept.resize( blank );

        // The right part: the text after the "=", trimmed. Its value ends at the first blank,
        // tab or "/" outside double quotes; what follows stays in the rest.
        const size_t first = tagText.find_first_not_of( " \t", equals + 1 );
        const size_t valueAt = first == std::string::npos || first >= end ? end : first;
        while( end > valueAt && ( tagText[ end - 1 ] == ' ' || tagText[ end - 1 ] == '\t' ) )
            --end;
        size_t valueEnd = StringFindFirstOf( " \t/", tagText, valueAt );
        if( valueEnd == std::string::npos || valueEnd > end )
            valueEnd = end;

        std::string value = Unescaped( RemoveQuotes( RemoveWhiteSpace( tagText.substr( valueAt, valueEnd - valueAt ) ) ) );
        // The tree keeps the name twice (by index and by name) and the value once.
        if( !CountPart( 2 * HeapBytes( name.size() ) + HeapBytes( value.size() ) ) )
            return kept;
        myAttributes.emplace( name, CAnyContainer( std::move( value ) ) );
        pos = valueEnd;
    }
}

std::string CXmlParser::Unescaped( std::string text ) const
{
    if( !CXmlNode::myReplaceEscapeChars || text.find( '&' ) == std::string::npos )
        return text;
    return XmlUnescape( text );
}

} // namespace ceng
