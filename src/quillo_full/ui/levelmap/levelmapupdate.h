#ifndef QUILLO_UI_LEVELMAP_LEVELMAPUPDATE_H
#define QUILLO_UI_LEVELMAP_LEVELMAPUPDATE_H

#include "quillo_full/ui/levelmap/levelmapdata.h"

namespace quillo {

class CQuilloLevelList;

/// The default level list of the game, and the player's progress, as the map tool names them
/// (root "LevelList"). Saved by the path rules: both land in the player's folder.
constexpr const char* default_level_list_file = "data/level_list.xml";
constexpr const char* player_level_list_file = "data/player_level_list.xml";
constexpr const char* level_list_root = "LevelList";

/// The working copy of the map data the map tool rewrites: the "MapData" document read and
/// written as the map reads it (entries stored by id, every id then its index).
typedef CLevelMapData LevelMapSerializer;

/// Appends an entry for every level of the list (the placeholder record passed over) that no
/// entry names exactly: a default entry (position (512, 384), type, island and star amount 0)
/// with the level's file and, so that the next load keeps it where it is, its index as id.
/// Returns the number of entries added.
int AddMissingLevelEntries( LevelMapSerializer& map, const CQuilloLevelList& levels );

/// Brings the map data in line with the level list: makes every level's cached drawing and
/// pictures (CreateThumbnailsForAll), loads "data/map/map_data.xml", adds the missing entries,
/// gives the level list a record for every entry's level, saves the player's progress
/// (player_level_list_file), then the same list without completed flags and stars as the
/// default list (default_level_list_file), reads the player's progress back, and saves the
/// map data to "data/map/map_data.xml".
void UpdateLevelMap();

} // namespace quillo

#endif
