#include "ceng/utils/xml/xmlentities.h"

namespace ceng {

namespace {

struct CEntity
{
    const char* text;
    char character;
};

// The entities the reader knows. The writer uses all but the apostrophe's, which needs no
// escaping inside double-quoted values.
const CEntity entities[] = {
    { "&lt;", '<' }, { "&gt;", '>' }, { "&amp;", '&' }, { "&apos;", '\'' }, { "&quot;", '"' }, { "&#10;", '\n' },
};

} // namespace

std::string XmlEscape( const std::string& text )
{
    std::string result;
    result.reserve( text.size() );
    for( char c : text )
    {
        switch( c )
        {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '"': result += "&quot;"; break;
        case '\n': result += "&#10;"; break;
        default: result += c; break;
        }
    }
    return result;
}

std::string XmlUnescape( const std::string& text )
{
    if( text.find( '&' ) == std::string::npos )
        return text;

    std::string result;
    result.reserve( text.size() );
    size_t i = 0;
    while( i < text.size() )
    {
        bool replaced = false;
        if( text[ i ] == '&' )
        {
            for( const CEntity& entity : entities )
            {
                if( text.compare( i, std::char_traits<char>::length( entity.text ), entity.text ) == 0 )
                {
                    result += entity.character;
                    i += std::char_traits<char>::length( entity.text );
                    replaced = true;
                    break;
                }
            }
        }
        if( !replaced )
            result += text[ i++ ];
    }
    return result;
}

} // namespace ceng
