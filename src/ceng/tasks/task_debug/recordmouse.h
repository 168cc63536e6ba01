#ifndef CENG_TASKS_TASK_DEBUG_RECORDMOUSE_H
#define CENG_TASKS_TASK_DEBUG_RECORDMOUSE_H

#include <string>

#include "ceng/appbridges/eventlisteners.h"
#include "ceng/tasks/task_debug/recordingdevice.h"

namespace ceng {

/// Records pointer input into a text file that CPlaybackMouse plays back. The file is a
/// recording of the player's folder (InputRecordingPath). Its first line is the seed given to
/// the engine's random generator; each further line is one event in the order received, with
/// the global clock's time t in ms:
///   "t mm x y"  the pointer moved to (x, y), screen pixels
///   "t md b"    button bit b went down (1, 2, 4, ... for buttons 1 to 7)
///   "t mu b"    button bit b went up
/// Every line ends in one line feed. Each event opens the file for appending, writes its line
/// and closes the file, so the file is complete after every event. Engine thread only.
class CRecordMouse : public IMouseListener, public ITaskRecordingDeviceImpl
{
public:
    /// Listens to the event bridge, seeds the random generator with the wall-clock time in
    /// seconds and writes that seed as the first line of a new (emptied) file. A refused name
    /// or a file that cannot be created leaves the recorder running without output (logged).
    explicit CRecordMouse( const std::string& file );
    /// Stops listening to the event bridge (the listener base leaves it).
    ~CRecordMouse() override;
    CRecordMouse( const CRecordMouse& ) = delete;
    CRecordMouse& operator=( const CRecordMouse& ) = delete;

    /// Nothing: the recorder works as events arrive.
    void Update() override;

    /// Writes "t mm x y".
    void MouseMove( int x, int y ) override;
    /// Writes "t md b".
    void MouseButtonDown( unsigned int button ) override;
    /// Writes "t mu b".
    void MouseButtonUp( unsigned int button ) override;

private:
    // Appends one line (a line feed is added); a failed write is lost.
    void AppendLine( const std::string& line ) const;

    std::string myFile;
    // The full path written to; "" when the name was refused.
    std::string myPath;
};

} // namespace ceng

#endif
