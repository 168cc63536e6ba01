/*
 * Keeps the sprites of a layer in a map from Z to a list of entries (rank, sprite, mark), with a
 * multimap from each sprite to the handles of its entries so that a sprite is found without a
 * walk. Iterators step through an entry list, then on to the next depth. Insert, Erase and Resort
 * keep the map and the multimap in step and mark the flat walk stale. Walk lays the walk out again
 * into two parallel arrays, and WalkAfter binary-searches it by Z.
 */
#include "ceng/gfx/sprites/spriteorder.h"

#include <set>

#include "ceng/gfx/sprites/sprite.h"

namespace ceng {

const CSpriteOrder::CValue& CSpriteOrder::const_iterator::operator*() const
{
    // The value is rebuilt into a mutable member on each dereference, so a reference to it holds
    // only until this iterator is next dereferenced.
    myValue = CValue{ CPlace{ myDepth->first, myEntry->rank }, myEntry->sprite };
    return myValue;
}

CSpriteOrder::const_iterator& CSpriteOrder::const_iterator::operator++()
{
    // Past a depth's last entry the iterator moves to the next depth's first entry; after the last
    // depth, myDepth is end and operator== ignores myEntry.
    if( ++myEntry == myDepth->second.end() && ++myDepth != myDepths->end() )
        myEntry = myDepth->second.begin();
    return *this;
}

CSpriteOrder::const_iterator& CSpriteOrder::const_iterator::operator--()
{
    // No depth is ever empty: the one before holds a last entry.
    if( myDepth == myDepths->end() || myEntry == myDepth->second.begin() )
    {
        // Going back from end() or from a depth's first entry steps to the previous depth, so the
        // iterator must not be at begin().
        --myDepth;
        myEntry = myDepth->second.end();
    }
    --myEntry;
    return *this;
}

CSpriteOrder::const_iterator CSpriteOrder::begin() const
{
    return myDepths.empty() ? end() : const_iterator( &myDepths, myDepths.begin(), myDepths.begin()->second.begin() );
}

CSpriteOrder::const_iterator CSpriteOrder::IteratorOf( const CHandle& handle ) const
{
    return const_iterator( &myDepths, handle.depth, handle.entry );
}

CSpriteOrder::const_iterator CSpriteOrder::Insert( CSprite* s )
{
    // Ranks fall from 0, so each newcomer stands in front of its Z's earlier entries: the first
    // insert gets -1, the next -2.
    const Depths::iterator depth = myDepths.try_emplace( s->GetZ() ).first;
    depth->second.push_front( CEntry{ --myFrontRank, s, false } );
    myWalkIsStale = true;
    const CHandle handle{ depth, depth->second.begin() };
    myPlacesOf.emplace( s, handle );
    return IteratorOf( handle );
}

CSpriteOrder::const_iterator CSpriteOrder::Find( const CSprite* s ) const
{
    const auto held = myPlacesOf.equal_range( s );
    const_iterator frontmost = end();
    // A sprite joined twice has two handles; the one with the lesser place, the frontmost, is
    // returned.
    for( auto entry = held.first; entry != held.second; ++entry )
    {
        const const_iterator place = IteratorOf( entry->second );
        if( frontmost == end() || place->first < frontmost->first )
            frontmost = place;
    }
    return frontmost;
}

std::unordered_multimap<const CSprite*, CSpriteOrder::CHandle>::iterator CSpriteOrder::HandleOf( const_iterator place )
{
    // A sprite may hold several handles, so the entry iterator picks out the one belonging to this
    // place.
    const auto held = myPlacesOf.equal_range( place.myEntry->sprite );
    for( auto entry = held.first; entry != held.second; ++entry )
        if( entry->second.entry == place.myEntry )
            return entry;
    return myPlacesOf.end();
}

CSpriteOrder::const_iterator CSpriteOrder::Erase( const_iterator place )
{
    const auto handle = HandleOf( place );
    const CHandle where = handle->second;
    myPlacesOf.erase( handle );
    // The next place is taken before the entry goes, because the erased entry's iterator cannot be
    // stepped afterwards.
    const_iterator next = place;
    ++next;
    where.depth->second.erase( where.entry );
    if( where.depth->second.empty() )
        myDepths.erase( where.depth );
    myWalkIsStale = true;
    return next;
}

bool CSpriteOrder::Resort()
{
    std::vector<CHandle> deeper;
    std::vector<CHandle> forward;
    // Every moved entry is collected before any is moved, so the scan never meets an entry twice.
    for( auto depth = myDepths.begin(); depth != myDepths.end(); ++depth )
        for( auto entry = depth->second.begin(); entry != depth->second.end(); ++entry )
        {
            const int z = entry->sprite->GetZ();
            if( z > depth->first )
                deeper.push_back( CHandle{ depth, entry } );
            else if( z < depth->first )
                forward.push_back( CHandle{ depth, entry } );
        }
    std::set<int> left;
    // Moves the entry to the front or the back of its new depth; entries keep their nodes, so
    // every other handle stays good.
    const auto move = [this, &left]( const CHandle& from, bool toFront ) {
        left.insert( from.depth->first );
        const Depths::iterator depth = myDepths.try_emplace( from.entry->sprite->GetZ() ).first;
        from.entry->rank = toFront ? --myFrontRank : ++myBackRank;
        depth->second.splice( toFront ? depth->second.begin() : depth->second.end(), from.depth->second, from.entry );
        // A splice keeps the node, so only the handle's depth needs updating.
        HandleOf( IteratorOf( CHandle{ depth, from.entry } ) )->second.depth = depth;
    };
    // A sprite that went deeper stood in front of every sprite of its new Z, so it stays in
    // front of them: the last of several goes first, to end nearest them.
    for( auto place = deeper.rbegin(); place != deeper.rend(); ++place )
        move( *place, true );
    // One that came forward stood behind them all, and stays behind them.
    for( const CHandle& place : forward )
        move( place, false );
    // Depths left empty are dropped so that no depth is ever empty, as operator-- needs.
    for( int z : left )
    {
        const Depths::iterator depth = myDepths.find( z );
        if( depth != myDepths.end() && depth->second.empty() )
            myDepths.erase( depth );
    }
    const bool moved = !deeper.empty() || !forward.empty();
    myWalkIsStale = myWalkIsStale || moved;
    return moved;
}

const std::vector<CSprite*>& CSpriteOrder::Walk() const
{
    if( !myWalkIsStale )
        return myWalk;
    myWalk.clear();
    myWalkPlaces.clear();
    myWalk.reserve( myPlacesOf.size() );
    myWalkPlaces.reserve( myPlacesOf.size() );
    for( const auto& depth : myDepths )
        for( const CEntry& entry : depth.second )
        {
            myWalk.push_back( entry.sprite );
            // The mark pointer points into the list node, so it stays good until that entry is
            // erased.
            myWalkPlaces.push_back( CWalkPlace{ depth.first, const_cast<bool*>( &entry.mark ) } );
        }
    myWalkIsStale = false;
    return myWalk;
}

size_t CSpriteOrder::WalkAfter( int z ) const
{
    Walk();
    // Places ascend by Z, so this counts those of Z at most z: for the Zs 1, 1, 3, 5 and z = 3 it
    // gives 3.
    return static_cast<size_t>( std::upper_bound( myWalkPlaces.begin(), myWalkPlaces.end(), z,
                                                  []( int bound, const CWalkPlace& place ) { return bound < place.z; } ) -
                                myWalkPlaces.begin() );
}

} // namespace ceng
