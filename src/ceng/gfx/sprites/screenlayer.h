#ifndef CENG_GFX_SPRITES_SCREENLAYER_H
#define CENG_GFX_SPRITES_SCREENLAYER_H

#include <memory>

#include "ceng/designpatterns/singleton.h"
#include "ceng/gfx/sprites/spritelayer.h"

namespace ceng {

/// What the screen layer forwards to: the layer operations of a way of drawing the screen.
class IScreenLayer
{
public:
    virtual ~IScreenLayer() = default;

    /// 2 (sprite_screenlayer).
    virtual int GetType() const = 0;
    /// True when no sprite is drawn.
    virtual bool IsEmpty() const = 0;
    /// Takes s in, in depth order (not owned).
    virtual void AddSprite( CSprite* s ) = 0;
    /// Lets s go; nothing when it is not there.
    virtual void RemoveSprite( CSprite* s ) = 0;
    /// Restores the depth order after a Z changed.
    virtual void SortSprites() = 0;
    /// s is about to change.
    virtual void HideTo( CSprite* s ) = 0;
    /// Everything at depth z or in front of it is about to change.
    virtual void HideTo( int z ) = 0;
    /// The sprite to draw into (not owned).
    virtual void SetTarget( CSprite* target ) = 0;
    /// The sprite drawn into, or null.
    virtual CSprite* GetTarget() = 0;
    /// Draws the sprites into target; false when nothing was drawn.
    virtual bool Draw( const CSprite& target ) = 0;
    /// Draws every sprite into target; false when nothing was drawn.
    virtual bool DrawAll( const CSprite& target ) = 0;
    /// Draws a hidden s again.
    virtual void ShowSprite( CSprite* s ) = 0;
    /// Stops drawing s and remembers it as hidden.
    virtual void HideSprite( CSprite* s ) = 0;
    /// A hidden s is going: forgets it.
    virtual void ForgetHidden( const CSprite* s ) = 0;
    /// Draws the frame when something asks for it.
    virtual void Update() = 0;
    /// Something is about to change.
    virtual void CheckUpdate() = 0;
    /// The whole screen is to be redrawn.
    virtual void SetDrawAll() = 0;
};

/// The screen layer before the graphics task starts: keeps nothing and draws nothing.
class CScreenLayerNull : public IScreenLayer
{
public:
    int GetType() const override { return CSprite::sprite_screenlayer; }
    bool IsEmpty() const override { return true; }
    void AddSprite( CSprite* ) override {}
    void RemoveSprite( CSprite* ) override {}
    void SortSprites() override {}
    void HideTo( CSprite* ) override {}
    void HideTo( int ) override {}
    void SetTarget( CSprite* ) override {}
    CSprite* GetTarget() override { return nullptr; }
    bool Draw( const CSprite& ) override { return false; }
    bool DrawAll( const CSprite& ) override { return false; }
    void ShowSprite( CSprite* ) override {}
    void HideSprite( CSprite* ) override {}
    void ForgetHidden( const CSprite* ) override {}
    void Update() override {}
    void CheckUpdate() override {}
    void SetDrawAll() override {}
};

/// The one layer whose target is the screen: every sprite that should appear on screen is
/// in it (the sprite factory puts new sprites there). It keeps nothing itself and forwards
/// every layer operation to its implementation, a CScreenLayerNull until the graphics task
/// installs the real one. Reach it with GetSingletonPtr(); it lives until the process ends,
/// the game's own whoever made it first (never counted among content's sprites).
class CScreenLayer : public CSpriteLayer, public CStaticSingleton<CScreenLayer>
{
public:
    /// Forwards to a new CScreenLayerNull.
    CScreenLayer();
    ~CScreenLayer() override;

    /// Takes impl over and deletes the old implementation (whose sprites are then forgotten).
    /// A null impl puts a CScreenLayerNull in place.
    void SetImpl( std::unique_ptr<IScreenLayer> impl );

    /// 2 (sprite_screenlayer), whatever the implementation.
    int GetType() const override;
    /// The layer operations below are the implementation's (see IScreenLayer).
    bool IsEmpty() const override;
    bool Draw( const CSprite& target ) override;
    void CheckUpdate() override;
    void AddSprite( CSprite* s ) override;
    void RemoveSprite( CSprite* s ) override;
    void SortSprites() override;
    void HideTo( CSprite* s ) override;
    void HideTo( int z ) override;
    void SetTarget( CSprite* target ) override;
    CSprite* GetTarget() override;
    void HideSprite( CSprite* s ) override;
    void ShowSprite( CSprite* s ) override;
    void ForgetHidden( const CSprite* s ) override;
    /// Draws every sprite into target; false when nothing was drawn.
    virtual bool DrawAll( const CSprite& target );
    /// Draws the frame when something changed; the graphics task calls it once per frame.
    virtual void Update();
    /// Makes the next Update redraw the whole screen.
    virtual void SetDrawAll();

private:
    std::unique_ptr<IScreenLayer> myImpl;
};

} // namespace ceng

#endif
