#ifndef CENG_UTILS_WORK_WORKMETER_H
#define CENG_UTILS_WORK_WORKMETER_H

#include <cstddef>
#include <memory>
#include <string>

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
