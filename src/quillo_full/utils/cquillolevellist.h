#ifndef QUILLO_FULL_UTILS_CQUILLOLEVELLIST_H
#define QUILLO_FULL_UTILS_CQUILLOLEVELLIST_H

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "ceng/designpatterns/singleton.h"
#include "ceng/utils/xml/cplayerfile.h"
#include "quillo_full/utils/csavefailurenotice.h"
#include "quillo_full/utils/cstarmanager.h"

namespace ceng {
class CXmlFileSys;
}

namespace quillo {

/// The largest player's level list read, in bytes (1 MiB): the largest the game writes, every
/// level of its list finished with all its stars, is about 30 KB. A larger one is not read,
/// and is kept aside whole before the first save replaces it.
constexpr size_t player_list_max_bytes = size_t( 1 ) << 20;
/// The longest name of the last level played the list keeps, in bytes (a path's longest):
/// written escaped, at most six times that, so the list stays far below its bound.
constexpr size_t longest_level_name_bytes = 4096;

/// The player's progress: the game's levels in order, the player's results for each with a
/// checksum per level, the current level, the collected stars and the values of the run in
/// progress. Reached through ceng::CSingleton<quillo::CQuilloLevelList>::GetSingletonPtr();
/// engine thread only.
///
/// A level number is an index into the records. Record 0 is a placeholder (no file name) that
/// reading never fills, so the game's levels start at 1. Out-of-range numbers read as the
/// defaults (false, 0.0, -1, "") and are ignored by the setters.
///
/// At construction the game's list "data/level_list.xml" (bundle) is read, then the player's
/// list "dataplayer_level_list.xml" (player's folder) over it; the player's file only
/// overlays, so levels the game's list adds later always appear. A player's file that exists
/// but cannot be read is reported and left as it is: the first save keeps a copy of it before
/// replacing it, and gives up when the copy fails; a folder in its place is reported once and
/// the results wait in memory for the first save after it has gone (see ceng::CPlayerFile).
/// A save that fails (a full disk, the file-size limit) keeps the old file and the results in
/// memory for the next save, and is shown to the player (quillo::CSaveFailureNotice).
/// Without the game's list the player's file is neither read nor saved over.
class CQuilloLevelList : public ceng::CSingleton<CQuilloLevelList>
{
public:
    /// One level's record: its file and the player's results.
    class CQuilloLevelFile
    {
    public:
        /// An empty record: no file name, no results.
        CQuilloLevelFile();
        /// A record of that file with the completed flag, no results.
        CQuilloLevelFile( const std::string& filename, bool completed );

        /// Recomputes hash from the other fields.
        void UpdateHash();
        /// Drops the results (completed, hasCompleted, hasCompletedElegant, clearTime,
        /// objectCount, kickingCount back to their defaults), keeps the file name and
        /// didntKick, and recomputes the hash.
        void Reset();

        /// The level file's path as the list names it ("data/levels/...").
        std::string filename;
        /// Finished in the current progress; a new game clears it.
        bool completed;
        /// Finished at least once, ever.
        bool hasCompleted;
        /// Once finished with exactly one drawn object and no kick.
        bool hasCompletedElegant;
        /// The latest finish had no kick.
        bool didntKick;
        /// Best clear time in seconds; 0.0 or less means none.
        float clearTime;
        /// Fewest drawn objects at a finish; -1 means none.
        int objectCount;
        /// Fewest kicks at a finish; -1 means none.
        int kickingCount;
        /// MD5 of the record's checksum text: 32 lower-case hexadecimal digits.
        std::string hash;
    };

    /// Reads the game's list, then the player's list over it.
    CQuilloLevelList();
    ~CQuilloLevelList() override;

    /// The index of the level being played or to be played next; 0 at construction.
    int GetCurrentLevel() const;
    /// The number of records, the placeholder included.
    int GetNumberOfLevels() const;
    /// The level's file name; "" out of range.
    std::string GetLevelFile( int level ) const;

    /// The level's completed flag; false out of range.
    bool IsLevelCompleted( int level ) const;
    /// The completed flag of the first record named exactly file (case-sensitive); false when
    /// none is.
    bool IsLevelCompleted( const std::string& file ) const;

    /// The level's finished-ever flag; false out of range.
    bool GetLevelHasCompleted( int level ) const;
    /// The level's finished-elegantly flag; false out of range.
    bool GetLevelHasCompletedElegant( int level ) const;
    /// Whether the level's latest finish had no kick; false out of range.
    bool GetLevelDidntKick( int level ) const;
    /// The level's best clear time in seconds; 0.0 when none or out of range.
    float GetLevelClearTime( int level ) const;
    /// The level's fewest drawn objects; -1 when none or out of range.
    int GetLevelObjectCount( int level ) const;
    /// The level's fewest kicks; -1 when none or out of range.
    int GetLevelKickingCount( int level ) const;

    // The plain setters store the value as it is, and nothing out of range.

    /// Sets the level's finished-ever flag.
    void SetLevelHasCompleted( int level, bool value );
    /// Sets the level's finished-elegantly flag.
    void SetLevelHasCompletedElegant( int level, bool value );
    /// Sets whether the level's latest finish had no kick.
    void SetLevelDidntKick( int level, bool value );
    /// Sets the level's best clear time, in seconds.
    void SetLevelClearTime( int level, float seconds );
    /// Sets the level's fewest drawn objects.
    void SetLevelObjectCount( int level, int count );
    /// Sets the level's fewest kicks.
    void SetLevelKickingCount( int level, int count );

