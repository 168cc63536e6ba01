#ifndef CENG_GFX_FONT_CFONTALIGNRIGHT_H
#define CENG_GFX_FONT_CFONTALIGNRIGHT_H

#include "ceng/gfx/font/ifontalign.h"

namespace ceng {

/// Lines end at the rectangle's right edge (their trailing space included).
class CFontAlignRight : public IFontAlign
{
public:
    /// Draws the text wrapped into rect, each line placed as above; returns (rect.x, the pen
    /// y after the last line).
    CPoint<int> WriteTo( CFont* font, IPixel* dst, const std::string& text, const CRect<int>& rect ) const override;
    /// align_right.
    font_alignment GetAlignmentType() const override { return align_right; }
};

} // namespace ceng

#endif
