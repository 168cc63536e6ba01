/*
 * When destroyed, tells the manager to forget this adapter as its view delegate.
 */
#include "vo/quillogamecenterdelegate.h"

#include "vo/quillogamecentermanager.h"

CQuilloGameCenterDelegateAdapter::~CQuilloGameCenterDelegateAdapter()
{
    CQuilloGameCenterManager::ForgetViewDelegate( this );
}
