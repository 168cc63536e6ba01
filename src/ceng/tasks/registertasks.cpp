#include "ceng/tasks/registertasks.h"

#include <map>

namespace ceng {

namespace {

// Filled during static initialisation, hence created on first use.
std::map<std::string, TaskSetRegistrar>& TaskSets()
{
    static std::map<std::string, TaskSetRegistrar> sets;
    return sets;
}

} // namespace

void RegisterTasks( const std::string& name )
{
    const auto found = TaskSets().find( name );
    if( found != TaskSets().end() )
        found->second();
}

bool AddTaskSet( const std::string& name, TaskSetRegistrar registrar )
{
    if( registrar == nullptr )
        return false;
    return TaskSets().emplace( name, registrar ).second;
}

} // namespace ceng
