#ifndef CENG_GFX_SPRITES_SPRITEORDER_H
#define CENG_GFX_SPRITES_SPRITEORDER_H

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ceng {

class CSprite;

/// The sprites of a layer in depth order: ascending Z, front first, a sprite that joins going
/// in front of those of its Z already there. Sprites are kept by depth, each depth a list, so
/// joining, leaving and finding a sprite cost O(log D) for D different depths (a handful in
/// practice) however many sprites there are: a layer of a few hundred thousand fills and
/// empties in linear time. A sprite's Z is read as it joins and by Resort; a sprite joined
/// twice holds two places. The sprites are not owned. Engine thread only.
class CSpriteOrder
{
public:
    /// Where a sprite stands: the Z it was placed at, then its rank among the sprites of that Z
    /// (a lower rank in front).
    struct CPlace
    {
        int z;
        int64_t rank;

        bool operator<( const CPlace& other ) const { return z != other.z ? z < other.z : rank < other.rank; }
        bool operator==( const CPlace& other ) const { return z == other.z && rank == other.rank; }
    };

private:
    struct CEntry
    {
        int64_t rank;
        CSprite* sprite;
    };
    using Depth = std::list<CEntry>;
    using Depths = std::map<int, Depth>;

public:
    /// A place and its sprite, as first and second.
    struct CValue
    {
        CPlace first;
        CSprite* second;
    };

    /// Walks the places front to back (or back, with --); stays valid while other places come
    /// and go.
    class const_iterator
    {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = CValue;
        using difference_type = std::ptrdiff_t;
        using pointer = const CValue*;
        using reference = const CValue&;

        const_iterator() = default;
        const CValue& operator*() const;
        const CValue* operator->() const { return &**this; }
        const_iterator& operator++();
        const_iterator& operator--();
        bool operator==( const const_iterator& other ) const
        {
            return myDepth == other.myDepth && ( myDepth == myDepths->end() || myEntry == other.myEntry );
        }
        bool operator!=( const const_iterator& other ) const { return !( *this == other ); }

    private:
        friend class CSpriteOrder;
        const_iterator( const Depths* depths, Depths::const_iterator depth, Depth::const_iterator entry ) :
            myDepths( depths ), myDepth( depth ), myEntry( entry )
        {
        }

        const Depths* myDepths = nullptr;
        Depths::const_iterator myDepth;
        Depth::const_iterator myEntry;
        mutable CValue myValue{};
    };

    CSpriteOrder() = default;
    CSpriteOrder( const CSpriteOrder& ) = delete;
    CSpriteOrder& operator=( const CSpriteOrder& ) = delete;

    /// Front to back.
    const_iterator begin() const;
    const_iterator end() const { return const_iterator( &myDepths, myDepths.end(), Depth::const_iterator() ); }
    bool IsEmpty() const { return myDepths.empty(); }
    size_t GetCount() const { return myPlacesOf.size(); }

    /// Places s in front of the sprites of its Z and behind those of a lower Z; its place.
    const_iterator Insert( CSprite* s );
    /// The frontmost place of s; end() when s has none.
    const_iterator Find( const CSprite* s ) const;
    /// The first place behind every sprite of Z z or less; end() when none.
    const_iterator After( int z ) const;
    /// Takes the place out; the place behind it.
    const_iterator Erase( const_iterator place );
    /// Puts every sprite whose Z changed since it was placed where a stable sort by Z would:
    /// one that went deeper in front of the sprites already at its new Z, one that came forward
    /// behind them, several alike in the order they stood. Returns each moved sprite's old and
    /// new place. O(N) to look through, O(log D) for each sprite moved.
    std::vector<std::pair<CPlace, CPlace> > Resort();

private:
    // Where an entry lies.
    struct CHandle
    {
        Depths::iterator depth;
        Depth::iterator entry;
    };

    const_iterator IteratorOf( const CHandle& handle ) const;
    // The handle of the place's entry among the sprite's.
    std::unordered_multimap<const CSprite*, CHandle>::iterator HandleOf( const_iterator place );

    Depths myDepths;
    // Each sprite's places, to find a sprite without a walk.
    std::unordered_multimap<const CSprite*, CHandle> myPlacesOf;
    // Ranks run outwards from 0: in front of every rank given so far, or behind it.
    int64_t myFrontRank = 0;
    int64_t myBackRank = 0;
};

} // namespace ceng

#endif
