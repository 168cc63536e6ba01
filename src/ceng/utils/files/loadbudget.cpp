/*
 * Keeps the totals one owner's load may use and sends the loaders' questions to the budget open on
 * the calling thread. CLoadBudgetScope puts a budget into the thread_local theBudget and puts the
 * outer one back on close, so scopes nest. Each LoadBudget* function answers true when no budget
 * is open and otherwise asks the matching method. Reset must come before each load: it zeroes the
 * totals, forgets the charged and refused files and clears the flags that let each warning be said
 * once.
 */
#include "ceng/utils/files/loadbudget.h"

#include "ceng/utils/files/containedfile.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"

namespace ceng {

namespace {

// Loads run on the thread that opened them: the engine's, or a tool's own.
thread_local CLoadBudget* theBudget = nullptr;

} // namespace

// Only the bounds are set here; the totals start at zero from their declarations, and the owner
// stays empty until Reset.
CLoadBudget::CLoadBudget( size_t maxBytes, double maxStrokePx, size_t maxDrawings, size_t maxSurfaceBytes,
                          size_t maxAnimationParts ) :
    myMaxBytes( maxBytes ),
    myMaxStrokePx( maxStrokePx ),
    myMaxDrawings( maxDrawings ),
    myMaxSurfaceBytes( maxSurfaceBytes ),
    myMaxAnimationParts( maxAnimationParts )
{
}

// The bounds survive Reset; only the totals, the file sets and the said-once flags start over.
void CLoadBudget::Reset( const CLogSubject& owner )
{
    myOwner = owner;
    myChargedBytes = 0;
    myChargedStrokePx = 0.0;
    myRefusedStrokes = 0;
    myDrawings = 0;
    mySurfaceBytes = 0;
    mySurfaceRefusalSaid = false;
    myAnimationParts = 0;
    myAnimationRefusalSaid = false;
    myRefusalSaid = false;
    myCharged.clear();
    myRefused.clear();
}

bool CLoadBudget::Charge( const std::string& file, size_t bytes )
{
    // Checked before the bound, so a file already paid for stays allowed even after the total is
    // full.
    if( myCharged.count( file ) != 0 )
        return true;
    // Refused once, refused for the rest of the load: whether a file shows must not depend
    // on which smaller files came before its next naming.
    if( myRefused.count( file ) != 0 )
        return false;
    // Compared against what is left, not charged plus bytes, so a huge size cannot wrap around;
    // charged never exceeds the bound, so the subtraction cannot underflow. Example: bound 100 and
    // charged 90: 20 bytes are refused, 10 bring the total to 100, and after that only zero-byte
    // files pass.
    if( bytes > myMaxBytes - myChargedBytes )
    {
        if( !myRefusalSaid )
            CLog::GetSingletonPtr()->Write( "%s %s: the file %s is not loaded: the files it names would hold "
                                            "more than %zu bytes in all.\n",
                                            warning_prefix, myOwner.Text().c_str(), QuotedFileName( file ).c_str(),
                                            myMaxBytes );
        myRefusalSaid = true;
        myRefused.insert( file );
        return false;
    }
    myChargedBytes += bytes;
    myCharged.insert( file );
    return true;
}

bool CLoadBudget::ChargeSurface( const std::string& what, size_t bytes )
{
    // Nothing remembers what was charged, so the same surface is charged again each time it is
    // made.
    if( bytes > myMaxSurfaceBytes - mySurfaceBytes )
    {
        if( !mySurfaceRefusalSaid )
            CLog::GetSingletonPtr()->Write( "%s %s: %s is not made: its drawings' surfaces would hold more than %zu "
                                            "bytes in all.\n",
                                            warning_prefix, myOwner.Text().c_str(), what.c_str(), myMaxSurfaceBytes );
        mySurfaceRefusalSaid = true;
        return false;
    }
    mySurfaceBytes += bytes;
    return true;
}

bool CLoadBudget::ChargeAnimations( size_t parts )
{
    if( parts > myMaxAnimationParts - myAnimationParts )
    {
        if( !myAnimationRefusalSaid )
            CLog::GetSingletonPtr()->Write( "%s %s: its sprite files would make more than %zu animations and frames in "
                                            "all; the sprites past it are not made.\n",
                                            warning_prefix, myOwner.Text().c_str(), myMaxAnimationParts );
        myAnimationRefusalSaid = true;
        return false;
    }
    myAnimationParts += parts;
    return true;
}

bool CLoadBudget::ChargeDrawing()
{
    // The count rises for refused drawings too, so GetDrawings includes them. With a bound of 2,
    // the third call counts 3 and logs, and the fourth is refused silently.
    if( ++myDrawings <= myMaxDrawings )
        return true;
    if( myDrawings == myMaxDrawings + 1 )
        CLog::GetSingletonPtr()->Write( "%s %s: it holds more than %zu drawings; the later ones are left out.\n",
                                        warning_prefix, myOwner.Text().c_str(), myMaxDrawings );
    return false;
}

size_t CLoadBudget::BytesLeftFor( const std::string& file ) const
{
    if( myCharged.count( file ) != 0 )
        return std::numeric_limits<size_t>::max();
    // Mirrors Charge: a paid file costs nothing more and a refused one can get nothing.
    return myRefused.count( file ) != 0 ? 0 : myMaxBytes - myChargedBytes;
}

bool CLoadBudget::ChargeStroke( double lengthPx )
{
    // A length that is no number is refused too.
    if( myRefusedStrokes == 0 && lengthPx >= 0.0 && lengthPx <= myMaxStrokePx - myChargedStrokePx )
    {
        myChargedStrokePx += lengthPx;
        return true;
    }
    // Once one stroke is refused every later one is too: with a bound of 100 and 90 charged, a 20
    // px stroke is refused and a 5 px one after it as well.
    if( myRefusedStrokes == 0 )
        CLog::GetSingletonPtr()->Write( "%s %s: its drawings would paint more than %g pixels of stroke in all; the "
                                        "drawing that passes it and every later one are left out.\n",
                                        warning_prefix, myOwner.Text().c_str(), myMaxStrokePx );
    ++myRefusedStrokes;
    return false;
}

// The outer budget is saved and put back by the destructor, so scopes must close in reverse order
// of opening, as scopes on the stack do.
CLoadBudgetScope::CLoadBudgetScope( CLoadBudget* budget ) : myOuter( theBudget )
{
    theBudget = budget;
}

CLoadBudgetScope::~CLoadBudgetScope()
{
    theBudget = myOuter;
}

bool LoadBudgetAllows( const std::string& file, size_t bytes )
{
    // Game data passes without touching the budget's sets or totals.
    return theBudget == nullptr || IsGameDataPath( file ) || theBudget->Charge( file, bytes );
}

bool LoadBudgetAllowsPicture( const std::string& file, size_t bytes, bool heldByGame )
{
    // Game pictures go free only when heldByGame; otherwise they are charged like the content's
    // own files.
    return theBudget == nullptr || ( heldByGame && IsGameDataPath( file ) ) || theBudget->Charge( file, bytes );
}

bool LoadBudgetIsOpen()
{
    return theBudget != nullptr;
}

size_t LoadBudgetBytesLeftFor( const std::string& file )
{
    // Asks only: nothing is charged or remembered.
    return theBudget == nullptr || IsGameDataPath( file ) ? std::numeric_limits<size_t>::max()
                                                          : theBudget->BytesLeftFor( file );
}

bool LoadBudgetAllowsSurface( const std::string& what, size_t bytes )
{
    return theBudget == nullptr || theBudget->ChargeSurface( what, bytes );
}

bool LoadBudgetAllowsAnimations( size_t parts )
{
    return theBudget == nullptr || theBudget->ChargeAnimations( parts );
}

bool LoadBudgetAllowsDrawing()
{
    return theBudget == nullptr || theBudget->ChargeDrawing();
}

bool LoadBudgetAllowsStroke( double lengthPx )
{
    return theBudget == nullptr || theBudget->ChargeStroke( lengthPx );
}

size_t LoadBudgetRefusedStrokes()
{
    // Outside a scope no drawing can have been refused, hence 0.
    return theBudget == nullptr ? 0 : theBudget->GetRefusedStrokes();
}

} // namespace ceng
