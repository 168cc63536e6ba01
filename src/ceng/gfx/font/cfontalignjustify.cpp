/*
 * Justifies wrapped text: ForEachLine measures each line, and this code spreads the leftover width
 * evenly over the gaps between words. A line that reaches the end of its paragraph is drawn
 * unchanged at rect.x. The pen x is carried across lines so that it can be returned.
 */
#include "ceng/gfx/font/cfontalignjustify.h"

#include <algorithm>

#include "ceng/gfx/cfont.h"

namespace ceng {

CPoint<int> CFontAlignJustify::WriteTo( CFont* font, IPixel* dst, const std::string& text, const CRect<int>& rect ) const
{
    std::string withSpaces;
    const std::string& expanded = ExpandTabs( text, withSpaces );
    float penX = static_cast<float>( rect.x );
    // A line without an inner space keeps the gap of the line before it.
    float gap = 0.0f;
    const int penY = ForEachLine( font, expanded, rect, [&]( int first, const CLine& measured, int lineY ) {
        if( measured.count == 0 )
            return;
        std::string line = expanded.substr( static_cast<size_t>( first ), static_cast<size_t>( measured.count ) );
        // The last line of a paragraph is not stretched.
        if( measured.reachedEnd )
        {
            font->WriteTo( dst, line, rect.x, lineY );
            return;
        }
        int lineWidth = measured.width;
        // A trailing space is dropped, and its width is subtracted, so the last word ends flush
        // with the right edge.
        if( line.back() == ' ' )
        {
            line.pop_back();
            lineWidth -= font->mySpaceWidth;
        }
        const long gaps = line.empty() ? 0 : std::count( line.begin() + 1, line.end(), ' ' );
        if( gaps > 0 )
            gap = static_cast<float>( rect.w - lineWidth ) / static_cast<float>( gaps );
        penX = static_cast<float>( rect.x );
        while( !line.empty() )
        {
            const size_t wordEnd = std::min( line.find( ' ' ), line.size() );
            const int x = static_cast<int>( penX + 0.5f );
            // An empty word, from a leading space or a double space, draws nothing but still
            // advances the pen. The font's returned pen x minus x gives the word's width.
            const int drawn = wordEnd == 0 ? 0 : font->WriteTo( dst, line.substr( 0, wordEnd ), x, lineY ).x - x;
            penX += drawn + font->mySpaceWidth + gap;
            // The word and the space after it are removed together; min handles the last word,
            // which has no space after it.
            line.erase( 0, std::min( wordEnd + 1, line.size() ) );
        }
    } );
    return CPoint<int>( static_cast<int>( penX + 0.5f ), penY );
}

} // namespace ceng
