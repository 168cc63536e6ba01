#ifndef VO_SERVICES_QUILLOGAMECENTERDELEGATE_H
#define VO_SERVICES_QUILLOGAMECENTERDELEGATE_H

#include <string>

/// What the game hears of the leaderboard service: a screen closed, or a request finished.
/// code and domain are the service's error, 0 and "" on success. Called on the engine thread.
class IQuilloGameCenterDelegate
{
public:
    virtual ~IQuilloGameCenterDelegate() = default;

    /// The leaderboard screen has closed.
    virtual void LeaderboardViewControllerDidFinish() = 0;
    /// The achievement screen has closed.
    virtual void AchievementViewControllerDidFinish() = 0;
    /// The sign-in finished; code 2 means the player refused it.
    virtual void ProcessGameCenterAuth( int code, std::string domain ) = 0;
    /// The achievements were reset.
    virtual void AchievementResetResult( int code, std::string domain ) = 0;
    /// An achievement (percent 0 to 100) was reported.
    virtual void AchievementSubmitted( int code, std::string domain, std::string identifier, double percent ) = 0;
    /// A score was reported.
    virtual void ScoreReported( int code, std::string domain ) = 0;
    /// A button of an alert was chosen (index 0 the first).
    virtual void ClickedAlertButton( void* alert, int buttonIndex ) = 0;
};

/// A delegate that does nothing in every slot: screens derive from it and override what they
/// need. Destroying one makes the leaderboard manager forget it, so a screen that closes
/// later never calls a deleted delegate.
class CQuilloGameCenterDelegateAdapter : public IQuilloGameCenterDelegate
{
public:
    ~CQuilloGameCenterDelegateAdapter() override;

    void LeaderboardViewControllerDidFinish() override {}
    void AchievementViewControllerDidFinish() override {}
    void ProcessGameCenterAuth( int /*code*/, std::string /*domain*/ ) override {}
    void AchievementResetResult( int /*code*/, std::string /*domain*/ ) override {}
    void AchievementSubmitted( int /*code*/, std::string /*domain*/, std::string /*identifier*/,
                               double /*percent*/ ) override
    {}
    void ScoreReported( int /*code*/, std::string /*domain*/ ) override {}
    void ClickedAlertButton( void* /*alert*/, int /*buttonIndex*/ ) override {}
};

#endif
