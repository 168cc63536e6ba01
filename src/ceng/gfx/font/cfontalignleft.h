#ifndef CENG_GFX_FONT_CFONTALIGNLEFT_H
#define CENG_GFX_FONT_CFONTALIGNLEFT_H

#include "ceng/gfx/font/ifontalign.h"

namespace ceng {

/// Lines start at the rectangle's left edge.
class CFontAlignLeft : public IFontAlign
{
public:
    /// Draws the text wrapped into rect, each line placed as above; returns (rect.x, the pen
    /// y after the last line).
    CPoint<int> WriteTo( CFont* font, IPixel* dst, const std::string& text, const CRect<int>& rect ) const override;
    /// align_left.
    font_alignment GetAlignmentType() const override { return align_left; }
};

} // namespace ceng

#endif
