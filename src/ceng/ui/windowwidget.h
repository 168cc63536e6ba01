#ifndef CENG_UI_WINDOWWIDGET_H
#define CENG_UI_WINDOWWIDGET_H

#include <string>

#include "ceng/appbridges/hardwarecursor.h"
#include "ceng/ui/widget.h"

namespace ceng {
namespace ui {

class CButtonWidget;

/// A movable, resizable window: a title bar (drag to move, click to raise, double-click to
/// maximize), a maximize button, a close button and an empty client area for the content
/// (GetHandle), all placed by position expressions so they follow the window's size. The
/// frame 2 pixels wide around them is the window's own: pressing the left button on its
/// border (3 pixels, widened to 20-pixel corner zones) resizes the window by those edges,
/// down to 100 x 50 pixels, and the pointer takes the matching resize shape over it. Closing
/// only marks the window dead: its owner polls IsDead() and deletes it. A press anywhere in
/// the window raises it. Kept inside its parent when the parent is resized (resize type 0).
/// Engine thread only.
class CWindowWidget : public CWidget
{
public:
    /// Edge bits of GetResizeCorner.
    enum Edge { edge_left = 1, edge_right = 2, edge_top = 4, edge_bottom = 8 };

    /// A window on a default base widget.
    CWindowWidget();
    /// A window of rect (relative to the parent's corner when relative) showing sprite_file as
    /// its body; name is its title.
    CWindowWidget( CWidget* parent, const CRect<int>& rect, bool relative, const std::string& name,
                   const std::string& sprite_file );

    /// A press (code 4) raises the window among its siblings first; then routes as any widget.
    void OnEvent( IEvent* event ) override;
    /// The frame's own pointer handling: edge resizing and resize cursors (see the class).
    void OnMouseEvent( CMouseEvent* event ) override;

    /// The client area, where the window's content goes.
    virtual CWidget* GetHandle();

    /// True once the close button was clicked.
    bool IsDead() const { return myClosed; }
    /// Marks the window closed; it stays until its owner deletes it.
    void OnClose();
    /// Raises the window among its siblings.
    void OnFocus();
    /// Moves the window by (dx, dy) pixels, as far as its parent allows.
    void OnDragBy( int dx, int dy );
    /// Maximizes the window to its parent's rectangle (scaling with the parent, not resizable
    /// by its edges) or restores the rectangle it had before, kept inside the parent.
    void OnMaximize();

    /// The edges whose border holds p (screen pixels), as Edge bits; 0 outside the window or
    /// off its border.
    int GetResizeCorner( const CPoint<int>& p ) const;
    /// The resize cursor for the edges at p; cursor_none where no single edge or corner is.
    ceng_mouse::hardware_cursor GetResizeCursor( const CPoint<int>& p ) const;
    /// Resizes by the edges (Edge bits) to the pointer position plus the grab offset, q:
    /// edges not dragged stay where they are, and the minimum size wins by moving the left or
    /// top edge.
    void ResizeByMouse( int edges, const CPoint<int>& q );

    /// True while maximized.
    bool IsMaximized() const { return myMaximized; }
    /// True while the edges resize the window (not while maximized).
    bool IsResizable() const { return myResizable; }
    /// True from a press on the border until the release.
    bool IsResizing() const { return myResizing; }

private:
    void Initialize();
    // Sets the cursor of the event's mouse, when it has one.
    void ChangeCursor( const CMouseEvent& event, ceng_mouse::hardware_cursor cursor );
    // Puts the arrow back when the window changed the cursor.
    void RestoreCursor( const CMouseEvent& event );

    CButtonWidget* myMaximizeButton = nullptr;
    CButtonWidget* myCloseButton = nullptr;
    CButtonWidget* myTitleBar = nullptr;
    CWidget* myClientArea = nullptr;
    bool myClosed = false;
    bool myResizable = true;
    bool myMaximized = false;
    CRect<int> mySavedRect;
    int myResizeEdges = 0;
    /// Mouse button bits that resize the window: the left button.
    unsigned int myResizeButtons = 1;
    bool myResizing = false;
    /// Window position minus pointer position at the press, pixels.
    CPoint<int> myGrabOffset;
    bool myCursorChanged = false;
    /// The smallest size a border drag leaves, pixels.
    int myMinimumWidth = 100;
    int myMinimumHeight = 50;
};

} // namespace ui
} // namespace ceng

#endif
