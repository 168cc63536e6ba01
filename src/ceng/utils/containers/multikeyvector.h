#ifndef CENG_UTILS_CONTAINERS_MULTIKEYVECTOR_H
#define CENG_UTILS_CONTAINERS_MULTIKEYVECTOR_H

#include <cassert>
#include <map>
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
        const auto inserted = myKeys.insert( std::make_pair( key, static_cast<unsigned int>( myValues.size() ) ) );
        myIndexKeys.push_back( inserted.second ? key : Key() );
        myValues.push_back( value );
    }

    /// Whether key is registered.
    /// Insert, unless key is registered already: then nothing is added and false is answered.
    bool InsertNew( const Key& key, const T& value )
    {
        if( !myKeys.emplace( key, static_cast<unsigned int>( myValues.size() ) ).second )
            return false;
        myIndexKeys.push_back( key );
        myValues.push_back( value );
        return true;
    }

    /// Room for count entries in all, made at once.
    void Reserve( unsigned int count )
    {
        myValues.reserve( count );
        myIndexKeys.reserve( count );
    }

    bool HasKey( const Key& key ) const { return myKeys.find( key ) != myKeys.end(); }

    /// The value registered for key, or null when key is not registered.
    const T* Find( const Key& key ) const
    {
        const auto found = myKeys.find( key );
        return found != myKeys.end() ? &myValues[ found->second ] : nullptr;
    }

    /// The value registered for key; key must be registered (test HasKey first).
    T& operator[]( const Key& key ) { return myValues[ IndexOf( key ) ]; }
    const T& operator[]( const Key& key ) const { return myValues[ IndexOf( key ) ]; }

    /// The key registered for index, or Key() when none is.
    Key GetKey( unsigned int index ) const
    {
        return index < myIndexKeys.size() ? myIndexKeys[ index ] : Key();
    }

    /// The number of values.
    unsigned int Size() const { return static_cast<unsigned int>( myValues.size() ); }

    /// The value at index; index must be below Size().
    T& At( unsigned int index )
    {
        assert( index < myValues.size() );
        return myValues[ index ];
    }
    const T& At( unsigned int index ) const
    {
        assert( index < myValues.size() );
        return myValues[ index ];
    }

private:
    unsigned int IndexOf( const Key& key ) const
    {
        const auto found = myKeys.find( key );
        assert( found != myKeys.end() );
        return found->second;
    }

    std::vector<T> myValues;
    std::map<Key, unsigned int> myKeys;
    // The key registered for each index, Key() where none is.
    std::vector<Key> myIndexKeys;
};

} // namespace ceng

#endif
