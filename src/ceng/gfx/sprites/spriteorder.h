#ifndef CENG_GFX_SPRITES_SPRITEORDER_H
#define CENG_GFX_SPRITES_SPRITEORDER_H

#include <cstddef>
#include <cstdint>
#include <algorithm>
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
/// empties in linear time. A frame walks the places from one array (Walk), laid out again on
/// the first walk after places came, went or moved, so the walk costs what a vector's does.
/// A sprite's Z is read as it joins and by Resort; a sprite joined twice holds two places.
/// The sprites are not owned. Engine thread only.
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
        bool mark;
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
    /// Takes the place out; the place behind it.
    const_iterator Erase( const_iterator place );
    /// Puts every sprite whose Z changed since it was placed where a stable sort by Z would:
    /// one that went deeper in front of the sprites already at its new Z, one that came forward
    /// behind them, several alike in the order they stood. True when any sprite moved. O(N) to
    /// look through, O(log D) for each sprite moved.
    bool Resort();

    /// Every place's sprite front to back, in one array for a frame's walk: laid out again
    /// (O(N)) on the first call after a place came, went or moved, else as it stands. Good until
    /// the next change.
    const std::vector<CSprite*>& Walk() const;
    /// The number of sprites of Walk() in front of every place of Z z or less (O(log N)).
    size_t WalkAfter( int z ) const;
    /// The Z of the place of Walk()[ i ].
    int WalkZ( size_t i ) const { return myWalkPlaces[ i ].z; }
    /// Sets the mark (SetMark) of the place of Walk()[ i ].
    void MarkWalked( size_t i ) { *myWalkPlaces[ i ].mark = true; }

    /// A mark the owner keeps on a place, false as the place is made; a move keeps it.
    bool IsMarked( const_iterator place ) const { return place.myEntry->mark; }
    void SetMark( const_iterator place, bool mark ) { const_cast<CEntry&>( *place.myEntry ).mark = mark; }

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
    // The walk: its sprites alone, so that drawing reads nothing else, and beside them their
    // places' Z and marks.
    struct CWalkPlace
    {
        int z;
        bool* mark;
    };
    mutable std::vector<CSprite*> myWalk;
    mutable std::vector<CWalkPlace> myWalkPlaces;
    mutable bool myWalkIsStale = false;
};

} // namespace ceng

#endif
