/*
 * Implements the manager's reporting, screens and level-finish notices on top of the platform
 * service, which is built only when the platform has it. The_manager lets the static CloseScreen
 * and ForgetViewDelegate reach the live instance. Reports go through CanReport, which needs the
 * service enabled and signed in. If reporting is not possible, a pending submit is recorded, and
 * ProcessGameCenterAuth runs it once sign-in succeeds. Every statistic is read through
 * myLevelResults, which never holds null, and the notice counts are taken before the finished
 * level's results are stored.
 */
#include "vo/services/quillogamecentermanager.h"

#include "quillo_full/options/cglobaloptions.h"
#include "vo/services/cquilloutil.h"
#include "vo/services/gamecenterdelegate.h"
#include "vo/services/gamecentermanager.h"
#include "vo/services/gamecenterscreen.h"
#include "vo/services/quillolevelresults.h"

#define QUILLO_SERVICE_PREFIX "quillo"

// Each identifier is the prefix joined to its suffix by string-literal concatenation at compile
// time.
const char* const CQuilloGameCenterManager::INTRODUCTION_LEADERBORD_DOMAIN = QUILLO_SERVICE_PREFIX ".leaderboard.level.introduction";
const char* const CQuilloGameCenterManager::EASY_LEADERBORD_DOMAIN = QUILLO_SERVICE_PREFIX ".leaderboard.level.easy";
const char* const CQuilloGameCenterManager::MIDDLE_LEADERBORD_DOMAIN = QUILLO_SERVICE_PREFIX ".leaderboard.level.middle";
const char* const CQuilloGameCenterManager::HARD_LEADERBORD_DOMAIN = QUILLO_SERVICE_PREFIX ".leaderboard.level.hard";
const char* const CQuilloGameCenterManager::VERYHARD_LEADERBORD_DOMAIN = QUILLO_SERVICE_PREFIX ".leaderboard.level.veryhard";
const char* const CQuilloGameCenterManager::ALL_CLEAR_ACHIEVEMENT_DOMAIN = QUILLO_SERVICE_PREFIX ".ache.allclear";
const char* const CQuilloGameCenterManager::ALL_ELEGANT_ACHIEVEMENT_DOMAIN = QUILLO_SERVICE_PREFIX ".ache.elegant.all";
const char* const CQuilloGameCenterManager::ALL_NOTOUCH_ACHIEVEMENT_DOMAIN = QUILLO_SERVICE_PREFIX ".ache.donttouchball.all";
const char* const CQuilloGameCenterManager::ALL_SPEEDY_ACHIEVEMENT_DOMAIN = QUILLO_SERVICE_PREFIX ".ache.speedy.all";
const char* const CQuilloGameCenterManager::ELEGANT_ACHIEVEMENT_DOMAIN_PREFIX = QUILLO_SERVICE_PREFIX ".ache.elegant.";

#undef QUILLO_SERVICE_PREFIX

