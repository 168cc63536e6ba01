#ifndef CENG_GFX_FONT_CFONTALIGNJUSTIFY_H
#define CENG_GFX_FONT_CFONTALIGNJUSTIFY_H

#include "ceng/gfx/font/ifontalign.h"

namespace ceng {

/// Lines fill the rectangle's width: the room left over is shared among the gaps between
/// words. The last line of a paragraph (before a newline or the end) stays left-aligned.
class CFontAlignJustify : public IFontAlign
{
public:
    /// Returns (x after the last justified line, rounded; rect.x when none was justified,
    /// pen y after the last line).
    CPoint<int> WriteTo( CFont* font, IPixel* dst, const std::string& text, const CRect<int>& rect ) const override;
    /// align_justify.
    font_alignment GetAlignmentType() const override { return align_justify; }
};

} // namespace ceng

#endif
