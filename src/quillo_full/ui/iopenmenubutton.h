#ifndef QUILLO_UI_IOPENMENUBUTTON_H
#define QUILLO_UI_IOPENMENUBUTTON_H

#include "ceng/utils/rect/point.h"

namespace quillo {

/// What a screen asks of the tab that opens its menu: the screen updates it every pass, hides
/// it while the menu cannot open, forwards pointer moves and asks whether it was tapped.
/// Positions are screen pixels. Engine thread only.
class IOpenMenuButton
{
public:
    virtual ~IOpenMenuButton() = default;

    /// Slides the tab into view.
    virtual void Show() = 0;
    /// Slides the tab out of view.
    virtual void Hide() = 0;
    /// One step of the slide.
    virtual void Update() = 0;
    /// The pointer moved.
    virtual void MouseMove( const ceng::CPoint<int>& point ) = 0;
    /// True once for each tap since the last call.
    virtual bool ShouldWeOpenThings() = 0;
};

} // namespace quillo

#endif
