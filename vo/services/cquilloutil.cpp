/*
 * Answers progress questions by fetching the level-list or global-options singleton on each call
 * and reading it. Range queries walk from first to last inclusive, level by level, and the counts
 * share one counting template with a different test each. The title menu's rebuild request is a
 * function-local std::function that SetMainMenuItemsHook swaps in and
 * UpdateMainMenuItemsForGameCenter calls when it is set. The MD5 text comes from the platform
 * digest.
 */
#include "vo/services/cquilloutil.h"

#include <utility>

#include "platform/md5_digest.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "vo/services/quillogamecentermanager.h"

namespace {

// Inclusive upper bound of a fast clear: a time of exactly 15.0 s counts as fast.
const float fast_clear_time_seconds = 15.0f;

// Dereferences the options singleton and its gameplay member, so both must exist before any option
// query runs.
quillo::options::COptionsGameplay& GameplayOptions()
{
    return *ceng::CSingleton<quillo::CGlobalOptions>::GetSingletonPtr()->gameplay;
}

quillo::CQuilloLevelList* LevelList()
{
    return ceng::CSingleton<quillo::CQuilloLevelList>::GetSingletonPtr();
}

// Levels of the range that pass the test, walked in ascending order.
template <class Test>
int CountLevels( int first, int last, Test test )
{
    // Calls test once per level. Yields 0 when first > last; for example, first 3 and last 2 run
    // no iteration.
    int count = 0;
    for( int level = first; level <= last; ++level )
        if( test( level ) )
            ++count;
    return count;
}

// Made on first use, so that a registration during start-up finds it whatever the order.
std::function<void()>& MainMenuItemsHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

std::string CQuilloUtil::GetMd5AsString( std::string text )
{
    return platform::Md5Hex( text );
}

bool CQuilloUtil::HasCompletedAtLevel( int level )
{
    return LevelList()->IsLevelCompleted( level );
}

bool CQuilloUtil::HasCompletedElegantAtLevel( int level )
{
    return LevelList()->GetLevelHasCompletedElegant( level );
}

bool CQuilloUtil::DidntKickAtLevel( int level )
{
    return LevelList()->GetLevelDidntKick( level );
}

float CQuilloUtil::GetClearTimeAtLevel( int level )
{
    return LevelList()->GetLevelClearTime( level );
}

bool CQuilloUtil::HasCompletedSpeedyAtLevel( int level )
{
    // 0.0 stands for "no time yet", which is not a fast finish.
    const float seconds = GetClearTimeAtLevel( level );
    return seconds > 0.0f && seconds <= fast_clear_time_seconds;
}

bool CQuilloUtil::HasCompletedInLevel( int first, int last )
{
    // Stops at the first incomplete level. For 1 .. 10 with level 4 incomplete, levels 5 to 10 are
    // not read.
    for( int level = first; level <= last; ++level )
        if( !HasCompletedAtLevel( level ) )
            return false;
    return true;
}

float CQuilloUtil::GetTotalClearTimeInLevel( int first, int last )
{
    // A level whose time is 0.0 (none) leaves the sum unchanged, so the total does not show
    // whether every level has a time.
    float total = 0.0f;
    for( int level = first; level <= last; ++level )
        total += GetClearTimeAtLevel( level );
    return total;
}

int CQuilloUtil::GetCompletedLevelCount( int first, int last )
{
    return CountLevels( first, last, HasCompletedAtLevel );
}

int CQuilloUtil::GetCompletedElegantLevelCount( int first, int last )
{
    // The elegant flag alone does not require the level to be completed now, so both must hold for
    // the level to count.
    return CountLevels( first, last, []( int level ) { return HasCompletedAtLevel( level ) && HasCompletedElegantAtLevel( level ); } );
}

int CQuilloUtil::GetDidntKickLevelCount( int first, int last )
{
    return CountLevels( first, last, []( int level ) { return HasCompletedAtLevel( level ) && DidntKickAtLevel( level ); } );
}

int CQuilloUtil::GetCompletedSpeedyLevelCount( int first, int last )
{
    return CountLevels( first, last, []( int level ) { return HasCompletedAtLevel( level ) && HasCompletedSpeedyAtLevel( level ); } );
}

bool CQuilloUtil::CanUseGameCenter()
{
    const CQuilloGameCenterManager* manager = CQuilloGameCenterManager::GetSingletonPtr();
    // Both must hold: a player who is signed in but has the service turned down gets false.
    return manager->IsEnabled() && manager->HasAuthenticated();
}

void CQuilloUtil::AuthenticateLocalUserToGameCenter()
{
    CQuilloGameCenterManager::GetSingletonPtr()->AuthenticateLocalUser();
}

bool CQuilloUtil::IsAutoSubmitToGameCenter()
{
    return GameplayOptions().autoSubmit;
}

std::string CQuilloUtil::GetLastSubmitTimeToGameCenterAsString()
{
    return GameplayOptions().GetLastSubmitTimeAsString();
}

void CQuilloUtil::UpdateLastSubmitTimeToGameCenter()
{
    GameplayOptions().UpdateLastSubmitTime();
}

void CQuilloUtil::UpdateMainMenuItemsForGameCenter()
{
    // Calls nothing when no hook was ever set or an empty one was set to detach.
    if( MainMenuItemsHook() )
        MainMenuItemsHook()();
}

std::function<void()> CQuilloUtil::SetMainMenuItemsHook( std::function<void()> hook )
{
    // The swap moves the new hook into the static and the old one into the parameter, which is
    // then returned, so neither function object is copied.
    std::swap( hook, MainMenuItemsHook() );
    return hook;
}
