#ifndef CENG_TASKS_TASK_DEBUG_PLAYBACKMOUSE_H
#define CENG_TASKS_TASK_DEBUG_PLAYBACKMOUSE_H

#include <cstddef>
#include <list>
#include <memory>
#include <string>

#include "ceng/tasks/task_debug/recordingdevice.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "ceng/utils/timer/globaltimer.h"

namespace ceng {

/// The most bytes an input recording is read of; a longer one is refused whole.
constexpr size_t max_input_recording_bytes = size_t( 16 ) << 20;

/// A time source of the global clock that reads whatever its owner writes into it.
class CPlaybackTimer : public IGlobalTimerImpl
{
public:
    /// myTime, in ms.
    unsigned int GetTime() const override { return myTime; }

    /// The reading in ms; 0 at creation.
    unsigned int myTime = 0;
};

/// Plays back a recording of CRecordMouse (the format is described there) through the event
/// bridge, exactly as live input, and drives the global clock so that every event arrives at
/// the engine time at which it was recorded: the clock follows real time but never runs past
/// the next pending event. Once the last event has been delivered, or when the player is
/// destroyed earlier, the time source that was installed before (real time) is put back, so
/// the clock runs on from there. Engine thread only.
class CPlaybackMouse : public ITaskRecordingDeviceImpl
{
public:
    /// One recorded event.
    struct CPlaybackHelper
    {
        enum Kind { move = 0, release = 1, press = 2 };

        /// Global clock time in ms.
        unsigned int myTime = 0;
        int myKind = move;
        /// Pointer position for a move, screen pixels.
        int myX = 0;
        int myY = 0;
        /// The button bit of a press or release.
        unsigned int myButton = 0;
    };

    /// Loads the recording of that name (InputRecordingPath), seeds the random generator with
    /// its first line's leading number (0 when it has none), then installs a CPlaybackTimer
    /// at 0 as the global clock's time source. A refused name, or a file that does not open,
    /// is no regular file (a folder, pipe or device: never waited on) or holds more than
    /// max_input_recording_bytes, loads no events and leaves the seed alone (logged); the
    /// clock is taken over all the same and given back by the first Update. A malformed event
    /// line is skipped with a warning; a move with fewer than two coordinates goes to (0, 0).
    explicit CPlaybackMouse( const std::string& file );
    /// Deletes the pending events and puts the real time source back, unless someone else
    /// replaced the playback clock meanwhile.
    ~CPlaybackMouse() override;
    CPlaybackMouse( const CPlaybackMouse& ) = delete;
    CPlaybackMouse& operator=( const CPlaybackMouse& ) = delete;

    /// Delivers, in file order, every pending event whose time the global clock has reached,
    /// then moves the playback clock to real time, held back to the next pending event's time.
    /// When nothing is pending any more, puts the real time source back. The player may be
    /// destroyed by a listener of an event it delivers; it then stops at once.
    void Update() override;

    /// The events not delivered yet, in file order.
    const std::list<CPlaybackHelper>& GetPendingEvents() const { return myEvents; }
    /// True while the playback clock is the global clock's time source.
    bool IsDrivingTheClock() const;

private:
    void Load( const std::string& path );
    void PutRealTimeBack();

    std::string myFile;
    std::list<CPlaybackHelper> myEvents;
    /// Holds a CPlaybackTimer.
    CSmartPtr<IGlobalTimerImpl> myClock;
    /// The time source that was installed before the player took the clock.
    CSmartPtr<IGlobalTimerImpl> myRealTime;
    bool myRealTimeBack;
    // Expires when the player is destroyed, so a delivery can tell whether it survived.
    std::shared_ptr<char> myLife;
};

} // namespace ceng

#endif
