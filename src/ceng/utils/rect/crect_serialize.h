#ifndef CENG_UTILS_RECT_CRECT_SERIALIZE_H
#define CENG_UTILS_RECT_CRECT_SERIALIZE_H

#include "ceng/utils/math/vector2_serialize.h"
#include "ceng/utils/rect/point.h"
#include "ceng/utils/rect/rect.h"
#include "ceng/utils/xml/cxmlcast.h"

namespace ceng {

// Points and rectangles are attributes of the cursor's current element (usually a child
// named after the member): a point "x", "y"; a rectangle "x", "y", "w", "h". Reading, a
// missing attribute leaves its field unchanged; a null cursor does nothing. Values read are
// pixels and are kept within +-max_file_pixels (a "[WARNING]" says so), so that a position
// plus an offset plus a size never overflows an int.

namespace xml_detail {

/// The largest pixel coordinate or size a file may give, either sign.
constexpr int max_file_pixels = 1 << 24;

/// Binds one pixel value, bounded when read.
void BindPixels( CXmlFileSys* fs, const std::string& name, int& value );
/// The same for a pixel value kept as a float, which becomes an int once added to a position:
/// one beyond the bound is bounded, one that is not a number becomes 0.
void BindPixels( CXmlFileSys* fs, const std::string& name, float& value );

inline void BindRect( CXmlFileSys* fs, CRect<int>& rect )
{
    BindPixels( fs, "x", rect.x );
    BindPixels( fs, "y", rect.y );
    BindPixels( fs, "w", rect.w );
    BindPixels( fs, "h", rect.h );
}

} // namespace xml_detail

template <>
inline void XmlSerializeFrom<CPoint<int> >( CXmlFileSys* fs, CPoint<int>& point )
{
    xml_detail::BindPixels( fs, "x", point.x );
    xml_detail::BindPixels( fs, "y", point.y );
}

template <>
inline void XmlSerializeTo<CPoint<int> >( CXmlFileSys* fs, CPoint<int>& point )
{
    XmlSerializeFrom( fs, point );
}

template <>
inline void XmlSerializeFrom<CRect<int> >( CXmlFileSys* fs, CRect<int>& rect )
{
    xml_detail::BindRect( fs, rect );
}

template <>
inline void XmlSerializeTo<CRect<int> >( CXmlFileSys* fs, CRect<int>& rect )
{
    xml_detail::BindRect( fs, rect );
}

} // namespace ceng

#endif
