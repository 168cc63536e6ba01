#ifndef QUILLO_TESTS_SUPPORT_ENGINE_PASS_H
#define QUILLO_TESTS_SUPPORT_ENGINE_PASS_H

#include "ceng/tasks/fakethread.h"
#include "vo/services/vo_enginethreadqueue.h"

namespace testsupport {

/// What the shell runs around the kernel's tasks in one engine pass: the jobs posted to the
/// engine thread (service completions), then the due cooperative threads.
inline void RunEngineJobsAndThreads()
{
    CEngineThreadQueue::RunAllQueues();
    ceng::CFakeThread::RunThreads( 0 );
}

} // namespace testsupport

#endif
