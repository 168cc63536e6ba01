#ifndef CENG_GFX_SPRITES_SPRITEORDER_H
#define CENG_GFX_SPRITES_SPRITEORDER_H

// Depth order shared by the layers: sprites in ascending Z, front first.

#include <algorithm>
#include <vector>

#include "ceng/gfx/sprites/sprite.h"

namespace ceng {

/// The first position whose sprite has a Z of at least z, or the end: a sprite of depth z
/// inserted there goes in front of the sprites of equal depth.
inline std::vector<CSprite*>::iterator FirstAtOrBehind( std::vector<CSprite*>& sprites, int z )
{
    return std::find_if( sprites.begin(), sprites.end(), [z]( const CSprite* s ) { return s->GetZ() >= z; } );
}

/// Stable sort by ascending Z: sprites of equal depth keep their order.
inline void SortByZ( std::vector<CSprite*>& sprites )
{
    std::stable_sort( sprites.begin(), sprites.end(),
                      []( const CSprite* a, const CSprite* b ) { return a->GetZ() < b->GetZ(); } );
}

/// Takes the first occurrence of s out of sprites; false when it is not there.
inline bool RemoveFirst( std::vector<CSprite*>& sprites, CSprite* s )
{
    const auto found = std::find( sprites.begin(), sprites.end(), s );
    if( found == sprites.end() )
        return false;
    sprites.erase( found );
    return true;
}

} // namespace ceng

#endif
