#ifndef CENG_UTILS_MATH_MATH_UTILS_H
#define CENG_UTILS_MATH_MATH_UTILS_H

#include <algorithm>

namespace ceng {
namespace math {

/// value limited to [low, high]; when low is above high the result is low.
template <class T>
T Clamp( const T& value, const T& low, const T& high )
{
    return std::max( std::min( value, high ), low );
}

/// The absolute value.
template <class T>
T Absolute( const T& value )
{
    return value < T( 0 ) ? -value : value;
}

} // namespace math
} // namespace ceng

#endif
