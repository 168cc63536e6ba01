#ifndef QUILLO_GAMEPLAY_CPLAYBACKRECORDER_H
#define QUILLO_GAMEPLAY_CPLAYBACKRECORDER_H

#include <string>
#include <vector>

#include "ceng/utils/rect/point.h"
#include "quillo_full/gameplay/imousecontrollerlistener.h"
#include "quillo_full/gameplay/iplayback.h"

namespace quillo {

/// Records a play-through as it happens: as the mouse controller's listener it hears taps and
/// finished strokes, and the level task tells it of restarts. Each action is written at once
/// as a line of a temporary text file ("data/recordings/temp/current_recording.tmp"), each
/// stroke as a "MousePath" file ("data/recordings/temp/mouse_path_N.xml"); Finalize turns the
/// text file into a "Playback" recording. Every file lies in the player's folder (the path
/// rules of ceng::XmlSavePath), where CPlaybackPlayer reads them back. Times are ticks:
/// gameplay steps counted by Update. File errors are not reported. Engine thread only.
///
/// Text lines: "action|tick|x|y|text" (codes of CPlaybackPlayer), the first line is the level.
class CPlaybackRecorder : public IPlayback, public IMouseControllerListener
{
public:
    /// One recorded action: code, tick, position (screen pixels), stroke file or "".
    struct PlaybackHelperData
    {
        int action;
        unsigned int time;
        ceng::CPoint<int> position;
        std::string text;
    };

    /// Recordings are named "solution_..." unless name says otherwise.
    explicit CPlaybackRecorder( const std::string& name = "solution" );
    /// Stops listening to the mouse controller. Writes no recording (see Finalize).
    ~CPlaybackRecorder() override;
    CPlaybackRecorder( const CPlaybackRecorder& ) = delete;
    CPlaybackRecorder& operator=( const CPlaybackRecorder& ) = delete;

    /// True: a recorder.
    bool IsRecording() const override { return true; }
    /// Remembers the level and starts the text file afresh with the level as its first line.
    void SetLevel( const std::string& level ) override;
    /// Stores the controller and becomes its listener (when it is not null).
    void SetMouseController( CMouseController* controller ) override;
    /// A level change (code 3, once SetLevel was called), then tick 0, the text file started
    /// afresh and the action list emptied.
    void Reset() override;
    /// Writes what the text file holds as a new "Playback" recording in the player's folder:
    /// "data/recordings/" + name + "_" + local time "%y%m%d-%H%M" + "_" + a process-wide
    /// counter + ".xml", the counter raised past any name already taken, so no recording is
    /// overwritten. The recorder's own state does not change.
    void Finalize() override;
    /// A restart (code 5).
    void OnReset() override;

    /// A stroke (code 2): saved as the next mouse-path file, whose name is recorded. When that
    /// file cannot be written the text file stops as when it cannot be written itself (see
    /// AddAction), so that no recording lacking the stroke is written.
    void OnMouseDrawing( CMousePath* path ) override;
    /// A right tap (code 1) at point.
    void OnMouseRightClick( const ceng::CPoint<int>& point ) override;
    /// A left tap (code 4) at point.
    void OnMouseLeftClick( const ceng::CPoint<int>& point ) override;

    /// Appends the action to the list and its line to the text file (none before SetLevel).
    /// The text file is made anew by SetLevel, replacing whatever has its name (a link is
    /// not written through); when it cannot be written, or would hold more than the player
    /// reads (max_running_file_bytes), a "[WARNING]" says so and it is left alone until the
    /// next SetLevel.
    void AddAction( int action, unsigned int time, const ceng::CPoint<int>& position, const std::string& text );
    /// Writes what the text file holds as a "Playback" recording at path (a full path on
    /// disk). False, with an "[ERROR]" that says why, when the file cannot be written, when
    /// the text file could not be written during the play (its reason given), or when the
    /// recording would name no level (one outside the game's data and the player's folder,
    /// named): no recording is written then.
    bool SaveRecording( const std::string& path ) const;

    /// The actions since the last Reset, in recording order.
    const std::vector<PlaybackHelperData>& GetActions() const { return myActions; }
    /// The text file's name ("" before SetLevel).
    const std::string& GetTemporaryFile() const { return myTemporaryFile; }
    /// The name the last Finalize wrote ("" before).
    const std::string& GetLastRecording() const { return myLastRecording; }

private:
    // Reports why the text file cannot be written and stops writing it.
    void StopRunningFile( const std::string& problem );
    // Counts bytes more for the text file; false, the file stopped, when it would then hold
    // more than max_running_file_bytes, which the player would not read back.
    bool RunningFileTakes( size_t bytes );

    int myPathCounter;
    std::string myLevel;
    std::string myTemporaryFile;
    // Why the text file stopped being written; "" while it is written.
    std::string myRunningFileProblem;
    // What the text file holds, in bytes.
    size_t myRunningBytes = 0;
    std::string myName;
    std::vector<PlaybackHelperData> myActions;
    std::string myLastRecording;
};

} // namespace quillo

#endif
