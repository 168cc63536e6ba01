#ifndef QUILLO_UI_MENUS_COPENMENUBUTTON_H
#define QUILLO_UI_MENUS_COPENMENUBUTTON_H

#include "ceng/ui/widget.h"
#include "ceng/utils/math/vector2.h"
#include "ceng/utils/rect/point.h"
#include "ceng/utils/rect/rect.h"
#include "ceng/utils/timer/timer.h"
#include "quillo_full/ui/menus/cownedwidget.h"

namespace ceng {
namespace ui {
class CButtonWidget;
}
} // namespace ceng

namespace quillo {

/// The "MenuButton" tab at the top right of the screen during a level and in the editor. It
/// slides down into view, drops a little further while the pointer is over it, slides away
/// when hidden, and remembers a tap until its owner asks. It opens nothing itself: the owner
/// polls ShouldWeOpenThings() every update and opens its menu. Positions are screen pixels.
///
/// The gameplay option "mouseOnlyMenu" decides at construction: 0 makes no tab at all, 1 a
/// tab that comes into view, any other value a tab that stays above the screen. Making one
/// turns off the desktop's clipping of its children, so that the tab can hang above the top
/// edge. Engine thread only.
class COpenMenuButton
{
public:
    /// The tab's widget: a backdrop at (416, -13, 54, 39) with one button over all of it. The
    /// position it slides by is kept in floats; the widget stands at its truncation.
    class CMenuButtonWidget : public ceng::ui::CWidget
    {
    public:
        /// The backdrop "data/gfx/ui/openmenu_background.xml" under parent, its button
        /// "data/gfx/ui/openmenu_menu_button.xml" connected to ClickOnOpen.
        CMenuButtonWidget( ceng::ui::CWidget* parent, const std::string& name );

        /// Slot of the button's click: remembers the tap.
        void ClickOnOpen();

        bool myClicked;                              ///< a tap not yet read by the owner
        ceng::math::CVector2<float> myPosition;      ///< pixels, the exact slide position
        ceng::math::CVector2<float> myTarget;        ///< pixels, where the slide goes
        bool myIsMoving;
        ceng::ui::CButtonWidget* myButton;           ///< child of this widget

    private:
        // Connects the button's click to ClickOnOpen.
        void Init();
    };

    /// Builds the tab as the option "mouseOnlyMenu" says (see the class) and starts it sliding
    /// into view.
    COpenMenuButton();
    /// Deletes the tab's widget, unless the widget tree has already done so.
    ~COpenMenuButton() = default;

    COpenMenuButton( const COpenMenuButton& ) = delete;
    COpenMenuButton& operator=( const COpenMenuButton& ) = delete;

    /// Slides the tab into view at its resting place, unlit (its button's "mouse_out"): a
    /// pointer that lit it before is forgotten.
    void Show();
    /// Slides the tab away above the screen; nothing when it is hidden already.
    void Hide();
    /// Hover: while shown, the tab drops to its lowest place when the pointer (screen pixels)
    /// enters the hit rectangle, edges included, and goes back up when it leaves.
    void MouseMove( const ceng::CPoint<int>& p );
    /// Steps the slide: at most every 20 ms (by the application clock) the tab moves half of
    /// the way left, and settles on its target once less than 0.5 px² away.
    void Update();
    /// True once for each run of taps since the last call; false without a tab.
    bool ShouldWeOpenThings();

    /// The tab's widget, or null without one (for the owner's checks and for tests).
    CMenuButtonWidget* GetWidget() const { return myWidget.Get(); }
    /// True while hidden.
    bool IsHidden() const { return myIsHidden; }

private:
    // Points the slide at y (pixels); starts it moving when that is a new target.
    void SlideTo( float y );

    COwnedWidget<CMenuButtonWidget> myWidget;       ///< empty when the tab is switched off
    bool myIsMouseOver;
    bool myIsHidden;
    ceng::CTimer myTimer;                           ///< paces the slide
    float myHiddenY;                                ///< pixels
    float myShownY;                                 ///< pixels
    float myOverY;                                  ///< pixels
    ceng::CRect<int> myHitRect;                     ///< pixels, where the pointer counts as over
};

} // namespace quillo

#endif
