/*
 * Draws wrapped text with every line starting at the rectangle's left edge, through
 * WritePlacedLines.
 */
#include "ceng/gfx/font/cfontalignleft.h"

namespace ceng {

namespace {

int LineLeft( const CRect<int>& rect, int /*lineWidth*/ )
{
    return rect.x;
}

} // namespace

CPoint<int> CFontAlignLeft::WriteTo( CFont* font, IPixel* dst, const std::string& text, const CRect<int>& rect ) const
{
    return WritePlacedLines( font, dst, text, rect, LineLeft );
}

} // namespace ceng
