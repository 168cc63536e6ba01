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

std::string XmlUnescape( std::string_view text )
{
    if( text.find( '&' ) == std::string_view::npos )
        return std::string( text );

    // Each "&" is compared only with the entities that begin with the character after it, so
    // a text of nothing but "&" reads about as fast as any other.
    std::string result;
    result.reserve( text.size() );
    for( size_t i = 0; i < text.size(); )
    {
        const char c = text[ i++ ];
        result += c;
        if( c != '&' || i >= text.size() )
            continue;
        switch( text[ i ] )
        {
        case 'l': case 'g': case 'a': case 'q': case '#': break;
        default: continue;
        }
        for( const CEntity& entity : entities )
        {
            if( entity.text[ 1 ] != text[ i ] )
                continue;
            const size_t length = std::char_traits<char>::length( entity.text );
            if( text.compare( i - 1, length, entity.text ) == 0 )
            {
                result.back() = entity.character;
                i += length - 1;
                break;
            }
        }
    }
    return result;
}

} // namespace ceng
