#ifndef CENG_UTILS_WORK_WORKMETER_H
#define CENG_UTILS_WORK_WORKMETER_H

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ceng/utils/logger/logsubject.h"

namespace ceng {

// Content (a level and its scripts) makes the engine work in ways its authors never counted:
// a command that shows one element may build a thousand sprites, a name may cost a dozen
// file-system calls. So the engine parts that do the work charge it themselves, to the meter
// of the content they work for, whatever command asked for it.

/// The kinds of work an engine part charges, each in its own unit.
enum class EWork
{
    sprite,      ///< a sprite made (one)
    animator,    ///< an animation, slide or fade started (one)
    file_call,   ///< a file-system call: a look at a file, an open, a link followed (one)
    parse_bytes, ///< bytes of a file read and parsed
    log_line,    ///< a line written to the log (one)
    own_line,    ///< a console line an object of the content runs on its own, outside the content's lines (its characters)
};

/// What content draws before the rest of its drawing in each frame: what the player plays
/// with, so that a frame past the content's bound leaves out its scenery instead.
class IDrawnFirst
{
public:
    virtual ~IDrawnFirst() = default;

    /// The pixels drawing it in the frame being drawn would fill, measured without drawing.
    virtual size_t MeasureFrameFill() = 0;
    /// Whether it is drawn in the frame being drawn: its fill was counted (true) or did not fit.
    virtual void AdmitToFrame( bool admitted ) = 0;
};

class CDrawnShare;

/// The screen area content's shown sprites cover, in pixels of the screen, against the most
/// they may cover at once: drawing costs fill, and each pixel a frame draws is paid every frame.
/// Each shown sprite holds a share of it (CDrawnShare); each quad drawn onto the screen for the
/// content is also counted against the same bound in the frame, as the camera shows it
/// (ceng::CFillScope). Engine thread only.
///
/// The rule (Decide, the one place it is decided):
/// - A share is held whole or not at all; only a held share is drawn.
/// - The shares stand in one order: ranked ones by rank (what the content draws first), then
///   the rest; each group in the order shown.
/// - A frame's changes are decided together, once, as the frame looks at what is held, each
///   share by what it covers then against what it held at the last decision, whatever it did
///   in between:
///   1. what shrank or went gives room back first (what shrank holds its new size); held shares
///      that did not change keep their room;
///   2. then, in order, each held share that grew and each claim takes its whole size from the
///      room left, what it held counted, or holds nothing and waits; a claim short of room
///      first has the held shares after it in the order give theirs up, the last first, as
///      far as it needs, but only when it then fits;
///   3. then each waiting share, in order, takes its whole size where it fits.
/// - A claim is the one exception to "held and unchanged shares keep their room": a share given
///   a new rank while it does not hold claims its room once, at the first decision it is shown
///   in. So nothing that grows takes room another holds, and after each decision no waiting
///   share fits in the room left.
class CDrawnArea
{
public:
    /// What drawing a sprite costs besides its pixels, in pixels: a draw's setup is paid
    /// however small the sprite (a thousand small sprites cost twice what a few large ones of
    /// their area do; docs/developing.md).
    static constexpr size_t pixels_per_sprite = 1024;

    /// Covers nothing; bound in pixels; owner names the content in the warning.
    CDrawnArea( size_t bound, CLogSubject owner ) : myBound( bound ), myOwner( std::move( owner ) ) {}
    CDrawnArea( const CDrawnArea& ) = delete;
    CDrawnArea& operator=( const CDrawnArea& ) = delete;

    /// The pixels the held shares cover now (the changes decided first, when any wait).
    size_t GetCovered()
    {
        Settle();
        return myCovered;
    }
    /// How many times changes were decided (Decide): at most once a frame, as what is held is
    /// next looked at, however many changes came before; not at all when none asks for it.
    unsigned long GetReadmissions() const { return myReadmissions; }
    /// Names the content in the warning from now on.
    void SetOwner( const CLogSubject& owner ) { myOwner = owner; }

