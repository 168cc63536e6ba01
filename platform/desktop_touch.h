#ifndef PLATFORM_DESKTOP_TOUCH_H
#define PLATFORM_DESKTOP_TOUCH_H

namespace platform {

/// Turns desktop pointer input into the touch records the handheld shell pushes into the
/// SDL-style queue (main thread):
/// - left button = one finger: motion then button 1 down; moves while held give motions;
///   release gives button 1 up;
/// - a double click = a double tap: motion, button 3 down and at once button 3 up; its
///   release gives button 3 up;
/// - right-button drag = two-finger pan: user code 0 with the pointer's movement since the last
///   report;
/// - wheel = pinch: user code 1 centred on the pointer, each step a finger distance ratio of
///   1.1 (up, spreading) or 1 / 1.1 (down);
/// - the shake key = a shake; closing the window = quit at the front of the queue.
/// Window positions are in window pixels, windowScale window pixels a screen pixel; the screen
/// is the landscape 480 x 320, and positions outside it are pulled to its edge.
class CDesktopTouch
{
public:
    /// Two presses at most this far apart in time (ms) and space (screen pixels) make a
    /// double tap.
    static const unsigned int double_tap_ms = 300;
    static const int double_tap_distance = 8;

    /// windowScale: window pixels per screen pixel (values below 1 count as 1).
    explicit CDesktopTouch( double windowScale );

    /// The pointer moved to (x, y) window pixels.
    void CursorMoved( double x, double y );
    /// The left button went down or up, at timeMs on any millisecond clock.
    void LeftButton( bool down, unsigned int timeMs );
    /// The right button went down or up.
    void RightButton( bool down );
    /// The wheel turned by steps (positive away from the player); fractions are fine.
    void Wheel( double steps );
    /// The shake key went down.
    void Shake();
    /// The window is being closed: quit at the front of the queue.
    void Close();

private:
    // The pointer on the screen, as the handheld maps a touch point to it.
    int ScreenX() const;
    int ScreenY() const;

    double myScale;
    double myX = 0;
    double myY = 0;
    bool myFingerDown = false;
    int myFingerButton = 1;
    bool myPanning = false;
    int myPanX = 0;
    int myPanY = 0;
    bool myHadTap = false;
    unsigned int myLastTapMs = 0;
    int myLastTapX = 0;
    int myLastTapY = 0;
};

} // namespace platform

#endif
