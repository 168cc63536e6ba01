/*
 * A map-tool step that brings the map's level graph and the level list into agreement, writes both
 * lists (the player's and the default), and then saves the map data.
 */
#include "quillo_full/ui/levelmap/levelmapupdate.h"

#include <algorithm>
#include <string>

#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/content/levelthumbnails.h"
#include "quillo_full/utils/cquillolevellist.h"

namespace quillo {

int AddMissingLevelEntries( LevelMapSerializer& map, const CQuilloLevelList& levels )
{
    int added = 0;
    for( int index = 0; index < levels.GetNumberOfLevels(); ++index )
    {
        const std::string level = levels.GetLevelFile( index );
        // Levels with an empty name never get a map entry.
        if( level.empty() )
            continue;
        // Matching uses exact string equality, so two spellings of one path make two entries.
        const bool named = std::any_of( map.nodes.begin(), map.nodes.end(),
                                        [&level]( const LevelMapEntity& entry ) { return entry.LevelFilename == level; } );
        if( named )
            continue;
        LevelMapEntity entry;
        entry.LevelFilename = level;
        // Ids decide where an entry is read back: an id of 0 would take node 0's place.
        entry.id = static_cast<int>( map.nodes.size() );
        map.nodes.push_back( entry );
        ++added;
    }
    return added;
}

void UpdateLevelMap()
{
    CreateThumbnailsForAll();

    LevelMapSerializer map;
    ceng::XmlLoadFromFile( map, map_data_file, map_data_root );
    CQuilloLevelList* levels = ceng::CSingleton<CQuilloLevelList>::GetSingletonPtr();
    AddMissingLevelEntries( map, *levels );
    // Every node that names a file gets a level-list record, including the nodes just added;
    // AddNewLevel is also called for levels the list already has.
    for( const LevelMapEntity& entry : map.nodes )
        if( !entry.LevelFilename.empty() )
            levels->AddNewLevel( entry.LevelFilename );

    // The player's list is saved before NullAllCompletes clears its progress and is loaded again
    // afterwards, so the list in memory ends with the player's progress rather than the cleared
    // default.
    ceng::XmlSaveToFile( *levels, player_level_list_file, level_list_root );
    levels->NullAllCompletes();
    ceng::XmlSaveToFile( *levels, default_level_list_file, level_list_root );
    // Saves land in the player's folder: the progress is read back from there.
    ceng::XmlLoadFromFile( *levels, ceng::XmlSavedCopyOrName( player_level_list_file ), level_list_root );

    // The map is saved last, so the file includes the entries added above.
    ceng::XmlSaveToFile( map, map_data_file, map_data_root );
}

} // namespace quillo
