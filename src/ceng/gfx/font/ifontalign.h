#ifndef CENG_GFX_FONT_IFONTALIGN_H
#define CENG_GFX_FONT_IFONTALIGN_H

#include <functional>
#include <string>

#include "ceng/utils/rect/point.h"
#include "ceng/utils/rect/rect.h"

namespace ceng {

class CFont;
class IPixel;

/// How a font lays text out in a rectangle: whole words per line while they fit the width,
/// lines one line height apart until the rectangle's height is used up.
class IFontAlign
{
public:
    enum font_alignment : int { align_left = 0, align_center = 1, align_right = 2, align_justify = 3 };

    /// A new alignment of the type (owned by the caller), or null for a value outside 0..3.
    static IFontAlign* GetAlign( font_alignment type );

    virtual ~IFontAlign() = default;

    /// Draws the text wrapped into rect with the font; a tab counts as four spaces. Returns
    /// (rect.x, y below the last line laid out).
    virtual CPoint<int> WriteTo( CFont* font, IPixel* dst, const std::string& text, const CRect<int>& rect ) = 0;
    /// The alignment's type.
    virtual font_alignment GetAlignmentType() const = 0;

    /// The number of bytes from start that make the next line within rect.w: whole words,
    /// each with the space after it, up to and including a newline that ends the text's line.
    /// 0 when the first word does not fit. Sets GetLineWidth() and ReachedEnd().
    virtual int FindLineBreak( CFont* font, const std::string& text, const CRect<int>& rect, int start );

    /// Width in pixels of the line last measured by FindLineBreak (its spaces included).
    int GetLineWidth() const { return myLineWidth; }
    /// True when that line ended at a newline or at the end of the text.
    bool ReachedEnd() const { return myReachedEnd; }

protected:
    /// The shared line loop: calls drawLine(first byte, byte count, pen y) for each line that
    /// FindLineBreak gives, moving the pen down one line height (unscaled) per line until the
    /// text or rect.h is used up; tabs must be expanded first. A word too wide gives one call
    /// with count 0, and the pen goes down by the lines left as if each were empty. Returns
    /// the pen y after the last line.
    int ForEachLine( CFont* font, const std::string& text, const CRect<int>& rect,
                     const std::function<void( int first, int count, int penY )>& drawLine );

    /// Left, centre and right in one: every line of the text (tabs as four spaces) drawn at
    /// x = lineLeft(rect, line width). Returns (rect.x, pen y after the last line).
    CPoint<int> WritePlacedLines( CFont* font, IPixel* dst, const std::string& text, const CRect<int>& rect,
                                  int ( *lineLeft )( const CRect<int>& rect, int lineWidth ) );

    /// The text with every tab replaced by four spaces.
    static std::string ExpandTabs( const std::string& text );

    int myLineWidth = 0;
    bool myReachedEnd = false;
};

} // namespace ceng

#endif
