#include "platform/vosystem.h"

VoSystem* VoSystem::getInstance()
{
    return ceng::CSingletonPtr<VoSystem>::GetSingletonPtr();
}

void VoSystem::releaseInstance()
{
    ceng::CSingletonPtr<VoSystem>::Delete();
}

bool VoSystem::checkUnderSDK3() const
{
    return false;
}
