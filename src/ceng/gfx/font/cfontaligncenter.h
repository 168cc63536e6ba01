#ifndef CENG_GFX_FONT_CFONTALIGNCENTER_H
#define CENG_GFX_FONT_CFONTALIGNCENTER_H

#include "ceng/gfx/font/ifontalign.h"

namespace ceng {

/// Lines are centred in the rectangle: at rect.x + (rect.w - line width - 1) / 2.
class CFontAlignCenter : public IFontAlign
{
public:
    /// Draws the text wrapped into rect, each line placed as above; returns (rect.x, the pen
    /// y after the last line).
    CPoint<int> WriteTo( CFont* font, IPixel* dst, const std::string& text, const CRect<int>& rect ) const override;
    /// align_center.
    font_alignment GetAlignmentType() const override { return align_center; }
};

} // namespace ceng

#endif
