#ifndef VO_SERVICES_QUILLOGAMECENTERMANAGER_H
#define VO_SERVICES_QUILLOGAMECENTERMANAGER_H

#include <functional>
#include <memory>
#include <string>

#include "ceng/designpatterns/singleton.h"
#include "vo/services/quillogamecenterdelegate.h"

class GameCenterDelegate;
class GameCenterManager;
class IQuilloLevelResults;

/// The game's side of the leaderboard and achievement service: decides what to report and
/// when, opens the service's screens, and picks the notices to show when a level is finished.
/// Levels 1 to 50 count, in five boards of ten levels. Without the service every report,
/// screen and notice request does nothing. Made on first use; engine thread only (the shell
/// may make it on its main thread before the engine thread starts).
///
/// Two things come from outside: the player's results (SetLevelResults) and the notice strip
/// (SetNoticeHook). Until they are handed over, no level reads as finished and notices go
/// nowhere. A sign-in result asks the title menu to rebuild its items
/// (CQuilloUtil::UpdateMainMenuItemsForGameCenter).
class CQuilloGameCenterManager : public IQuilloGameCenterDelegate, public ceng::CSingleton<CQuilloGameCenterManager>
{
public:
    /// Board and achievement identifiers.
    static const char* const INTRODUCTION_LEADERBORD_DOMAIN;    // levels 1 to 10
    static const char* const EASY_LEADERBORD_DOMAIN;            // levels 11 to 20
    static const char* const MIDDLE_LEADERBORD_DOMAIN;          // levels 21 to 30
    static const char* const HARD_LEADERBORD_DOMAIN;            // levels 31 to 40
    static const char* const VERYHARD_LEADERBORD_DOMAIN;        // levels 41 to 50
    static const char* const ALL_CLEAR_ACHIEVEMENT_DOMAIN;      // share of the levels completed
    static const char* const ALL_ELEGANT_ACHIEVEMENT_DOMAIN;    // share completed elegantly
    static const char* const ALL_NOTOUCH_ACHIEVEMENT_DOMAIN;    // share completed without a kick
    static const char* const ALL_SPEEDY_ACHIEVEMENT_DOMAIN;     // share completed in under 15 s
    static const char* const ELEGANT_ACHIEVEMENT_DOMAIN_PREFIX; // + level number: that level elegant

    ~CQuilloGameCenterManager() override;

    /// The player's results (not owned; null for none). They must outlive their use here.
    void SetLevelResults( const IQuilloLevelResults* results );
    /// Where notices go: called with (type, value) as ShowAchivementAleart gets them.
    void SetNoticeHook( std::function<void( int type, int value )> hook );

    /// True when the platform has the service.
    bool IsGameCenterAvailable() const;
    /// True when the service is present and the local player has signed in.
    bool HasAuthenticated() const;
    /// False after the player refused to sign in, until they ask to submit.
    bool IsEnabled() const { return myEnabled; }
    /// True while a submit asked for before signing in waits for the sign-in.
    bool IsSubmitPending() const { return mySubmitPending; }
    /// True while a sign-in request runs.
    bool IsAuthenticating() const { return myAuthenticating; }

    /// Starts signing in when the service is present and enabled, the player has not signed
    /// in and no request runs; true when it started.
    bool AuthenticateLocalUser();
    /// Reports score (seconds) on board category.
    void ReportScore( std::string category, int score );
    /// Reports achievement identifier at percent (0 to 100).
    void SubmitAchivement( std::string identifier, double percent );

    /// The board of the level's group; "" for a level outside 1 to 50.
    static std::string GetLeaderboardCategory( int level );

