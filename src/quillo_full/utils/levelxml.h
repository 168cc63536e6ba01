#ifndef QUILLO_UTILS_LEVELXML_H
#define QUILLO_UTILS_LEVELXML_H

#include <cstddef>
#include <string>
#include <vector>

#include "ceng/utils/logger/logsubject.h"
#include "ceng/utils/math/vector2.h"

namespace ceng {
class CXmlFileSys;
class CXmlNode;
}

namespace quillo {

/// The largest level file read, in bytes (8 MiB): a level the editor saves at every bound it
/// keeps comes to about 1.6 MB (the test FileKindBounds writes one), the game's largest is
/// 37 KB. A larger file is refused unread with one warning naming it; an editor's slot of that
/// size is kept aside whole before a save replaces it.
constexpr size_t max_level_file_bytes = size_t( 8 ) << 20;

/// Most records of one kind a level reads (wall pins, user pins, stars, ropes, background
/// elements): far above any level of the game, and a bound on what a hostile file can cost.
/// Read through ChildrenNamedUpTo, the rest are left out with one warning.
constexpr size_t max_level_records = 500;

/// The children of node named name, in document order (none for a null node). Level lists
/// skip children of other names.
std::vector<ceng::CXmlNode*> ChildrenNamed( const ceng::CXmlNode* node, const std::string& name );
/// The first maxCount children of node named name, in document order. When there are more,
/// logs one "[WARNING] owner: N \"name\" entries, more than the M read; the rest are left
/// out." so that a file of a million entries costs no more than maxCount.
std::vector<ceng::CXmlNode*> ChildrenNamedUpTo( const ceng::CXmlNode* node, const std::string& name, size_t maxCount,
                                                const ceng::CLogSubject& owner );

// Numbers of a level file are checked before they reach the physics world. The engine's
// reader turns a text that is no number into 0, which would pass every check; these readers
// give NaN for it instead, so that the caller's check refuses the record with a warning.

/// Binds value to the child element name of the current element. Writing: as the engine
/// writes a float. Reading, only when the child is present: the number at the front of its
/// text ("nan" and "inf" included); a text that begins with no number reads as NaN.
void BindLevelFloat( ceng::CXmlFileSys* fs, const std::string& name, float& value );
/// The same for the attribute name of the current element.
void BindLevelFloatAttribute( ceng::CXmlFileSys* fs, const std::string& name, float& value );

/// A point (metres) as the attributes "x" and "y" of the current element, each bound by
/// BindLevelFloatAttribute: a missing one keeps its value.
class CLevelPointSerializer
{
public:
    /// point: read or written, not owned.
    explicit CLevelPointSerializer( ceng::math::CVector2<float>& point ) : myPoint( point ) {}

    void Serialize( ceng::CXmlFileSys* fs );

private:
    ceng::math::CVector2<float>& myPoint;
};

/// True when both components are finite numbers.
bool IsFinitePoint( const ceng::math::CVector2<float>& point );

/// The name a level's messages begin with: "Level \"source\"" (source as log lines name a file,
/// ceng::QuotedFileName), or "Level" for a tree in memory (source "").
ceng::CLogSubject LevelOwner( const std::string& source );

/// Logs "[WARNING] Level \"source\": what." (LevelOwner, then what).
void WarnLevel( const std::string& source, const std::string& what );

/// True when name, a file named inside a level or a recording, stays in the bundle or the
/// player's folder: it is not absolute and has no ".." component. Such files travel between
/// players, so they must not reach the rest of the machine. Otherwise logs
/// "[WARNING] owner: the file name \"name\" is refused ..." and returns false.
bool IsContainedFileName( const ceng::CLogSubject& owner, const std::string& name );

/// The name a level stores for a picture whose sprite names it by its full path: a file of
/// the game's data (ceng::IsGameDataPath) becomes its bundle name ("data/gfx/star.xml") and
/// one of the player's folder its name there, however the two folders lie, so that a saved
/// level still finds it when the game folder moves and carries no path of the saver's
/// machine. Any other name is returned unchanged.
std::string StoredFileName( const std::string& path );
/// A picture name read from a level: a full path into the game's data or the player's
/// folder (levels saved by earlier builds) becomes its StoredFileName; one passing
/// IsContainedFileName whose file, once links are followed, lies in the game's data or the
/// player's folder (ceng::ContainedFilePath) is returned as it is; any other is refused with
/// their warning and gives "".
std::string LevelFileName( const std::string& owner, const std::string& name );
/// Where a name that LevelFileName gave is read, by the path rules of every loader
/// (ceng::XmlLoadPath): a "data/..." name in the bundle (one the bundle lacks as it is, which
/// every loader looks for there), any other in the player's folder, so that a picture's
/// loader never looks in the working folder. "" for "".
std::string LevelFilePath( const std::string& levelFileName );

} // namespace quillo

#endif
