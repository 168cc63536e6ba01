#ifndef QUILLO_UTILS_BODYPAIRS_H
#define QUILLO_UTILS_BODYPAIRS_H

#include <cstddef>
#include <functional>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace quillo {

/// A value for each unordered pair of bodies, found by its pair and by either body: a body
/// going away drops its own pairs at the cost of those alone, however many pairs the others
/// hold (a released body used to walk every pair). Bodies are identities only; nothing here
/// reads them.
template <class T>
class CBodyPairs
{
public:
    /// The unordered pair of two bodies: the lower address first.
    typedef std::pair<const void*, const void*> Key;

    /// The key of a pair; (a, b) and (b, a) give the same.
    static Key KeyOf( const void* a, const void* b ) { return std::less<const void*>()( a, b ) ? Key( a, b ) : Key( b, a ); }

    /// The pair's value; null when the pair has none.
    T* Find( const void* a, const void* b )
    {
        const auto found = myValues.find( KeyOf( a, b ) );
        return found == myValues.end() ? nullptr : &found->second;
    }
    const T* Find( const void* a, const void* b ) const { return const_cast<CBodyPairs*>( this )->Find( a, b ); }

    /// The pair's value, made (T()) when the pair has none.
    T& Get( const void* a, const void* b )
    {
        const auto made = myValues.emplace( KeyOf( a, b ), T() );
        if( made.second )
        {
            myPartners[ a ].insert( b );
            myPartners[ b ].insert( a );
        }
        return made.first->second;
    }

    /// Drops the pair's value; nothing when it has none.
    void Erase( const void* a, const void* b )
    {
        if( myValues.erase( KeyOf( a, b ) ) == 0 )
            return;
        Unpartner( a, b );
        Unpartner( b, a );
    }

    /// Drops every pair of the body, handing each value to gone(value) first.
    template <class Gone>
    void EraseBody( const void* body, Gone gone )
    {
        const auto partners = myPartners.find( body );
        if( partners == myPartners.end() )
            return;
        for( const void* other : partners->second )
        {
            const auto value = myValues.find( KeyOf( body, other ) );
            gone( value->second );
            myValues.erase( value );
            if( other != body )
                Unpartner( other, body );
        }
        myPartners.erase( partners );
    }

    /// Hands every value to each(value), in key order.
    template <class Each>
    void ForEach( Each each )
    {
        for( auto& value : myValues )
            each( value.second );
    }

    void Clear()
    {
        myValues.clear();
        myPartners.clear();
    }
    /// How many pairs have a value.
    size_t Size() const { return myValues.size(); }

private:
    // Forgets that body shares a pair with other.
    void Unpartner( const void* body, const void* other )
    {
        const auto partners = myPartners.find( body );
        // A body paired with itself is unpartnered once.
        if( partners == myPartners.end() )
            return;
        partners->second.erase( other );
        if( partners->second.empty() )
            myPartners.erase( partners );
    }

    std::map<Key, T> myValues;
    // Each body's partners in myValues, both ways.
    std::unordered_map<const void*, std::unordered_set<const void*>> myPartners;
};

} // namespace quillo

#endif
