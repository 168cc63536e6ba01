#ifndef VO_SERVICES_GAMECENTERDELEGATE_H
#define VO_SERVICES_GAMECENTERDELEGATE_H

#include <memory>
#include <string>

#include "ceng/ui/widget.h"
#include "vo/services/vo_enginethreadqueue.h"

class CGameCenterScreen;
class IQuilloGameCenterDelegate;
struct SGameCenterError;

/// The shell's screens of the leaderboard service and the bridge of its completions: shows
/// the leaderboard and achievement screens (CGameCenterScreen, listing what the local store
/// holds) and turns the service's completions into calls of the game-side delegate. At most
/// one screen is open; opening another replaces it. Engine thread only.
class GameCenterDelegate
{
public:
    /// gameCenterDelegate (not owned) receives every call; it must outlive this object.
    explicit GameCenterDelegate( IQuilloGameCenterDelegate* gameCenterDelegate );
    /// Closes an open screen without calling anyone.
    ~GameCenterDelegate();

    GameCenterDelegate( const GameCenterDelegate& ) = delete;
    GameCenterDelegate& operator=( const GameCenterDelegate& ) = delete;

    /// Opens the leaderboard screen of board category (the board's best score, or none); once
    /// it is clicked away, LeaderboardViewControllerDidFinish() follows at the next engine pass.
    void showLeaderboard( const std::string& category );
    /// Opens the achievement screen; once it is clicked away,
    /// AchievementViewControllerDidFinish() follows at the next engine pass.
    void showAchievements();
    /// The open screen, or null (also once the desktop has deleted it).
    CGameCenterScreen* GetScreen() const;

    /// Completions of the service, passed on as (code, domain).
    void processGameCenterAuth( const SGameCenterError& error );
    void achievementResetResult( const SGameCenterError& error );
    void achievementSubmitted( const std::string& identifier, double percent, const SGameCenterError& error );
    void scoreReported( const SGameCenterError& error );

private:
    // Opens a screen of text; finished runs once it has been clicked away.
    void Show( const std::string& text, void ( IQuilloGameCenterDelegate::*finished )() );
    void CloseScreen();

    IQuilloGameCenterDelegate* myGameCenterDelegate;
    CGameCenterScreen* myScreen;
    // The desktop owns the screen and may delete it first (when the UI task stops).
    std::unique_ptr<ceng::ui::CWidget::CWatch> myScreenWatch;
    // Last: a finish call still waiting dies first.
    CEngineThreadQueue myFinishCalls;
};

#endif
