#ifndef QUILLO_UTILS_SWAPREMOVE_H
#define QUILLO_UTILS_SWAPREMOVE_H

#include <vector>

namespace quillo {

// The lists of the physics world (pins, a pin's bodies, joints and suppressions, wall pins)
// lose an element by moving the last element into its slot, so their order is creation order
// only until the first removal.

/// Removes every element for which drop(element) holds, handing it to gone(element) first; the
/// element moved into a freed slot is examined next.
template <class T, class Drop, class Gone>
void SwapRemoveWhere( std::vector<T>& list, Drop drop, Gone gone )
{
    for( size_t i = 0; i < list.size(); )
    {
        if( !drop( list[ i ] ) )
        {
            ++i;
            continue;
        }
        gone( list[ i ] );
        list[ i ] = list.back();
        list.pop_back();
    }
}

/// Removes the first element for which drop(element) holds, handing it to gone(element) first.
/// False when there is none.
template <class T, class Drop, class Gone>
bool SwapRemoveFirst( std::vector<T>& list, Drop drop, Gone gone )
{
    for( size_t i = 0; i < list.size(); ++i )
    {
        if( !drop( list[ i ] ) )
            continue;
        T element = list[ i ];
        list[ i ] = list.back();
        list.pop_back();
        gone( element );
        return true;
    }
    return false;
}

} // namespace quillo

#endif
