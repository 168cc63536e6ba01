#ifndef CENG_TASKLISTS_H
#define CENG_TASKLISTS_H

#include <list>

namespace ceng {

class CTask;

/// Stops a task unless it is already dead, then marks it dead: how the kernel and its
/// timed-task runner remove a task. Unlinking it is left to the caller's next pass.
void RetireTask( CTask* task );

/// Resumes a task that paused lists: calls its OnResume(), then unlinks it from paused. True
/// when the caller is to schedule it; false when OnResume() took it off the list or destroyed
/// it (nothing is unlinked then).
bool ResumeFromPaused( std::list<CTask*>& paused, CTask* task );

} // namespace ceng

#endif