    /// A frame begins to be drawn: each content's fill in it counts from nothing.
    static void StartFrame() { ++theFrame; }
    /// Whether the content's count of the frame being drawn has begun (CountFrame).
    bool IsFrameBegun() const { return myFrame == theFrame; }
    /// Begins the content's count of the frame being drawn, once a frame; zoom is what the
    /// frame's camera multiplies a quad's area by. Where what the shares hold, so grown, could
    /// pass the bound, the held ranked shares (what the content draws first) are measured in
    /// rank order and admitted while the frame's fill stays under the bound, each one past it
    /// refused with the one warning; otherwise the whole frame fits and nothing is measured
    /// (IsFirstMeasured).
    void CountFrame( double zoom );
    /// Whether what the content draws first was measured and admitted in the frame being drawn;
    /// false when it is counted as it is drawn, as the rest is.
    bool IsFirstMeasured() const { return myFirstMeasured; }
    /// Whether the frame being drawn shows no quad larger than it is (no zoom past 1): each
    /// shown sprite then fills at most the share it holds.
    bool IsFrameUnzoomed() const { return myFrameZoom <= 1.0; }
    /// Counts pixels drawn in the frame (after CountFrame, which its caller runs) and true when
    /// the frame's fill stays under the bound; false otherwise (the quad is not drawn in this
    /// frame), the first time, of this or a share's, with the one warning.
    bool FillFrame( size_t pixels )
    {
        if( pixels > myBound - myFrameFill )
            return Refuse();
        myFrameFill += pixels;
        return true;
    }
    /// The pixels the content has drawn in the frame being drawn (or last drawn).
    size_t GetFrameFill() const { return myFrame == theFrame ? myFrameFill : 0; }

private:
    friend class CDrawnShare;

    // Where a share stands in the order: ranked ones by rank, then the rest, each group in the
    // order they were shown.
    using CPlace = std::pair<size_t, unsigned long long>;
    using CShares = std::map<CPlace, CDrawnShare*>;

    // Refuses pixels past the bound, saying so once.
    bool Refuse();
    // A share shown, or changed to cover pixels (more than 0), for the next decision.
    void Change( CDrawnShare& share, size_t pixels );
    // A share given a new rank: one that does not hold claims its room.
    void Rerank( CDrawnShare& share, size_t rank );
    // A share hidden or gone: out of the order, what it held given back at the next decision.
    void Release( CDrawnShare& share );
    // Decides what changed since the last decision, once, when something did.
    void Settle()
    {
        if( myDue )
            Decide();
    }
    // The rule, its three steps in turn.
    void Decide();
    // A claim short of needed pixels at place: the held shares after it give up what they
    // hold, the last first, as far as needed, when together they can. Returns the pixels
    // given up: 0 when they cannot.
    size_t GiveWay( const CPlace& place, size_t needed );
    // The group a shown share stands in: held (it holds more than 0), claiming or waiting.
    CShares& GroupOf( const CDrawnShare& share );
    // A shown share decided: it holds holds pixels (0: it waits) and claims no more; it moves
    // to its group.
    void Decided( CDrawnShare& share, size_t holds );

    static inline unsigned long theFrame = 0;
    size_t myBound;
    CLogSubject myOwner;
    // What the held shares cover, as last decided.
    size_t myCovered = 0;
    unsigned long myFrame = 0;
    size_t myFrameFill = 0;
    double myFrameZoom = 1.0;
    bool myFirstMeasured = false;
    bool myBoundSaid = false;
    // Something changed since the last decision.
    bool myDue = false;
    unsigned long myReadmissions = 0;
    // The shown shares by place, in their groups: a share is found by its place, and a
    // decision walks the held and the claims once, and what waits while room is left.
    CShares myHeld;
    CShares myClaims;
    CShares myWaiting;
    unsigned long long myShown = 0;
    // A decision's second step: the grown and the claims in order (kept for its capacity).
    std::vector<CDrawnShare*> myTurns;
};

/// One shown thing's share of its content's drawn area (a sprite's): the pixels it covers,
/// held whole while they fit, by the area's rule (CDrawnArea).
class CDrawnShare
{
public:
    /// Covers nothing in area, which outlives it; unranked.
    explicit CDrawnShare( CDrawnArea& area ) : myArea( area ) {}
    /// Gives back what it holds.
    ~CDrawnShare();
    CDrawnShare( const CDrawnShare& ) = delete;
    CDrawnShare& operator=( const CDrawnShare& ) = delete;

