#ifndef VO_VO_LEVELRUN_H
#define VO_VO_LEVELRUN_H

#include <functional>
#include <string>

namespace quillo {
class CPhysicsTask;
}

/// What a headless run of one level is asked to do.
struct VoLevelRunOptions
{
    /// The level: a level name by the game's path rules ("data/levels/level01.xml") or a file
    /// on disk. Not used with a replay, whose recording names its level.
    std::string level;
    /// Stop after this many frames at the latest.
    long frames = 60;
    /// An events file whose input records are pushed before their frames; "" for none.
    std::string events;
    /// Save the level as it stands at the end under this name in the player's folder.
    std::string save;
    /// Draw every frame headless and save it into this folder as frame_0001.png, ...
    std::string capture;
    /// Save only every k-th frame.
    long captureEvery = 1;
    /// Record the play (quillo::CPlaybackRecorder) and write it at the end as a "Playback"
    /// recording to this file on disk; "" for none.
    std::string record;
    /// Play this recording (a bundle name such as "data/recordings/level01.xml", or a file on
    /// disk) through a quillo::CPlaybackPlayer instead of a level; "" for none.
    std::string replay;
    /// Print the stars the level's load keeps and the star total of the game's level list,
    /// then end the run before its first frame (see VoRunLevel).
    bool stars = false;
    /// Called after each frame's step with the frame's number (from 1) and the level as it
    /// stands then; empty for none.
    std::function<void( long frame, const quillo::CPhysicsTask& level )> afterFrame;
};

/// The run's exit status when a replayed level did not finish.
const int vo_level_unfinished = 3;

/// Plays one level on a fake clock, 17 ms (one gameplay step) per frame, headless, with fixed
/// random seeds, so that two runs with the same input play alike. The level task's camera
/// animator moves the view each frame and a stand-in "Game" task passes "Game::" lines to the
/// gameplay's commands. Prints what happens, one line each: stars collected, strokes begun
/// and ended, bodies made and released, kicks, camera animations, and at the end either
/// "frame N: level finished" and "result: time T s, objects O, kicks K" (what the gameplay
/// reported to the level list) or how many stars were collected. The run stops at the finish
/// or after the frame limit. With stars, the level line is followed by one line a star the
/// load kept, "star N: at (X, Y) m, radius R, picture FILE" (metres; FILE as the level names
/// its sprite file, "" for none), and "star total: T", the stars the player's count is out of
/// (quillo::CountStarTotal over the game's level list), and nothing is played: the tools ask
/// the game's own rule of which stars a level has.
///
/// Every file asked for (the saved level, the recording, the captured frames) is tried; one
/// that cannot be written is named with its reason in an "[ERROR]" line and gets no "saved"
/// line. Returns 0 after the run, 1 when the level, the events file or the recording cannot
/// be read or a file asked for cannot be written, and vo_level_unfinished when a replay
/// ended without the level finished.
int VoRunLevel( const VoLevelRunOptions& options );

#endif
