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
/// lines one line height apart until the rectangle's height is used up. An alignment keeps
/// nothing between calls: one of each type serves every font.
class IFontAlign
{
public:
    enum font_alignment : int { align_left = 0, align_center = 1, align_right = 2, align_justify = 3 };

    /// One line as FindLineBreak measures it.
    struct CLine
    {
        /// Bytes from its start: whole words, each with the space after it, up to and
        /// including a newline that ends the text's line; 0 when the first word does not fit.
        int count = 0;
        /// Width in pixels, its spaces included.
        int width = 0;
        /// True when it ends at a newline or at the end of the text.
        bool reachedEnd = false;
    };

    /// The alignment of the type, shared by every font (never deleted), or null for a value
    /// outside 0..3.
    static const IFontAlign* GetAlign( font_alignment type );

    virtual ~IFontAlign() = default;

    /// Draws the text wrapped into rect with the font; a tab counts as four spaces. Returns
    /// (rect.x, y below the last line laid out).
    virtual CPoint<int> WriteTo( CFont* font, IPixel* dst, const std::string& text, const CRect<int>& rect ) const = 0;
    /// The alignment's type.
    virtual font_alignment GetAlignmentType() const = 0;

    /// The next line of text from byte start within rect.w.
    static CLine FindLineBreak( CFont* font, const std::string& text, const CRect<int>& rect, int start );

protected:
    /// The shared line loop: calls drawLine(first byte, line, pen y) for each line that
    /// FindLineBreak gives, moving the pen down one line height (unscaled) per line until the
    /// text or rect.h is used up; tabs must be expanded first. A word too wide gives one call
    /// with a count of 0, and the pen goes down by the lines left as if each were empty.
    /// Returns the pen y after the last line.
    static int ForEachLine( CFont* font, const std::string& text, const CRect<int>& rect,
                            const std::function<void( int first, const CLine& line, int penY )>& drawLine );

    /// Left, centre and right in one: every line of the text (tabs as four spaces) drawn at
    /// x = lineLeft(rect, line width). Returns (rect.x, pen y after the last line).
    static CPoint<int> WritePlacedLines( CFont* font, IPixel* dst, const std::string& text, const CRect<int>& rect,
                                         int ( *lineLeft )( const CRect<int>& rect, int lineWidth ) );

    /// The text with every tab replaced by four spaces: text itself when it holds none, else
    /// expanded, filled.
    static const std::string& ExpandTabs( const std::string& text, std::string& expanded );
};

} // namespace ceng

#endif
