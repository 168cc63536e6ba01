#ifndef QUILLO_UI_LEVELMAP_CCHEAPUI_H
#define QUILLO_UI_LEVELMAP_CCHEAPUI_H

#include <memory>
#include <vector>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/math/vector2.h"
#include "ceng/utils/signalslot/signalslot.h"
#include "ceng/utils/smartptr/smartptr.h"

namespace quillo {

/// One button of the level map: a sprite that is its look and its hit area, with hover and
/// press states shown by the sprite's animations ("mouse_over", "mouse_out", "mouse_down",
/// "mouse_up"), and signals that carry the button's id. Positions are world units (the map's
/// coordinates, after the camera). Engine thread only.
class CCheapWidget
{
public:
    typedef ceng::math::CVector2<float> Vec;

    /// A button showing sprite (shared), id 0, neither hovered nor pressed.
    explicit CCheapWidget( const ceng::CSmartPtr<ceng::CSprite>& sprite );
    virtual ~CCheapWidget();
    CCheapWidget( const CCheapWidget& ) = delete;
    CCheapWidget& operator=( const CCheapWidget& ) = delete;

    /// True when p lies in the sprite's rectangle with its size scaled by the sprite's scale
    /// (truncated): left and top edges in, right and bottom edges out; false without a
    /// sprite. When p hits or the button is hovered, the alternate sprite is centred on p.
    virtual bool IsMouseOver( const Vec& p ) const;
    /// On a change only: plays "mouse_over" or "mouse_out", fires the over or the out signal
    /// with the id, and shows or hides the alternate sprite.
    virtual void SetMouseOver( bool over );
    /// On a change only: plays "mouse_down" or "mouse_up".
    virtual void SetMouseDown( bool down );

    /// A sprite shown only while the button is hovered, kept centred on the finger; its
    /// visibility follows the hover state at once. An empty one removes it.
    void SetAltSprite( const ceng::CSmartPtr<ceng::CSprite>& sprite );
    /// The alternate sprite; empty when the button has none.
    const ceng::CSmartPtr<ceng::CSprite>& GetAltSprite() const { return myAltSprite; }

    /// The number every signal carries (the level map stores the node index).
    void SetId( int id ) { myId = id; }
    int GetId() const { return myId; }
    bool IsMouseOverState() const { return myMouseOver; }
    bool IsMouseDownState() const { return myMouseDown; }
    const ceng::CSmartPtr<ceng::CSprite>& GetSprite() const { return mySprite; }

    /// Fired with the id when a press is released on the button.
    ceng::CSignal myClickSignal;
    /// Fired with the id when the finger comes over the button.
    ceng::CSignal myOverSignal;
    /// Fired with the id when the finger leaves the button.
    ceng::CSignal myOutSignal;

private:
    ceng::CSmartPtr<ceng::CSprite> mySprite;
    int myId;
    ceng::CSmartPtr<ceng::CSprite> myAltSprite;
    bool myMouseOver;
    bool myMouseDown;
};

/// The map's buttons and which one the finger is over or pressing. A hovered button keeps
/// its hover until the finger leaves its own rectangle, even over another button.
class CCheapUi
{
public:
    typedef ceng::math::CVector2<float> Vec;

    CCheapUi();
    /// Clear().
    ~CCheapUi();
    CCheapUi( const CCheapUi& ) = delete;
    CCheapUi& operator=( const CCheapUi& ) = delete;

    /// A new button showing sprite, appended; the UI owns it.
    CCheapWidget* CreateNewWidget( const ceng::CSmartPtr<ceng::CSprite>& sprite );
    /// The first button in creation order under p, or null.
    CCheapWidget* FindWidgetAtPos( const Vec& p ) const;
    /// The finger is at p: the hovered button loses its hover when p left it; the pressed
    /// button shows its press only while p is on it; with no button hovered, the one under p
    /// (if any) becomes hovered.
    void MouseMoved( const Vec& p );
    /// A press: the hovered button (if any) becomes the pressed one and shows its press.
    void MouseDown();
    /// A release: the pressed button is released and, when the finger is still over it,
    /// clicked (its click signal fires with its id). A release elsewhere fires nothing.
    void MouseUp();
    /// The hovered button loses its hover (its alternate sprite hides) and a press in progress
    /// is forgotten, as if the finger had gone; a finger that moves again hovers anew.
    void Leave();
    /// Deletes every button and forgets the hovered and pressed ones.
    void Clear();

    /// The buttons, in creation order.
    const std::vector<std::unique_ptr<CCheapWidget> >& GetWidgets() const { return myWidgets; }
    CCheapWidget* GetHovered() const { return myHovered; }
    CCheapWidget* GetPressed() const { return myPressed; }

private:
    std::vector<std::unique_ptr<CCheapWidget> > myWidgets;
    CCheapWidget* myHovered;
    CCheapWidget* myPressed;
};

} // namespace quillo

#endif
