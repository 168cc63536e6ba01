#ifndef CENG_TASKS_TASK_D3D_TASKGFX_H
#define CENG_TASKS_TASK_D3D_TASKGFX_H

#include "ceng/tasks/task.h"
#include "ceng/utils/timer/timer.h"

namespace ceng {

/// The graphics task of any back end: one frame per update, the animations first (at the
/// frame timer's time), then the screen layer. The frame timer runs on the application timer,
/// so it stops while the application has lost the focus.
class CTaskGfx : public CTask
{
public:
    /// The frame timer on the application timer, paused.
    CTaskGfx();

    /// Starts the frame timer from 0. Returns true.
    bool Start() override;
    /// Updates the animations with the frame timer's time (ms), then draws the screen layer.
    void Update() override;
    /// Pauses the frame timer and empties the screen layer: its sprites are forgotten, and the
    /// sprites still linked to it find an empty layer that draws nothing.
    void Stop() override;

protected:
    /// The frame timer (ms since Start, while running).
    CTimer myFrameTimer;
};

} // namespace ceng

#endif
