/*
 * Destroying an adapter makes the manager forget it as a view delegate.
 */
#include "vo/services/quillogamecenterdelegate.h"

#include "vo/services/quillogamecentermanager.h"

CQuilloGameCenterDelegateAdapter::~CQuilloGameCenterDelegateAdapter()
{
    CQuilloGameCenterManager::ForgetViewDelegate( this );
}
