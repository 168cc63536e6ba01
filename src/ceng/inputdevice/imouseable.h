#ifndef CENG_INPUTDEVICE_IMOUSEABLE_H
#define CENG_INPUTDEVICE_IMOUSEABLE_H

#include "ceng/utils/rect/rect.h"

namespace ceng {

/// A target of the mouse device (CMouse): hit-tested by its rectangle, or constant (every
/// event). Positions are screen pixels; buttons are button bits (1, 2, 4, ... for buttons 1
/// to 7). Destroying a target unregisters it from the mouse device everywhere, so it is never
/// called afterwards.
class IMouseable
{
public:
    /// Unregisters the target from the mouse device (CMouse::RemoveMouseable).
    virtual ~IMouseable();

    /// The pointer is at (x, y).
    virtual void MouseMove( int x, int y ) = 0;
    /// The pointer moved by (dx, dy); constant targets only.
    virtual void MouseDelta( int dx, int dy ) = 0;
    /// The pointer left this target (a blocking hit-tested one) and is now at (x, y).
    virtual void MouseOut( int x, int y ) = 0;
    /// A button went down.
    virtual void MouseButtonDown( unsigned int button ) = 0;
    /// A button went up.
    virtual void MouseButtonUp( unsigned int button ) = 0;
    /// True when targets registered after this one must not get an event that hits it.
    virtual bool MouseBlockEvents() const = 0;
    /// A two-finger pan by (dx, dy); constant targets only. Does nothing by default.
    virtual void MouseScroll( int /*dx*/, int /*dy*/ ) {}
    /// Constant targets only. Does nothing by default.
    virtual void MouseZoom( int, int ) {}
    /// A pinch centred on (x, y), ratio = new finger distance x 100 / old one; constant targets
    /// only. Does nothing by default.
    virtual void MouseZoom( unsigned short /*x*/, unsigned short /*y*/, int /*ratio*/ ) {}
    /// The hit-test rectangle in screen pixels.
    virtual CRect<int> GetRect() const = 0;
    /// The depth (a higher Z is farther back); the mouse device does not use it.
    virtual int GetZ() const = 0;
};

/// A target that ignores everything: derive from it to handle only some events. It does not
/// block, has an empty rectangle (so it is never hit) and Z 0.
class CMouseableImpl : public IMouseable
{
public:
    void MouseMove( int, int ) override {}
    void MouseDelta( int, int ) override {}
    void MouseOut( int, int ) override {}
    void MouseButtonDown( unsigned int ) override {}
    void MouseButtonUp( unsigned int ) override {}
    bool MouseBlockEvents() const override { return false; }
    CRect<int> GetRect() const override { return CRect<int>(); }
    int GetZ() const override { return 0; }
};

} // namespace ceng

#endif
