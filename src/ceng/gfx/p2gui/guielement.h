#ifndef CENG_GFX_P2GUI_GUIELEMENT_H
#define CENG_GFX_P2GUI_GUIELEMENT_H

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/inputdevice/imouseable.h"

namespace ceng {
namespace p2gui {

/// Makes another sprite draggable with the pointer. The element is itself a sprite (a null
/// surface in no layer) and a blocking hit-tested target of the mouse device for the wrapped
/// sprite's rectangle. Button 1 going down on it starts a drag; while dragging the element is
/// also a constant target, so it follows every move, even off its rectangle; button 1 going up
/// anywhere ends the drag. Positions are screen pixels. Engine thread only.
class CGuiElement : public CSprite, public CMouseableImpl
{
public:
    /// Wraps sprite (not owned; it must outlive the element) and registers as a hit-tested
    /// target of the mouse device. A null sprite makes an element that is never hit.
    explicit CGuiElement( CSprite* sprite );
    /// Leaves the mouse device, as a constant target too; the sprite is not deleted.
    ~CGuiElement() override;
    CGuiElement( const CGuiElement& ) = delete;
    CGuiElement& operator=( const CGuiElement& ) = delete;

    /// The wrapped sprite's rectangle in pixels; (0, 0, 0, 0) without a sprite.
    CRect<int> GetRect() const override;
    /// The wrapped sprite's depth; 0 without a sprite.
    int GetZ() const override;

    /// True: targets registered after the element do not get an event that hits it.
    bool MouseBlockEvents() const override;
    /// Button 1 (bit 1) starts a drag that keeps the sprite's offset from the pointer (the
    /// mouse device's position); other buttons and a press without a sprite do nothing.
    void MouseButtonDown( unsigned int button ) override;
    /// While dragging, moves the sprite so that it keeps its offset from (x, y).
    void MouseMove( int x, int y ) override;
    /// Button 1 (bit 1) ends the drag; other buttons do nothing.
    void MouseButtonUp( unsigned int button ) override;

private:
    CSprite* mySprite;
    bool myDragging;
    /// The sprite's top-left corner minus the pointer, in pixels, at the press.
    int myDragOffsetX;
    int myDragOffsetY;
};

} // namespace p2gui
} // namespace ceng

#endif
