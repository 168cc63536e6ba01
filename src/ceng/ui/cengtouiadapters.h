#ifndef CENG_UI_CENGTOUIADAPTERS_H
#define CENG_UI_CENGTOUIADAPTERS_H

#include "ceng/ui/ieventbase.h"

namespace ceng {

/// The widgets' view of the engine's mouse, kept up to date by the UI task: the pointer
/// position and the buttons held, from the event bridge's events. Cursor requests go to the
/// event bridge.
class CCengToUiMouse : public ui::IMouse
{
public:
    /// The last position, in screen pixels; (0, 0) before the first move.
    CPoint<int> GetPosition() const override;
    /// The previous position minus the last one (a move right by 5 gives x -5), in pixels.
    CPoint<int> GetDelta() const override;
    /// The buttons held, as bits (bit 0 the left button).
    unsigned int GetButtons() const override;
    /// Asks the event bridge to hide the cursor.
    void HideCursor() override;
    /// Asks the event bridge to show the cursor.
    void ShowCursor() override;
    /// Asks the event bridge for another cursor shape.
    void ChangeCursor( ceng_mouse::hardware_cursor cursor ) override;

    /// The pointer went to (x, y) screen pixels; the last position becomes the previous one.
    void MoveTo( int x, int y );
    /// The buttons of bits went down.
    void Press( unsigned int bits ) { myButtons |= bits; }
    /// The buttons of bits went up.
    void Release( unsigned int bits ) { myButtons &= ~bits; }

private:
    unsigned int myButtons = 0;
    int myX = 0;
    int myY = 0;
    int myPreviousX = 0;
    int myPreviousY = 0;
};

/// The widgets' view of the engine's keyboard; keys need no bookkeeping here.
class CCengToUiKeyboard : public ui::IKeyboard
{
public:
    /// Does nothing.
    void KeyDown( int /*key*/ ) override {}
    /// Does nothing.
    void KeyUp( int /*key*/ ) override {}
};

} // namespace ceng

#endif
