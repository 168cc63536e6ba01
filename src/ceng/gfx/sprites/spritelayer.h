#ifndef CENG_GFX_SPRITES_SPRITELAYER_H
#define CENG_GFX_SPRITES_SPRITELAYER_H

#include <vector>

#include "ceng/gfx/sprites/sprite.h"

namespace ceng {

/// A sprite that holds other sprites in depth order and repaints them into a target sprite,
/// erasing and redrawing only what a change touched: a change to a member first erases,
/// front to back, every member in front of the changed depth, and the next Draw repaints back
/// to front from the deepest touched depth (the redraw mark). Members keep the pixels under
/// them (background capture) so that erasing puts the picture back.
///
/// The lists do not own their sprites; a member deleted while in the layer removes itself.
/// The layer must outlive its members and have a target before members are erased.
class CSpriteLayer : public CSprite
{
public:
    /// Empty, no target, redraw mark 0.
    CSpriteLayer();
    /// Empties the lists; the members are not deleted.
    ~CSpriteLayer() override;

    /// 1 (sprite_layer).
    int GetType() const override;
    /// True when no sprite is in the layer.
    bool IsEmpty() const override;
    /// Repaints, back to front, every member at or in front of the redraw mark into target.
    /// False for an empty layer.
    bool Draw( const CSprite& target ) override;

    /// Inserts s in front of the members of equal or greater Z, erasing those in front of it.
    virtual void AddSprite( CSprite* s );
    /// Takes s out, erasing the members up to and including it. Nothing when s is not a member.
    virtual void RemoveSprite( CSprite* s );
    /// Stable sort of the members by ascending Z; nothing erased.
    virtual void SortSprites();
    /// Erases the members up to and including s (s is about to change).
    virtual void HideTo( CSprite* s );
    /// Erases the members whose Z is at most z.
    virtual void HideTo( int z );
    /// The sprite whose image members erase themselves from (not owned).
    virtual void SetTarget( CSprite* target );
    /// The target, or null before SetTarget.
    virtual CSprite* GetTarget();
    /// Takes s out of the drawn members and remembers it as hidden.
    virtual void HideSprite( CSprite* s );
    /// Puts a hidden s back in depth order; a sprite that was not hidden is ignored.
    virtual void ShowSprite( CSprite* s );

private:
    using Sprites = std::vector<CSprite*>;

    /// Erases the members from the front up to and including s; returns where s is, or
    /// the end when s is not a member (every member erased).
    Sprites::iterator EraseUpTo( CSprite* s );
    /// Raises the redraw mark to the Z of the member before position, or of the last member
    /// when s was not found; nothing for a member at the front.
    void MarkBefore( Sprites::iterator position );
    /// Inserts s in depth order, erasing the members in front of its place.
    void InsertByZ( CSprite* s );
    void Erase( CSprite* s );
    void RaiseMark( int z );

    Sprites myHiddenSprites;
    Sprites mySprites;
    CSprite* myTarget;
    int myRedrawMark;
};

} // namespace ceng

#endif
