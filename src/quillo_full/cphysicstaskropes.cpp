#include "quillo_full/cphysicstaskimpl.h"

namespace quillo {

int CPhysicsTaskImpl::AddRopeObjectImpl( const ceng::math::CVector2<float>& position, float angle,
                                         const std::vector<ceng::math::CVector2<float> >& points,
                                         const ceng::CSmartPtr<ceng::CSprite>&, int, bool,
                                         const ceng::CColor<unsigned char>&, const std::string& id )
{
    // The rope's pieces come with the ropes; until then only its stroke is kept.
    if( myRopeRecords.count( id ) == 0 )
    {
        CRopeRecord record;
        record.position = position;
        record.angle = angle;
        record.points = points;
        myRopeRecords[ id ] = record;
    }
    return 0;
}

} // namespace quillo
