#include "ceng/utils/xml/xmlparser.h"

#include <algorithm>
#include <fstream>
#include <istream>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/xmlentities.h"
#include "ceng/utils/xml/xmlhandler.h"
#include "ceng/utils/xml/xmlnode.h"
#include "mq/mq_paths.h"

namespace ceng {

CXmlParser::CXmlParser() :
    myState( state_text ), myHandler( nullptr ), myTagQuoted( false ), myMaxParts( max_xml_parts ), myPartCount( 0 )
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

void CXmlParser::SetMaxParts( int maxParts )
{
    myMaxParts = std::min( std::max( maxParts, 0 ), max_xml_parts );
}

bool CXmlParser::CountPart()
{
    // Counted before the part is kept anywhere: a file of millions of short attributes, even
    // in one tag, is given up at the bound, not after it was held whole.
    if( myPartCount <= myMaxParts )
        ++myPartCount;
    return !IsPastMaxParts();
}

void CXmlParser::ParseFile( const std::string& fileName )
{
    std::ifstream file;
    if( !fileName.empty() )
    {
        file.open( fileName.c_str() );
        if( !file.is_open() )
        {
            // A full path into another copy of the application's folder names a bundle resource.
            const char* resource = appPathToFullResourcePath( fileName.c_str() );
            if( resource != nullptr )
                file.open( resource );
        }
        if( !file.is_open() )
            CLog::GetSingletonPtr()->Write( "%s Could not open the XML file \"%s\"\n", warning_prefix, fileName.c_str() );
    }

    if( file.is_open() )
    {
        ParseStream( file );
        return;
    }

    if( myHandler != nullptr )
    {
        myHandler->StartDocument();
        myHandler->EndDocument();
    }
}

bool CXmlParser::IsDone() const
{
    return IsPastMaxParts() || ( myHandler != nullptr && myHandler->IsDone() );
}

void CXmlParser::ParseStream( std::istream& in )
{
    if( myHandler != nullptr )
        myHandler->StartDocument();

    std::string line;
    while( !IsDone() && std::getline( in, line ) )
        ParseLine( line );

    if( myHandler != nullptr )
        myHandler->EndDocument();
}

void CXmlParser::ParseLine( const std::string& line )
{
    // Each tag edge switches the state and hands over the finished buffer; what follows the
    // edge is read on in the new state.
    size_t pos = 0;
    while( pos <= line.size() )
    {
        if( myState == state_text )
        {
            const size_t open = line.find( '<', pos );
            if( open == std::string::npos )
            {
                myTextBuffer.append( line, pos, std::string::npos );
                return;
            }
            myTextBuffer.append( line, pos, open - pos );
            myState = state_tag;
            ParseContentBuffer();
            pos = open + 1;
        }
        else
        {
            const size_t close = FindTagEnd( line, pos );
            if( close == std::string::npos )
            {
                myTagBuffer.append( line, pos, std::string::npos );
                return;
            }
            myTagBuffer.append( line, pos, close - pos );
            myState = state_text;
            ParseTagBuffer();
            if( IsDone() )
                return;
            pos = close + 1;
        }
    }
}

size_t CXmlParser::FindTagEnd( const std::string& line, size_t pos )
{
    const bool comment = myTagBuffer.empty() ? ( pos < line.size() && line[ pos ] == '!' ) : myTagBuffer[ 0 ] == '!';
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
    return std::string::npos;
}

void CXmlParser::ParseContentBuffer()
{
    if( myTextBuffer.empty() )
        return;
    const std::string text = Unescaped( myTextBuffer );
    myTextBuffer.clear();
    if( myHandler != nullptr )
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

    if( !CountPart() )
        return;
    if( tag.find( '=' ) != std::string::npos )
        tag = ParseAttributes( tag );
    if( IsPastMaxParts() )
    {
        myAttributes.clear();
        return;
    }

    if( !tag.empty() && tag[ tag.size() - 1 ] == '/' )
    {
        const std::string name = RemoveWhiteSpace( tag.substr( 0, tag.size() - 1 ) );
        if( myHandler != nullptr )
            myHandler->StartElement( name, myAttributes );
        myAttributes.clear();
        if( myHandler != nullptr )
            myHandler->EndElement( name );
        return;
    }

    if( myHandler != nullptr )
        myHandler->StartElement( tag, myAttributes );
    myAttributes.clear();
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
        if( !CountPart() )
            return kept;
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

        const std::string value = Unescaped( RemoveQuotes( RemoveWhiteSpace( tagText.substr( valueAt, valueEnd - valueAt ) ) ) );
        myAttributes.insert( std::make_pair( name, CAnyContainer( value ) ) );
        pos = valueEnd;
    }
}

std::string CXmlParser::Unescaped( const std::string& text ) const
{
    return CXmlNode::myReplaceEscapeChars ? XmlUnescape( text ) : text;
}

} // namespace ceng
