// The task set "d3d": "taskload( \"d3d\" )" makes the types "window", "event" and "gfx" known.
#include "ceng/taskfactory.h"
#include "ceng/tasks/registertasks.h"
#include "ceng/tasks/task_d3d/taskeventd3d.h"
#include "ceng/tasks/task_d3d/taskgfxd3d.h"
// Its maker makes window tasks with priority 1000 and the name "window".
#include "ceng/tasks/task_d3d/taskwindowd3d.h"

namespace ceng {

namespace {

void RegisterD3dTasks()
{
    CPlugFactory<std::string, CTask>& factory = CTaskFactory::GetSingletonPtr()->GetPlugFactory();
    factory.Register( "window", CTaskWindowD3D() );
    factory.Register( "event", CTaskEventD3D() );
    factory.Register( "gfx", CTaskGfxD3D() );
}

const bool d3d_set_known = AddTaskSet( "d3d", &RegisterD3dTasks );

} // namespace

} // namespace ceng
