/*
 * Lays text out for the alignments. GetAlign hands out one static instance per type. FindLineBreak
 * measures how many whole words from a byte fit within rect.w, and ForEachLine calls it
 * repeatedly, moving on by each line's byte count and the font's line height. WritePlacedLines
 * expands tabs before any of this, so every count and offset refers to the expanded text.
 */
#include "ceng/gfx/font/ifontalign.h"

#include <algorithm>

#include "ceng/gfx/cfont.h"
#include "ceng/gfx/font/cfontaligncenter.h"
#include "ceng/gfx/font/cfontalignjustify.h"
#include "ceng/gfx/font/cfontalignleft.h"
#include "ceng/gfx/font/cfontalignright.h"
#include "ceng/utils/string/string_utils.h"

namespace ceng {

const IFontAlign* IFontAlign::GetAlign( font_alignment type )
{
    // These are function-local statics, built once on the first call, so each pointer returned
    // stays valid for the rest of the run.
    static const CFontAlignLeft left;
    static const CFontAlignCenter center;
    static const CFontAlignRight right;
    static const CFontAlignJustify justify;
    switch( type )
    {
    case align_left:
        return &left;
    case align_center:
        return &center;
    case align_right:
        return &right;
    case align_justify:
        return &justify;
    }
    // Reached only for a value outside the four enumerators, since the switch has no default.
    return nullptr;
}

IFontAlign::CLine IFontAlign::FindLineBreak( CFont* font, const std::string& text, const CRect<int>& rect, int start )
{
    CLine line;
    int width = 0;

    const size_t length = text.size();
    // A negative start reads from 0, and a start past the end reads from the end.
    const size_t begin = std::min( static_cast<size_t>( std::max( start, 0 ) ), length );
    const size_t newline = std::min( text.find( '\n', begin ), length );
    size_t pos = begin;
    while( true )
    {
        const size_t wordEnd = std::min( text.find_first_of( " \n", pos ), length );
        int total = width + font->GetWidth( text.substr( pos, wordEnd - pos ) );
        // The word that overflows is not taken, and pos still points at its first byte. Example: w
        // 20, letters measuring 5 and a space of 4, text "ab cd": "ab" gives 10, plus 4 for the
        // space; then "cd" gives 24, which is more than 20, so count is 3 and width 14.
        if( total > rect.w )
            break;
        if( wordEnd < length && text[ wordEnd ] == ' ' )
            total += font->mySpaceWidth;
        pos = wordEnd + 1;
        width = total;
        // The newline byte itself is consumed, so the next line starts after it.
        if( pos >= newline )
        {
            pos = std::min( pos, length );
            line.reachedEnd = true;
            break;
        }
    }
    line.width = width;
    line.count = static_cast<int>( pos - begin );
    return line;
}

int IFontAlign::ForEachLine( CFont* font, const std::string& text, const CRect<int>& rect,
                             const std::function<void( int first, const CLine& line, int penY )>& drawLine )
{
    int penY = rect.y;
    int usedHeight = 0;
    size_t pos = 0;
    while( pos < text.size() && usedHeight < rect.h )
    {
        const CLine line = FindLineBreak( font, text, rect, static_cast<int>( pos ) );
        drawLine( static_cast<int>( pos ), line, penY );
        if( line.count == 0 )
        {
            // A word too wide stays too wide: every later line is empty as well, so the pen
            // goes down to the rectangle's bottom at once (a tall rectangle would otherwise
            // cost a pass per line). Without a positive line height it stays where it is.
            const long long lineHeight = font->myLineHeight;
            if( lineHeight > 0 )
            {
                // Rounded up: rect.h 40 with 0 used and a line height of 15 gives (40 + 14) / 15 =
                // 3 lines, so the pen moves down 45.
                const long long lines = ( static_cast<long long>( rect.h ) - usedHeight + lineHeight - 1 ) / lineHeight;
                penY = static_cast<int>( penY + lines * lineHeight );
            }
            break;
        }
        pos += static_cast<size_t>( line.count );
        penY += font->myLineHeight;
        usedHeight += font->myLineHeight;
    }
    return penY;
}

CPoint<int> IFontAlign::WritePlacedLines( CFont* font, IPixel* dst, const std::string& text, const CRect<int>& rect,
                                          int ( *lineLeft )( const CRect<int>& rect, int lineWidth ) )
{
    std::string withSpaces;
    // withSpaces must outlive the lambda below, which slices expanded by counts measured on it.
    const std::string& expanded = ExpandTabs( text, withSpaces );
    const int penY = ForEachLine( font, expanded, rect, [&]( int first, const CLine& line, int lineY ) {
        if( line.count > 0 )
            font->WriteTo( dst, expanded.substr( static_cast<size_t>( first ), static_cast<size_t>( line.count ) ),
                           lineLeft( rect, line.width ), lineY );
    } );
    return CPoint<int>( rect.x, penY );
}

const std::string& IFontAlign::ExpandTabs( const std::string& text, std::string& expanded )
{
    if( text.find( '\t' ) == std::string::npos )
        return text;
    expanded = StringReplace( "\t", "    ", text );
    return expanded;
}

} // namespace ceng