    /// When enabled and signed in: reports, for every group whose ten levels are all
    /// completed, the sum of their best clear times (truncated to whole seconds).
    void ReportAllScores();
    /// When enabled and signed in: submits the four shares, then the per-level elegant
    /// achievement (100 %) of every level completed elegantly.
    void SubmitAllAchievements();
    /// Shares of levels 1 to 50 in percent (2 per level): completed; completed elegantly;
    /// completed without a kick; completed with a best time strictly under 15.0 s.
    double GetAllClearAchievementPercent() const;
    double GetAllElegantAchievementPercent() const;
    double GetAllNoTouchAchievementPercent() const;
    double GetAllSpeedyAchievementPercent() const;

    /// The options dialog's button: submits and reports when the service can be used,
    /// otherwise enables it, marks the submit pending and starts signing in.
    void SubmitAndReportWithDialog();

    /// Opens the leaderboard screen of category for delegate (an empty category shows an
    /// empty board). Not signed in: starts signing in and calls the delegate's
    /// LeaderboardViewControllerDidFinish() at once. Without the service: nothing.
    void ShowLeaderboard( IQuilloGameCenterDelegate* delegate, std::string category );
    /// The same for the achievement screen (AchievementViewControllerDidFinish()).
    void ShowAchievements( IQuilloGameCenterDelegate* delegate );
    /// Makes the manager forget delegate, if it waits for a screen to close. Does nothing
    /// when no manager exists.
    static void ForgetViewDelegate( IQuilloGameCenterDelegate* delegate );
    /// Closes the open leaderboard or achievement screen as a click on it does (its delegate
    /// hears of it at the next engine pass). False when no screen is open or no manager exists.
    static bool CloseScreen();

    /// Shows one notice (types 0 to 8 with their value) when the service is present.
    void ShowAchivementAleart( int type, int value );
    /// The notices of a finished level (1 to 50), clear time in seconds. Call it before the
    /// level's results are stored: it compares with the results recorded so far, and shows
    /// the share notices when this level brings a count to 13, 25, 38 or 50.
    void ShowAchivementAleartsWhenLevelIsFinished( int level, float clearTime, int objectCount, int kickCount );

    /// Delegate slots: screen closes go on to the delegate that opened the screen; a sign-in
    /// with code 0 enables the service and runs a pending submit, code 2 disables it, and
    /// either ends the request and asks the title menu to rebuild; report completions record
    /// the submit time; alert button 0 enables the service, marks a submit pending and signs
    /// in.
    void LeaderboardViewControllerDidFinish() override;
    void AchievementViewControllerDidFinish() override;
    void ProcessGameCenterAuth( int code, std::string domain ) override;
    void AchievementResetResult( int code, std::string domain ) override;
    void AchievementSubmitted( int code, std::string domain, std::string identifier, double percent ) override;
    void ScoreReported( int code, std::string domain ) override;
    void ClickedAlertButton( void* alert, int buttonIndex ) override;

    /// The screens and the service's completions (null without the service).
    GameCenterDelegate* GetGameCenterDelegate() const { return myGameCenterDelegate.get(); }

private:
    friend class ceng::CSingletonPtr<CQuilloGameCenterManager>;
    CQuilloGameCenterManager();

    // True when enabled and signed in: reports may go out.
    bool CanReport() const;
    // The per-level elegant achievement of every level completed elegantly.
    void SubmitElegantAchievements();
    // Levels among first .. last (inclusive) that are completed and pass the test.
    int CountCompleted( int first, int last, const std::function<bool( int level )>& test ) const;
    // Share of levels 1 to 50 that are completed and pass the test, in percent.
    double PercentCompleted( const std::function<bool( int level )>& test ) const;

    bool myEnabled;
    bool mySubmitPending;
    bool myAuthenticating;
    // The delegate first: the manager reports to it until its last completion.
    std::unique_ptr<GameCenterDelegate> myGameCenterDelegate;
    std::unique_ptr<GameCenterManager> myGameCenterManager;
    IQuilloGameCenterDelegate* myViewDelegate;
    const IQuilloLevelResults* myLevelResults;
    std::function<void( int, int )> myNoticeHook;
};

#endif
