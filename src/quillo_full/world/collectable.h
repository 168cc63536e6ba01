#ifndef QUILLO_WORLD_COLLECTABLE_H
#define QUILLO_WORLD_COLLECTABLE_H

#include <cstddef>
#include <string>
#include <vector>

#include "ceng/utils/math/vector2.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "quillo_full/world/levelowner.h"

namespace ceng {
class CSprite;
class CXmlFileSys;
class CXmlNode;
}

namespace quillo {

/// Hears of every star the ball collects (the level map counts them).
class ICollectableListener
{
public:
    virtual ~ICollectableListener() = default;

    /// The star at index was collected; screenPosition is its centre in screen pixels.
    virtual void CollectableKilled( int index, const ceng::math::CVector2<float>& screenPosition ) = 0;
};

/// One star of a level, held by value in the physics task's list. Copies share the sprite.
///
/// XML: the element "Collectable" with the attribute "gfx_file" (the sprite's file) and the
/// children "Position" (x, y, metres) and "Radius" (metres).
class Collectable
{
public:
    // Out of line, so that users need not see the sprite's class.
    Collectable();
    Collectable( const Collectable& other );
    Collectable& operator=( const Collectable& other );
    ~Collectable();

    /// Collects the star once: drops its sprite (it vanishes from the screen) and tells the
    /// global listener, when one is set, its index and screen point. A second call does
    /// nothing.
    void Kill();
    /// Writes the star, or reads it: the items present, then the sprite from gfx_file (none
    /// for an empty name) centred on the star's screen point; the star is then not collected
    /// and its index is -1 (the list sets it). A collected star writes the file of the
    /// sprite it had, so that a saved level shows it again.
    void Serialize( ceng::CXmlFileSys* fs );

    /// True when the position and radius are numbers a level can hold (the radius not below
    /// 0); a star read from a file may have neither.
    bool IsValid() const;
    /// True when the "Collectable" element reads as a valid star (IsValid): a level keeps it.
    static bool IsKept( const ceng::CXmlNode* element );

    /// The process-wide star listener (not owned); null for none.
    static ICollectableListener* mGlobalListener;

    bool collected = false;
    /// Told to the listener; the star's place in the list.
    int index = 0;
    /// The star's picture; null once collected.
    ceng::CSmartPtr<ceng::CSprite> sprite;
    /// The file the picture was made from (as the sprite names it); kept after collection.
    std::string spriteFile;
    /// Centre, metres.
    ceng::math::CVector2<float> position;
    /// Metres.
    float radius = 1.0f;
    /// The content the star was read for, charged its picture.
    CLevelOwner owner;
};

/// How many stars a load keeps of a level's list of stars (LevelStarList: its "Collectables",
/// or the root of the oldest levels; null for none): of its first stars_per_level
/// "Collectable" children, those Collectable::IsKept; at most stars_per_level. Nothing is
/// logged.
size_t CountKeptStars( const ceng::CXmlNode* list );

/// A level's list of stars: the children "Collectable" of the current element (where the level
/// keeps them, BindLevelStars), one per star in list order. Reading empties the list, then
/// appends the first stars_per_level "Collectable" children in document order, numbered by
/// their place (the rest are left out with one warning: a level holds at most that many); a
/// star whose position or radius is not a number (or whose radius is negative) is left out
/// with a warning (Collectable::IsKept).
class CCollectablesSerializer
{
public:
    /// stars: the physics task's list (not owned). source: names the level in warnings ("" for
    /// a tree in memory).
    CCollectablesSerializer( std::vector<Collectable>& stars, const std::string& source ) :
        myStars( stars ), mySource( source )
    {
    }

    void Serialize( ceng::CXmlFileSys* fs );

private:
    std::vector<Collectable>& myStars;
    std::string mySource;
};

} // namespace quillo

#endif
