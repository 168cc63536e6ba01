#ifndef CENG_UI_UITASK_H
#define CENG_UI_UITASK_H

#include <memory>

#include "ceng/appbridges/eventlisteners.h"
#include "ceng/inputdevice/ikeyevent.h"
#include "ceng/tasks/task.h"

namespace ceng {

class CCengToUiKeyboard;
class CCengToUiMouse;

/// The task type "ui", which feeds the widget toolkit. Between Start and Stop it turns every
/// key, pointer and end-of-batch event of the event bridge into a widget event for the
/// desktop widget, and runs the desktop's key repeat once per pass. As a constant handler of
/// the keyboard device (level 5) it keeps key bindings of higher levels from firing while a
/// widget holds the keyboard focus. Scroll, pan and zoom do not reach the widgets. Stop
/// throws the widget tree away. Engine thread only.
class CUiTask : public CTask,
                public IKeyboardListener,
                public IMouseListener,
                public IWindowListener,
                public IKeyEvent
{
public:
    /// Key-handler level 10 until started; makes both adapters.
    CUiTask();
    /// Leaves the keyboard device and the event bridge; deletes both adapters.
    ~CUiTask() override;

    /// Listens to the event bridge, joins the keyboard device at level 5 and sizes the
    /// desktop to 1024 x 768. Returns true.
    bool Start() override;
    /// The desktop's key repeat.
    void Update() override;
    /// Deletes the desktop with every widget; the next use makes a new, empty one.
    void Stop() override;

    /// A key-down widget event (with the bridge's character) for the desktop.
    void KeyDown( int key ) override;
    /// A key-up widget event (with the bridge's character) for the desktop.
    void KeyUp( int key ) override;
    /// A move event to (x, y) screen pixels, with the buttons held, for the desktop.
    void MouseMove( int x, int y ) override;
    /// A button-down event (button as its bit) at the last position, for the desktop.
    void MouseButtonDown( unsigned int button ) override;
    /// A button-up event (button as its bit) at the last position, for the desktop.
    void MouseButtonUp( unsigned int button ) override;
    /// An end-of-batch event at the last position, for the desktop.
    void EventEnd() override;
    /// Nothing: the desktop keeps its size.
    void Resize( int w, int h ) override;
    /// Nothing.
    void OnFocus( bool focus ) override;

    /// Nothing: keys reach the widgets from the event bridge.
    void Update( int key ) override;
    /// True: takes releases.
    bool UpdateUp() override;
    /// True: takes presses.
    bool UpdateDown() override;
    /// True while a widget holds the keyboard focus.
    bool BlockEvents() override;

private:
    std::unique_ptr<CCengToUiMouse> myMouse;
    std::unique_ptr<CCengToUiKeyboard> myKeyboard;
    // Set once joined to the keyboard device, which must not keep a destroyed handler.
    bool myKeyHandlerJoined;
};

} // namespace ceng

#endif
