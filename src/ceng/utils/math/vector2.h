#ifndef CENG_UTILS_MATH_VECTOR2_H
#define CENG_UTILS_MATH_VECTOR2_H

#include <cmath>

namespace ceng {
namespace math {

/// A two-component vector: the engine's point and direction type (CVector2<float> in physics
/// metres or screen pixels, as the caller's frame says). Angles are radians, counter-clockwise
/// positive in a y-up frame. The components are public so serialisers can reach them.
template <class T>
class CVector2
{
public:
    /// (0, 0).
    CVector2() : x( 0 ), y( 0 ) {}
    CVector2( T x, T y ) : x( x ), y( y ) {}

    /// Component-wise sum, difference and negation; scaling by a number.
    CVector2 operator+( const CVector2& other ) const { return CVector2( x + other.x, y + other.y ); }
    CVector2 operator-( const CVector2& other ) const { return CVector2( x - other.x, y - other.y ); }
    CVector2 operator-() const { return CVector2( -x, -y ); }
    CVector2 operator*( T scale ) const { return CVector2( x * scale, y * scale ); }

    /// The same, in place.
    CVector2& operator+=( const CVector2& other ) { x += other.x; y += other.y; return *this; }
    CVector2& operator-=( const CVector2& other ) { x -= other.x; y -= other.y; return *this; }
    CVector2& operator*=( T scale ) { x *= scale; y *= scale; return *this; }

    /// Exact component-wise comparison.
    bool operator==( const CVector2& other ) const { return x == other.x && y == other.y; }
    bool operator!=( const CVector2& other ) const { return !( *this == other ); }

    /// The dot product with other.
    T Dot( const CVector2& other ) const { return x * other.x + y * other.y; }
    /// The squared length.
    T LengthSquared() const { return x * x + y * y; }
    /// The length.
    T Length() const { return static_cast<T>( std::sqrt( LengthSquared() ) ); }

    /// Turns the vector in place by angle radians counter-clockwise; returns it.
    CVector2& Rotate( T angle )
    {
        const T c = static_cast<T>( std::cos( angle ) );
        const T s = static_cast<T>( std::sin( angle ) );
        const T oldX = x;
        x = oldX * c - y * s;
        y = oldX * s + y * c;
        return *this;
    }

    /// Turns the point in place by angle radians counter-clockwise about centre; returns it.
    CVector2& Rotate( const CVector2& centre, T angle )
    {
        *this -= centre;
        Rotate( angle );
        *this += centre;
        return *this;
    }

    /// A copy of length 1, or (0, 0) when the length is not above 0.
    CVector2 Normalise() const
    {
        const T length = Length();
        if( !( length > 0 ) )
            return CVector2();
        return CVector2( x / length, y / length );
    }

    /// The direction in radians, in (-pi, pi]; (0, 0) gives 0.
    T Angle() const
    {
        const CVector2 unit = Normalise();
        return static_cast<T>( std::atan2( static_cast<double>( unit.y ), static_cast<double>( unit.x ) ) );
    }

    /// The signed angle in radians from this vector to other, counter-clockwise positive.
    T Angle( const CVector2& other ) const
    {
        const double cross = static_cast<double>( x ) * other.y - static_cast<double>( other.x ) * y;
        const double dot = static_cast<double>( x ) * other.x + static_cast<double>( y ) * other.y;
        return static_cast<T>( std::atan2( cross, dot ) );
    }

    T x;
    T y;
};

/// The vector scaled by s.
template <class T>
CVector2<T> operator*( T s, const CVector2<T>& v )
{
    return CVector2<T>( s * v.x, s * v.y );
}

} // namespace math
} // namespace ceng

#endif
