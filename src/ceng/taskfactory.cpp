#include "ceng/taskfactory.h"

#include "ceng/kernel.h"
#include "ceng/utils/logger/logger.h"

namespace ceng {

CTaskFactory::CTaskFactory() : myLog( CLog::GetSingletonPtr() ) {}

CTaskFactory::~CTaskFactory()
{
    DeleteStartedTasks();
}

void CTaskFactory::DeleteStartedTasks()
{
    // By name, and tasks started under one name in the order they were started.
    while( !myTasks.empty() )
    {
        // Out of the table before it goes, so a destructor that looks up names finds no
        // task being destroyed.
        CTask* task = myTasks.begin()->second;
        myTasks.erase( myTasks.begin() );
        delete task;
    }
}

bool CTaskFactory::StartTask( const std::string& type, const std::string& name, int priority,
                              CParameterList* params )
{
    CTask* task = myPlugFactory.GetObject( type );
    if( task == nullptr )
    {
        myLog->Write( "[ERROR] Trying to start a task %s that doesn't exist.\n", type.c_str() );
        return false;
    }
    task->SetPriority( priority );
    task->SetName( name );
    // A taken name keeps finding its first task; the later one is kept too, so that it is
    // freed with the others.
    myTasks.emplace( name, task );
    CKernel::GetSingletonPtr()->AddTask( task, params );
    return true;
}

CTask* CTaskFactory::GetTaskByName( const std::string& name ) const
{
    // The first of the tasks started under the name: a multimap keeps equal keys in the order
    // they were inserted.
    const auto entry = myTasks.lower_bound( name );
    return entry == myTasks.end() || entry->first != name ? nullptr : entry->second;
}

bool CTaskFactory::ExecuteCommand( const std::string& task, const std::string& line )
{
    CTask* target = GetTaskByName( task );
    if( target == nullptr )
    {
        myLog->Write( "[ERROR] Sorry the namespace or task %s doesn't exist.\n", task.c_str() );
        return false;
    }
    return target->Execute( line );
}

void CTaskFactory::StopTask( const std::string& name )
{
    myLog->Write( "CTaskFactory::StopTask() called" );
    CTask* task = GetTaskByName( name );
    if( task == nullptr )
    {
        myLog->Write( "[ERROR] Trying to stop a task %s that doesn't exist.\n", name.c_str() );
        return;
    }
    CKernel::GetSingletonPtr()->StopTask( task );
}

void CTaskFactory::PauseTask( const std::string& name )
{
    CTask* task = GetTaskByName( name );
    if( task == nullptr )
    {
        myLog->Write( "[ERROR] Trying to pause a task %s that doesn't exist.\n", name.c_str() );
        return;
    }
    CKernel::GetSingletonPtr()->PauseTask( task );
}

void CTaskFactory::ResumeTask( const std::string& name )
{
    CTask* task = GetTaskByName( name );
    if( task == nullptr )
    {
        myLog->Write( "[ERROR] Trying to resume a task %s that doesn't exist.\n", name.c_str() );
        return;
    }
    CKernel::GetSingletonPtr()->ResumeTask( task );
}

CPlugFactory<std::string, CTask>& CTaskFactory::GetPlugFactory()
{
    return myPlugFactory;
}

} // namespace ceng
