#ifndef CENG_TASKS_TASK_D3D_TASKEVENTD3D_H
#define CENG_TASKS_TASK_D3D_TASKEVENTD3D_H

#include "ceng/appbridges/eventlisteners.h"
#include "ceng/appbridges/hardwarecursor.h"
#include "ceng/tasks/task.h"
#include "mySDL/sdl_events.h"

struct SDL_Cursor;

namespace ceng {

class CEventBridge;

/// The task type "event", the engine's only reader of platform input. Each pass it drains the
/// SDL-style event queue and hands every record to the event bridge, then ends the batch with
/// CEventBridge::EventEnd (also when nothing came):
/// - focus changes go to the window listeners, resizes to the resize targets;
/// - keys go with their character (codes 1 to 127; 0 otherwise);
/// - pointer positions are mirrored (480 - x, 320 - y) while the screen is reversed, and
///   scaled from the window's size to the 480 x 320 screen; relative motion and pan distances
///   are scaled, not mirrored (a pan is negated while reversed);
/// - buttons 1 to 7 become the bits 1, 2, 4, ... 64, any other button 0;
/// - a quit record has the kernel remove every task after this pass (the records queued
///   behind it are still delivered);
/// - user records 2 and 3 turn the screen reversed or normal (refused while it is locked).
/// It is also the engine's hardware mouse; the handheld shows no cursor, so its requests
/// change nothing visible. Engine thread only.
class CTaskEventD3D : public CTask, public IMouseHardware
{
public:
    /// Takes the event bridge; no cursor yet.
    CTaskEventD3D();
    /// Frees the platform cursor, if any.
    ~CTaskEventD3D() override;

    /// Becomes the bridge's hardware mouse and asks for character codes. Returns true.
    bool Start() override;
    /// Drains the event queue into the event bridge, then ends the batch.
    void Update() override;
    /// Stops being the bridge's hardware mouse.
    void Stop() override;

    /// Shows the platform cursor.
    void MouseCursorShow() override;
    /// Hides the platform cursor.
    void MouseCursorHide() override;
    /// Makes the platform cursor the picture of kind (nothing for the current kind; no new
    /// cursor for cursor_none).
    void MouseChangeCursorTo( ceng_mouse::hardware_cursor kind ) override;
    /// Grabs or releases the pointer.
    void MouseCaptureInput( bool capture ) override;

private:
    void Handle( const SDL_Event& event );
    void HandleUser( const SDL_UserEvent& user );

    ceng_mouse::hardware_cursor myCursor;
    SDL_Cursor* mySdlCursor;
    SDL_Event myEvent;
    CEventBridge* myBridge;
};

} // namespace ceng

#endif