namespace {

// These bounds drive every all-levels loop, and PercentCompleted divides by their span of 50, so
// each level is worth 2 percent.
const int first_level = 1;
const int last_level = 50;
// Seconds: a level finished in at most this long is fast for the notices; the all-speedy
// share asks for strictly less.
const float fast_clear_time = 15.0f;
// The platform's error code of a sign-in the player refused.
const int auth_refused = 2;

// Notice types: each share's progress notice is followed by its all-levels notice.
enum NoticeType
{
    // The gaps 2, 4, 6 and 8 are reached only as progressType + 1 in the notice code, so a new
    // type must not take one of them.
    notice_elegant_level = 0,
    notice_clear_progress = 1,
    notice_elegant_progress = 3,
    notice_no_kick_progress = 5,
    notice_speedy_progress = 7,
};

// The boards, each of ten consecutive levels, in reporting order.
struct CLevelGroup
{
    int first;
    int last;
    const char* category;
};

// Lookups scan these entries in order and take the first match, so the ranges must not overlap.
const CLevelGroup level_groups[] = {
    { 1, 10, CQuilloGameCenterManager::INTRODUCTION_LEADERBORD_DOMAIN },
    { 11, 20, CQuilloGameCenterManager::EASY_LEADERBORD_DOMAIN },
    { 21, 30, CQuilloGameCenterManager::MIDDLE_LEADERBORD_DOMAIN },
    { 31, 40, CQuilloGameCenterManager::HARD_LEADERBORD_DOMAIN },
    { 41, 50, CQuilloGameCenterManager::VERYHARD_LEADERBORD_DOMAIN },
};

// Results while none were handed over: no level was ever finished.
class CNoLevelResults : public IQuilloLevelResults
{
public:
    // Every test fails and every time is 0.0, so each count and share comes out as zero.
    bool HasCompletedAtLevel( int ) const override { return false; }
    bool HasCompletedElegantAtLevel( int ) const override { return false; }
    bool DidntKickAtLevel( int ) const override { return false; }
    float GetClearTimeAtLevel( int ) const override { return 0.0f; }
};

// Has static lifetime, so myLevelResults can point here for the whole run and needs no null check.
const CNoLevelResults no_level_results;

// The test of CountCompleted that every completed level passes.
bool AnyLevel( int )
{
    // CountCompleted already requires completion, so this test adds nothing and counts the plain
    // completions.
    return true;
}

// The manager alive now, for ForgetViewDelegate, which must not make one.
CQuilloGameCenterManager* the_manager = nullptr;

} // namespace

CQuilloGameCenterManager::CQuilloGameCenterManager() :
    myEnabled( true ),
    mySubmitPending( false ),
    myAuthenticating( false ),
    myViewDelegate( nullptr ),
    myLevelResults( &no_level_results )
{
    // Without the service, both pointers stay null, and every method that uses them checks
    // myGameCenterManager first.
    if( GameCenterManager::isGameCenterAvailable() )
    {
        // The delegate is built first because the manager is given it. Because of the declaration
        // order, the manager is destroyed before the delegate.
        myGameCenterDelegate.reset( new GameCenterDelegate( this ) );
        myGameCenterManager.reset( new GameCenterManager( myGameCenterDelegate.get() ) );
    }
    // Registers this instance for the static methods; the destructor clears it again.
    the_manager = this;
}

CQuilloGameCenterManager::~CQuilloGameCenterManager()
{
    the_manager = nullptr;
}

void CQuilloGameCenterManager::SetLevelResults( const IQuilloLevelResults* results )
{
    // Null falls back to the empty results, so later dereferences need no check.
    myLevelResults = results != nullptr ? results : &no_level_results;
}

void CQuilloGameCenterManager::SetNoticeHook( std::function<void( int, int )> hook )
{
    myNoticeHook = std::move( hook );
}

bool CQuilloGameCenterManager::IsGameCenterAvailable() const
{
    return GameCenterManager::isGameCenterAvailable();
}

bool CQuilloGameCenterManager::HasAuthenticated() const
{
    // Short-circuits, so a missing service reads as not signed in without touching a null pointer.
    return myGameCenterManager != nullptr && myGameCenterManager->isLocalPlayerAuthenticated();
}

bool CQuilloGameCenterManager::AuthenticateLocalUser()
{
    // Refuses to start a sign-in when the service is missing, when it is disabled after a refusal,
    // when the player is already signed in, or when a request is running. ProcessGameCenterAuth
    // clears myAuthenticating.
    if( myGameCenterManager == nullptr || !myEnabled || HasAuthenticated() || myAuthenticating )
        return false;
    myGameCenterManager->authenticateLocalUser();
    myAuthenticating = true;
    return true;
}

void CQuilloGameCenterManager::ReportScore( std::string category, int score )
{
    if( myGameCenterManager != nullptr )
        myGameCenterManager->reportScore( score, category );
}

void CQuilloGameCenterManager::SubmitAchivement( std::string identifier, double percent )
{
    if( myGameCenterManager != nullptr )
        myGameCenterManager->submitAchievement( identifier, percent );
}

