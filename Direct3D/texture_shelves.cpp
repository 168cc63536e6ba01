/*
 * Places rectangles on shelves. Place prefers the lowest fitting shelf and takes a run from its
 * free list; otherwise it opens a new shelf at myTop. Free returns a run and merges it with its
 * neighbours. Shelves count their rectangles, and empty bottom shelves are dropped so myTop moves
 * back up.
 */
#include "Direct3D/texture_shelves.h"

#include <algorithm>

namespace d3dimpl {

namespace {

// Shelves open at heights rounded up to this many pixels, so pictures of nearly the same
// height share a shelf and a freed shelf fits its neighbours' sizes.
const uint32_t shelf_step = 8;

} // namespace

CTextureShelves::CTextureShelves( uint32_t side, uint32_t border ) : mySide( side ), myBorder( border ), myTop( border )
{
}

// First fit from the left: the run's left part is taken, and a run that is used up is erased so
// that no zero-width runs remain.
bool CTextureShelves::TakeSpan( CShelf& shelf, uint32_t width, uint32_t& x ) const
{
    for( auto span = shelf.free.begin(); span != shelf.free.end(); ++span )
    {
        if( span->width < width )
            continue;
        x = span->x;
        span->x += width;
        span->width -= width;
        if( span->width == 0 )
            shelf.free.erase( span );
        return true;
    }
    return false;
}

bool CTextureShelves::Place( uint32_t w, uint32_t h, uint32_t& x, uint32_t& y )
{
    if( w == 0 || h == 0 || w > GetLargestSide() || h > GetLargestSide() )
        return false;
    // The border is added on the right and below, so a 10 x 10 picture with border 1 needs 11 x
    // 11.
    const uint32_t width = w + myBorder;
    const uint32_t height = h + myBorder;
    // The lowest shelf that takes the rectangle without wasting more than its own height.
    CShelf* best = nullptr;
    for( CShelf& shelf : myShelves )
    {
        // Shelves over twice the needed height are skipped to limit waste: for height 11, heights
        // 11 to 22 qualify, and a tie keeps the earlier shelf.
        if( shelf.height < height || shelf.height > 2 * height || ( best != nullptr && best->height <= shelf.height ) )
            continue;
        if( std::any_of( shelf.free.begin(), shelf.free.end(),
                         [width]( const CSpan& span ) { return span.width >= width; } ) )
            best = &shelf;
    }
    if( best != nullptr && TakeSpan( *best, width, x ) )
    {
        ++best->placed;
        y = best->y;
        return true;
    }
    if( myTop + height > mySide )
        return false;
    // The height is rounded up to shelf_step and capped at the space left, so 11 becomes 16.
    const uint32_t shelfHeight = std::min( ( height + shelf_step - 1 ) / shelf_step * shelf_step, mySide - myTop );
    CShelf shelf{ myTop, shelfHeight, { CSpan{ myBorder + width, mySide - myBorder - width } }, 1 };
    // The rectangle takes the shelf's left end, so the single free run starts after it; a
    // rectangle that fills the whole width leaves no run.
    if( shelf.free.front().width == 0 )
        shelf.free.clear();
    myShelves.push_back( shelf );
    myTop += shelfHeight;
    x = myBorder;
    y = shelf.y;
    return true;
}

void CTextureShelves::Free( uint32_t x, uint32_t y, uint32_t w, uint32_t h )
{
    const uint32_t width = w + myBorder;
    for( CShelf& shelf : myShelves )
    {
        if( shelf.y != y || shelf.height < h + myBorder || shelf.placed == 0 )
            continue;
        // Back into the free runs in order, joined with the runs it touches.
        auto next = std::find_if( shelf.free.begin(), shelf.free.end(),
                                  [x]( const CSpan& span ) { return span.x > x; } );
        // A place that overlaps a free run was never given out, or is being freed twice, and is
        // ignored.
        if( next != shelf.free.begin() && std::prev( next )->x + std::prev( next )->width > x )
            return;
        if( next != shelf.free.end() && x + width > next->x )
            return;
        auto span = shelf.free.insert( next, CSpan{ x, width } );
        if( std::next( span ) != shelf.free.end() && span->x + span->width == std::next( span )->x )
        {
            span->width += std::next( span )->width;
            shelf.free.erase( std::next( span ) );
        }
        if( span != shelf.free.begin() && std::prev( span )->x + std::prev( span )->width == span->x )
        {
            std::prev( span )->width += span->width;
            shelf.free.erase( span );
        }
        --shelf.placed;
        // Only trailing empty shelves are dropped; an empty shelf between used ones keeps its
        // height and its merged run for reuse.
        DropEmptyLastShelves();
        return;
    }
}

void CTextureShelves::DropEmptyLastShelves()
{
    while( !myShelves.empty() && myShelves.back().placed == 0 )
    {
        myTop = myShelves.back().y;
        myShelves.pop_back();
    }
}

} // namespace d3dimpl
