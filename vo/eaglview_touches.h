#ifndef VO_EAGLVIEW_TOUCHES_H
#define VO_EAGLVIEW_TOUCHES_H

#include <vector>

#include "platform/desktop_touch.h"

/// The game view's fingers: turns them into the engine's mouse, pan and pinch events on the
/// virtual 480 x 320 landscape screen and pushes them at the back of the event queue, where
/// the engine's event task takes them. Two fingers are tracked at most. One finger is the
/// mouse (button 1, button 3 for a double tap); two move as a pan (user code 0) and, when
/// their distance changes by more than 2 points, as a pinch (user code 1). A finger that
/// drags out of the inner area (20, 20, 440, 280) keeps scrolling by its last step at every
/// frame tick until it comes back or lifts. Main thread only.
class CEAGLViewTouches : public platform::ITouchReceiver
{
public:
    /// The virtual position of a view point: (round(y), round(320 - x)).
    static int VirtualX( double viewX, double viewY );
    static int VirtualY( double viewX, double viewY );

    void TouchesBegan( const std::vector<platform::CTouch>& touches ) override;
    void TouchesMoved( const std::vector<platform::CTouch>& touches ) override;
    void TouchesEnded( const std::vector<platform::CTouch>& touches ) override;
    /// Cancelled fingers end as lifted ones do.
    void TouchesCancelled( const std::vector<platform::CTouch>& touches ) { TouchesEnded( touches ); }

    /// The application resigned: the next finger to land first forgets the tracked ones.
    void OnResign() { bClearTouch = true; }
    /// A shake: key 32 down and up.
    void ActionByShake();
    /// The frame tick's auto-scroll: while a held finger auto-scrolls, a scroll by its speed
    /// and a motion at its place.
    void AutoScrollTick();

    /// True while the first finger scrolls by itself.
    bool IsAutoScrolling() const { return bAutoScroll; }
    /// True while a finger is tracked in the first slot.
    bool IsTouch1Held() const { return myTouch1.held; }

private:
    struct CSlot
    {
        bool held = false;
        platform::CTouch touch;
    };

    // The slot's finger among touches, or null.
    static const platform::CTouch* Find( const CSlot& slot, const std::vector<platform::CTouch>& touches );
    // Lifts the first finger, with its button-up when it pressed one.
    void ReleaseTouch1();
    void EmptySlots();

    CSlot myTouch1;
    CSlot myTouch2;
    bool bTouch1IssuedMouseDownEvent = false;
    bool bAutoScroll = false;
    float autoScrollSpd[ 2 ] = { 0, 0 };
    bool bClearTouch = false;
};

#endif
