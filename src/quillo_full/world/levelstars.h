#ifndef QUILLO_WORLD_LEVELSTARS_H
#define QUILLO_WORLD_LEVELSTARS_H

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace ceng {
class CXmlNode;
}

namespace quillo {

class CQuilloLevelList;

/// The most bytes of a level file read to count its stars for the star total (64 KiB): its
/// stars come before its bodies, within 5.4 KB of the start in the game's levels, so the
/// count stops once their list has closed, and the title, the map and a new game cost the same
/// whatever size the player's copies of the levels have. A file whose stars lie further on
/// is counted by its load or the editor's save of it (KnowLevelFileStars); until then it
/// counts none, with one warning.
constexpr size_t level_star_scan_bytes = size_t( 64 ) << 10;

/// What a file is as the star total knows it: its size and time of writing. A count is used
/// for the file only while both are unchanged.
struct CLevelFileIdentity
{
    std::uintmax_t bytes = 0;
    std::filesystem::file_time_type written;
    bool known = false;

    bool operator==( const CLevelFileIdentity& other ) const
    {
        return known && other.known && bytes == other.bytes && written == other.written;
    }
};

/// The identity of the file at path now; not known when it cannot be looked at.
CLevelFileIdentity LevelFileIdentity( const std::string& path );

/// The stars of the level file that count towards the star total: those a load of it keeps
/// (quillo::CountKeptStars) that the player's progress records, at most stars_per_level. The
/// player's copy is read where the editor saved one, as a load does
/// (ceng::XmlSavedCopyOrName). 0 for a file that gives no level (missing, unreadable, larger
/// than max_level_file_bytes, of another root). A file is read at most up to
/// level_star_scan_bytes, and only until its stars' list closes; a count is kept with the
/// file's identity and used again until the file changes. Engine thread only.
int CountLevelFileStars( const std::string& file );

/// The stars the player can collect in the list's levels, each level's file counted
/// (CountLevelFileStars): the whole the player's star count is out of. Looks at every level
/// file and reads the start of those not counted before or changed since: for a screen's
/// start, not for every frame.
int CountStarTotal( const CQuilloLevelList& levels );

/// A load of the level file at path found keptStars stars that it keeps, the file being
/// identity: the star total counts the file so (capped at stars_per_level) while it stays so,
/// unread. Engine thread only.
void KnowLevelFileStars( const std::string& path, const CLevelFileIdentity& identity, size_t keptStars );
/// The level tree level was just saved to fileName (ceng::XmlSavePath): the star total counts
/// that file by the stars a load keeps of the tree, as KnowLevelFileStars.
void KnowSavedLevelStars( const std::string& fileName, const ceng::CXmlNode* level );

} // namespace quillo

#endif
