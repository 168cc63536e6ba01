#ifndef CENG_GFX_SPRITES_SPRITEFACTORY_H
#define CENG_GFX_SPRITES_SPRITEFACTORY_H

#include <memory>
#include <string>

#include "ceng/designpatterns/singleton.h"
#include "ceng/gfx/sprites/sprite.h"

namespace ceng {

class CXmlFileSys;
class CXmlNode;

/// Makes sprites by file name or by type. Every sprite it makes, except a sprite collection,
/// is put on the screen layer at once, shown, or hidden while a CSpriteHoldScope lives. Each call makes a new sprite (surfaces of one file are
/// shared by the texture cache); the caller owns it and normally wraps it in a
/// CSmartPtr<CSprite> at once. The one exception is the screen layer that NewSprite gives for
/// sprite_screenlayer, which is never deleted.
///
/// Sprites hold sprites (backdrops, slider parts, collection entries), inline or by file. A
/// file that includes itself, sprites nested more than 32 deep and files beyond the 1000th
/// read for one outermost sprite are refused with an "[ERROR]" line and give a sprite that
/// draws nothing. One outermost sprite, or a level's load around it, reads each sprite file
/// once however often it is named, and a bounded number of bytes (ceng::CXmlLoadScope).
///
/// While a load is open, the sprite a file's read made is kept (unshown, charged to nobody,
/// until the load's scope closes) when that read met no bound (a warning it gave of its file is
/// not given again by its copies), and each later naming of the file in the load gets a copy of
/// it (CSprite::Copy) where reading the file again would meet none either (the files, depth and
/// files open, the same meter): the same sprite, charged and shown as the read would make it,
/// at a fraction of the read's work.
///
/// While content's work meter is open (a level's load and lines) every sprite made is the
/// content's to pay for (CSprite::IsAllowed): one the meter refuses, or whose read finds it
/// past a bound of its content's (CSprite::RefuseMaking), is not made, and each call below
/// answers null for it; a collection stops reading its entries at the first refused.
///
/// Text and animated sprites are built by their own modules, which register their class
/// with the plug factory of sprite kinds at static initialisation:
/// `const CPlugFactoryRegisterer<CSprite, CTextSprite> theRegisterer( CSprite::sprite_text );`
/// Engine thread only.
class CSpriteFactory : public CStaticSingleton<CSpriteFactory>
{
public:
    ~CSpriteFactory() override = default;

    /// A sprite from a sprite-XML file when the name ends in "xml" (case-sensitive, no dot
    /// needed), otherwise from an image file. Names follow the resource path rules. A missing
    /// or broken file gives a sprite that draws nothing; null only when the meter refuses it.
    CSprite* GetSprite( const std::string& file );
    /// A plain sprite showing the image file at path, at (0, 0) in the image's size.
    CSprite* LoadSpriteFromImage( const std::string& path );
    /// The sprite the XML file at path describes; a plain empty sprite, with a warning, when
    /// the file cannot be read.
    CSprite* LoadSpriteFromXml( const std::string& path );
    /// The sprite an XML element in memory describes; a plain sprite for a null node. Besides
    /// the kind's own elements it reads "Resize" (see SpriteResize) and "Zoomable": "0" keeps
    /// the sprite at its place on the screen whatever the view's zoom and pan (a text over the
    /// level), as SetZoomability( false ) does.
    CSprite* LoadSpriteFromXmlNode( CXmlNode* node );
    /// A new sprite of a kind (the screen layer itself for sprite_screenlayer); null outside
    /// 0..6 and when the meter refuses it. A text or animated sprite whose module registered
    /// nothing gives a plain sprite, with a warning.
    CSprite* NewSprite( CSprite::sprite_type type );
    /// The full path of the sprite file being read now (the innermost, when one file names
    /// another), or "" outside a read: a sprite being read names its file with it in what it
    /// says, before the factory gives it its file name.
    std::string GetFileBeingRead() const;
    /// The tree of the sprite file being read now (the innermost), or null outside a read and
    /// while the file being read gave none: what a sprite being read keeps of its file's
    /// elements may be kept with the tree (CAnimationSet).
    std::shared_ptr<CXmlNode> GetTreeBeingRead() const;

private:
    friend class CStaticSingleton<CSpriteFactory>;
    CSpriteFactory() = default;
};

/// While one lives, the sprites made wait, hidden, for a later showing: the factory puts each on
/// the screen layer hidden (CSprite::SetSpriteLayerHidden), so that it takes no place in the
/// layer's order and no drawn area before its first SetVisibility( true ), and an animated
/// sprite read stands still at no animation, out of the updater, until then, when it starts its
/// current animation from its first frame (CAnimatedSprite): a sprite made for a later showing
/// is seen from its first frame, however long it waited, and neither plays its sounds nor costs
/// its content an animation before. Scopes nest; engine thread only.
class CSpriteHoldScope
{
public:
    CSpriteHoldScope();
    ~CSpriteHoldScope();
    CSpriteHoldScope( const CSpriteHoldScope& ) = delete;
    CSpriteHoldScope& operator=( const CSpriteHoldScope& ) = delete;

    /// True while a scope lives.
    static bool IsOpen();
};

/// The "Resize" element of the sprite XML: a new size in pixels (within the bound of pixel
/// values read from files), applied only when both attributes are given.
class SpriteResize
{
public:
    /// Reads the attributes "size_x" and "size_y" (nothing is written).
    void Serialize( CXmlFileSys* filesys );

    int size_x = -1;
    int size_y = -1;
};

} // namespace ceng

#endif
