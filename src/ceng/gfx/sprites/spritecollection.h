#ifndef CENG_GFX_SPRITES_SPRITECOLLECTION_H
#define CENG_GFX_SPRITES_SPRITECOLLECTION_H

#include <vector>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/smartptr/smartptr.h"

namespace ceng {

class CXmlNode;

/// A group of sprites that move, fade, show and hide together, each keeping its offset from
/// the group's position. It draws nothing itself and is not on the screen layer; its members
/// are ordinary sprites that are. Every member has a sprite.
class CSpriteCollection : public CSprite
{
public:
    /// One member: its sprite (one shared reference) and its centre relative to the
    /// collection's position, in pixels.
    class SpriteHelper
    {
    public:
        CSmartPtr<CSprite> mySprite;
        float myCenterX = 0.0f;
        float myCenterY = 0.0f;
    };

    /// No members, at (0, 0).
    CSpriteCollection();
    /// Drops the collection's references to its members.
    ~CSpriteCollection() override;

    /// 6 (sprite_collection).
    int GetType() const override;
    /// The collection's copy, its entries made by parts in order (each at the same offset);
    /// as its read, it stops at the first entry parts refuses, keeping those before.
    CSprite* Copy( const ISpriteCopier& parts ) const override;
    /// True when there is no member.
    bool IsEmpty() const override;
    /// Reads or writes the members ("SpriteEntry" elements); the collection's own rect, Z and
    /// alpha are not part of it. Reading replaces every member; an entry that names no sprite
    /// is skipped with a warning; a centre beyond the file pixel bound is bounded, one that is
    /// not a number is 0, with a warning. Reading stops, silently, at the first entry whose
    /// sprite the content's work meter refuses (CSprite::IsAllowed): the members read stay.
    void Serialize( CXmlFileSys* filesys ) override;
    /// Shows or hides every member; the collection's own fields stay.
    void SetVisibility( bool visible ) override;
    /// These do nothing.
    void Resize( int w, int h ) override;
    void Rotate( float degrees ) override;
    void RotateTest( float radians ) override;
    /// Fades every member; the collection's own alpha stays.
    void SetAlpha( unsigned char alpha ) override;
    /// Puts every member's centre at (x, y) plus its offset; nothing when the collection is
    /// at (x, y) already.
    void MoveTo( int x, int y ) override;
    /// The same call on every member.
    void SetZoomability( bool zoomable ) override;
    /// Every member drawn first by rank, in the collection's order.
    void DrawFirst( size_t rank ) override;

    /// Appends s with its centre's offset from the collection's position; nothing for null.
    void AddSprite( const CSmartPtr<CSprite>& s );
    /// Drops every member (a member nothing else holds is deleted).
    void ClearAll();
    /// The members in order.
    const std::vector<SpriteHelper>& GetSprites() const { return mySprites; }

private:
    // Copy's: the collection's own fields, no members yet.
    CSpriteCollection( const CSpriteCollection& other );

    // Appends the entry's member; false when the factory refused its sprite.
    bool ReadEntry( CXmlNode* entry );

    std::vector<SpriteHelper> mySprites;
};

} // namespace ceng

#endif
