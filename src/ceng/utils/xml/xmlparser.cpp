#include "ceng/utils/xml/xmlparser.h"

#include <cstdio>
#include <fstream>
#include <istream>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/xmlentities.h"
#include "ceng/utils/xml/xmlhandler.h"
#include "ceng/utils/xml/xmlnode.h"
#include "mq/mq_paths.h"

namespace ceng {

CXmlParser::CXmlParser() : myState( state_text ), myHandler( nullptr ) {}

void CXmlParser::SetHandler( CXmlHandlerInterface* handler )
{
    myHandler = handler;
}

CXmlHandlerInterface* CXmlParser::GetHandler() const
{
    return myHandler;
}

void CXmlParser::ParseFile( const std::string& fileName )
{
    std::ifstream file;
    if( !fileName.empty() )
    {
        file.open( fileName.c_str() );
        if( !file.is_open() )
        {
            std::printf( "\nxml file open error.[%s]\n", fileName.c_str() );
            // A full path into another copy of the application's folder names a bundle resource.
            const char* resource = appPathToFullResourcePath( fileName.c_str() );
            if( resource != nullptr )
            {
                file.open( resource );
                if( !file.is_open() )
                    std::printf( "\nxml file open 2nd error.[%s]\n", resource );
            }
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

void CXmlParser::ParseStream( std::istream& in )
{
    if( myHandler != nullptr )
        myHandler->StartDocument();

    std::string line;
    while( std::getline( in, line ) )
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
            pos = close + 1;
        }
    }
}

size_t CXmlParser::FindTagEnd( const std::string& line, size_t pos ) const
{
    const bool comment = myTagBuffer.empty() ? ( pos < line.size() && line[ pos ] == '!' ) : myTagBuffer[ 0 ] == '!';
    if( comment )
        return line.find( '>', pos );

    // A quoted attribute value may hold ">" and may continue from an earlier line.
    bool quoted = false;
    for( char c : myTagBuffer )
    {
        if( c == '"' )
            quoted = !quoted;
    }
    for( size_t i = pos; i < line.size(); ++i )
    {
        if( line[ i ] == '"' )
            quoted = !quoted;
        else if( line[ i ] == '>' && !quoted )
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

    if( tag[ 0 ] == '/' )
    {
        if( myHandler != nullptr )
            myHandler->EndElement( tag.substr( 1 ) );
        return;
    }
    if( tag[ 0 ] == '!' )
        return;

    if( tag.find( '=' ) != std::string::npos )
        tag = ParseAttributes( tag );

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
    // name joined to what follows the value.
    std::string rest = tagText;
    for( ;; )
    {
        const size_t equals = rest.find( '=' );
        if( equals == std::string::npos )
            return rest;

        const std::string left = RemoveWhiteSpace( rest.substr( 0, equals ) );
        const std::string right = RemoveWhiteSpace( rest.substr( equals + 1 ) );

        const size_t blank = left.find_last_of( " \t" );
        if( blank == std::string::npos )
        {
            // Nothing separates the attribute from the element name: the rest of the tag
            // cannot be read, so it is dropped.
            CLog::GetSingletonPtr()->Write( "%s XML tag could not be read: <%s>\n", warning_prefix, tagText.c_str() );
            return left;
        }
        std::string remaining = left.substr( 0, blank );
        const std::string name = left.substr( blank + 1 );

        std::string value = right;
        const size_t valueEnd = StringFindFirstOf( " \t/", right, 0 );
        if( valueEnd != std::string::npos )
        {
            remaining += right.substr( valueEnd );
            value = right.substr( 0, valueEnd );
        }
        value = Unescaped( RemoveQuotes( RemoveWhiteSpace( value ) ) );
        myAttributes.insert( std::make_pair( name, CAnyContainer( value ) ) );

        rest = remaining;
    }
}

std::string CXmlParser::Unescaped( const std::string& text ) const
{
    return CXmlNode::myReplaceEscapeChars ? XmlUnescape( text ) : text;
}

} // namespace ceng
