/*
 * Converts flat x,y float lists to and from the "Vertices" text. Writing formats each pair with a
 * default stream and drops consecutive repeats; reading passes the text to ReadPointText in
 * leading_floats form and hands each point to the caller's take.
 */
#include "quillo_full/utils/cvertexserializer.h"

#include "ceng/utils/logger/logger.h"
#include "quillo_full/utils/pointtext.h"

namespace quillo {

std::string VerticesToText( const std::vector<float>& xy )
{
    std::string text;
    std::string previous;
    // The bound i + 1 < size ignores an odd trailing value: five floats give two points.
    for( size_t i = 0; i + 1 < xy.size(); i += 2 )
    {
        std::ostringstream point;
        point << xy[ i ] << "," << xy[ i + 1 ] << ";";
        // Points are compared by their written text, so 1.0000001,2 right after 1,2 also counts as
        // a repeat.
        if( point.str() == previous )
            continue;
        previous = point.str();
        text += previous;
    }
    return text;
}

int VerticesFromText( std::string_view text, const std::function<bool( float x, float y )>& take )
{
    int skipped = 0;
    ReadPointText( text, EPointForm::leading_floats, [ & ]( const CPointPiece& piece ) {
        if( piece.kind == CPointPiece::point )
            return take( static_cast<float>( piece.x ), static_cast<float>( piece.y ) );
        // Pieces that are not_numbers or too_few are counted; blank pieces are not.
        skipped += piece.kind == CPointPiece::blank ? 0 : 1;
        return true;
    } );
    if( skipped > 0 )
        ceng::CLog::GetSingletonPtr()->Write( "%s \"Vertices\": %d pieces are not two numbers and were skipped.\n",
                                              ceng::warning_prefix, skipped );
    return skipped;
}

} // namespace quillo
