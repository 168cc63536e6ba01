#include "ceng/tasklists.h"

#include <algorithm>

#include "ceng/tasks/task.h"

namespace ceng {

void RetireTask( CTask* task )
{
    if( !task->IsDead() )
        task->Stop();
    task->SetDead( true );
}

bool ResumeFromPaused( std::list<CTask*>& paused, CTask* task )
{
    task->OnResume();
    // OnResume() may have changed the paused list, or destroyed the task.
    const auto entry = std::find( paused.begin(), paused.end(), task );
    if( entry == paused.end() )
        return false;
    paused.erase( entry );
    return true;
}

} // namespace ceng
