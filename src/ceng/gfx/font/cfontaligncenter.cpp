/*
 * Centres each wrapped line by handing WritePlacedLines a rule for the line's left edge.
 */
#include "ceng/gfx/font/cfontaligncenter.h"

namespace ceng {

namespace {

int LineLeft( const CRect<int>& rect, int lineWidth )
{
    // For example, with x 10, w 100 and a 40-pixel line, the left edge is 10 + 59 / 2 = 39.
    return rect.x + ( rect.w - lineWidth - 1 ) / 2;
}

} // namespace

CPoint<int> CFontAlignCenter::WriteTo( CFont* font, IPixel* dst, const std::string& text, const CRect<int>& rect ) const
{
    return WritePlacedLines( font, dst, text, rect, LineLeft );
}

} // namespace ceng
