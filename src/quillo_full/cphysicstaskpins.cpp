#include "quillo_full/cphysicstask.h"

// User pins and ropes come with the pins and ropes of a level. Until then the mouse controller
// meets a world without pins: none is found under a stroke, none is set, and a rope makes
// nothing.

namespace quillo {

CUserPin* CPhysicsTask::GetUserPinAtPosition( const ceng::math::CVector2<float>&, float ) const
{
    return nullptr;
}

bool CPhysicsTask::AddUserPin( const ceng::math::CVector2<float>&, const ceng::CSmartPtr<ceng::CSprite>&,
                               const ceng::CColor<unsigned char>&, bool )
{
    return false;
}

int CPhysicsTask::AddRopeObject( const ceng::math::CVector2<float>&, float, const std::vector<ceng::math::CVector2<float> >&,
                                 const ceng::CSmartPtr<ceng::CSprite>&, int, bool, const ceng::CColor<unsigned char>&, bool )
{
    return 0;
}

} // namespace quillo
