#ifndef CENG_UTILS_FILES_LOADBUDGET_H
#define CENG_UTILS_FILES_LOADBUDGET_H

#include <cstddef>
#include <limits>
#include <set>
#include <string>

#include "ceng/utils/logger/logsubject.h"

namespace ceng {

// Each file a level names is bounded on its own, but a level may name hundreds of them. A
// budget bounds what one owner's files (a level's: its pictures, brushes and XML files, and
// those of the files they name) make the game hold in all. The loaders charge it while a
// CLoadBudgetScope is open on their thread; outside one nothing is charged, so the title,
// the map and the menus load what they need whatever a level took. The game's own data
// (IsGameDataPath) is never charged, whoever names it, but for its pictures: a level may name
// every picture the game has, so those it names are charged as its own are, save those the
// game itself holds already for the screen, which it shares at no charge. The same budget
// bounds the painting its drawings cost: the pixels of stroke they paint in all, the drawings
// read and the surfaces they are painted into.

/// The bytes one owner's files and drawing surfaces may make the game hold, the stroke its
/// drawings may paint and how many drawings it may read. Engine thread only.
class CLoadBudget
{
public:
    /// A budget of maxBytes of files, maxStrokePx pixels of stroke, maxDrawings drawings,
    /// maxSurfaceBytes of drawing surfaces and maxAnimationParts animations and frames (the
    /// last four unbounded by default), owned by nobody until Reset names its owner.
    explicit CLoadBudget( size_t maxBytes, double maxStrokePx = std::numeric_limits<double>::infinity(),
                          size_t maxDrawings = std::numeric_limits<size_t>::max(),
                          size_t maxSurfaceBytes = std::numeric_limits<size_t>::max(),
                          size_t maxAnimationParts = std::numeric_limits<size_t>::max() );

    /// Starts over for a new load: nothing charged, no file or drawing known, no refusal said. owner
    /// names it in the refusals ("Level \"data/levels/level01.xml\"").
    void Reset( const CLogSubject& owner );

    /// Charges the file's bytes, the first time the file is named since Reset (a file named
    /// again, shown again or read again costs nothing more). False, with nothing charged, when
    /// they would take the total past the bound: the first such file of a load is named in
    /// "[WARNING] <owner>: the file \"<file>\" is not loaded: the files it names would hold
    /// more than <bound> bytes in all.", later ones silently. A refused file stays refused
    /// until Reset.
    bool Charge( const std::string& file, size_t bytes );

    /// What a file not yet charged may still be charged, in bytes: 0 for a refused file, the
    /// largest size_t for a file charged already (it costs nothing more).
    size_t BytesLeftFor( const std::string& file ) const;

    /// Charges a surface content paints into (a drawing's), held while content plays: bytes,
    /// each time, as a picture file's are charged the first time, against maxSurfaceBytes.
    /// False, with nothing charged, when they would take the surfaces' total past it: the
    /// first such refusal of a load names it ("[WARNING] <owner>: <what> is not made: its
    /// drawings' surfaces would hold more than <bound> bytes in all."), later ones are silent.
    bool ChargeSurface( const std::string& what, size_t bytes );

    /// Charges the animations and frames a sprite's read makes (CAnimationSet), each time they
    /// are made, against maxAnimationParts. False, with nothing charged, when they would take
    /// the total past it: the first such refusal of a load says "[WARNING] <owner>: its sprite
    /// files would make more than <bound> animations and frames in all; the sprites past it
    /// are not made.", later ones are silent.
    bool ChargeAnimations( size_t parts );

    /// Counts one drawing read (each is read with its brush and painted). False from the first
    /// past maxDrawings on, the first refusal saying "[WARNING] <owner>: it holds more than
    /// <bound> drawings; the later ones are left out."
    bool ChargeDrawing();

    /// Charges a drawing's stroke (pixels along its points). False, with nothing charged, when
    /// it would take the total past the bound, and for every drawing after the first refused
    /// since Reset, so that which drawings show does not depend on their lengths; the first
    /// refusal says "[WARNING] <owner>: its drawings would paint more than <bound> pixels of
    /// stroke in all; the drawing that passes it and every later one are left out."
    bool ChargeStroke( double lengthPx );

