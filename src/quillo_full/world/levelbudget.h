#ifndef QUILLO_WORLD_LEVELBUDGET_H
#define QUILLO_WORLD_LEVELBUDGET_H

#include <cstddef>

#include "ceng/utils/files/loadbudget.h"

namespace quillo {

/// The most bytes a level's files may make the game hold in all (8 MiB): each picture file
/// its texture's bytes, each brush its file and masks, each XML file its size, counted once a
/// file however often the level names it. The game's largest level (39) holds 0.75 MiB; a
/// level of the player's may add a picture of the largest texture (4 MiB).
constexpr size_t level_budget_bytes = size_t( 8 ) << 20;

/// The budget of the level last loaded: each level load (a file, or a tree of the editor's)
/// starts a new one, charged by the load and then by the level's own script lines, so a
/// level's pictures, brushes and XML files past level_budget_bytes are left out with one
/// warning naming the level and the first file left out. What the game loads for itself (the
/// title, the map, the menus) is never charged. Engine thread only.
ceng::CLoadBudget& LevelBudget();

} // namespace quillo

#endif
