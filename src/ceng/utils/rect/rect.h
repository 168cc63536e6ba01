#ifndef CENG_UTILS_RECT_RECT_H
#define CENG_UTILS_RECT_RECT_H

#include <ostream>
#include <sstream>

namespace ceng {

/// An axis-aligned rectangle: left x, top y, width w and height h (CRect<int> in pixels).
/// The members are public so serialisers can reach them.
template <class T>
class CRect
{
public:
    /// All members 0.
    CRect() : x( 0 ), y( 0 ), w( 0 ), h( 0 ) {}
    CRect( T x, T y, T w, T h ) : x( x ), y( y ), w( w ), h( h ) {}

    /// Member-wise comparison.
    bool operator==( const CRect& other ) const
    {
        return x == other.x && y == other.y && w == other.w && h == other.h;
    }
    /// True when any of x, y, w, h differs.
    bool operator!=( const CRect& other ) const { return !( *this == other ); }

    T x;
    T y;
    T w;
    T h;
};

/// True when (x, y) lies in the rectangle: its left and top edges are inside, its right and
/// bottom edges (x + w, y + h) are not. An empty rectangle holds no point.
template <class T>
bool RectIsInside( const CRect<T>& rect, T x, T y )
{
    return rect.x <= x && x < rect.x + rect.w && rect.y <= y && y < rect.y + rect.h;
}

/// Writes "x:<x> y:<y> w:<w> h:<h>" in one piece.
template <class T>
std::ostream& operator<<( std::ostream& stream, const CRect<T>& rect )
{
    std::ostringstream text;
    text << "x:" << rect.x << " y:" << rect.y << " w:" << rect.w << " h:" << rect.h;
    return stream << text.str();
}

} // namespace ceng

#endif
