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
/// a step): each is set from what the work costs cold (a new sprite made and let go, a new name
/// looked up, a file read and parsed for the first time, a new log line), measured against a
/// one-command call, so that a step spent on any one kind costs no more than a step of plain
/// calls. The figures, and how they are measured, are in docs/developing.md.
/// A sprite: made from a sprite file's entry (its picture found in the texture cache, its
/// place on the screen layer) and let go later.
constexpr size_t calls_per_sprite = 48;
/// An animation, slide or fade started, updated and let go.
constexpr size_t calls_per_animator = 8;
/// A file-system call (a look at a file or folder, an open, a link followed), with what is
/// done around it: the names built, the answers kept.
constexpr size_t calls_per_file_call = 8;
/// Bytes of XML parsed for one call: its bytes, each line and each element, attribute and end
/// tag counting as more (ceng::xml_line_work_bytes, ceng::xml_part_work_bytes).
constexpr size_t parse_bytes_per_call = 128;
/// A log line written (its text formatted and handed to every listener).
constexpr size_t calls_per_log_line = 12;

/// The most sprites a level's load and lines may keep alive at once: the game's levels keep a
/// few dozen, a level at every bound on its records (bodies, rope pieces, stars, pins, wall
/// pins, elements) a few thousand (docs/developing.md). Past this a sprite is not made, with
/// one warning naming the level.
constexpr size_t max_level_sprites = 10000;
/// The game's pictures of the ball and the stars, as the editor places them.
constexpr char ball_sprite_file[] = "data/gfx/the_ball.xml";
constexpr char star_sprite_file[] = "data/gfx/collectable.xml";

/// The most screen pixels the sprites a level placed may cover at once, whatever picture they
/// show (its ball, stars, bodies' pictures and drawings, background picture and drawings,
/// elements, texts; not the game's menus, plates or the player's strokes), six screens of 480
/// x 320: each is drawn every frame. The game's levels, every element shown at once, cover
/// under half of it (LevelDrawnArea); past it a sprite is not drawn, with one warning naming
/// the level. Each frame counts every quad the level's sprites draw on the screen against it
/// too, its ball, stars and ground first (CPhysicsTaskImpl::DrawPlayersThingsFirst).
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
    void SetOwner( const ceng::CLogSubject& owner );
    /// The level the meter's warnings name ("Level" before a load names its file).
    const ceng::CLogSubject& GetOwner() const { return myOwner; }
    /// Logs "[WARNING] <owner>: what." about the level loaded or playing.
    void Warn( const std::string& what ) const;
    /// Tells each line the level repeated, "<line> (and N more like this)", and how many
    /// lines past max_level_log_lines were not written; then counts lines anew.
    void TellRepeats();

    /// The level's live sprites.
    size_t GetLiveSprites() const { return *myLiveSprites; }

    /// Keeps one of the level's live sprites for each of the things the player plays with
    /// among records about to be read (its ball and ground among its bodies) while it lives:
    /// the level's other sprites take only what is left beside them, so scenery listed before
    /// those things can never leave them unmade. What none took is given back as it dies.
    class CKeptSprites
    {
    public:
        explicit CKeptSprites( size_t things );
        ~CKeptSprites();
        CKeptSprites( const CKeptSprites& ) = delete;
        CKeptSprites& operator=( const CKeptSprites& ) = delete;

        /// Runs make as the making of the next of those things: its sprites take from what is
        /// kept, leaving one for each thing after it, then from the rest.
        template <class Make>
        void MakeNext( Make make )
        {
            const CMaking making( *this );
            make();
        }

    private:
        class CMaking
        {
        public:
            explicit CMaking( CKeptSprites& kept );
            ~CMaking();
            CMaking( const CMaking& ) = delete;
            CMaking& operator=( const CMaking& ) = delete;
        };

        size_t myLeft;
    };

    bool ChargeWork( ceng::EWork work, size_t count ) override;
    /// True while a level's line runs and the lines have stopped: outside a line nothing is
    /// charged, so nothing is refused.
    bool HasRefused() const override;
    std::shared_ptr<size_t> TakeLiveSprite() override;
    std::shared_ptr<ceng::CDrawnArea> GetDrawnArea() override { return myDrawnArea; }
    bool AdmitLogLine( const std::string& line ) override;

private:
    friend class ceng::CStaticSingleton<CLevelWork>;
    CLevelWork() = default;

    ceng::CLogSubject myOwner{ "Level" };
    std::shared_ptr<size_t> myLiveSprites = std::make_shared<size_t>( 0 );
    // Live sprites kept for the player's things (CKeptSprites): the rest take what is left.
    size_t myKept = 0;
    // While one of them is made, how many stay kept for those after it.
    size_t myKeptForLater = 0;
    bool myMakingKept = false;
    bool mySpriteBoundSaid = false;
    std::shared_ptr<ceng::CDrawnArea> myDrawnArea = std::make_shared<ceng::CDrawnArea>( max_level_drawn_px, myOwner );
    // Each line the level caused this load, by its text, and how often it came again.
    std::unordered_map<std::string, size_t> myLogLines;
    std::vector<std::string> myRepeatedInOrder;
    size_t myLinesLeftOut = 0;
};

} // namespace quillo

#endif
