#ifndef QUILLO_UTILS_BODYTIEDLIST_H
#define QUILLO_UTILS_BODYTIEDLIST_H

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quillo {

/// A list of elements (pointers) each tied to the bodies it holds, losing an element by moving
/// the last element into its slot, as SwapRemoveWhere does. A body going away, or put back at
/// every step, finds the elements tied to it by the body, at the cost of those alone, however
/// long the list (the pins and constant forces of a body used to be found by a walk over them
/// all). Bodies are identities only; nothing here reads them.
template <class T>
class CBodyTiedList
{
public:
    /// The elements in list order.
    const std::vector<T>& Elements() const { return myElements; }
    size_t Size() const { return myElements.size(); }

    /// Appends the element, tied to no body.
    void PushBack( T element )
    {
        myEntries[ element ].slot = myElements.size();
        myElements.push_back( element );
    }

    /// Ties the element (held by the list) to the body; tying it again changes nothing.
    void Tie( T element, const void* body )
    {
        const auto entry = myEntries.find( element );
        if( entry != myEntries.end() && myTied[ body ].insert( element ).second )
            entry->second.bodies.insert( body );
    }

    /// Visits the elements tied to the body as SwapRemoveWhere over the whole list would meet
    /// them, so that the list ends in the same order: each is untied from the body; when
    /// drop(element) holds, the element leaves the list (the last element taking its slot, and
    /// visited next when it is tied to the body) and is handed to gone(element). Neither may
    /// change the list.
    template <class Drop, class Gone>
    void RemoveTiedTo( const void* body, Drop drop, Gone gone )
    {
        const auto tied = myTied.find( body );
        if( tied == myTied.end() )
            return;
        std::vector<size_t> slots;
        for( const T element : tied->second )
        {
            CEntry& entry = myEntries.at( element );
            entry.bodies.erase( body );
            slots.push_back( entry.slot );
        }
        myTied.erase( tied );
        std::sort( slots.begin(), slots.end() );
        for( size_t next = 0; next < slots.size(); )
        {
            const size_t slot = slots[ next ];
            const T element = myElements[ slot ];
            if( !drop( element ) )
            {
                ++next;
                continue;
            }
            const size_t last = myElements.size() - 1;
            RemoveAt( slot );
            gone( element );
            // The last slot is the highest: when it was tied, its element now waits in this slot.
            if( last != slot && slots.back() == last )
                slots.pop_back();
            else
                ++next;
        }
    }

    /// Removes the first element for which drop(element) holds and hands it to gone(element);
    /// false when there is none.
    template <class Drop, class Gone>
    bool RemoveFirst( Drop drop, Gone gone )
    {
        for( size_t slot = 0; slot < myElements.size(); ++slot )
        {
            const T element = myElements[ slot ];
            if( !drop( element ) )
                continue;
            RemoveAt( slot );
            gone( element );
            return true;
        }
        return false;
    }

    /// Forgets every element, handing none anywhere.
    void Clear()
    {
        myElements.clear();
        myEntries.clear();
        myTied.clear();
    }

private:
    struct CEntry
    {
        size_t slot = 0;
        std::unordered_set<const void*> bodies;
    };

    // Unties the element in the slot from its bodies and moves the last element into the slot.
    void RemoveAt( size_t slot )
    {
        const T element = myElements[ slot ];
        const auto entry = myEntries.find( element );
        for( const void* body : entry->second.bodies )
        {
            const auto tied = myTied.find( body );
            tied->second.erase( element );
            if( tied->second.empty() )
                myTied.erase( tied );
        }
        myEntries.erase( entry );
        myElements[ slot ] = myElements.back();
        myElements.pop_back();
        if( slot < myElements.size() )
            myEntries.at( myElements[ slot ] ).slot = slot;
    }

    std::vector<T> myElements;
    // Each element's slot and the bodies it is tied to.
    std::unordered_map<T, CEntry> myEntries;
    // The elements tied to each body.
    std::unordered_map<const void*, std::unordered_set<T>> myTied;
};

} // namespace quillo

#endif
