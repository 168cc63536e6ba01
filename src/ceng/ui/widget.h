#ifndef CENG_UI_WIDGET_H
#define CENG_UI_WIDGET_H

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/ui/ieventbase.h"
#include "ceng/ui/uievent.h"
#include "ceng/utils/rect/point.h"
#include "ceng/utils/rect/rect.h"
#include "ceng/utils/signalslot/signalslot.h"
#include "ceng/utils/smartptr/smartptr.h"

namespace ceng {
namespace ui {

class CWidgetPositionHandler;
class CWidgetZHandler;

/// A rectangular node of the widget tree, optionally shown by one sprite. Rectangles are
/// absolute screen (or, with the camera not fixed, world) pixels. A widget owns its children;
/// the front of the child list is the topmost child. Each widget's Z value lies above those of
/// its whole subtree, and the front child's subtree gets the lowest values, so it is drawn on
/// top (layers draw lower Z over higher).
///
/// Pointer events travel down to the deepest, topmost widget under the pointer that does not
/// ignore their code; that widget gets a mouse-over (and the previous one a mouse-out) before
/// it handles the event. A widget ignores focus events (codes 8 and 9) until it says otherwise
/// with SetEventIgnore. A widget may be destroyed inside any of its handlers. Engine thread
/// only.
class CWidget : public IEventBase
{
public:
    /// Tells whether a widget still exists after a call that may have destroyed it.
    class CWatch
    {
    public:
        /// Watches widget, which must be alive now.
        explicit CWatch( const CWidget* widget );
        /// False once the widget's destruction has begun.
        bool IsAlive() const { return !myLife.expired(); }

    private:
        std::weak_ptr<const char> myLife;
    };

    /// A root widget: no parent, rectangle (0, 0, 0, 0), no sprite, resize type 1, Z 25.
    CWidget();
    /// A widget with the sprite of sprite_file ("" or a missing file give a sprite that
    /// draws nothing). With relative set, rect is relative to the parent's top-left corner.
    /// The parent (may be null) clamps the rectangle, then takes the widget as its topmost
    /// child.
    CWidget( CWidget* parent, const CRect<int>& rect, bool relative, const std::string& name,
             const std::string& sprite_file );
    /// Deletes the subtree, leaves the parent and lets go of the pointer, focus and capture.
    ~CWidget() override;

    // Widgets are linked by address (parent, children, focus).
    CWidget( const CWidget& ) = delete;
    CWidget& operator=( const CWidget& ) = delete;

    /// Routes pointer events (codes 1, 4, 5, 10) to the widget that handles them and focus
    /// events (code 8) to the widget that takes the focus. Other codes are not routed here.
    void OnEvent( IEvent* event ) override;

    /// Moves the top-left corner to p (pixels), through MoveBy.
    virtual void MoveTo( const CPoint<int>& p );
    /// Moves by d pixels, as far as the parent's ClampChildRect allows; the subtree follows.
    virtual void MoveBy( const CPoint<int>& d );
    /// Resize to w x h pixels.
    virtual void Resize( int w, int h );
    /// Resizes to size (pixels), as the parent's ClampChildRect allows; each child then
    /// follows by its resize type or its position expressions. Nothing for the current size.
    virtual void Resize( const CPoint<int>& size );
    /// How the widget follows its parent's resize: 0 stays inside, 1 scales, 2 keeps its
    /// centre's relative place and its size; any other value stays put.
    virtual int GetResizeType() const;
    /// True when the widget ignores events of that code.
    virtual bool IgnoresEvent( types::event type ) const;
    /// Starts (ignore true) or stops ignoring events of that code.
    virtual void SetEventIgnore( types::event type, bool ignore );
    /// Where a child asking for rect may go; rect unchanged here.
    virtual CRect<int> ClampChildRect( const CRect<int>& rect ) const;
    /// Sets the select type of every button of a group; nothing here.
    virtual void SetSelectTipeAll( char type );
    /// Stores the rectangle (no clamping, children stay) and calls RectChanged().
    virtual void SetRect( const CRect<int>& rect );
    /// Moves and sizes the sprite to the rectangle.
    virtual void RectChanged();
    /// Gives the sprite the widget's Z.
    virtual void ZChanged();
    /// Follows a resize of the parent, whose rectangle before the resize was old.
    virtual void OnParentRectChange( const CRect<int>& old );

    /// The absolute rectangle, in pixels.
    const CRect<int>& GetRect() const { return myRect; }
    /// The rectangle relative to the parent's top-left corner (absolute for a root).
    CRect<int> GetRelativeRect() const;
    /// The parent, or null for a root.
    CWidget* GetParent() const { return myParent; }
    /// The Z value.
    int GetZ() const;
    /// The number of Z values the widget and its subtree use.
    int GetZSize() const;
    /// Another holder of the sprite (empty when the widget has none).
    CSmartPtr<CSprite> GetSprite() const { return mySprite; }
    /// The name given at construction.
    const std::string& GetName() const { return myName; }
    /// The children, topmost first.
    const std::list<CWidget*>& GetChildren() const { return myChildren; }

    /// MoveBy with the offset as two numbers.
    void MoveBy( int dx, int dy );
    /// MoveTo with the position as two numbers.
    void MoveTo( int x, int y );
    /// Makes this widget its parent's topmost child; nothing for a root.
    void Raise();
    /// Takes child (owned from now on) as the topmost child.
    void AddChild( CWidget* child );
    /// Forgets child (not deleted).
    void RemoveChild( CWidget* child );
    /// Null when p is outside this widget; else the first child after `after` (all children
    /// when after is null), topmost first, whose rectangle holds p; else this widget, unless
    /// after is this widget (then null). Chaining the results lists the candidates under p.
    CWidget* ChildAtNotRecursive( const CPoint<int>& p, CWidget* after );
    /// Places the widget by four texts. Plain numbers ("10", "-5", "+30") set the rectangle
    /// once; as soon as one text is an expression ("parent.x + parent.w - 25"), all four are
    /// kept and evaluated again on every resize of the parent. An expression may use
    /// parent.x, parent.y, parent.w, parent.h, this.x, this.y, this.w and this.h.
    void SetPosition( const std::string& x, const std::string& y, const std::string& w, const std::string& h );

    /// Cuts every signal connection to this widget when it dies.
    CMyIncomingSignals myIncomingSignals;

protected:
    /// Sets how the widget follows its parent's resize (see GetResizeType).
    void SetResizeType( int type ) { myResizeType = type; }
    /// Deletes every child with its subtree, front child first.
    void DeleteChildren();

private:
    friend class CWidgetZHandler;

    // Routing of pointer codes and of the focus code.
    void RouteMouseEvent( CMouseEvent* event );
    void RouteFocusEvent( CFocusEvent* event );
    // The pointer arrived on this widget: mouse-out to the former one, mouse-over to this.
    // False when this widget did not survive it.
    bool TakePointer( CMouseEvent* event );
    // Follows the parent's resize by the resize type (no position expressions).
    void FollowParent( const CRect<int>& old );

    CWidget* myParent;
    int myResizeType;
    CRect<int> myRect;
    std::list<CWidget*> myChildren;
    std::string myName;
    std::vector<types::event> myIgnoredEvents;
    CSmartPtr<CSprite> mySprite;
    std::unique_ptr<CWidgetPositionHandler> myPositionHandler;
    std::unique_ptr<CWidgetZHandler> myZHandler;
    // Lives exactly as long as the widget is not being destroyed; CWatch observes it.
    std::shared_ptr<const char> myLife;
};

} // namespace ui
} // namespace ceng

#endif
