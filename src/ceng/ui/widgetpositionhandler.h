#ifndef CENG_UI_WIDGETPOSITIONHANDLER_H
#define CENG_UI_WIDGETPOSITIONHANDLER_H

#include <string>

#include "ceng/utils/rect/rect.h"

namespace ceng {
namespace ui {

class CWidget;

/// A widget's rectangle written as four arithmetic texts (x, y, w and h), evaluated against
/// the widget's parent and the widget itself whenever the parent is resized.
class CWidgetPositionHandler
{
public:
    /// True when text, without white space and one leading sign, holds a character other
    /// than the digits and the point; the empty text is not an expression.
    static bool IsExpression( const std::string& text );

    /// Keeps the four texts.
    CWidgetPositionHandler( const std::string& x, const std::string& y, const std::string& w, const std::string& h );

    /// The rectangle the texts give for widget, in pixels: "parent.x", "parent.y", "parent.w"
    /// and "parent.h" stand for the parent's current rectangle (left as they are without a
    /// parent), "this.x" ... "this.h" for the widget's own; each value is truncated towards 0.
    CRect<int> Evaluate( const CWidget& widget ) const;

private:
    std::string myX;
    std::string myY;
    std::string myW;
    std::string myH;
};

} // namespace ui
} // namespace ceng

#endif
