#ifndef CENG_GFX_SPRITES_SPRITELAYER_H
#define CENG_GFX_SPRITES_SPRITELAYER_H

#include <map>
#include <unordered_set>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/gfx/sprites/spriteorder.h"

namespace ceng {

/// A sprite that holds other sprites in depth order and repaints them into a target sprite,
/// erasing and redrawing only what a change touched: a change to a member first erases,
/// front to back, every member in front of the changed depth, and the next Draw repaints back
/// to front from the deepest touched depth (the redraw mark). Members keep the pixels under
/// them (background capture) so that erasing puts the picture back. A member erased since it
/// joined or was last drawn is not erased again (that would change nothing), so adding,
/// hiding, showing and removing N members costs O(N log N) in all, wherever they stand.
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
    /// A hidden s is going (its destructor tells its layer): forgets it; nothing is erased.
    virtual void ForgetHidden( const CSprite* s );

private:
    using CPlace = CSpriteOrder::CPlace;

    /// Erases, front to back, the members still to be erased whose places lie in front of
    /// bound; nothing without a target.
    void EraseBefore( const CPlace& bound );
    /// Erases the members up to and including the place (all of them for the end).
    void EraseUpTo( CSpriteOrder::const_iterator place );
    /// Raises the redraw mark to the Z of the member before place, or of the last member for
    /// the end; nothing for the front member.
    void MarkBefore( CSpriteOrder::const_iterator place );
    /// Inserts s in depth order, erasing the members in front of its place.
    void InsertByZ( CSprite* s );
    /// Takes the member at place out of the lists.
    void Leave( CSpriteOrder::const_iterator place );
    void RaiseMark( int z );

    /// Whether the member at place was still to be erased; it is not from now on.
    bool TakeDue( CSpriteOrder::const_iterator place );
    /// Forgets what was erased: every marked member may be due, wherever it stands.
    void DueFromFront();

    std::unordered_multiset<const CSprite*> myHiddenSprites;
    // The members a change must still erase (those that joined, or were drawn, since the
    // layer last erased them) are marked in the order. Erasing goes front to back, so what it
    // has passed since the last draw is a front part of the order, up to myErasedTo: a member
    // joining there is due and kept in myDueInFront, so that erasing never walks that part
    // again. Behind it no due member lies in front of myFirstDue.
    CSpriteOrder mySprites;
    CPlace myErasedTo;
    std::map<CPlace, CSpriteOrder::const_iterator> myDueInFront;
    CSpriteOrder::const_iterator myFirstDue;
    CSprite* myTarget;
    int myRedrawMark;
};

} // namespace ceng

#endif