    // The improving setters report whether they changed the value.

    /// Sets the finished-ever flag when value is true and the flag is not set yet.
    bool SetLevelHasCompletedIfNever( int level, bool value );
    /// Sets the finished-elegantly flag when value is true and the flag is not set yet.
    bool SetLevelHasCompletedElegantIfNever( int level, bool value );
    /// Stores seconds when the level has no time yet or a slower one. A time of 0.0 or less is
    /// no time and never replaces one.
    bool SetLevelClearTimeIfFaster( int level, float seconds );
    /// Stores count when the level has no count yet or a higher one (true out of range too,
    /// where nothing is stored). A negative count is no count and never replaces one.
    bool SetLevelObjectCountIfLess( int level, int count );
    /// As SetLevelObjectCountIfLess, for the fewest kicks.
    bool SetLevelKickingCountIfLess( int level, int count );

    /// At a level's end: marks the current level completed, improves its results with the run
    /// values (elegant: one object and no kick; didntKick follows this finish), saves the
    /// player's file and moves to the next level. Returns the next level's file name, or ""
    /// after the last one (the current level then equals the record count). An out-of-range
    /// current level is only saved and advanced.
    std::string GetNextLevel();

    /// Makes the first record named file the current level; nothing when none is.
    void LoadedThisFile( const std::string& file );
    /// The index of the first record named file; 1 when none is.
    int GetLevelNum( const std::string& file ) const;
    /// The file of the first level from 1 on that is not completed; the last record's file when
    /// all are; "" for a list without records.
    std::string FindFirstLevelNotCompleted() const;

    /// A new game: clears every completed flag and every star; other results stay.
    void NullAllCompletes();
    /// Marks every level completed and stars 0 to 4 of every level collected.
    void CollectAllStars();
    /// Appends a record for file (not completed) when no record has that name; a list without
    /// records first gets its placeholder, so the level becomes level 1.
    void AddNewLevel( const std::string& file );

    /// The time as "mm:ss" of the whole seconds (truncated); minutes are not capped
    /// (3600 gives "60:00"). "--:--" for a time that is negative, beyond a day or not a number.
    static std::string GetTimeString( float seconds );
    /// GetTimeString of the run clear time.
    std::string GetGameplayTimeString() const;
    /// GetTimeString of the current level's best time when it was ever finished with a time,
    /// else "--:--".
    std::string GetCurrentLevelRecordString() const;

    /// Reads or writes the list: "LastPlayedLevel", one "Level" element per record with its
    /// checksum (recomputed when written), then "StarManager". Reading applies the "Level"
    /// elements with positions 1 to 9999 over the records, growing the list when needed; a
    /// record whose checksum does not match its values is Reset (reported when that drops
    /// results). Over the game's list (the player's file), an element only carries results:
    /// it applies to the game's level of its file name (at its position, or where the game's
    /// list has moved it) and one naming no level of the game is left out with a "[WARNING]".
    /// A best time that is negative, beyond a day or not a number is dropped with a warning.
    /// A last level's name of more than longest_level_name_bytes is neither written nor read
    /// (a warning). The stars read from the player's file, and those written, are the game's
    /// list's own and star numbers 0 to stars_per_level - 1 of the game's levels; others read
    /// are forgotten with one warning, others collected are not written.
    void Serialize( ceng::CXmlFileSys* filesys );

    /// The collected stars, saved with the list.
    CStarManager stars;
    /// File name of the level last loaded or restarted; set by the level task.
    std::string lastPlayedLevel;
    /// The level clock of the run in progress, in seconds; written by the gameplay driver.
    float runClearTime;
    /// Objects drawn in the finished run; -1 before a run wrote it.
    int runObjectCount;
    /// Ball kicks in the finished run; -1 before a run wrote it.
    int runKickingCount;

private:
    bool IsInRange( int level ) const;
    // The field of the level's record, or outOfRange for a level out of range.
    template <class T>
    T Field( int level, T CQuilloLevelFile::*field, const T& outOfRange ) const;
    // Sets the field of the level's record; nothing out of range.
    template <class T>
    void SetField( int level, T CQuilloLevelFile::*field, const T& value );
    void Save();
    // True when file is a level of the game's list; position becomes its index there (kept
    // when that position already holds it).
    bool FindGameLevel( const std::string& file, int& position ) const;
    // The star keys the player's file keeps, read and written alike: those of the game's list
    // and star numbers 0 to stars_per_level - 1 of the game's levels.
    std::set<std::string> KeptStarKeys() const;
    // Forgets the stars that name no star of the game's levels (read from the player's file).
    void ForgetUnknownStars();

    std::vector<CQuilloLevelFile> myRecords;
    int myCurrentLevel;
    // Records of the game's list; -1 while that list is being read.
    int myGameLevelCount;
    // The star keys the game's list holds: kept like those of its levels.
    std::set<std::string> myGameListStars;
    ceng::CPlayerFile myPlayerFile;
    // The player's file was not read (no game's list to apply it to): never save over it.
    bool myPlayerFileNotApplied;
    CSaveFailureNotice myNotSaved;
};

} // namespace quillo

#endif
