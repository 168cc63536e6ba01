#ifndef CENG_INPUTDEVICE_MOUSE_H
#define CENG_INPUTDEVICE_MOUSE_H

#include <list>

#include "ceng/appbridges/eventlisteners.h"
#include "ceng/designpatterns/singleton.h"
#include "ceng/utils/rect/point.h"

namespace ceng {

class IMouseable;

/// The engine's one mouse device. It hears every pointer event of the event bridge and hands
/// it on to its targets (not owned):
/// - constant targets get every event, in registration order;
/// - hit-tested targets get moves, presses and releases while the pointer lies in their
///   rectangle, in registration order, up to the first that blocks events. Z plays no part.
/// The blocking target under the pointer is told when the pointer leaves it (MouseOut), and
/// the blocking target that took a press always gets the matching release, once.
/// Targets may register, unregister or destroy targets (themselves included) while they are
/// called: a target unregistered meanwhile is not called again. Engine thread only.
class CMouse : public CStaticSingleton<CMouse>, public IMouseListener
{
public:
    /// Registers with the event bridge as a mouse listener.
    CMouse();
    /// Unregisters from the bridge and forgets every target without touching it.
    ~CMouse() override;
    CMouse( const CMouse& ) = delete;
    CMouse& operator=( const CMouse& ) = delete;

    /// Appends a hit-tested target; the same one may be added more than once.
    void AddMouseable( IMouseable* target );
    /// Appends a constant target; the same one may be added more than once.
    void AddConstantMouseable( IMouseable* target );
    /// Removes the first registration of target as a constant target; nothing else changes.
    void RemoveConstantMouseable( IMouseable* target );
    /// Removes the first hit-tested and the first constant registration of target and forgets
    /// it as the pressed, hover or currently called target. Unknown targets are ignored.
    void RemoveMouseable( IMouseable* target );

    /// Asks the event bridge to show the hardware cursor.
    void MouseCursorShow();
    /// Asks the event bridge to hide the hardware cursor.
    void MouseCursorHide();

    /// The pointer position of the last move, in screen pixels; (0, 0) before the first move.
    CPoint<int> GetPosition() const;

    /// Constant targets, then the hit-tested targets under (x, y) up to the first blocking one,
    /// get MouseMove; the former hover target gets MouseOut when the pointer left it.
    void MouseMove( int x, int y ) override;
    /// Constant targets get MouseDelta.
    void MouseDelta( int dx, int dy ) override;
    /// Constant targets, then the hit-tested targets at the last position up to the first
    /// blocking one (which becomes the pressed target), get MouseButtonDown.
    void MouseButtonDown( unsigned int button ) override;
    /// Constant targets, then the hit-tested targets at the last position up to the first
    /// blocking one, get MouseButtonUp; the pressed target gets it too if it was not among
    /// them. Then there is no pressed target.
    void MouseButtonUp( unsigned int button ) override;
    /// Constant targets get MouseScroll.
    void MouseScroll( int dx, int dy ) override;
    /// Constant targets get MouseZoom( a, b ).
    void MouseZoom( int a, int b ) override;
    /// Constant targets get MouseZoom( x, y, ratio ).
    void MouseZoom( unsigned short x, unsigned short y, int ratio ) override;

private:
    // One registration; the stamp tells it from a later registration of the same target.
    struct CEntry
    {
        IMouseable* myTarget;
        unsigned long long myStamp;
    };
    typedef std::list<CEntry> Entries;

    void Add( Entries& entries, IMouseable* target );
    static bool RemoveFirst( Entries& entries, IMouseable* target );
    static bool Holds( const Entries& entries, const CEntry& entry );
    // Calls every constant target registered when it starts and still registered when its
    // turn comes.
    template <class Call>
    void ForEachConstant( Call call );
    // The constant pass of a button event: ends early when the target being called
    // unregisters itself or the constant list empties.
    template <class Call>
    void ButtonConstantPass( Call call );

    Entries myMouseables;
    Entries myConstantMouseables;
    IMouseable* myPressed;
    IMouseable* myHover;
    IMouseable* myDispatch;
    int myLastX;
    int myLastY;
    unsigned long long myLastStamp;
};

} // namespace ceng

#endif
