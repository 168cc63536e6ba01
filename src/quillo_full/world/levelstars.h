#ifndef QUILLO_WORLD_LEVELSTARS_H
#define QUILLO_WORLD_LEVELSTARS_H

#include <cstddef>
#include <string>

#include "platform/file_version.h"

namespace ceng {
class CXmlNode;
}

namespace quillo {

class CQuilloLevelList;

/// What a level file is as the star total knows it (platform::CFileVersion): the file itself,
/// its size and its change time, which moves with every write and rename and with a time of
/// writing set back (a copy that keeps its old time), and which no program can set. A count is
/// used for the file only while all are unchanged.
struct CLevelFileIdentity
{
    platform::CFileVersion version;
    bool known = false;

    bool operator==( const CLevelFileIdentity& other ) const
    {
        return known && other.known && version == other.version;
    }
};

/// The identity of the file at path now; not known when it cannot be looked at.
CLevelFileIdentity LevelFileIdentity( const std::string& path );

/// The stars of the level file that count towards the star total: those a load of it keeps
/// (quillo::CountKeptStars, where the level keeps them: LevelStarList; at most
/// stars_per_level, the star numbers the player's progress records). The player's copy is
/// read where the editor saved one, as a load does (ceng::XmlSavedCopyOrName). 0, with one
/// warning, for a file that gives no level (missing, unreadable, larger than
/// max_level_file_bytes), and for one its load refuses: a name of the player's folder whose
/// file is a link leading out of it (ceng::XmlLoadMayRead, the load's own check, told at every
/// count), and a document judged by the rules of every load (ceng::XmlDocumentProblem: the
/// parser's bounds, one root, every element closed, at most ceng::max_xml_elements), wherever
/// its stars lie; 0 without one for a file of another root. A file is opened as the player's
/// files are (platform::OpenRegularFile) and parsed as it is read, building nothing but the
/// stars' list; a file of the game's own (ceng::IsGameDataPath), trusted whole as its load
/// trusts it, is read only until its stars are known: the game writes them first, so a few
/// hundred bytes. A count is kept with the file's identity, in memory for the process (nothing
/// is stored), and used again until the file changes; one the open work meter cut short is not
/// kept. Engine thread only.
int CountLevelFileStars( const std::string& file );

/// The stars the player can collect in the list's levels, each level's file counted
/// (CountLevelFileStars): the whole the player's star count is out of. Looks at every level
/// file and reads the start of those not counted before or changed since: for a screen's
/// start, not for every frame.
int CountStarTotal( const CQuilloLevelList& levels );

/// A load of the level file at path found keptStars stars that it keeps (at most
/// stars_per_level), the file being identity: the star total counts the file so while it
/// stays so, unread. Engine thread only.
void KnowLevelFileStars( const std::string& path, const CLevelFileIdentity& identity, size_t keptStars );
/// The level tree level was just saved to fileName (ceng::XmlSavePath): the star total counts
/// that file by the stars a load keeps of the tree, as KnowLevelFileStars.
void KnowSavedLevelStars( const std::string& fileName, const ceng::CXmlNode* level );

} // namespace quillo

#endif