std::string CQuilloGameCenterManager::GetLeaderboardCategory( int level )
{
    // Any level outside 1 to 50, such as 0 or 51, matches no group and falls through to "".
    for( const CLevelGroup& group : level_groups )
        if( level >= group.first && level <= group.last )
            return group.category;
    return "";
}

void CQuilloGameCenterManager::ReportAllScores()
{
    if( !CanReport() )
        return;
    for( const CLevelGroup& group : level_groups )
    {
        const int size = group.last - group.first + 1;
        // Only a complete group is reported. For example, 9 of levels 11 to 20 completed means
        // EASY gets nothing.
        if( CountCompleted( group.first, group.last, AnyLevel ) != size )
            continue;
        float total = 0.0f;
        for( int level = group.first; level <= group.last; ++level )
            total += myLevelResults->GetClearTimeAtLevel( level );
        // The cast truncates, so ten levels totalling 126.9 s report 126.
        ReportScore( group.category, static_cast<int>( total ) );
    }
}

void CQuilloGameCenterManager::SubmitAllAchievements()
{
    if( !CanReport() )
        return;
    // The four shares go out first, then one achievement per elegant level.
    SubmitAchivement( ALL_CLEAR_ACHIEVEMENT_DOMAIN, GetAllClearAchievementPercent() );
    SubmitAchivement( ALL_ELEGANT_ACHIEVEMENT_DOMAIN, GetAllElegantAchievementPercent() );
    SubmitAchivement( ALL_NOTOUCH_ACHIEVEMENT_DOMAIN, GetAllNoTouchAchievementPercent() );
    SubmitAchivement( ALL_SPEEDY_ACHIEVEMENT_DOMAIN, GetAllSpeedyAchievementPercent() );
    SubmitElegantAchievements();
}

void CQuilloGameCenterManager::SubmitElegantAchievements()
{
    // Completion is required as well as the elegant flag, so an elegant flag on a level that is
    // not completed submits nothing.
    for( int level = first_level; level <= last_level; ++level )
        if( myLevelResults->HasCompletedAtLevel( level ) && myLevelResults->HasCompletedElegantAtLevel( level ) )
            SubmitAchivement( ELEGANT_ACHIEVEMENT_DOMAIN_PREFIX + std::to_string( level ), 100.0 );
}

double CQuilloGameCenterManager::GetAllClearAchievementPercent() const
{
    // For example, 37 completed levels give 37 * 100 / 50 = 74.0.
    return PercentCompleted( AnyLevel );
}

double CQuilloGameCenterManager::GetAllElegantAchievementPercent() const
{
    return PercentCompleted( [this]( int level ) { return myLevelResults->HasCompletedElegantAtLevel( level ); } );
}

double CQuilloGameCenterManager::GetAllNoTouchAchievementPercent() const
{
    return PercentCompleted( [this]( int level ) { return myLevelResults->DidntKickAtLevel( level ); } );
}

double CQuilloGameCenterManager::GetAllSpeedyAchievementPercent() const
{
    return PercentCompleted( [this]( int level ) {
        // 0.0 or less is no time at all, and NaN compares false both ways.
        const float time = myLevelResults->GetClearTimeAtLevel( level );
        // The bound is strict, so a best time of exactly 15.0 s is fast for the notices (<=) but
        // does not count toward this share.
        return time > 0.0f && time < fast_clear_time;
    } );
}

void CQuilloGameCenterManager::SubmitAndReportWithDialog()
{
    // If reporting is not possible, this takes the alert's button-0 path: it enables the service,
    // marks the submit pending and starts sign-in. ProcessGameCenterAuth then submits once sign-in
    // succeeds.
    if( CanReport() )
    {
        SubmitAllAchievements();
        ReportAllScores();
    }
    else
        ClickedAlertButton( nullptr, 0 );
}

