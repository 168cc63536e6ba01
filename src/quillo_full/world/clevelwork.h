#ifndef QUILLO_WORLD_CLEVELWORK_H
#define QUILLO_WORLD_CLEVELWORK_H

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ceng/designpatterns/singleton.h"
#include "ceng/utils/work/workmeter.h"

namespace quillo {

/// What each kind of work costs a level's line, in console calls (max_script_calls_per_step
/// a step): measured against a one-command line, so that a step's calls stay about a third
/// of a frame whatever the work. A sprite made from a sprite file's entry (its element read,
/// its picture found in the texture cache, its place on the screen layer) costs 16 to 20 calls'
/// time in a Release build, a movie bar (made, resized to its own surface, and the last one
/// let go) about 34; an animator started and let go about 5.
constexpr size_t calls_per_sprite = 32;
constexpr size_t calls_per_animator = 6;
/// A file-system call (a look at a file or folder, an open, a link followed) takes 2 to 3 us
/// in a Release build, as much as four or five one-command calls, and what is done around it
/// (the names built, the answers kept) as much again: first looks at new names cost about
/// 0.4 us a charged call, a step of them 4 ms at most.
constexpr size_t calls_per_file_call = 8;
/// Parsing XML is charged in bytes, each line and each element, attribute and end tag counting
/// as more (ceng::xml_line_work_bytes, ceng::xml_part_work_bytes): measured (Release, a busy
/// machine) at 0.1 to 4.5 ns a byte so counted, a tag of thousands of attributes the slowest,
/// the game's levels 1 to 1.8.
constexpr size_t parse_bytes_per_call = 128;
constexpr size_t calls_per_log_line = 8;

/// The most sprites a level's load and lines may keep alive at once. The game's busiest
/// level keeps 21 (level 48); a level at every bound on its records (bodies, rope pieces,
/// stars, pins, wall pins, elements) about 3,500. Past this a sprite is not made, with one
/// warning naming the level.
constexpr size_t max_level_sprites = 10000;
/// The most screen pixels a level's own shown sprites may cover at once (its picture, elements,
/// bodies' pictures, texts; not the ball, stars, ground or the game's menus), six screens of
/// 480 x 320: each is drawn every frame. The game's levels, every element shown at once, cover
/// under half of it (LevelDrawnArea); past it a sprite is not drawn, with one warning naming
/// the level.
constexpr size_t max_level_drawn_px = 6 * 480 * 320;
/// The most different lines a level may write to the log in one load; later ones are only
/// counted, and told in one line at the level's end.
constexpr size_t max_level_log_lines = 1000;

/// The meter of the level being played: the engine parts charge it the work they do while it
/// is open (ceng::CWorkScope), during the level's load and while its lines run. Work done by a
/// line costs the step's calls (CLevelConsole); the load's work is bounded by the load's own
/// limits. Sprites count against max_level_sprites while they live, and a log line the
/// level causes is written once a load, its repeats counted and told at the level's end.
/// Process-wide and never deleted, as the sprites that hold its counter may outlive a level.
/// Engine thread only.
class CLevelWork : public ceng::IWorkMeter, public ceng::CStaticSingleton<CLevelWork>
{
public:
    /// A new level (its world is cleared): the last level's repeated lines are told, then
    /// sprites and lines count from nothing.
    void StartLevel();
    /// Names the level in the meter's warnings ("Level \"data/levels/level01.xml\"").
    void SetOwner( const std::string& owner );
    /// Tells each line the level repeated, "<line> (and N more like this)", and how many
    /// lines past max_level_log_lines were not written; then counts lines anew.
    void TellRepeats();

    /// The level's live sprites.
    size_t GetLiveSprites() const { return *myLiveSprites; }

    bool ChargeWork( ceng::EWork work, size_t count ) override;
    std::shared_ptr<size_t> TakeLiveSprite() override;
    std::shared_ptr<ceng::CDrawnArea> GetDrawnArea() override { return myDrawnArea; }
    bool AdmitLogLine( const std::string& line ) override;

private:
    friend class ceng::CStaticSingleton<CLevelWork>;
    CLevelWork() = default;

    std::string myOwner = "Level";
    std::shared_ptr<size_t> myLiveSprites = std::make_shared<size_t>( 0 );
    bool mySpriteBoundSaid = false;
    std::shared_ptr<ceng::CDrawnArea> myDrawnArea = std::make_shared<ceng::CDrawnArea>( max_level_drawn_px, myOwner );
    // Each line the level caused this load, by its text, and how often it came again.
    std::unordered_map<std::string, size_t> myLogLines;
    std::vector<std::string> myRepeatedInOrder;
    size_t myLinesLeftOut = 0;
};

} // namespace quillo

#endif
