#include "quillo_full/cuserpin.h"

namespace quillo {

CUserPinsManager::CUserPinsManager( physics::CPhysicsWorld* world ) : myWorld( world )
{
}

void CUserPinsManager::CheckUserPinsForBodyRemove( b2Body* )
{
}

void CUserPinsManager::ForgetJoint( b2Joint* )
{
}

void CUserPinsManager::Update()
{
}

} // namespace quillo
