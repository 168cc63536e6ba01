#ifndef CENG_GFX_SPRITES_SCREENLAYERIMMEDIATE_H
#define CENG_GFX_SPRITES_SCREENLAYERIMMEDIATE_H

#include <memory>
#include <unordered_set>

#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/gfx/sprites/spriteorder.h"

namespace ceng {

class IPixel;

/// The screen layer of the Direct3D-style graphics: after the first change it redraws every
/// sprite each frame, from the highest Z to the lowest, so the lowest Z ends on top. No
/// background capture and no dirty rectangles. Adding, hiding, showing and removing a sprite
/// cost O(log N) (CSpriteOrder). The lists do not own the sprites.
class CScreenLayerImmediateMode : public IScreenLayer
{
public:
    /// Targets the current screen surface (Gfx::myScreen); nothing to redraw yet.
    CScreenLayerImmediateMode();
    ~CScreenLayerImmediateMode() override;

    /// 2 (sprite_screenlayer).
    int GetType() const override;
    /// True when no sprite is drawn.
    bool IsEmpty() const override;
    /// Inserts s in front of the sprites of equal or greater Z.
    void AddSprite( CSprite* s ) override;
    /// Takes the first occurrence of s out of the drawn sprites (hidden ones stay hidden).
    void RemoveSprite( CSprite* s ) override;
    /// Stable sort by ascending Z.
    void SortSprites() override;
    /// These only ask for a full redraw.
    void HideTo( CSprite* s ) override;
    void HideTo( int z ) override;
    /// Does nothing: the target is always the screen.
    void SetTarget( CSprite* target ) override;
    /// The sprite of the screen surface (owned by this layer).
    CSprite* GetTarget() override;
    /// The same as DrawAll.
    bool Draw( const CSprite& target ) override;
    /// Every sprite's DrawTo(target), back to front, then the whole screen is marked changed.
    /// False when there is no sprite.
    bool DrawAll( const CSprite& target ) override;
    /// Draws a hidden s again; a sprite that was not hidden is ignored.
    void ShowSprite( CSprite* s ) override;
    /// Takes s out of the drawn sprites and remembers it as hidden.
    void HideSprite( CSprite* s ) override;
    void ForgetHidden( const CSprite* s ) override;
    /// Follows Gfx::myScreen; redraws everything when the screen surface was replaced or
    /// resized, or when anything changed since the layer was made (that request is never
    /// cleared).
    void Update() override;
    void CheckUpdate() override;
    void SetDrawAll() override;

private:
    bool myDrawAll;
    IPixel* myScreen;
    std::unordered_multiset<const CSprite*> myHiddenSprites;
    CSpriteOrder mySprites;
    std::unique_ptr<CSprite> myTarget;
};

} // namespace ceng

#endif