void CQuilloGameCenterManager::ShowLeaderboard( IQuilloGameCenterDelegate* delegate, std::string category )
{
    if( myGameCenterManager == nullptr )
        return;
    // Stored before the sign-in check, so the close slots forward to this delegate. It stays until
    // the next show call or ForgetViewDelegate.
    myViewDelegate = delegate;
    if( HasAuthenticated() )
    {
        myGameCenterDelegate->showLeaderboard( category );
        return;
    }
    // The delegate hears the screen finished at once, whether or not a sign-in actually starts, so
    // the caller never waits for a screen that will not open.
    AuthenticateLocalUser();
    if( delegate != nullptr )
        delegate->LeaderboardViewControllerDidFinish();
}

void CQuilloGameCenterManager::ShowAchievements( IQuilloGameCenterDelegate* delegate )
{
    if( myGameCenterManager == nullptr )
        return;
    myViewDelegate = delegate;
    if( HasAuthenticated() )
    {
        myGameCenterDelegate->showAchievements();
        return;
    }
    AuthenticateLocalUser();
    if( delegate != nullptr )
        delegate->AchievementViewControllerDidFinish();
}

bool CQuilloGameCenterManager::CloseScreen()
{
    // Static: reports false when no manager exists or the platform lacks the service.
    if( the_manager == nullptr || the_manager->myGameCenterDelegate == nullptr )
        return false;
    CGameCenterScreen* screen = the_manager->myGameCenterDelegate->GetScreen();
    if( screen == nullptr )
        return false;
    screen->Close();
    return true;
}

void CQuilloGameCenterManager::ForgetViewDelegate( IQuilloGameCenterDelegate* delegate )
{
    // Clears only a matching delegate, so forgetting a stale one never drops the delegate of a
    // newer screen.
    if( the_manager != nullptr && the_manager->myViewDelegate == delegate )
        the_manager->myViewDelegate = nullptr;
}

void CQuilloGameCenterManager::ShowAchivementAleart( int type, int value )
{
    // A notice needs both the service and a hook; otherwise it is silently dropped.
    if( myGameCenterManager != nullptr && myNoticeHook )
        myNoticeHook( type, value );
}

void CQuilloGameCenterManager::ShowAchivementAleartsWhenLevelIsFinished( int level, float clearTime, int objectCount,
                                                                         int kickCount )
{
    // Read before this level's results are stored, so each count excludes the current finish.
    const IQuilloLevelResults& results = *myLevelResults;
    // The counts are of the levels recorded before this one, so a share notice shows when this
    // level brings its count to 13, 25, 38 or 50: progress at a quarter, half and three
    // quarters, and the all-levels notice (the next type) at the end.
    const auto shareNotice = [this]( int countBefore, int progressType ) {
        // The case is chosen on the count before this level. For example, 12 earlier levels plus
        // this one make 13, which shows progress 25. A count of 49 sends progressType + 1 at 100,
        // so a clear count of 49 yields type 2.
        switch( countBefore )
        {
        case 12: ShowAchivementAleart( progressType, 25 ); break;
        case 24: ShowAchivementAleart( progressType, 50 ); break;
        case 37: ShowAchivementAleart( progressType, 75 ); break;
        case 49: ShowAchivementAleart( progressType + 1, 100 ); break;
        default: break;
        }
    };
    // Inclusive of 15.0 s. It serves both as the test of whether this level was already fast and
    // as the CountCompleted test for the speedy count.
    const auto fast = [&results]( int at ) { return results.GetClearTimeAtLevel( at ) <= fast_clear_time; };

    // Only a first completion advances the clear count; a replay of a completed level shows no
    // clear notice.
    const bool wasCompleted = results.HasCompletedAtLevel( level );
    if( !wasCompleted )
        shareNotice( CountCompleted( first_level, last_level, AnyLevel ), notice_clear_progress );

    // Elegant means one object and no kick. The per-level notice carries the level number as its
    // value and shows only the first time.
    if( !results.HasCompletedElegantAtLevel( level ) && objectCount == 1 && kickCount <= 0 )
    {
        ShowAchivementAleart( notice_elegant_level, level );
        shareNotice( CountCompleted( first_level, last_level,
                                     [&results]( int at ) { return results.HasCompletedElegantAtLevel( at ); } ),
                     notice_elegant_progress );
    }

    // Skipped only if the level was already completed with a fast best time. For example, a stored
    // 20 s followed by a new 12 s is a new fast level, so the count before it excludes the level
    // and the notice can fire.
    if( !( wasCompleted && fast( level ) ) && clearTime <= fast_clear_time )
        shareNotice( CountCompleted( first_level, last_level, fast ), notice_speedy_progress );

    // Fires only when this finish has no kick and the stored latest finish had one.
    if( !results.DidntKickAtLevel( level ) && kickCount <= 0 )
        shareNotice( CountCompleted( first_level, last_level,
                                     [&results]( int at ) { return results.DidntKickAtLevel( at ); } ),
                     notice_no_kick_progress );
}

