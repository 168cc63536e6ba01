#ifndef PLATFORM_DESKTOP_TOUCH_H
#define PLATFORM_DESKTOP_TOUCH_H

#include <vector>

namespace platform {

/// One finger on the handheld's view. Places are in the view's portrait points (320 across,
/// 480 down): the landscape screen point (sx, sy) is the view point (320 - sy, sx).
struct CTouch
{
    /// The finger's identity while it touches.
    int id = 0;
    double x = 0;
    double y = 0;
    /// Where it was at the previous report (where it began, at the first).
    double previousX = 0;
    double previousY = 0;
    /// 2 for the second tap of a double tap, else 1.
    int tapCount = 1;
};

/// Receives fingers as the handheld reports them (main thread).
class ITouchReceiver
{
public:
    virtual ~ITouchReceiver() = default;
    virtual void TouchesBegan( const std::vector<CTouch>& touches ) = 0;
    virtual void TouchesMoved( const std::vector<CTouch>& touches ) = 0;
    virtual void TouchesEnded( const std::vector<CTouch>& touches ) = 0;
};

/// Turns desktop pointer input into the handheld's fingers (main thread):
/// - left button = one finger that follows the pointer while held; a double click makes its
///   second press a double tap (tap count 2);
/// - right-button drag = two fingers 40 points apart moving together (a two-finger pan); a
///   right click (lifted within double_tap_distance of where it was pressed) is a double tap
///   there, the game's remove gesture (the editor's delete);
/// - wheel = two fingers 100 points apart around the pointer that spread by 1.1 a step up, or
///   close by that much a step down (a pinch), then lift.
/// While one gesture is held the others are ignored. Window positions are in window pixels,
/// windowScale of them a screen pixel; the screen is the landscape 480 x 320, and positions
/// outside it are pulled to its edge.
class CDesktopTouch
{
public:
    /// Two presses at most this far apart in time (ms) and space (screen pixels) make a
    /// double tap.
    static const unsigned int double_tap_ms = 300;
    static const int double_tap_distance = 8;

    /// windowScale: window pixels per screen pixel (values below 1 count as 1). The receiver
    /// is not owned.
    CDesktopTouch( double windowScale, ITouchReceiver& receiver );

    /// The pointer moved to (x, y) window pixels.
    void CursorMoved( double x, double y );
    /// The left button went down or up, at timeMs on any millisecond clock.
    void LeftButton( bool down, unsigned int timeMs );
    /// The right button went down or up.
    void RightButton( bool down );
    /// The wheel turned by steps (positive away from the player); fractions are fine.
    void Wheel( double steps );
    /// Lifts every held finger (the window lost its input).
    void LiftAll();

private:
    // The pointer on the landscape screen, pulled inside it.
    double ScreenX() const;
    double ScreenY() const;
    // A finger at the screen point (sx, sy) offset by (dx, dy) view points.
    CTouch Finger( int id, double dx, double dy ) const;
    // Lifts the pan's fingers; false when none was held.
    bool EndPan();
    // Moves each finger to its new place, keeping the old one as its previous place.
    static void MoveTo( std::vector<CTouch>& fingers, const std::vector<CTouch>& places );

    double myScale;
    ITouchReceiver& myReceiver;
    double myX = 0;
    double myY = 0;
    std::vector<CTouch> myFinger;
    std::vector<CTouch> myPan;
    // Where the right button went down, screen pixels.
    double myPanStartX = 0;
    double myPanStartY = 0;
    int myNextId = 1;
    bool myHadTap = false;
    unsigned int myLastTapMs = 0;
    double myLastTapX = 0;
    double myLastTapY = 0;
};

} // namespace platform

#endif
