#ifndef QUILLO_WORLD_LEVELSTARPLACE_H
#define QUILLO_WORLD_LEVELSTARPLACE_H

// Where a level file keeps its stars: the one rule of the level's loader and of the star total
// (levelstars.h), which reads a file's stars alone. Every edition keeps them as "Collectable"
// children of the root's first "Collectables", but the oldest, whose stars are the root's own
// "Collectable" children.

#include <string_view>

namespace ceng {
class CXmlFileSys;
class CXmlNode;
}

namespace quillo {

class CCollectablesSerializer;

/// The oldest level edition: no pins, the background a picture file, the stars right under
/// the root.
constexpr char oldest_level_edition[] = "1.1";

/// The element of a level's list of stars, and of one star in it.
constexpr char star_list_element[] = "Collectables";
constexpr char star_element[] = "Collectable";

/// True when a level of version (its root's "version"; "" when it has none, the current
/// edition) keeps its stars right under its root.
bool StarsUnderRoot( std::string_view version );

/// Reads the stars of the level of version whose root is fs's current element from where it
/// keeps them, or writes them as the current edition keeps them.
void BindLevelStars( ceng::CXmlFileSys* fs, std::string_view version, CCollectablesSerializer& stars );

/// The element of the level tree whose root is level (its edition read from its "version")
/// whose "Collectable" children are its stars: the root itself or its first list; null for
/// none.
const ceng::CXmlNode* LevelStarList( const ceng::CXmlNode* level );

} // namespace quillo

#endif
