// Nothing refers to this file: the task type it registers is found only if the linker
// keeps objects that exist for their static initialisers.
#include "ceng/taskfactory.h"
#include "support/probe_task.h"

namespace {

const ceng::CTaskRegisterer<testsupport::CProbeTask> theRegisterer( "linkprobe" );

} // namespace
