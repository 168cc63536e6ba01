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
/// Each shown sprite holds its share (CDrawnShare) as it is shown or grows and gives it back as
/// it shrinks, is hidden or dies; each quad drawn onto the screen for the content is counted
/// against the same bound in the frame, as the camera shows it (ceng::CFillScope). What the
/// content draws first (a ranked share, PutFirst) is admitted before the rest in both, in rank
/// order, whenever it is ranked. Of the rest, what is drawn stays drawn while the room allows,
/// and what waits (shown late, or grown past the room) takes only the room left, in the order
/// shown: an animation at the bound never takes the room of what stands beside it. Engine
/// thread only.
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

    /// The pixels the shares held cover now (admitted anew first when that is due).
    size_t GetCovered()
    {
        Settle();
        return myCovered;
    }
    /// How many times every share was admitted anew: a change that asks for it (a ranked share
    /// that needs room, room given back or an order changed while a share waits) only marks it
    /// due, and it is done as what is held is next looked at (a frame's draw), once however
    /// many changes came before.
    unsigned long GetReadmissions() const { return myReadmissions; }
    /// Names the content in the warning from now on.
    void SetOwner( const CLogSubject& owner ) { myOwner = owner; }

    /// A frame begins to be drawn: each content's fill in it counts from nothing.
    static void StartFrame() { ++theFrame; }
    /// Whether the content's count of the frame being drawn has begun (CountFrame).
    bool IsFrameBegun() const { return myFrame == theFrame; }
    /// Begins the content's count of the frame being drawn, once a frame; zoom is what the
    /// frame's camera multiplies a quad's area by. Where what the shares hold, so grown, could
    /// pass the bound, what it draws first (PutFirst) is measured in rank order and admitted
    /// while the frame's fill stays under the bound, each one past it refused with the one
    /// warning; otherwise the whole frame fits and nothing is measured (IsFirstMeasured).
    void CountFrame( double zoom );
    /// Whether what the content draws first was measured and admitted in the frame being drawn;
    /// false when it is counted as it is drawn, as the rest is.
    bool IsFirstMeasured() const { return myFirstMeasured; }
    /// Whether the frame being drawn shows no quad larger than it is (no zoom past 1): each
    /// shown sprite then fills at most the share it holds.
    bool IsFrameUnzoomed() const { return myFrameZoom <= 1.0; }
    /// Counts pixels drawn in the frame (after CountFrame, which its caller runs) and true when the frame's fill stays
    /// under the bound; false otherwise (the quad is not drawn in this frame), the first time,
    /// of this or a share's, with the one warning.
    bool FillFrame( size_t pixels )
    {
        if( pixels > myBound - myFrameFill )
            return Refuse();
        myFrameFill += pixels;
        return true;
    }
    /// The pixels the content has drawn in the frame being drawn (or last drawn).
    size_t GetFrameFill() const { return myFrame == theFrame ? myFrameFill : 0; }

    /// Counts first in each frame (CountFrame) after what a lower rank or the same rank put
    /// before it; nothing when it is counted first already. Not owned: it is dropped before
    /// it dies.
    void PutFirst( IDrawnFirst* first, size_t rank );
    /// Counts it first no more; nothing when it was not put.
    void DropFirst( IDrawnFirst* first );

private:
    friend class CDrawnShare;

    // Where a share stands among the shares: ranked ones by rank, then the rest, each group in
    // the order they were shown.
    using CPlace = std::pair<size_t, unsigned long long>;

    // Refuses pixels past the bound, saying so once.
    bool Refuse();
    // Admits every share anew: the ranked in rank order; then what the rest held, as far as
    // the room allows; then their growth, from the room left; then what waits, from what is
    // left; each step in the shares' order. The one warning for any left out.
    void Readmit();
    // Readmits when a change asked for it since the last time.
    void Settle()
    {
        if( myReadmitDue )
            Readmit();
    }
    // Decides the share after a change of what it covers, as Readmit would for that change
    // alone: it holds it where the room left (and its own) allows; otherwise a ranked one asks
    // for the room of those after it and one of the rest waits. Left to the look due, if one is.
    void Admit( CDrawnShare& share );
    // Gives back what the share holds (what waits is admitted anew at the next look, as it may
    // fit now), or ends its wait.
    void Release( CDrawnShare& share );

    static inline unsigned long theFrame = 0;
    size_t myBound;
    CLogSubject myOwner;
    size_t myCovered = 0;
    unsigned long myFrame = 0;
    size_t myFrameFill = 0;
    double myFrameZoom = 1.0;
    bool myFirstMeasured = false;
    bool myBoundSaid = false;
    // The shares that hold nothing, waiting for room.
    size_t myWaiting = 0;
    bool myReadmitDue = false;
    unsigned long myReadmissions = 0;
    // By rank, ascending.
    std::vector<std::pair<size_t, IDrawnFirst*> > myFirst;
    // The shares that cover pixels, held or not, by place.
    std::map<CPlace, CDrawnShare*> myShares;
    unsigned long long myShown = 0;
};

/// One shown thing's share of its content's drawn area (a sprite's): the pixels it covers,
/// held while they fit. A share of the rest keeps its hold while it does not grow past the
/// room left, and waits as a whole when it does; a ranked one (what the content draws first)
/// comes before every share of a higher rank and the rest, which lose their hold where it
/// needs the room and are not drawn until room comes back for them (what waits is admitted
/// anew, in order, as it does).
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
    /// Admitted before the rest of its content and after lower ranks from now on; a share not
    /// held takes its room where the rest hold it as soon as the area is looked at.
    void Rank( size_t rank );
    /// Whether it was given rank (Rank).
    bool IsRanked( size_t rank ) const { return myPlace.first == rank; }
    /// Whether what it covers is held (true while it covers nothing); the area admits anew
    /// first when that is due.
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

    // Takes its place among the area's shares, when it has none.
    void Enter();
    // Gives back what it holds and leaves the area's shares.
    void Leave();

    CDrawnArea& myArea;
    size_t myPixels = 0;
    // What it holds of the area: its pixels, or what it held before a change the look due
    // has yet to decide; 0 while it waits.
    size_t myHolds = 0;
    bool myEntered = false;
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
