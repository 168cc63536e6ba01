#ifndef CENG_TASKS_TASK_DEBUG_RECORDINGDEVICE_H
#define CENG_TASKS_TASK_DEBUG_RECORDINGDEVICE_H

#include <string>

namespace ceng {

/// An input recorder or player owned by the debug task, which calls Update() once per frame
/// and destroys the device to end its work.
class ITaskRecordingDeviceImpl
{
public:
    virtual ~ITaskRecordingDeviceImpl() = default;
    /// One frame's work.
    virtual void Update() = 0;
};

/// The full path of an input recording: a plain name in the player's folder (the path rules
/// of mq/mq_paths.h). A recording name comes from a console line, and level scripts are
/// console lines too, so it may never reach a file elsewhere: "" (with a warning in the log)
/// for an empty name, a name beginning with "/" and a name with a ".." component.
std::string InputRecordingPath( const std::string& name );

} // namespace ceng

#endif
