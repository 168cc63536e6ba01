#ifndef CENG_UTILS_CONTAINERS_STATICARRAY_H
#define CENG_UTILS_CONTAINERS_STATICARRAY_H

#include <cassert>

namespace ceng {

/// N elements of T held in place, value-initialised (0 for numbers) at construction, copied
/// element by element.
template <class T, int N>
class CStaticArray
{
public:
    CStaticArray() : mySize( N ), myElements{} {}

    /// Element i; i must lie in [0, N).
    T& operator[]( int i )
    {
        assert( i >= 0 && i < N );
        return myElements[ i ];
    }
    const T& operator[]( int i ) const
    {
        assert( i >= 0 && i < N );
        return myElements[ i ];
    }

    /// The element count, always N.
    int Size() const { return mySize; }

private:
    int mySize;
    T myElements[ N ];
};

} // namespace ceng

#endif
