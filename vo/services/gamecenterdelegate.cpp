/*
 * Shows the leaderboard and achievement screens as plain text built from the local game service's
 * stored scores and achievements. It also forwards the service's sign-in, reset, submit and score
 * results to the game's delegate. At most one CGameCenterScreen exists at a time: Show closes the
 * previous one, and a widget watch tells CloseScreen whether the screen is still alive before
 * deleting it. When the player closes a screen, the delegate's finish method is posted to run at a
 * later engine pass instead of being called inside the screen's handler.
 */
#include "vo/services/gamecenterdelegate.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "vo/services/gamecentermanager.h"
#include "vo/services/gamecenterscreen.h"
#include "vo/services/local_game_service.h"
#include "vo/services/quillogamecenterdelegate.h"
#include "vo/services/quillogamecentermanager.h"

namespace {

typedef CQuilloGameCenterManager Manager;

std::string BoardTitle( const std::string& category )
{
    // Built on each call. A category not listed, including an empty one, is shown by its own
    // identifier.
    const std::map<std::string, std::string> titles = {
        { Manager::INTRODUCTION_LEADERBORD_DOMAIN, "Introduction: levels 1 to 10" },
        { Manager::EASY_LEADERBORD_DOMAIN, "Easy: levels 11 to 20" },
        { Manager::MIDDLE_LEADERBORD_DOMAIN, "Middle: levels 21 to 30" },
        { Manager::HARD_LEADERBORD_DOMAIN, "Hard: levels 31 to 40" },
        { Manager::VERYHARD_LEADERBORD_DOMAIN, "Very Hard: levels 41 to 50" },
    };
    const auto title = titles.find( category );
    return title != titles.end() ? title->second : category;
}

// The board's text: its title, then the player's best total time or a line saying there is none.
std::string LeaderboardText( const std::string& category )
{
    std::string text = "Leaderboard\n" + BoardTitle( category ) + "\n\n";
    int seconds = 0;
    // An empty category skips the store and reads as no score. Otherwise a stored best of 73
    // prints "1. Local player: 73 s".
    if( !category.empty() && platform::CLocalGameService::GetSingletonPtr()->GetBestScore( category, seconds ) )
        return text + "1. Local player: " + std::to_string( seconds ) + " s\n";
    return text + "No score yet.\n";
}

std::string PercentText( double percent )
{
    char text[ 32 ];
    // %.0f rounds to a whole number, so 66.7 gives "67%". snprintf cuts anything longer than the
    // buffer instead of writing past it.
    std::snprintf( text, sizeof( text ), "%.0f%%", percent );
    return text;
}

// The achievements' text: the four shares (0 % when never reported), then the levels whose
// elegant achievement is earned, then anything else the store holds.
std::string AchievementsText()
{
    // A copy that the function consumes: take erases each identifier it reads, so the last loop
    // prints only entries that no earlier section showed.
    std::map<std::string, double> left = platform::CLocalGameService::GetSingletonPtr()->GetAchievements();
    const auto take = [&left]( const std::string& identifier ) {
        const auto stored = left.find( identifier );
        if( stored == left.end() )
            return 0.0;
        const double percent = stored->second;
        left.erase( stored );
        return percent;
    };
    // All four are printed in this order whether reported or not; a missing share prints 0%.
    const std::pair<const char*, const char*> shares[] = {
        { Manager::ALL_CLEAR_ACHIEVEMENT_DOMAIN, "Every level cleared" },
        { Manager::ALL_ELEGANT_ACHIEVEMENT_DOMAIN, "Every level cleared elegantly" },
        { Manager::ALL_NOTOUCH_ACHIEVEMENT_DOMAIN, "Every level cleared without a kick" },
        { Manager::ALL_SPEEDY_ACHIEVEMENT_DOMAIN, "Every level cleared in under 15 s" },
    };
    std::string text = "Achievements\n\n";
    for( const auto& share : shares )
        text += std::string( share.second ) + ": " + PercentText( take( share.first ) ) + "\n";

    std::string elegant;
    // For levels 1 to 50, a stored entry is always taken, so it is not repeated below, but the
    // level is listed only when its value is 100 or more.
    for( int level = 1; level <= 50; ++level )
    {
        const std::string identifier = Manager::ELEGANT_ACHIEVEMENT_DOMAIN_PREFIX + std::to_string( level );
        if( left.count( identifier ) && take( identifier ) >= 100.0 )
            elegant += " " + std::to_string( level );
    }
    if( !elegant.empty() )
        text += "Elegant levels:" + elegant + "\n";
    // std::map iterates in key order, so the remaining identifiers print sorted by name.
    for( const auto& other : left )
        text += other.first + ": " + PercentText( other.second ) + "\n";
    return text;
}

} // namespace

GameCenterDelegate::GameCenterDelegate( IQuilloGameCenterDelegate* gameCenterDelegate ) :
    myGameCenterDelegate( gameCenterDelegate ),
    myScreen( nullptr )
{}

GameCenterDelegate::~GameCenterDelegate()
{
    CloseScreen();
}

void GameCenterDelegate::showLeaderboard( const std::string& category )
{
    Show( LeaderboardText( category ), &IQuilloGameCenterDelegate::LeaderboardViewControllerDidFinish );
}

void GameCenterDelegate::showAchievements()
{
    Show( AchievementsText(), &IQuilloGameCenterDelegate::AchievementViewControllerDidFinish );
}

CGameCenterScreen* GameCenterDelegate::GetScreen() const
{
    // Null unless a watch exists and reports IsAlive, so a screen the watch reports dead is never
    // handed out for deletion.
    return myScreenWatch != nullptr && myScreenWatch->IsAlive() ? myScreen : nullptr;
}

void GameCenterDelegate::processGameCenterAuth( const SGameCenterError& error )
{
    // The delegate receives only the error's code and domain, passed on unchanged.
    myGameCenterDelegate->ProcessGameCenterAuth( error.code, error.domain );
}

void GameCenterDelegate::achievementResetResult( const SGameCenterError& error )
{
    myGameCenterDelegate->AchievementResetResult( error.code, error.domain );
}

void GameCenterDelegate::achievementSubmitted( const std::string& identifier, double percent, const SGameCenterError& error )
{
    myGameCenterDelegate->AchievementSubmitted( error.code, error.domain, identifier, percent );
}

void GameCenterDelegate::scoreReported( const SGameCenterError& error )
{
    myGameCenterDelegate->ScoreReported( error.code, error.domain );
}

void GameCenterDelegate::Show( const std::string& text, void ( IQuilloGameCenterDelegate::*finished )() )
{
    // Closing first keeps a single screen. Closing this way posts no finish call for the screen it
    // replaces.
    CloseScreen();
    myScreen = new CGameCenterScreen( text, [this, finished]() {
        // Inside the screen's own mouse handler: the screen goes now, the delegate hears of
        // it at the next engine pass, outside the widgets' event routing.
        CloseScreen();
        // finished selects the leaderboard or achievement method. The posted call captures this,
        // so the delegate must still exist when myFinishCalls runs it.
        myFinishCalls.Post( [this, finished]() { ( myGameCenterDelegate->*finished )(); } );
    } );
    // The watch follows the new widget, so GetScreen can tell later whether it has been destroyed
    // elsewhere.
    myScreenWatch.reset( new ceng::ui::CWidget::CWatch( myScreen ) );
}

void GameCenterDelegate::CloseScreen()
{
    // Deletes only a screen that GetScreen reports alive. The pointer and the watch are cleared
    // either way, so a second call deletes nothing.
    delete GetScreen();
    myScreen = nullptr;
    myScreenWatch.reset();
}
