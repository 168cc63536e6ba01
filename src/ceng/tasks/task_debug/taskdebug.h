#ifndef CENG_TASKS_TASK_DEBUG_TASKDEBUG_H
#define CENG_TASKS_TASK_DEBUG_TASKDEBUG_H

#include <memory>
#include <string>

#include "ceng/tasks/task.h"
#include "ceng/utils/timer/timer.h"

namespace ceng {

class CConsole;
class CConsoleCmdBanAsserts;
class CConsoleCmdToggleConsole;
class CConsoleWindow;
class CConsoleCmdPlaybackInput;
class CConsoleCmdRecordInput;
class CTextSprite;
class ITaskRecordingDeviceImpl;
namespace p2gui {
class CGuiElement;
}

/// The task type "debug", a developer tool: a frame counter on the screen ("Fps: N", the
/// passes of the last second or so, in the built-in font over a half-transparent backdrop,
/// draggable with the pointer), the developer console window, and a console with
/// "ToggleConsole", "BanAsserts", "RecordInput" and "PlaybackInput" (see debugcommands.h).
/// It owns at most one input recorder or player and updates it every pass. Engine thread
/// only.
class CTaskDebug : public CTask
{
public:
    CTaskDebug();
    ~CTaskDebug() override;

    /// Makes the console with its commands and the frame counter. Returns true.
    bool Start() override;
    /// Closes the console window when its close button was clicked, counts the pass, shows
    /// the count once more than 999 ms of the task's timer have passed since the last
    /// showing, then updates the recording device, if any.
    void Update() override;
    /// Deletes the console window, the counter, the console and the recording device.
    void Stop() override;
    /// Runs the line on the task's console (no echo) when it exists. Always true.
    bool Execute( const std::string& line ) override;

    /// Opens the console window when it is closed, closes it when open (made on first use).
    void ToggleConsole();
    /// Ends any recording or playback, then records the pointer into the recording `file`.
    void RecordInput( const std::string& file );
    /// Ends any recording or playback, then plays the recording `file` back.
    void PlaybackInput( const std::string& file );

    /// The recorder or player, or null.
    ITaskRecordingDeviceImpl* GetRecordingDevice() const { return myRecordingDevice.get(); }
    /// The console window object (open or closed), or null before the first toggle.
    CConsoleWindow* GetConsoleWindow() const { return myConsoleWindow.get(); }
    /// The frame counter's text sprite, or null before Start and after Stop.
    CTextSprite* GetCounter() const { return myCounterText.get(); }

private:
    void BuildCounter();

    std::unique_ptr<CConsole> myConsole;
    std::unique_ptr<CConsoleWindow> myConsoleWindow;
    std::unique_ptr<CTextSprite> myCounterText;
    std::unique_ptr<p2gui::CGuiElement> myCounterElement;
    /// The task timer's reading at the last showing, ms.
    unsigned int myLastSampleTime;
    /// Passes since the last showing.
    unsigned int myFrameCount;
    std::unique_ptr<ITaskRecordingDeviceImpl> myRecordingDevice;
    CTimer myTimer;
    std::unique_ptr<CConsoleCmdToggleConsole> myToggleConsole;
    std::unique_ptr<CConsoleCmdBanAsserts> myBanAsserts;
    std::unique_ptr<CConsoleCmdRecordInput> myRecordInput;
    std::unique_ptr<CConsoleCmdPlaybackInput> myPlaybackInput;
};

} // namespace ceng

#endif
