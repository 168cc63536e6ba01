#ifndef QUILLO_UI_LEVELMAP_CCHEAPMOUSECONTROLLER_H
#define QUILLO_UI_LEVELMAP_CCHEAPMOUSECONTROLLER_H

#include "ceng/inputdevice/imouseable.h"
#include "ceng/utils/math/vector2.h"

namespace quillo {

class CCheapUi;

/// Feeds a cheap UI from the mouse device. As a constant mouse target it only records the
/// finger position and pending presses and releases of the first button; Update, called once
/// per map frame, hands them to the UI, so buttons change only inside the map's update.
/// Positions reach the UI in world units, through the game camera. Engine thread only.
class CCheapMouseController : public ceng::CMouseableImpl
{
public:
    typedef ceng::math::CVector2<float> Vec;

    /// Enabled, converting through the camera, finger at (0, 0); registers with the mouse
    /// device as a constant target. ui must outlive the controller.
    explicit CCheapMouseController( CCheapUi& ui );
    /// Unregisters from the mouse device.
    ~CCheapMouseController() override;
    CCheapMouseController( const CCheapMouseController& ) = delete;
    CCheapMouseController& operator=( const CCheapMouseController& ) = delete;

    /// Records the finger position (screen pixels) while enabled.
    void MouseMove( int x, int y ) override;
    /// Records a press of button 1 (bit 1) while enabled; other buttons are ignored.
    void MouseButtonDown( unsigned int button ) override;
    /// Records a release of button 1 while enabled; other buttons are ignored.
    void MouseButtonUp( unsigned int button ) override;

    /// Hands the recorded input to the UI: a moved finger first (converted as GetMousePos),
    /// then a pending press, then a pending release. A finger that did not move since the
    /// last update is not tested again.
    void Update();

    /// The finger in world units: the screen position truncated to whole pixels and put
    /// through the camera's conversion, or the screen position itself without conversion.
    Vec GetMousePos() const;

    /// While disabled, input is not recorded (the map disables it while the player doodles).
    void SetEnabled( bool enabled ) { myEnabled = enabled; }
    bool IsEnabled() const { return myEnabled; }
    /// Whether positions go through the game camera (true at start).
    void SetConvertThroughCamera( bool convert ) { myConvertThroughCamera = convert; }

private:
    Vec Converted( const Vec& screen ) const;

    bool myEnabled;
    CCheapUi& myUi;
    bool myConvertThroughCamera;
    bool myButtonDownPending;
    bool myButtonUpPending;
    Vec myMousePos;
    Vec myLastHandledPos;
};

} // namespace quillo

#endif