    /// Bytes charged since Reset.
    size_t GetChargedBytes() const { return myChargedBytes; }
    size_t GetMaxBytes() const { return myMaxBytes; }
    /// Pixels of stroke charged since Reset, and the drawings refused since then.
    double GetChargedStrokePx() const { return myChargedStrokePx; }
    double GetMaxStrokePx() const { return myMaxStrokePx; }
    size_t GetRefusedStrokes() const { return myRefusedStrokes; }
    /// Bytes of surfaces charged since Reset.
    size_t GetSurfaceBytes() const { return mySurfaceBytes; }
    /// Drawings counted since Reset, refused ones too.
    size_t GetDrawings() const { return myDrawings; }
    /// Animations and frames charged since Reset.
    size_t GetAnimationParts() const { return myAnimationParts; }

private:
    CLogSubject myOwner{ "" };
    size_t myMaxBytes;
    double myMaxStrokePx;
    size_t myMaxDrawings;
    size_t myDrawings = 0;
    size_t myMaxSurfaceBytes;
    size_t mySurfaceBytes = 0;
    bool mySurfaceRefusalSaid = false;
    size_t myMaxAnimationParts;
    size_t myAnimationParts = 0;
    bool myAnimationRefusalSaid = false;
    size_t myChargedBytes = 0;
    double myChargedStrokePx = 0.0;
    size_t myRefusedStrokes = 0;
    bool myRefusalSaid = false;
    std::set<std::string> myCharged;
    std::set<std::string> myRefused;
};

/// Charges the loads made on this thread to the budget while it lives, or nothing for a null
/// budget (what a level's line opens for the game, such as its menu, is the game's); a scope
/// opened inside another charges its own budget until it closes.
class CLoadBudgetScope
{
public:
    explicit CLoadBudgetScope( CLoadBudget* budget );
    ~CLoadBudgetScope();
    CLoadBudgetScope( const CLoadBudgetScope& ) = delete;
    CLoadBudgetScope& operator=( const CLoadBudgetScope& ) = delete;

private:
    CLoadBudget* myOuter;
};

/// What a loader asks before it holds a file's bytes: true outside a scope and for a file of
/// the game's data (IsGameDataPath: the game's own, whoever names it), else the open budget's
/// Charge( file, bytes ).
bool LoadBudgetAllows( const std::string& file, size_t bytes );

/// What the texture cache asks before it holds a picture file's bytes: true outside a scope,
/// and for a picture of the game's data (IsGameDataPath) the game itself holds already for the
/// screen (heldByGame: its texture has a user that loaded it outside any scope, the menus',
/// the map's), which costs the load nothing more; else the open budget's Charge( file, bytes ),
/// whether the file is the game's or not.
bool LoadBudgetAllowsPicture( const std::string& file, size_t bytes, bool heldByGame );

/// True while a scope with a budget is open on this thread: what is loaded now is charged to
/// some content, not the game's own.
bool LoadBudgetIsOpen();

/// What a loader may still charge for the file before it reads it, so that it can stop a
/// read that would pass the bound: the largest size_t outside a scope and for a file of the
/// game's data, else the open budget's BytesLeftFor( file ).
size_t LoadBudgetBytesLeftFor( const std::string& file );

/// What a painter asks before it makes a surface of bytes for content (what names it in the
/// refusal: "a drawing of 1000 x 20 pixels"): true outside a scope, else the open budget's
/// ChargeSurface( what, bytes ).
bool LoadBudgetAllowsSurface( const std::string& what, size_t bytes );

/// What a sprite's read asks before it keeps the animations and frames it made: true outside
/// a scope, else the open budget's ChargeAnimations( parts ).
bool LoadBudgetAllowsAnimations( size_t parts );

/// What a reader asks before it reads a drawing: true outside a scope, else the open budget's
/// ChargeDrawing().
bool LoadBudgetAllowsDrawing();

/// What a reader asks before it keeps a drawing that will be painted: true outside a scope,
/// else the open budget's ChargeStroke( lengthPx ).
bool LoadBudgetAllowsStroke( double lengthPx );

/// Drawings the open budget has refused since its Reset (0 outside a scope): a reader tells
/// from its change whether the drawing of a record it read was left out.
size_t LoadBudgetRefusedStrokes();

} // namespace ceng

#endif
