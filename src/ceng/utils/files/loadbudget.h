#ifndef CENG_UTILS_FILES_LOADBUDGET_H
#define CENG_UTILS_FILES_LOADBUDGET_H

#include <cstddef>
#include <set>
#include <string>

namespace ceng {

// Each file a level names is bounded on its own, but a level may name hundreds of them. A
// budget bounds what one owner's files (a level's: its pictures, brushes and XML files, and
// those of the files they name) make the game hold in all. The loaders charge it while a
// CLoadBudgetScope is open on their thread; outside one nothing is charged, so the title,
// the map and the menus load what they need whatever a level took.

/// The bytes one owner's files may make the game hold. Engine thread only.
class CLoadBudget
{
public:
    /// A budget of maxBytes, owned by nobody until Reset names its owner.
    explicit CLoadBudget( size_t maxBytes );

    /// Starts over for a new load: nothing charged, no file known, no refusal said. owner
    /// names it in the refusal ("Level \"data/levels/level01.xml\"").
    void Reset( const std::string& owner );

    /// Charges the file's bytes, the first time the file is named since Reset (a file named
    /// again, shown again or read again costs nothing more). False, with nothing charged, when
    /// they would take the total past the bound: the first such file of a load is named in
    /// "[WARNING] <owner>: the file \"<file>\" is not loaded: the files it names would hold
    /// more than <bound> bytes in all.", later ones silently. A refused file stays refused
    /// until Reset.
    bool Charge( const std::string& file, size_t bytes );

    /// Bytes charged since Reset.
    size_t GetChargedBytes() const { return myChargedBytes; }
    size_t GetMaxBytes() const { return myMaxBytes; }

private:
    std::string myOwner;
    size_t myMaxBytes;
    size_t myChargedBytes = 0;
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

/// What a loader asks before it holds a file's bytes: true outside a scope, else the open
/// budget's Charge( file, bytes ).
bool LoadBudgetAllows( const std::string& file, size_t bytes );

} // namespace ceng

#endif
