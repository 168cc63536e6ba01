#ifndef CENG_GFX_ILOTSATEXTDRAWER_H
#define CENG_GFX_ILOTSATEXTDRAWER_H

#include "ceng/utils/rect/rect.h"

namespace ceng {

class IPixel;

/// A body of text taller than any surface, drawn a window at a time: whatever shows it asks
/// for the total height and draws the part that a scrolled view selects.
class ILotsATextDrawer
{
public:
    virtual ~ILotsATextDrawer() = default;

    /// The height of the whole text, in pixels.
    virtual int GetHeight() const = 0;
    /// Draws onto surface (may be null: only measures) the text rows [view.y, view.y + view.h)
    /// at x = view.x, wrapped into view.w pixels. force redraws even when nothing changed.
    /// Returns true when it drew, false when nothing had changed.
    virtual bool DrawTo( IPixel* surface, const CRect<int>& view, bool force ) = 0;
};

} // namespace ceng

#endif
