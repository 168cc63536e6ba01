#include "ceng/gfx/font/ifontalign.h"

#include <algorithm>

#include "ceng/gfx/cfont.h"
#include "ceng/gfx/font/cfontaligncenter.h"
#include "ceng/gfx/font/cfontalignjustify.h"
#include "ceng/gfx/font/cfontalignleft.h"
#include "ceng/gfx/font/cfontalignright.h"
#include "ceng/utils/string/string_utils.h"

namespace ceng {

IFontAlign* IFontAlign::GetAlign( font_alignment type )
{
    switch( type )
    {
    case align_left:
        return new CFontAlignLeft;
    case align_center:
        return new CFontAlignCenter;
    case align_right:
        return new CFontAlignRight;
    case align_justify:
        return new CFontAlignJustify;
    }
    return nullptr;
}

int IFontAlign::FindLineBreak( CFont* font, const std::string& text, const CRect<int>& rect, int start )
{
    myLineWidth = 0;
    myReachedEnd = false;
    int width = 0;

    const size_t length = text.size();
    const size_t begin = std::min( static_cast<size_t>( std::max( start, 0 ) ), length );
    const size_t newline = std::min( text.find( '\n', begin ), length );
    size_t pos = begin;
    while( true )
    {
        const size_t wordEnd = std::min( text.find_first_of( " \n", pos ), length );
        int total = width + font->GetWidth( text.substr( pos, wordEnd - pos ) );
        if( total > rect.w )
            break;
        if( wordEnd < length && text[ wordEnd ] == ' ' )
            total += font->mySpaceWidth;
        pos = wordEnd + 1;
        width = total;
        if( pos >= newline )
        {
            pos = std::min( pos, length );
            myReachedEnd = true;
            break;
        }
    }
    myLineWidth = width;
    return static_cast<int>( pos - begin );
}

int IFontAlign::ForEachLine( CFont* font, const std::string& text, const CRect<int>& rect,
                             const std::function<void( int first, int count, int penY )>& drawLine )
{
    int penY = rect.y;
    int usedHeight = 0;
    size_t pos = 0;
    while( pos < text.size() && usedHeight < rect.h )
    {
        const int count = FindLineBreak( font, text, rect, static_cast<int>( pos ) );
        drawLine( static_cast<int>( pos ), count, penY );
        if( count == 0 )
        {
            // A word too wide stays too wide: every later line is empty as well, so the pen
            // goes down to the rectangle's bottom at once (a tall rectangle would otherwise
            // cost a pass per line). Without a positive line height it stays where it is.
            const long long lineHeight = font->myLineHeight;
            if( lineHeight > 0 )
            {
                const long long lines = ( static_cast<long long>( rect.h ) - usedHeight + lineHeight - 1 ) / lineHeight;
                penY = static_cast<int>( penY + lines * lineHeight );
            }
            break;
        }
        pos += static_cast<size_t>( count );
        penY += font->myLineHeight;
        usedHeight += font->myLineHeight;
    }
    return penY;
}

CPoint<int> IFontAlign::WritePlacedLines( CFont* font, IPixel* dst, const std::string& text, const CRect<int>& rect,
                                          int ( *lineLeft )( const CRect<int>& rect, int lineWidth ) )
{
    const std::string expanded = ExpandTabs( text );
    const int penY = ForEachLine( font, expanded, rect, [&]( int first, int count, int lineY ) {
        if( count > 0 )
            font->WriteTo( dst, expanded.substr( static_cast<size_t>( first ), static_cast<size_t>( count ) ),
                           lineLeft( rect, myLineWidth ), lineY );
    } );
    return CPoint<int>( rect.x, penY );
}

std::string IFontAlign::ExpandTabs( const std::string& text )
{
    return StringReplace( "\t", "    ", text );
}

} // namespace ceng
