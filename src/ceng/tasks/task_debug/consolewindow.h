#ifndef CENG_TASKS_TASK_DEBUG_CONSOLEWINDOW_H
#define CENG_TASKS_TASK_DEBUG_CONSOLEWINDOW_H

#include <memory>
#include <string>
#include <vector>

#include "ceng/ui/widget.h"
#include "ceng/utils/signalslot/signalslot.h"

namespace ceng {
namespace ui {
class CTextInputWidget;
class CWindowWidget;
} // namespace ui

/// The developer console window: a window "Dev-tool" on the desktop with a one-line input
/// along its bottom. Enter runs the line on the application console with echo, so the line
/// and its answer go to the log; Up and Down browse the lines entered before. The history
/// outlives closing and reopening. Engine thread only.
class CConsoleWindow
{
public:
    /// Closed, no history.
    CConsoleWindow();
    /// Deletes the window when open.
    virtual ~CConsoleWindow();
    CConsoleWindow( const CConsoleWindow& ) = delete;
    CConsoleWindow& operator=( const CConsoleWindow& ) = delete;

    /// Opens the window when closed; closes (deletes) it when open.
    void ToggleConsole();
    /// Builds console's window (400 x 200 pixels at (10, 10)) and input line, connects the
    /// input's Enter, Up and Down to console, and starts browsing from the newest line.
    static void CreateConsoleWindow( CConsoleWindow* console );

    /// Enter: clears the input, appends its text to the history (an empty line too) and runs
    /// it on the application console with echo. Nothing while closed.
    void ExecuteLine();
    /// Up: shows the line before the one shown, stopping at the oldest. From a typed line not
    /// yet run, that line is kept in the history first (unless it repeats the newest line),
    /// so Down comes back to it; from an empty input the newest line is shown first. Nothing
    /// while closed, or with no history and an empty input.
    void TravelHistoryUp();
    /// Down: shows the line after the one shown; nothing at the newest line or while closed.
    void TravelHistoryDown();

    /// The open window, or null while closed (also once its widget tree was thrown away).
    ui::CWindowWidget* GetWindow() const;
    /// The input line, or null while closed.
    ui::CTextInputWidget* GetInput() const;
    /// Every line entered, oldest first.
    const std::vector<std::string>& GetHistory() const { return myHistory; }
    /// Steps back from the newest line that browsing stands at; 0 when not browsing.
    int GetHistoryPosition() const { return myHistoryPosition; }

    /// Cuts the input's connections to this object when it dies.
    CMyIncomingSignals myIncomingSignals;

private:
    // Shows the history entry at the position in the input.
    void ShowHistoryEntry();

    ui::CWindowWidget* myWindow;
    ui::CTextInputWidget* myInput;
    // Tells whether the window still exists: the ui task throws the whole tree away when it
    // stops.
    std::unique_ptr<ui::CWidget::CWatch> myWindowWatch;
    std::vector<std::string> myHistory;
    int myHistoryPosition;
};

} // namespace ceng

#endif
