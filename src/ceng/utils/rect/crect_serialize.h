#ifndef CENG_UTILS_RECT_CRECT_SERIALIZE_H
#define CENG_UTILS_RECT_CRECT_SERIALIZE_H

#include "ceng/utils/math/vector2_serialize.h"
#include "ceng/utils/rect/point.h"
#include "ceng/utils/rect/rect.h"
#include "ceng/utils/xml/cxmlcast.h"

namespace ceng {

// Points and rectangles are attributes of the cursor's current element (usually a child
// named after the member): a point "x", "y"; a rectangle "x", "y", "w", "h". Reading, a
// missing attribute leaves its field unchanged; a null cursor does nothing.

template <>
inline void XmlSerializeFrom<CPoint<int> >( CXmlFileSys* fs, CPoint<int>& point )
{
    math::CVector2_Serializer<CPoint<int> >( &point ).Serialize( fs );
}

template <>
inline void XmlSerializeTo<CPoint<int> >( CXmlFileSys* fs, CPoint<int>& point )
{
    math::CVector2_Serializer<CPoint<int> >( &point ).Serialize( fs );
}

namespace xml_detail {

inline void BindRect( CXmlFileSys* fs, CRect<int>& rect )
{
    XmlBindAttribute( fs, "x", rect.x );
    XmlBindAttribute( fs, "y", rect.y );
    XmlBindAttribute( fs, "w", rect.w );
    XmlBindAttribute( fs, "h", rect.h );
}

} // namespace xml_detail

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
