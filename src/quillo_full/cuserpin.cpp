/*
 * Holds the world pointer it was given. Every other call returns at once, and
 * RemoveUserPinAtPosition always reports that no pin was removed.
 */
#include "quillo_full/cuserpin.h"

namespace quillo {

CUserPinsManager::CUserPinsManager( physics::CPhysicsWorld* world ) : myWorld( world )
{
}

void CUserPinsManager::CheckUserPinsForNewBody( b2Body* )
{
}

void CUserPinsManager::CheckUserPinsForBodyRemove( b2Body* )
{
}

bool CUserPinsManager::RemoveUserPinAtPosition( const ceng::math::CVector2<float>& )
{
    return false;
}

void CUserPinsManager::ForgetJoint( b2Joint* )
{
}

void CUserPinsManager::Update()
{
}

void CUserPinsManager::InitializeUserPins()
{
}

void CUserPinsManager::Serialize( ceng::CXmlFileSys* )
{
}

} // namespace quillo
