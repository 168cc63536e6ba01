#ifndef VO_SERVICES_CQUILLOUTIL_H
#define VO_SERVICES_CQUILLOUTIL_H

#include <functional>
#include <string>

/// Questions about the player's progress asked for the leaderboards and achievements, the
/// leaderboard settings among the gameplay options, the title menu's rebuild request, and the
/// MD5 text of the level list's checksums. Static members only; the one state is the hook
/// through which the game takes the rebuild request. Every query fetches the level list or
/// options singleton and reads it. Levels are numbered from 1; a range first .. last
/// includes both ends and is empty when first > last. A level is fast when it has a best
/// clear time of at most 15.0 seconds.
class CQuilloUtil
{
public:
    /// The MD5 digest of the text's bytes as 32 lower-case hexadecimal digits.
    static std::string GetMd5AsString( std::string text );

    /// Whether the level is completed in the current progress.
    static bool HasCompletedAtLevel( int level );
    /// Whether the level was ever completed with one drawn object and no kick.
    static bool HasCompletedElegantAtLevel( int level );
    /// Whether the level's latest finish had no kick.
    static bool DidntKickAtLevel( int level );
    /// The level's best clear time in seconds; 0.0 when it has none.
    static float GetClearTimeAtLevel( int level );
    /// Whether the level's best clear time is above 0.0 (there is one) and at most 15.0 s.
    static bool HasCompletedSpeedyAtLevel( int level );

    /// Whether every level of the range is completed; true for an empty range.
    static bool HasCompletedInLevel( int first, int last );
    /// The sum of the best clear times of the range, in seconds.
    static float GetTotalClearTimeInLevel( int first, int last );
    /// The number of completed levels in the range.
    static int GetCompletedLevelCount( int first, int last );
    /// The number of levels in the range that are completed and were completed elegantly.
    static int GetCompletedElegantLevelCount( int first, int last );
    /// The number of levels in the range that are completed and whose latest finish had no kick.
    static int GetDidntKickLevelCount( int first, int last );
    /// The number of levels in the range that are completed and fast.
    static int GetCompletedSpeedyLevelCount( int first, int last );

    /// True when the player has not turned the leaderboard service down and is signed in.
    static bool CanUseGameCenter();
    /// Starts signing in to the leaderboard service (see
    /// CQuilloGameCenterManager::AuthenticateLocalUser).
    static void AuthenticateLocalUserToGameCenter();
    /// The gameplay option "autoSubmit": results go to the leaderboards when a level starts.
    static bool IsAutoSubmitToGameCenter();
    /// The local time of the last leaderboard submission, "YYYY/MM/DD hh:mm:ss" with month and
    /// day padded by blanks; "" when there was none.
    static std::string GetLastSubmitTimeToGameCenterAsString();
    /// Records now as the time of the last leaderboard submission (the gameplay option
    /// "lastSubmitTime"; it reaches the option file with the next options save).
    static void UpdateLastSubmitTimeToGameCenter();

    /// Asks the title menu to show or hide its leaderboard and achievement items at its next
    /// update, through the hook the game registers; nothing without one. Any thread (the
    /// hook is registered before the engine and the shell run).
    static void UpdateMainMenuItemsForGameCenter();
    /// Makes hook what UpdateMainMenuItemsForGameCenter calls (an empty one detaches) and
    /// returns the hook it replaces. The title menu registers its request at start-up.
    static std::function<void()> SetMainMenuItemsHook( std::function<void()> hook );
};

#endif
