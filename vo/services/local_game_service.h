#ifndef VO_SERVICES_LOCAL_GAME_SERVICE_H
#define VO_SERVICES_LOCAL_GAME_SERVICE_H

#include <cstddef>
#include <map>
#include <string>

#include "ceng/designpatterns/singleton.h"
#include "ceng/utils/xml/cplayerfile.h"

namespace ceng {
class CXmlFileSys;
}

namespace platform {

/// The leaderboard and achievement service of this platform, for its one local player: the
/// best score of every board and the percentage of every achievement, kept in an XML file in
/// the player's Documents folder and rewritten atomically on every change. Nothing goes over
/// a network and no credential is stored: signing in succeeds at once and lasts until the
/// process ends. Every board of the game ranks times, so a lower score is a better one.
/// Process-wide, made on first use (reading the file); engine thread only.
class CLocalGameService : public ceng::CSingleton<CLocalGameService>
{
public:
    /// The store in the Documents folder.
    static const char* const store_file;       // "gameservice.xml"
    /// The largest store read, in bytes (4 MiB): the most this service writes, 1000 boards and
    /// 1000 achievements of 200-byte names each written escaped in up to six times its bytes
    /// ("&quot;"), is about 2.5 MB. A larger store is not read, and is kept aside whole before
    /// the next change replaces it.
    static constexpr size_t store_max_bytes = size_t( 4 ) << 20;
    /// The domain of the errors below.
    static const char* const error_domain;     // "LocalGameServiceErrorDomain"
    /// The store file could not be written; the change is kept until the next write.
    static constexpr int error_not_stored = 1;
    /// The player has not signed in; nothing was recorded.
    static constexpr int error_not_signed_in = 6;

    /// False while $QUILLO_NO_SCORES is "1": the platform then has no such service. Read anew
    /// on every call.
    static bool IsAvailable();

    /// True once SignIn() was called.
    bool IsSignedIn() const { return mySignedIn; }
    /// Signs the local player in, at once.
    void SignIn();

    /// Keeps score (seconds, lower is better) as the best of board category when there was
    /// none or it beats the stored one. Returns 0, or one of the error codes above.
    int ReportScore( const std::string& category, int score );
    /// The best score of board category; false when it has none.
    bool GetBestScore( const std::string& category, int& score ) const;

    /// Raises the achievement to percent, clamped to 0 .. 100 (NaN changes nothing); a
    /// percentage is never lowered, and an unchanged one is not written again. Returns 0, or
    /// an error code. At most 1000 achievements and 1000 boards are kept, each named in 1 to
    /// 200 bytes: a report beyond that changes nothing (also when read from the file, with a
    /// "[WARNING]").
    int SubmitAchievement( const std::string& identifier, double percent );
    /// Every achievement with its percentage, by identifier.
    const std::map<std::string, double>& GetAchievements() const { return myAchievements; }
    /// Forgets every achievement. Returns 0, or an error code.
    int ResetAchievements();

    /// Reads or writes the store: one "Score" element (attributes "category", "value") per
    /// board, then one "Achievement" element ("identifier", "percent") per achievement.
    void Serialize( ceng::CXmlFileSys* filesys );

private:
    friend class ceng::CSingletonPtr<CLocalGameService>;
    /// Reads the store file; a missing file gives an empty store, a broken one (or one whose
    /// root is not "GameService") an empty store and a "[WARNING]", and its bytes are kept as
    /// "gameservice.xml.unreadable" before the next change replaces it (see ceng::CPlayerFile).
    CLocalGameService();

    // Writes the store atomically; the result code of the change that asked for it.
    int Store();

    bool mySignedIn;
    ceng::CPlayerFile myStore;
    std::map<std::string, int> myScores;
    std::map<std::string, double> myAchievements;
};

} // namespace platform

#endif
