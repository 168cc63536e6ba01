#ifndef CENG_UTILS_CONTAINERS_MAPHELPER_H
#define CENG_UTILS_CONTAINERS_MAPHELPER_H

#include <functional>
#include <iterator>
#include <list>
#include <map>

namespace ceng {

/// What the two map helpers share: an ordered map from a key to a list of values, in which a
/// key exists exactly while its list is not empty. The fields are public on purpose: callers
/// index and walk `myDataMap` themselves, and keep their walking position in `myCurrentList`
/// and `myListIterator`, which no operation here reads or changes.
template <class K, class V, class Cmp>
class CMapHelperBase
{
public:
    typedef std::list<V> ValueList;
    typedef std::map<K, ValueList, Cmp> DataMap;

    /// True when the key is present (it then holds at least one value).
    bool Find( const K& key ) const { return myDataMap.find( key ) != myDataMap.end(); }

    /// Erases every element equal (==) to value from the key's list and the key when its list
    /// becomes empty. An absent key or value changes nothing.
    void Remove( const K& key, const V& value )
    {
        typename DataMap::iterator i = myDataMap.find( key );
        if( i == myDataMap.end() )
            return;
        i->second.remove( value );
        if( i->second.empty() )
            myDataMap.erase( i );
    }

    /// Erases every element equal (==) to value under every key, and each key left empty.
    void RemoveSecond( const V& value )
    {
        typename DataMap::iterator i = myDataMap.begin();
        while( i != myDataMap.end() )
        {
            i->second.remove( value );
            if( i->second.empty() )
                i = myDataMap.erase( i );
            else
                ++i;
        }
    }

    ValueList* myCurrentList = nullptr;
    typename ValueList::iterator myListIterator{};
    DataMap myDataMap;

protected:
    CMapHelperBase() = default;
    ~CMapHelperBase() = default;
};

/// A multimap kept as key -> list of values in insertion order; duplicates are allowed.
template <class K, class V, class Cmp = std::less<K> >
class CMapHelper : public CMapHelperBase<K, V, Cmp>
{
public:
    typedef typename CMapHelperBase<K, V, Cmp>::DataMap DataMap;

    /// Appends value to the key's list, creating the key when absent. Never checks whether the
    /// value is already there.
    void Insert( const K& key, const V& value ) { this->myDataMap[ key ].push_back( value ); }

    /// The first position of `myDataMap`, for walking the keys in key order.
    typename DataMap::iterator Begin() { return this->myDataMap.begin(); }
    /// The past-the-end position of `myDataMap`.
    typename DataMap::iterator End() { return this->myDataMap.end(); }
};

/// The default sorter of CMapHelperSorted: a sorts before b when a < b.
template <class T>
struct CMapHelperSorter
{
    bool operator()( const T& a, const T& b ) const { return a < b; }
};

/// Like CMapHelper, but each key's list stays in ascending order by Sorter, a functor whose
/// operator()( a, b ) is true when a sorts before b. Among equal values the one inserted last
/// comes first.
template <class K, class V, class Sorter, class Cmp = std::less<K> >
class CMapHelperSorted : public CMapHelperBase<K, V, Cmp>
{
public:
    typedef typename CMapHelperBase<K, V, Cmp>::ValueList ValueList;

    /// Inserts value into the key's list after every element that sorts before it, creating
    /// the key when absent. Walks from the back, so values arriving in ascending order cost one
    /// comparison each. Never checks whether the value is already there.
    void Insert( const K& key, const V& value )
    {
        ValueList& list = this->myDataMap[ key ];
        Sorter sortsBefore;
        typename ValueList::iterator position = list.end();
        while( position != list.begin() )
        {
            typename ValueList::iterator previous = std::prev( position );
            if( sortsBefore( *previous, value ) )
                break;
            position = previous;
        }
        list.insert( position, value );
    }
};

} // namespace ceng

#endif
