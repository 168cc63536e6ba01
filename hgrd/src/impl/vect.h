#ifndef HGRD_SRC_IMPL_VECT_H
#define HGRD_SRC_IMPL_VECT_H

#include <cmath>

#include "hgrd/src/impl/mgconst.h"

/// A small fixed-size vector; the triangulator only uses two components.
template <typename T, int N>
class Vect;

/// A 2D vector (x, y) in the caller's units, with the arithmetic the mesh needs.
template <typename T>
class Vect<T, 2>
{
public:
    /// (0, 0).
    Vect() : x( 0 ), y( 0 ) {}
    Vect( T px, T py ) : x( px ), y( py ) {}

    /// Component-wise sum, difference; scaling by a number.
    Vect operator+( const Vect& o ) const { return Vect( x + o.x, y + o.y ); }
    Vect operator-( const Vect& o ) const { return Vect( x - o.x, y - o.y ); }
    Vect operator*( T f ) const { return Vect( x * f, y * f ); }
    Vect operator/( T f ) const { return Vect( x / f, y / f ); }

    /// Tolerant ordering: x decides unless the two x lie within ZERO, then y decides; two
    /// vectors within ZERO on both axes are equal.
    bool operator<( const Vect& o ) const
    {
        if( std::fabs( x - o.x ) > ZERO )
            return x + ZERO < o.x;
        if( std::fabs( y - o.y ) > ZERO )
            return y + ZERO < o.y;
        return false;
    }

    T x;
    T y;
};

/// z of the cross product a x b.
template <typename T>
T Cross( const Vect<T, 2>& a, const Vect<T, 2>& b )
{
    return a.x * b.y - a.y * b.x;
}

/// Dot product a . b.
template <typename T>
T Dot( const Vect<T, 2>& a, const Vect<T, 2>& b )
{
    return a.x * b.x + a.y * b.y;
}

/// Euclidean length.
template <typename T>
T Length( const Vect<T, 2>& a )
{
    return std::sqrt( Dot( a, a ) );
}

#endif
