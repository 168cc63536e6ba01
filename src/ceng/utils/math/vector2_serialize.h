#ifndef CENG_UTILS_MATH_VECTOR2_SERIALIZE_H
#define CENG_UTILS_MATH_VECTOR2_SERIALIZE_H

#include "ceng/utils/math/vector2.h"
#include "ceng/utils/xml/cxmlcast.h"

namespace ceng {
namespace math {

/// Serialises a vector V with members x and y (CVector2<float>, the physics library's b2Vec2,
/// CPoint<int>) as the attributes "x" and "y" of the cursor's current element, in the type of
/// the members. Reading, a missing attribute leaves its component unchanged. Reach it through
/// XmlConvertFrom / XmlConvertTo or XmlSerializeFrom / XmlSerializeTo.
template <class V>
class CVector2_Serializer
{
public:
    /// vector: the vector read or written (not owned); null makes Serialize do nothing.
    explicit CVector2_Serializer( V* vector ) : myVector( vector ) {}

    /// Writes or reads "x" and "y" on the cursor's current element.
    void Serialize( CXmlFileSys* fs )
    {
        if( myVector == nullptr )
            return;
        XmlBindAttribute( fs, "x", myVector->x );
        XmlBindAttribute( fs, "y", myVector->y );
    }

private:
    V* myVector;
};

} // namespace math

/// A CVector2<float> member goes through its serialiser: attributes "x" and "y".
template <>
inline void XmlSerializeFrom<math::CVector2<float> >( CXmlFileSys* fs, math::CVector2<float>& vector )
{
    math::CVector2_Serializer<math::CVector2<float> > serializer( &vector );
    XmlSerializeFrom( fs, serializer );
}

template <>
inline void XmlSerializeTo<math::CVector2<float> >( CXmlFileSys* fs, math::CVector2<float>& vector )
{
    math::CVector2_Serializer<math::CVector2<float> > serializer( &vector );
    XmlSerializeTo( fs, serializer );
}

} // namespace ceng

#endif
