#include "ceng/tasks/task.h"

#include "ceng/kernel.h"

namespace ceng {

CTask::CTask() :
    myName( "AnonymousTask" ),
    myPriority( 10 ),
    myDead( false ),
    myTime( 0 )
{
}

CTask::~CTask()
{
    // The overrides are gone by now, so only the base Stop() can run; the kernel marks the
    // task dead and drops every entry it holds for it.
    CKernel* kernel = CKernel::GetSingletonPtr();
    kernel->RemoveTask( this );
    kernel->ForgetTask( this );
}

bool CTask::operator<( const CTask& other ) const
{
    if( myTime == 0 )
        return myPriority < other.GetPriority();
    return myTime < other.GetTime();
}

bool CTask::Start()
{
    return true;
}

bool CTask::Start( CParameterList* )
{
    return Start();
}

void CTask::Stop() {}

void CTask::OnSuspend() {}

void CTask::OnResume() {}

void CTask::SetPriority( int priority )
{
    myPriority = priority;
}

int CTask::GetPriority() const
{
    return myPriority;
}

bool CTask::IsDead() const
{
    return myDead;
}

void CTask::SetDead( bool dead )
{
    myDead = dead;
}

std::string CTask::GetName() const
{
    return myName;
}

void CTask::SetName( const std::string& name )
{
    myName = name;
}

bool CTask::Execute( const std::string& )
{
    return false;
}

bool CTask::IsTimed() const
{
    return myTime != 0;
}

void CTask::SetTime( unsigned int periodMs )
{
    myTime = periodMs;
}

unsigned int CTask::GetTime() const
{
    return myTime;
}

bool CTask::SuspendIfAppLosesFocus() const
{
    return false;
}

const int CTask::no_own_timing;

int CTask::GetMsUntilDue() const
{
    return no_own_timing;
}

} // namespace ceng
