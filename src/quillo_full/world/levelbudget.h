#ifndef QUILLO_WORLD_LEVELBUDGET_H
#define QUILLO_WORLD_LEVELBUDGET_H

#include <cstddef>
#include <memory>

#include "ceng/utils/files/loadbudget.h"
#include "ceng/utils/xml/xmlloadscope.h"

namespace quillo {

/// The most bytes the files a level names may make the game hold in all (6 MiB; the level
/// file itself is bounded by its size and its records' own limits): each picture file
/// its whole decoded picture (4 bytes a pixel of the file) and its texture, each brush its
/// file and masks, each XML file its size and what its parsed tree holds (ceng::xml_part_bytes
/// an element and an attribute, and their long names, values and texts), counted once a file
/// however often the level names it. The
/// game's largest level (39) holds under 1.5 MiB, so a level of the player's has about four times
/// that: a picture of 1024 x 512 pixels costs 4 MiB, one of 1024 x 1024 8 MiB and is left out.
constexpr size_t level_budget_bytes = size_t( 6 ) << 20;

/// The most pixels of stroke a level's drawings (its bodies', its background's, and those its
/// background elements paint later) may paint in all. The game's longest (level 13) paints
/// about 10,500; this is about four times that, two and a quarter of the longest drawings
/// one may keep.
constexpr double level_stroke_px = 45000.0;

/// The budget of the level last loaded: each level load (a file, or a tree of the editor's)
/// starts a new one, charged by the load and then by the level's own script lines, so a
/// level's pictures, brushes and XML files past level_budget_bytes are left out with one
/// warning naming the level and the first file left out, and its drawings from the one that
/// passes level_stroke_px on with one warning naming the level (a body with them). What the
/// game loads for itself (the title, the map, the menus) is never charged. Engine thread only.
ceng::CLoadBudget& LevelBudget();

/// The XML files of the level last loaded, kept while it plays: a file its lines name (a
/// camera animation, a background element, the sprite file an element shows) is read and
/// parsed once for the level however often they name it, and each naming counts against the
/// load's bound (ceng::xml_max_load_bytes) as it does in the load, past which the file is not
/// read, with one warning. Dropped when a level's world is cleared, so the next level reads
/// its files afresh; null while no level is loaded. Engine thread only.
std::shared_ptr<ceng::CXmlLoad>& LevelXmlFiles();

} // namespace quillo

#endif
