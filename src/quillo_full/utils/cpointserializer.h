#ifndef QUILLO_UTILS_CPOINTSERIALIZER_H
#define QUILLO_UTILS_CPOINTSERIALIZER_H

#include "ceng/utils/xml/cxmlcast.h"

namespace quillo {

/// Serialises a point P with members x and y (ceng::CPoint<int>, ceng::math::CVector2<float>)
/// as the attributes "x" and "y" of the cursor's current element, in the type of the members.
/// Reading takes each attribute that is present and then adds the offset to the point, so
/// older files stored relative to another origin can be moved into place as they are read.
template <class P>
class CPointSerializer
{
public:
    /// point: read or written, not owned; null makes Serialize do nothing. offset: added
    /// after reading only.
    explicit CPointSerializer( P* point, const P& offset = P() ) : myPoint( point ), myOffset( offset ) {}

    /// Writes "x" and "y", or reads them (each only when present) and adds the offset.
    void Serialize( ceng::CXmlFileSys* fs )
    {
        if( myPoint == nullptr || fs == nullptr )
            return;
        ceng::XmlBindAttribute( fs, "x", myPoint->x );
        ceng::XmlBindAttribute( fs, "y", myPoint->y );
        if( fs->IsReading() )
        {
            myPoint->x += myOffset.x;
            myPoint->y += myOffset.y;
        }
    }

private:
    P* myPoint;
    P myOffset;
};

} // namespace quillo

#endif
