#ifndef VO_SERVICES_GAMECENTERMANAGER_H
#define VO_SERVICES_GAMECENTERMANAGER_H

#include <map>
#include <memory>
#include <string>

#include "vo/services/vo_enginethreadqueue.h"

class GameCenterDelegate;

/// An error as the service's completions report it: code 0 and domain "" when there was none.
struct SGameCenterError
{
    int code = 0;
    std::string domain;
};

/// The shell's side of the leaderboard and achievement service (the platform's local store):
/// signs the player in, reports scores and achievements, and keeps a cache of the earned
/// achievements so that none is reported again at the same or a lower percentage. Every
/// completion reaches the delegate at a later engine pass, never inside the request.
/// Engine thread only.
class GameCenterManager
{
public:
    /// True when the platform has the service (see platform::CLocalGameService::IsAvailable).
    static bool isGameCenterAvailable();

    /// delegate (not owned) is told of every completion; it must outlive this manager.
    explicit GameCenterManager( GameCenterDelegate* delegate );
    ~GameCenterManager();

    GameCenterManager( const GameCenterManager& ) = delete;
    GameCenterManager& operator=( const GameCenterManager& ) = delete;

    /// True when the local player has signed in.
    bool isLocalPlayerAuthenticated() const;
    /// When the player is not signed in: counts one sign-in and signs in; the completion
    /// (no error) calls processGameCenterAuth of the delegate.
    void authenticateLocalUser();
    /// Counts one report and reports score (seconds) on board category; the completion calls
    /// scoreReported of the delegate.
    void reportScore( int score, const std::string& category );
    /// Reports the achievement at percent (0 to 100) unless the cache holds it at 100 % or at
    /// a percentage not lower than percent (then nothing is reported and nothing is called
    /// back). The cache is loaded from the service on the first call; when that fails,
    /// achievementSubmitted of the delegate gets the error. The completion of a report calls
    /// achievementSubmitted with the identifier and percentage.
    void submitAchievement( const std::string& identifier, double percent );
    /// Forgets every achievement, the cache included; the completion calls
    /// achievementResetResult of the delegate.
    void resetAchievements();
    /// Reloads board category's scores: the local store always holds them, so there is
    /// nothing to fetch. The completion, reloadScoresComplete, has no method in the
    /// delegate: it is logged as missed.
    void reloadHighScoresForCategory( const std::string& category );
    /// Maps playerID to its player: the local store has only its one player. The
    /// completion, mappedPlayerIDToPlayer, has no method in the delegate: it is logged as
    /// missed.
    void mapPlayerIDtoPlayer( const std::string& playerID );

    /// Sign-ins in flight.
    int getAuthenticatingCount() const { return myAuthenticatingCount; }
    /// Score reports in flight.
    int getReportingCount() const { return myReportingCount; }
    /// Sets both counts to 0.
    void clearAllCounters();

private:
    // Loads the cache of earned achievements from the service; 0 or the service's error code.
    int loadAchievements();
    // Runs call with the delegate at the next engine pass.
    void callDelegateOnMainThread( std::function<void( GameCenterDelegate& )> call );
    // A completion the delegate has no method for: at the next engine pass, where the call
    // would have run, "Missed Method" is logged with its name.
    void callMissingDelegateOnMainThread( const std::string& method );

    GameCenterDelegate* myDelegate;
    // Identifier to percentage; none before the first load.
    std::unique_ptr<std::map<std::string, double> > myEarnedAchievementCache;
    int myAuthenticatingCount;
    int myReportingCount;
    // Last: completions still waiting die before anything they refer to.
    CEngineThreadQueue myCompletions;
};

#endif
