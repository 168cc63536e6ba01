#ifndef CENG_UI_DESKTOPWIDGET_H
#define CENG_UI_DESKTOPWIDGET_H

#include <memory>

#include "ceng/designpatterns/singleton.h"
#include "ceng/ui/widget.h"

namespace ceng {
namespace ui {

/// The root of the widget tree and the one entry point of widget input. Pointer events go to
/// the constant mouse listeners first, then down the tree; key events go to the focused
/// widget; a left press moves the focus to the widget under the pointer (or clears it). Keys
/// held longer than 650 ms repeat every 25 ms (or as often as Update() allows). Children are
/// kept inside the desktop's rectangle. Made on first use; the UI task deletes it when it
/// stops, and the next use makes a new, empty desktop. Engine thread only.
class CDesktopWidget : public CWidget, public CStaticSingleton<CDesktopWidget>
{
public:
    /// Key numbers the desktop tracks for repeats: 0 to key_count - 1 (SDL 1.2 keys).
    static const int key_count = 324;

    ~CDesktopWidget() override;

    /// Routes an event as described for the class; codes other than pointer and key codes
    /// go down the tree only.
    void OnEvent( IEvent* event ) override;
    /// Sends a key-down event for every key held longer than the repeat delay to the focused
    /// widget, at most once per repeat interval. The UI task calls it every frame.
    void Update();

    /// Resize to w x h pixels, as below.
    void Resize( int w, int h ) override;
    /// Resizes like any widget while the camera is fixed; does nothing otherwise.
    void Resize( const CPoint<int>& size ) override;
    /// While clipping, rect moved inside the desktop (its size kept; a rect larger than the
    /// desktop ends flush with the right or bottom edge); otherwise rect unchanged.
    CRect<int> ClampChildRect( const CRect<int>& rect ) const override;
    /// Turns the keeping of children inside the desktop on or off (on at start).
    void SetClippingChildren( bool clip );

    /// Makes the desktop 20480 x 15360 pixels at (-10240, -7680): the world area a free
    /// camera can show.
    void CoverWorld();

private:
    friend class CStaticSingleton<CDesktopWidget>;
    class CDesktopWidgetImpl;

    /// The base widget; covers the world when the camera is not fixed.
    CDesktopWidget();

    // After a left press: the focus goes to the widget under the pointer, or nowhere.
    void MoveFocus( const CMouseEvent& press );

    std::unique_ptr<CDesktopWidgetImpl> myImpl;
};

} // namespace ui
} // namespace ceng

#endif