    /// Covers pixels from now on (0 when not shown), held where they fit; otherwise nothing is
    /// held, with the area's one warning, until room comes back. The same pixels again (an
    /// animation's next frame of its size) change nothing.
    void Cover( size_t pixels );
    /// Ranks it (a lower rank first), measured by first in the frames that measure what is
    /// drawn first (CDrawnArea::CountFrame); first is not owned and is to live as long as the
    /// share does (the area may measure through it until the share is destroyed). A new
    /// rank given while it does not hold claims its room at the next decision it is shown in;
    /// the same rank again changes nothing.
    void Rank( size_t rank, IDrawnFirst& first );
    /// Whether what it covers is held (true while it covers nothing); the changes are decided
    /// first, when any wait.
    bool IsHeld() const
    {
        myArea.Settle();
        return myHolds == myPixels;
    }
    /// The pixels it covers (held or not).
    size_t GetPixels() const { return myPixels; }

private:
    friend class CDrawnArea;

    static constexpr size_t unranked = static_cast<size_t>( -1 );

    CDrawnArea& myArea;
    // What it covers (0: not shown), and what it held at the last decision (0: it waits).
    size_t myPixels = 0;
    size_t myHolds = 0;
    // Given a new rank while it did not hold, and not yet decided while shown.
    bool myClaims = false;
    IDrawnFirst* myFirst = nullptr;
    CDrawnArea::CPlace myPlace{ unranked, 0 };
};

/// What content's work is charged to while a CWorkScope is open on the engine thread.
class IWorkMeter
{
public:
    virtual ~IWorkMeter() = default;

    /// Charges count units of work. False when the content's budget is spent: the part then
    /// leaves the work undone (and the content's lines stop, as the meter's owner decides).
    virtual bool ChargeWork( EWork work, size_t count ) = 0;

    /// True once the content's budget is spent: what a part has begun is then to be left
    /// unfinished. Charges nothing.
    virtual bool HasRefused() const = 0;

    /// A counter of the content's live sprites that a sprite holds while it lives, or null
    /// when the content has as many as it may: the sprite is then not made. The meter says
    /// the refusal (once for its content).
    virtual std::shared_ptr<size_t> TakeLiveSprite() = 0;

    /// The area the content's shown sprites cover, which a sprite it makes holds while it
    /// lives; null when the content's drawing is not bounded.
    virtual std::shared_ptr<CDrawnArea> GetDrawnArea() { return nullptr; }

    /// Whether the log line (ending in "\n") is to be written: false for a line the content
    /// has caused already since its load began, which the meter counts for its summary.
    virtual bool AdmitLogLine( const std::string& line ) = 0;
};

/// Charges the work done on this thread to the meter while it lives; a null meter charges
/// nothing (what content asks of the game for itself, such as a menu, is the game's). A scope
/// opened inside another charges its own meter until it closes.
class CWorkScope
{
public:
    explicit CWorkScope( IWorkMeter* meter );
    ~CWorkScope();
    CWorkScope( const CWorkScope& ) = delete;
    CWorkScope& operator=( const CWorkScope& ) = delete;

private:
    IWorkMeter* myOuter;
};

/// The meter open on this thread, or null outside a scope.
IWorkMeter* OpenWorkMeter();

/// What a part asks before it does work: true outside a scope, else the open meter's
/// ChargeWork( work, count ).
bool WorkAllows( EWork work, size_t count = 1 );

/// Whether the open meter has refused work (HasRefused); false outside a scope. A part that
/// did work in pieces asks this before it keeps what the pieces made.
bool WorkRefused();

/// One live sprite of the open meter's content, counted while this lives. Outside a scope it
/// counts nothing and is always taken.
class CLiveSprite
{
public:
    /// Counts one sprite more, unless the content has as many as it may (IsTaken false).
    CLiveSprite();
    ~CLiveSprite();
    CLiveSprite( const CLiveSprite& ) = delete;
    CLiveSprite& operator=( const CLiveSprite& ) = delete;

    /// False when the content's bound refused the sprite: it is not to be made.
    bool IsTaken() const { return myTaken; }

private:
    std::shared_ptr<size_t> myCounter;
    bool myTaken;
};

} // namespace ceng

#endif
