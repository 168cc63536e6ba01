#ifndef CENG_UI_MODIFIEDBUTTONWIDGET_H
#define CENG_UI_MODIFIEDBUTTONWIDGET_H

#include <string>

#include "ceng/ui/buttonwidget.h"

namespace ceng {
namespace ui {

/// A button that carries an int value and passes it with its signals, so one handler can
/// serve a row of buttons. With the flag set (select type 1) it reacts only to a press after a
/// release on it; without (select type 0), to every press. Its signals: myClickSignal(value),
/// myDragSignal(dx, dy, value), myDoubleClickSignal(value), myDragEndSignal(),
/// myDragStartSignal() on every press, and the ones below. It plays its animations whether
/// selectable or not.
class CModifiedButtonWidget : public CButtonWidget
{
public:
    /// Value 0 (made by the widget factory).
    CModifiedButtonWidget();
    /// A button of value; flag gives select type 1, otherwise 0.
    CModifiedButtonWidget( CWidget* parent, const CRect<int>& rect, bool relative, const std::string& name,
                           const std::string& sprite_file, const int& value, bool flag );

    /// Presses, releases, moves, mouse-over and mouse-out as described for the class.
    void OnMouseEvent( CMouseEvent* event ) override;

    /// The value the signals carry.
    int GetValue() const { return myValue; }

    /// The pointer arrived: (int value).
    CSignal myMouseOverSignal;
    /// The pointer left: (int value).
    CSignal myMouseOutSignal;
    /// A click button went down: (int value).
    CSignal myPressSignal;
    /// A click ended: (int value), after myClickSignal and myClickPositionSignal.
    CSignal myReleaseSignal;
    /// Where a click was released, relative to the button's top-left corner: (int x, int y).
    CSignal myClickPositionSignal;

private:
    void OnPress( CMouseEvent* event );
    void OnRelease( CMouseEvent* event );

    int myValue;
};

} // namespace ui
} // namespace ceng

#endif
