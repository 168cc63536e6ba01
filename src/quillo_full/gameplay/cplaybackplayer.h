#ifndef QUILLO_GAMEPLAY_CPLAYBACKPLAYER_H
#define QUILLO_GAMEPLAY_CPLAYBACKPLAYER_H

#include <cstddef>
#include <list>
#include <memory>
#include <string>

#include "ceng/utils/rect/point.h"
#include "quillo_full/drawing/cmousepath.h"
#include "quillo_full/gameplay/iplayback.h"

namespace ceng {
class CXmlFileSys;
}

namespace quillo {

/// The largest recording's running text file read, in bytes (16 MiB): a long session writes
/// a few hundred bytes a stroke. The recorder writes no more than this into it.
constexpr size_t max_running_file_bytes = size_t( 16 ) << 20;

/// Replays a play recording step by step: taps and strokes go to the mouse controller,
/// restarts and level changes to the "Game" task on the application console. Reads the
/// recorder's temporary text file ("...tmp") or a "Playback" XML recording ("...xml").
/// Attached to a gameplay, it is given the mouse controller and the gameplay loads the level
/// the recording names. Engine thread only.
class CPlaybackPlayer : public IPlayback
{
public:
    /// The action codes of recordings.
    enum Action
    {
        action_right_tap = 1,
        action_stroke = 2,
        action_level_change = 3,
        action_left_tap = 4,
        action_restart = 5
    };

    /// One recorded action: tick, code, position (screen pixels) and its stroke (owned; null
    /// when it has none).
    struct PlaybackData
    {
        unsigned int time = 0;
        int action = 0;
        ceng::CPoint<int> position;
        std::unique_ptr<CMousePath> stroke;
        /// After a read: the number that was present but not a whole number in its range,
        /// and why ("step \"-1\" is not a whole number of steps from 0 up"; "" when none
        /// was); the player skips such a record.
        std::string badNumber;

        /// Deletes the stroke.
        void Free() { stroke.reset(); }
        /// Attributes "time" and "action", child "Position" ("x", "y") and, with a stroke,
        /// child "MousePath". Reading always starts a stroke and drops it again when it is
        /// empty or missing.
        void Serialize( ceng::CXmlFileSys* fs );
    };

    CPlaybackPlayer();
    ~CPlaybackPlayer() override;
    CPlaybackPlayer( const CPlaybackPlayer& ) = delete;
    CPlaybackPlayer& operator=( const CPlaybackPlayer& ) = delete;

    /// False: a player.
    bool IsRecording() const override { return false; }
    /// The level file of the recording ("" until one is loaded).
    std::string GetLevel() const override { return myLevel; }
    /// One gameplay step: tick + 1, then every queued action whose time is at most the tick,
    /// in queue order.
    void Update() override;

    /// A name ending in "tmp" is read by LoadFromTmp; one ending in "xml" as a "Playback"
    /// document: the player's copy when one was saved (see ceng::XmlSavedCopyOrName), else by
    /// the resource-path rules. Anything else, or a file that cannot be read, loads nothing.
    void LoadFromFile( const std::string& name );
    /// Reads the recorder's text file from the player's folder (ceng::XmlSavePath): the level
    /// line, then "action|time|x|y|stroke file" lines until one has fewer than four pieces.
    /// Blank lines are skipped; a line whose four numbers are not all whole numbers that fit
    /// (see ceng::TryCastWholeString), or whose stroke file is absolute or climbs out with
    /// "..", is skipped with a "[WARNING]". The queue is then sorted by time, keeping the
    /// order of equal times. An empty first line, or an absolute level name, loads nothing;
    /// so does, with a "[WARNING]", a file that is no regular file, is larger than 16 MiB or
    /// lies outside the player's folder once links are followed.
    void LoadFromTmp( const std::string& name );
    /// Reads or writes the "Playback" document: child "Level", then one "PlaybackData" per
    /// record in queue order. Reading empties the queue and keeps document order; a record
    /// whose "time" or "action" is there but not a whole number is left out with a
    /// "[WARNING]", and an absolute level name (or one with "..") is refused likewise.
    void Serialize( ceng::CXmlFileSys* fs );
    /// Performs one record on the mouse controller (nothing without one): a tap is a move to
    /// its position and a press and release of button 4 (code 1) or 1 (code 4); a stroke is
    /// added as if drawn (skipped with a "[WARNING]" when it has no points); codes 3 and 5
    /// execute "Game::LoadNextLevel()" and "Game::Reset()". Other codes do nothing.
    void DoAction( const PlaybackData& record );

    /// The records not yet performed, in replay order.
    const std::list<PlaybackData>& GetQueue() const { return myQueue; }

private:
    std::list<PlaybackData> myQueue;
    std::string myLevel;
};

} // namespace quillo

#endif
