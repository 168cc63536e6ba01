#ifndef VO_SERVICES_QUILLOLEVELRESULTS_H
#define VO_SERVICES_QUILLOLEVELRESULTS_H

/// The player's results of one level, as the leaderboard manager reads them. Levels are
/// numbered from 1; a level out of range reads as never finished (false, 0.0).
class IQuilloLevelResults
{
public:
    virtual ~IQuilloLevelResults() = default;

    /// True when the level is completed in the current progress.
    virtual bool HasCompletedAtLevel( int level ) const = 0;
    /// True once the level was completed with one drawn object and no kick.
    virtual bool HasCompletedElegantAtLevel( int level ) const = 0;
    /// True when the latest finish of the level had no kick.
    virtual bool DidntKickAtLevel( int level ) const = 0;
    /// The best clear time in seconds; 0.0 or less when there is none.
    virtual float GetClearTimeAtLevel( int level ) const = 0;
};

#endif