void CQuilloGameCenterManager::LeaderboardViewControllerDidFinish()
{
    // The close goes to whoever opened the screen, or to no one after ForgetViewDelegate.
    if( myViewDelegate != nullptr )
        myViewDelegate->LeaderboardViewControllerDidFinish();
}

void CQuilloGameCenterManager::AchievementViewControllerDidFinish()
{
    if( myViewDelegate != nullptr )
        myViewDelegate->AchievementViewControllerDidFinish();
}

void CQuilloGameCenterManager::ProcessGameCenterAuth( int code, std::string /*domain*/ )
{
    // Code 0 re-enables the service and runs any pending submit. Code 2 disables it until the
    // player asks to submit again. Any other code leaves myEnabled as it was.
    if( code == 0 )
    {
        myEnabled = true;
        if( mySubmitPending )
        {
            mySubmitPending = false;
            SubmitAllAchievements();
            ReportAllScores();
        }
    }
    else if( code == auth_refused )
        myEnabled = false;
    CQuilloUtil::UpdateMainMenuItemsForGameCenter();
    // Cleared for every code, so a failed sign-in allows the next request.
    myAuthenticating = false;
}

// A reset result changes nothing here.
void CQuilloGameCenterManager::AchievementResetResult( int /*code*/, std::string /*domain*/ ) {}

void CQuilloGameCenterManager::AchievementSubmitted( int /*code*/, std::string /*domain*/, std::string /*identifier*/,
                                                     double /*percent*/ )
{
    // Every completion records the submit time, whatever its code.
    quillo::CGlobalOptions::GetSingletonPtr()->gameplay->UpdateLastSubmitTime();
}

void CQuilloGameCenterManager::ScoreReported( int /*code*/, std::string /*domain*/ )
{
    quillo::CGlobalOptions::GetSingletonPtr()->gameplay->UpdateLastSubmitTime();
}

void CQuilloGameCenterManager::ClickedAlertButton( void* /*alert*/, int buttonIndex )
{
    // Only button 0 acts; any other index leaves every flag untouched.
    if( buttonIndex != 0 )
        return;
    // Overrides an earlier refusal. The pending flag makes the next successful sign-in submit and
    // report.
    myEnabled = true;
    mySubmitPending = true;
    AuthenticateLocalUser();
}

bool CQuilloGameCenterManager::CanReport() const
{
    return myEnabled && HasAuthenticated();
}

int CQuilloGameCenterManager::CountCompleted( int first, int last, const std::function<bool( int )>& test ) const
{
    int count = 0;
    // Both bounds are inclusive, and first > last counts nothing.
    for( int level = first; level <= last; ++level )
        if( myLevelResults->HasCompletedAtLevel( level ) && test( level ) )
            ++count;
    return count;
}

double CQuilloGameCenterManager::PercentCompleted( const std::function<bool( int )>& test ) const
{
    // The 100.0 factor forces floating division, so 13 levels give 26.0 rather than an integer
    // result.
    return CountCompleted( first_level, last_level, test ) * 100.0 / ( last_level - first_level + 1 );
}
