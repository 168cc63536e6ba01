#ifndef CENG_GFX_SPRITES_RECTFUNCTIONS_H
#define CENG_GFX_SPRITES_RECTFUNCTIONS_H

#include "ceng/utils/rect/rect.h"

namespace ceng {

/// True when a and b overlap by at least one unit on both axes; rectangles that only touch
/// along an edge or at a corner do not hit.
template <class T>
bool RectHit( const CRect<T>& a, const CRect<T>& b )
{
    return a.x > b.x - a.w && a.x < b.x + b.w && a.y > b.y - a.h && a.y < b.y + b.h;
}

/// Sets all four values of r to 0.
template <class T>
void RectMakeEmpty( CRect<T>& r )
{
    r = CRect<T>( 0, 0, 0, 0 );
}

/// Cuts r to the part that lies inside bounds; r becomes empty (0, 0, 0, 0) when it does not
/// hit bounds at all.
template <class T>
void RectKeepInside( CRect<T>& r, const CRect<T>& bounds )
{
    if( !RectHit( r, bounds ) )
    {
        RectMakeEmpty( r );
        return;
    }
    if( r.x < bounds.x )
    {
        r.w -= bounds.x - r.x;
        r.x = bounds.x;
    }
    if( r.y < bounds.y )
    {
        r.h -= bounds.y - r.y;
        r.y = bounds.y;
    }
    if( r.x + r.w > bounds.x + bounds.w )
        r.w = bounds.x + bounds.w - r.x;
    if( r.y + r.h > bounds.y + bounds.h )
        r.h = bounds.y + bounds.h - r.y;
}

} // namespace ceng

#endif
