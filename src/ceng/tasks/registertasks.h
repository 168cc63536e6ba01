#ifndef CENG_TASKS_REGISTERTASKS_H
#define CENG_TASKS_REGISTERTASKS_H

#include <string>

namespace ceng {

/// Registers the task types of one named set with the task factory.
typedef void ( *TaskSetRegistrar )();

/// Registers the named set of task types with the task factory ("d3d": window, event, gfx;
/// "sdl_mixer": audio). A name no set has registers nothing; registering a set twice keeps
/// the first makers. Reports nothing.
void RegisterTasks( const std::string& name );

/// Makes a task set known to RegisterTasks. The code that defines the task classes calls it
/// during static initialisation, so the engine core needs no link to them. The first
/// registrar of a name stays. Returns true when this registrar was kept.
bool AddTaskSet( const std::string& name, TaskSetRegistrar registrar );

} // namespace ceng

#endif
