#ifndef CENG_UTILS_CONTAINERS_ARRAY2D_H
#define CENG_UTILS_CONTAINERS_ARRAY2D_H

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace ceng {

/// A width x height array stored row by row (element (x, y) at y * width + x) whose
/// coordinates are clamped into the array on every access, so no access ever leaves it.
/// New elements are T() (0 for numbers, opaque black for colours). One spare element after
/// the last row answers accesses to an empty array.
template <class T, class Alloc = std::allocator<T> >
class CArray2D
{
public:
    /// An empty array (width and height 0).
    CArray2D() : myWidth( 0 ), myHeight( 0 ), mySize( 0 ), myData( 1 ) {}

    /// A width x height array of new elements; a negative size counts as 0.
    CArray2D( int width, int height ) : CArray2D() { SetWidthAndHeight( width, height ); }

    /// The element at (x, y) after clamping x into [0, width - 1] and y into [0, height - 1];
    /// the spare element when the array is empty.
    T& At( int x, int y ) { return myData[ Index( x, y ) ]; }
    const T& At( int x, int y ) const { return myData[ Index( x, y ) ]; }

    /// Stores value at (x, y), clamped as At clamps.
    void Set( int x, int y, const T& value ) { At( x, y ) = value; }

    /// Copies source into this array with its top-left corner at (x0, y0), clipped to this
    /// array; the elements outside the copied area keep their values.
    void Set( int x0, int y0, const CArray2D& source )
    {
        const int left = std::max( x0, 0 );
        const int top = std::max( y0, 0 );
        const int right = std::min( x0 + source.myWidth, myWidth );
        const int bottom = std::min( y0 + source.myHeight, myHeight );
        for( int y = top; y < bottom; ++y )
        {
            for( int x = left; x < right; ++x )
                myData[ y * myWidth + x ] = source.At( x - x0, y - y0 );
        }
    }

    /// Changes the size without moving anything: the existing elements keep their places in
    /// the storage (so rows shift when the width changes) and new storage gets new elements.
    void SetWidthAndHeight( int width, int height )
    {
        width = std::max( width, 0 );
        height = std::max( height, 0 );
        if( width == myWidth && height == myHeight )
            return;
        myWidth = width;
        myHeight = height;
        mySize = width * height;
        myData.resize( mySize + 1 );
    }

    /// Changes the size keeping every element whose (x, y) lies inside both the old and the
    /// new size; the other elements are new.
    void Resize( int width, int height )
    {
        if( std::max( width, 0 ) == myWidth && std::max( height, 0 ) == myHeight )
            return;
        CArray2D resized( width, height );
        resized.Set( 0, 0, *this );
        std::swap( *this, resized );
    }

    /// The width in elements.
    int GetWidth() const { return myWidth; }
    /// The height in elements.
    int GetHeight() const { return myHeight; }

private:
    int Index( int x, int y ) const
    {
        if( mySize == 0 )
            return 0;
        x = x < 0 ? 0 : ( x >= myWidth ? myWidth - 1 : x );
        y = y < 0 ? 0 : ( y >= myHeight ? myHeight - 1 : y );
        return y * myWidth + x;
    }

    int myWidth;
    int myHeight;
    int mySize;
    std::vector<T, Alloc> myData;
};

} // namespace ceng

#endif
