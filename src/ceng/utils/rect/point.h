#ifndef CENG_UTILS_RECT_POINT_H
#define CENG_UTILS_RECT_POINT_H

#include <ostream>
#include <sstream>

namespace ceng {

/// A point x, y (CPoint<int> in pixels). The members are public so serialisers can reach them.
template <class T>
class CPoint
{
public:
    /// All members 0.
    CPoint() : x( 0 ), y( 0 ) {}
    CPoint( T x, T y ) : x( x ), y( y ) {}

    /// Member-wise comparison.
    bool operator==( const CPoint& other ) const { return x == other.x && y == other.y; }
    bool operator!=( const CPoint& other ) const { return !( *this == other ); }

    T x;
    T y;
};

/// Writes "x:<x> y:<y>" in one piece.
template <class T>
std::ostream& operator<<( std::ostream& stream, const CPoint<T>& point )
{
    std::ostringstream text;
    text << "x:" << point.x << " y:" << point.y;
    return stream << text.str();
}

} // namespace ceng

#endif
