#ifndef CENG_UTILS_MATH_MAT22_H
#define CENG_UTILS_MATH_MAT22_H

#include <cmath>

#include "ceng/utils/math/vector2.h"

namespace ceng {
namespace math {

/// A 2 x 2 matrix stored as two columns (element order col1.x, col1.y, col2.x, col2.y).
template <class T>
class Mat22
{
public:
    /// The zero matrix.
    Mat22() = default;
    /// The matrix of two columns.
    Mat22( const CVector2<T>& col1, const CVector2<T>& col2 ) : col1( col1 ), col2( col2 ) {}

    /// The counter-clockwise rotation by angle radians.
    explicit Mat22( T angle )
    {
        const T c = static_cast<T>( std::cos( angle ) );
        const T s = static_cast<T>( std::sin( angle ) );
        col1 = CVector2<T>( c, s );
        col2 = CVector2<T>( -s, c );
    }

    /// The inverse. A singular matrix is not checked for: its inverse holds infinities or
    /// NaNs, so callers pass only invertible matrices (rotations, scalings).
    Mat22 Invert() const
    {
        const T d = T( 1 ) / ( col1.x * col2.y - col2.x * col1.y );
        return Mat22( CVector2<T>( d * col2.y, -d * col1.y ), CVector2<T>( -d * col2.x, d * col1.x ) );
    }

    CVector2<T> col1;
    CVector2<T> col2;
};

/// The matrix applied to v.
template <class T>
CVector2<T> operator*( const Mat22<T>& m, const CVector2<T>& v )
{
    return CVector2<T>( m.col1.x * v.x + m.col2.x * v.y, m.col1.y * v.x + m.col2.y * v.y );
}

} // namespace math
} // namespace ceng

#endif
