#ifndef CENG_TASKFACTORY_H
#define CENG_TASKFACTORY_H

#include <map>
#include <string>

#include "ceng/designpatterns/plugfactory.h"
#include "ceng/designpatterns/singleton.h"
#include "ceng/tasks/task.h"

namespace ceng {

class CLog;
class CParameterList;

/// Makes tasks by type name, starts them in the kernel under a name, and owns them. It is
/// also the console's address book: a line addressed to a task name reaches that task's
/// Execute(). Task types are registered at static initialisation (CTaskRegisterer).
/// Failures are logged as "[ERROR] ..." lines and reported by the results. It asks for the
/// kernel singleton at each call, so a kernel deleted and made anew is the one it uses.
class CTaskFactory : public CStaticSingleton<CTaskFactory>
{
public:
    CTaskFactory();
    /// Deletes every task it started (DeleteStartedTasks).
    ~CTaskFactory() override;

    /// Deletes every task it started, by name in alphabetical order (tasks started under one
    /// name in the order they were started); their names are free again. The registered
    /// types stay.
    void DeleteStartedTasks();

    /// Makes a task of the type, names it, gives it the priority and adds it to the kernel
    /// with params (may be null). False, with an error line, when the type is unknown. A
    /// task whose Start() fails still counts as started (it waits paused in the kernel). A
    /// name already taken keeps its first task: the new one runs but is not found by name
    /// (the factory still owns it).
    bool StartTask( const std::string& type, const std::string& name, int priority, CParameterList* params );
    /// The task started under the name (case-sensitive), or null.
    CTask* GetTaskByName( const std::string& name ) const;
    /// Hands a console line to the named task's Execute() and returns its answer; false,
    /// with an error line, when no task has that name.
    bool ExecuteCommand( const std::string& task, const std::string& line );
    /// Stops and marks dead the named task; it keeps its name and is not deleted.
    void StopTask( const std::string& name );
    /// Pauses the named task in the kernel.
    void PauseTask( const std::string& name );
    /// Resumes the named task in the kernel.
    void ResumeTask( const std::string& name );

    /// The table of task types, filled by registration.
    CPlugFactory<std::string, CTask>& GetPlugFactory();

private:
    CPlugFactory<std::string, CTask> myPlugFactory;
    CLog* myLog;
    std::multimap<std::string, CTask*> myTasks;
};

/// Registers the task class T under a type name when constructed; a file-level object in
/// the task's own file registers it before the application starts:
/// `const ceng::CTaskRegisterer<CTaskDebug> theRegisterer( "debug" );`
template <class T>
class CTaskRegisterer
{
public:
    explicit CTaskRegisterer( const std::string& type )
    {
        CTaskFactory::GetSingletonPtr()->GetPlugFactory().Register( type, T() );
    }
};

} // namespace ceng

#endif
