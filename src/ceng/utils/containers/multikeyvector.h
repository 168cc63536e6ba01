#ifndef CENG_UTILS_CONTAINERS_MULTIKEYVECTOR_H
#define CENG_UTILS_CONTAINERS_MULTIKEYVECTOR_H

#include <cassert>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace ceng {

/// Values in insertion order, reached by index or by key. A key names the first value
/// inserted with it; a later value with the same key is stored at the next index without a
/// key of its own.
template <class Key, class T>
class CMultiKeyVector
{
public:
    /// Appends value; registers key for its index unless key is registered already.
    void Insert( const Key& key, const T& value )
    {
        const bool registered = Register( key );
        myEntries.emplace_back( registered ? key : Key(), value );
        IndexWhenLarge();
    }

    /// Insert, unless key is registered already: then nothing is added and false is answered.
    /// The value is moved in.
    bool InsertNew( const Key& key, T value )
    {
        if( !Register( key ) )
            return false;
        myEntries.emplace_back( key, std::move( value ) );
        IndexWhenLarge();
        return true;
    }

    /// Room for count values in all, made at once.
    void Reserve( unsigned int count ) { myEntries.reserve( count ); }

    /// Whether key is registered.
    bool HasKey( const Key& key ) const { return Find( key ) != nullptr; }

    /// The value registered for key, or null when key is not registered.
    const T* Find( const Key& key ) const
    {
        unsigned int index = 0;
        return IndexFound( key, index ) ? &myEntries[ index ].value : nullptr;
    }

    /// The value registered for key; key must be registered (test HasKey first).
    T& operator[]( const Key& key ) { return myEntries[ IndexOf( key ) ].value; }
    const T& operator[]( const Key& key ) const { return myEntries[ IndexOf( key ) ].value; }

    /// The key registered for index, or Key() when none is.
    Key GetKey( unsigned int index ) const
    {
        return index < myEntries.size() ? myEntries[ index ].key : Key();
    }

    /// The number of values.
    unsigned int Size() const { return static_cast<unsigned int>( myEntries.size() ); }

    /// The value at index; index must be below Size().
    T& At( unsigned int index )
    {
        assert( index < myEntries.size() );
        return myEntries[ index ].value;
    }
    const T& At( unsigned int index ) const
    {
        assert( index < myEntries.size() );
        return myEntries[ index ].value;
    }

private:
    // A value and the key registered for its index, Key() where none is: kept together, so
    // that room for both is made at once.
    struct CEntry
    {
        CEntry( const Key& entryKey, T entryValue ) : key( entryKey ), value( std::move( entryValue ) ) {}

        Key key;
        T value;
    };

    // Most values are few (an element's attributes): up to this many, keys are found by a
    // look along the entries, and the map is made only past it.
    static constexpr size_t max_unindexed = 8;

    // Where key is registered; false when it is not.
    bool IndexFound( const Key& key, unsigned int& index ) const
    {
        if( myIndexed )
        {
            const auto found = myKeys.find( key );
            if( found == myKeys.end() )
                return false;
            index = found->second;
            return true;
        }
        // Key() also marks an index no key is registered for: where Key() itself is
        // registered is kept apart.
        if( key == Key() )
        {
            index = myDefaultKeyIndex;
            return myHasDefaultKey;
        }
        for( size_t i = 0; i < myEntries.size(); ++i )
            if( myEntries[ i ].key == key )
            {
                index = static_cast<unsigned int>( i );
                return true;
            }
        return false;
    }

    // Registers key for the index to come; false when it is registered already.
    bool Register( const Key& key )
    {
        const unsigned int index = Size();
        if( myIndexed )
            return myKeys.emplace( key, index ).second;
        unsigned int found = 0;
        if( IndexFound( key, found ) )
            return false;
        if( key == Key() )
        {
            myHasDefaultKey = true;
            myDefaultKeyIndex = index;
        }
        return true;
    }

    void IndexWhenLarge()
    {
        if( myIndexed || myEntries.size() <= max_unindexed )
            return;
        for( size_t i = 0; i < myEntries.size(); ++i )
            if( !( myEntries[ i ].key == Key() ) )
                myKeys.emplace( myEntries[ i ].key, static_cast<unsigned int>( i ) );
        if( myHasDefaultKey )
            myKeys.emplace( Key(), myDefaultKeyIndex );
        myIndexed = true;
    }

    unsigned int IndexOf( const Key& key ) const
    {
        unsigned int index = 0;
        const bool found = IndexFound( key, index );
        assert( found );
        (void)found;
        return index;
    }

    std::vector<CEntry> myEntries;
    // Where each key is registered, once there are more than max_unindexed values.
    std::map<Key, unsigned int> myKeys;
    bool myIndexed = false;
    bool myHasDefaultKey = false;
    unsigned int myDefaultKeyIndex = 0;
};

} // namespace ceng

#endif
