#include "quillo_full/utils/cvertexserializer.h"

#include <cctype>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/cast.h"
#include "ceng/utils/string/string_utils.h"

namespace quillo {

namespace {

bool IsBlank( const std::string& text )
{
    for( char c : text )
        if( !std::isspace( static_cast<unsigned char>( c ) ) )
            return false;
    return true;
}

} // namespace

std::string VerticesToText( const std::vector<float>& xy )
{
    std::string text;
    std::string previous;
    for( size_t i = 0; i + 1 < xy.size(); i += 2 )
    {
        std::ostringstream point;
        point << xy[ i ] << "," << xy[ i + 1 ] << ";";
        if( point.str() == previous )
            continue;
        previous = point.str();
        text += previous;
    }
    return text;
}

int VerticesFromText( const std::string& text, std::vector<float>& xy )
{
    int skipped = 0;
    for( const std::string& piece : ceng::Split( ";", text ) )
    {
        const std::vector<std::string> parts = ceng::Split( ",", piece );
        if( parts.size() < 2 )
        {
            skipped += IsBlank( piece ) ? 0 : 1;
            continue;
        }
        float x = 0.0f;
        float y = 0.0f;
        if( !ceng::TryCastFromString( parts[ 0 ], x ) || !ceng::TryCastFromString( parts[ 1 ], y ) )
        {
            ++skipped;
            continue;
        }
        xy.insert( xy.end(), { x, y } );
    }
    if( skipped > 0 )
        ceng::CLog::GetSingletonPtr()->Write( "%s \"Vertices\": %d pieces are not two numbers and were skipped.\n",
                                              ceng::warning_prefix, skipped );
    return skipped;
}

} // namespace quillo
