/*
 * Implements the manager over the process-wide local game service. Each request calls the service
 * at once and turns its integer result into an SGameCenterError. It then posts a completion to
 * myCompletions, so the delegate hears of it at a later engine pass. The sign-in and report counts
 * rise at the request and fall in the completion. The achievement cache is loaded on the first
 * submission and dropped after a successful reset.
 */
#include "vo/services/gamecentermanager.h"

#include <utility>

#include "ceng/utils/logger/logger.h"
#include "platform/vosystem.h"
#include "vo/services/gamecenterdelegate.h"
#include "vo/services/local_game_service.h"

namespace {

platform::CLocalGameService* Service()
{
    return platform::CLocalGameService::GetSingletonPtr();
}

// Code 0 gives the default error (code 0, empty domain); any other code, such as
// error_not_signed_in (6), also gets the service's error domain.
SGameCenterError ErrorOf( int code )
{
    SGameCenterError error;
    if( code != 0 )
    {
        error.code = code;
        error.domain = platform::CLocalGameService::error_domain;
    }
    return error;
}

} // namespace

bool GameCenterManager::isGameCenterAvailable()
{
    // True only when the service exists and the system's device check returns false.
    return platform::CLocalGameService::IsAvailable() && !VoSystem::getInstance()->checkDeviceGameCenter();
}

GameCenterManager::GameCenterManager( GameCenterDelegate* delegate ) :
    myDelegate( delegate ),
    myAuthenticatingCount( 0 ),
    myReportingCount( 0 )
{}

GameCenterManager::~GameCenterManager() = default;

bool GameCenterManager::isLocalPlayerAuthenticated() const
{
    return Service()->IsSignedIn();
}

void GameCenterManager::authenticateLocalUser()
{
    if( isLocalPlayerAuthenticated() )
        return;
    // SignIn only sets the signed-in flag, so the completion always reports no error.
    ++myAuthenticatingCount;
    Service()->SignIn();
    callDelegateOnMainThread( [this]( GameCenterDelegate& delegate ) {
        // Guards against clearAllCounters having run between request and completion, which would
        // otherwise push the count below zero.
        if( myAuthenticatingCount > 0 )
            --myAuthenticatingCount;
        delegate.processGameCenterAuth( SGameCenterError() );
    } );
}

void GameCenterManager::reportScore( int score, const std::string& category )
{
    ++myReportingCount;
    // The service answers at once; its code is copied into the completion, which runs later.
    const SGameCenterError error = ErrorOf( Service()->ReportScore( category, score ) );
    callDelegateOnMainThread( [this, error]( GameCenterDelegate& delegate ) {
        if( myReportingCount > 0 )
            --myReportingCount;
        delegate.scoreReported( error );
    } );
}

void GameCenterManager::submitAchievement( const std::string& identifier, double percent )
{
    // When the player is not signed in, the load fails and the cache stays null, so a later
    // submission tries again.
    if( myEarnedAchievementCache == nullptr )
    {
        const int failed = loadAchievements();
        if( failed != 0 )
        {
            const SGameCenterError error = ErrorOf( failed );
            callDelegateOnMainThread( [identifier, percent, error]( GameCenterDelegate& delegate ) {
                delegate.achievementSubmitted( identifier, percent, error );
            } );
            return;
        }
    }
    std::map<std::string, double>& cache = *myEarnedAchievementCache;
    const auto cached = cache.find( identifier );
    // With 50 cached, a call at 40 or 50 reports nothing and posts no completion, while a call at
    // 60 is reported.
    if( cached != cache.end() && ( cached->second >= 100.0 || cached->second >= percent ) )
        return;
    // The cache takes the new percentage before the service answers, whatever its result.
    cache[ identifier ] = percent;
    const SGameCenterError error = ErrorOf( Service()->SubmitAchievement( identifier, percent ) );
    callDelegateOnMainThread( [identifier, percent, error]( GameCenterDelegate& delegate ) {
        delegate.achievementSubmitted( identifier, percent, error );
    } );
}

void GameCenterManager::resetAchievements()
{
    const SGameCenterError error = ErrorOf( Service()->ResetAchievements() );
    // Only a successful reset drops the cache; the next submission reloads it.
    if( error.code == 0 )
        myEarnedAchievementCache.reset();
    callDelegateOnMainThread( [error]( GameCenterDelegate& delegate ) { delegate.achievementResetResult( error ); } );
}

void GameCenterManager::reloadHighScoresForCategory( const std::string& )
{
    callMissingDelegateOnMainThread( "reloadScoresComplete" );
}

void GameCenterManager::mapPlayerIDtoPlayer( const std::string& )
{
    callMissingDelegateOnMainThread( "mappedPlayerIDToPlayer" );
}

void GameCenterManager::clearAllCounters()
{
    // Completions still waiting then find zero and leave the count there.
    myAuthenticatingCount = 0;
    myReportingCount = 0;
}

int GameCenterManager::loadAchievements()
{
    // The service only answers a signed-in player, as it does for reports.
    if( !isLocalPlayerAuthenticated() )
        return platform::CLocalGameService::error_not_signed_in;
    // The cache is a copy of the service's map, so it changes only through this class or another
    // load.
    myEarnedAchievementCache.reset( new std::map<std::string, double>( Service()->GetAchievements() ) );
    return 0;
}

void GameCenterManager::callDelegateOnMainThread( std::function<void( GameCenterDelegate& )> call )
{
    // The completions' thread is the engine thread here: the game's objects live there.
    myCompletions.Post( [this, call]() { call( *myDelegate ); } );
}

void GameCenterManager::callMissingDelegateOnMainThread( const std::string& method )
{
    myCompletions.Post( [method]() {
        ceng::CLog::GetSingletonPtr()->Write( "%s Missed Method: the service's delegate has no %s.\n", ceng::warning_prefix,
                                              method.c_str() );
    } );
}
