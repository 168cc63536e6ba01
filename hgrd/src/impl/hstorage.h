#ifndef HGRD_SRC_IMPL_HSTORAGE_H
#define HGRD_SRC_IMPL_HSTORAGE_H

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

// Fixed-size storage of the mesh: one run never touches the heap for its points, triangles and
// segments. Sizes come from the 64-point limit of the input (mgconst.h).

/// N slots for objects of T, reused through a free list. The slots never move.
template <typename T, int N>
class HPool
{
    static_assert( std::is_trivially_destructible<T>::value, "pooled mesh objects own nothing" );

public:
    HPool() = default;
    HPool( const HPool& ) = delete;
    HPool& operator=( const HPool& ) = delete;

    /// A new object made from args in a free slot, or null when all N slots are taken.
    template <typename... Args>
    T* New( Args&&... args )
    {
        int slot;
        if( myFreeCount > 0 )
            slot = myFree[ --myFreeCount ];
        else if( myUsed < N )
            slot = myUsed++;
        else
            return nullptr;
        return new( &mySlots[ slot ].object ) T( std::forward<Args>( args )... );
    }

    /// True when p is one of this pool's slots.
    bool Owns( const T* p ) const
    {
        const Slot* s = reinterpret_cast<const Slot*>( p );
        return !std::less<const Slot*>()( s, mySlots ) && std::less<const Slot*>()( s, mySlots + N );
    }

    /// Frees the slot of p, which must be a live object of this pool.
    void Delete( T* p ) { myFree[ myFreeCount++ ] = static_cast<int>( reinterpret_cast<Slot*>( p ) - mySlots ); }

private:
    // A slot holds its object only while it is taken; nothing is built before New.
    union Slot
    {
        Slot() {}
        T object;
    };

    Slot mySlots[ N ];
    int myFree[ N ];
    int myFreeCount = 0;
    int myUsed = 0;
};

/// Up to N values in order, stored in place. Slots are only built when a value is added, so
/// an empty sequence costs nothing to make.
template <typename T, int N>
class HFixedSeq
{
    static_assert( std::is_trivially_copyable<T>::value && std::is_trivially_destructible<T>::value,
                   "sequence values are plain data" );

public:
    HFixedSeq() {}
    HFixedSeq( const HFixedSeq& ) = delete;
    HFixedSeq& operator=( const HFixedSeq& ) = delete;

    /// False when the sequence is full (nothing is added).
    bool push_back( const T& value )
    {
        if( myCount == N )
            return false;
        new( &myItems[ myCount++ ] ) T( value );
        return true;
    }
    void pop_back() { --myCount; }
    void clear() { myCount = 0; }
    bool full() const { return myCount == N; }

    size_t size() const { return static_cast<size_t>( myCount ); }
    bool empty() const { return myCount == 0; }
    T* begin() { return myItems; }
    T* end() { return myItems + myCount; }
    const T* begin() const { return myItems; }
    const T* end() const { return myItems + myCount; }
    T& operator[]( size_t i ) { return myItems[ i ]; }
    const T& operator[]( size_t i ) const { return myItems[ i ]; }
    T& front() { return myItems[ 0 ]; }
    const T& front() const { return myItems[ 0 ]; }
    T& back() { return myItems[ myCount - 1 ]; }
    const T& back() const { return myItems[ myCount - 1 ]; }

private:
    union
    {
        T myItems[ N ];
    };
    int myCount = 0;
};

/// A read-only view of consecutive values stored elsewhere.
template <typename T>
class HSpan
{
public:
    HSpan() = default;
    HSpan( const T* first, size_t count ) : myFirst( first ), myCount( count ) {}

    size_t size() const { return myCount; }
    bool empty() const { return myCount == 0; }
    const T* begin() const { return myFirst; }
    const T* end() const { return myFirst + myCount; }
    const T& front() const { return myFirst[ 0 ]; }
    const T& back() const { return myFirst[ myCount - 1 ]; }

private:
    const T* myFirst = nullptr;
    size_t myCount = 0;
};

/// An ordered list of up to N objects that carry their own place in it (a member `chainSlot`,
/// an int): the objects sit in slots in list order, an unlinked one leaves a gap, and when
/// the slots run out the gaps are closed up. Appending and unlinking take no allocation and
/// no search, and a walk over the list reads the slots one after another instead of chasing
/// links. Does not own the objects.
template <typename T, int N>
class HChain
{
public:
    /// Walks the chain front to back, yielding object pointers and skipping gaps.
    class Iterator
    {
    public:
        Iterator( T* const* at, T* const* end ) : myAt( at ), myEnd( end ) { Skip(); }
        T* operator*() const { return *myAt; }
        Iterator& operator++()
        {
            ++myAt;
            Skip();
            return *this;
        }
        bool operator==( const Iterator& o ) const { return myAt == o.myAt; }
        bool operator!=( const Iterator& o ) const { return myAt != o.myAt; }

    private:
        void Skip()
        {
            while( myAt != myEnd && *myAt == nullptr )
                ++myAt;
        }

        T* const* myAt;
        T* const* myEnd;
    };

    HChain() = default;
    HChain( const HChain& ) = delete;
    HChain& operator=( const HChain& ) = delete;

    /// Links t at the back. False, changing nothing, when N objects are linked already.
    bool PushBack( T* t )
    {
        if( myEnd == N )
        {
            Compact();
            if( myEnd == N )
                return false;
        }
        t->chainSlot = myEnd;
        mySlots[ myEnd++ ] = t;
        ++myCount;
        return true;
    }
    /// Unlinks t, which must be in this chain.
    void Unlink( T* t )
    {
        mySlots[ t->chainSlot ] = nullptr;
        --myCount;
        while( myBegin != myEnd && mySlots[ myBegin ] == nullptr )
            ++myBegin;
    }

    size_t size() const { return myCount; }
    bool empty() const { return myCount == 0; }
    T* front() const { return myBegin != myEnd ? mySlots[ myBegin ] : nullptr; }
    Iterator begin() const { return Iterator( mySlots + myBegin, mySlots + myEnd ); }
    Iterator end() const { return Iterator( mySlots + myEnd, mySlots + myEnd ); }

    /// Closes the gaps, keeping the order.
    void Compact()
    {
        int kept = 0;
        for( int i = myBegin; i < myEnd; ++i )
        {
            if( mySlots[ i ] == nullptr )
                continue;
            mySlots[ kept ] = mySlots[ i ];
            mySlots[ kept ]->chainSlot = kept;
            ++kept;
        }
        myBegin = 0;
        myEnd = kept;
    }

private:
    T* mySlots[ N ];
    int myBegin = 0;
    int myEnd = 0;
    size_t myCount = 0;
};

#endif
