/*
 * Loads and saves the map's level graph. Nodes go into a list addressed by id, and edges stay in
 * file order. Each node's completed flag is worked out when the graph is read, from the level list
 * and map-editing mode. Reading fills temporary lists and swaps them in at the end.
 * FixTheLevelIslands spreads island ids across edges, and runs before a save in map-editing mode.
 */
#include "quillo_full/ui/levelmap/levelmapdata.h"

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/rect/crect_serialize.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/utils/cquillolevellist.h"

namespace quillo {

namespace {

const char* const node_element = "LevelEntry";
const char* const edge_element = "Connection";
// The number of rounds FixTheLevelIslands makes over the edge list; each round can carry an island
// id one or more edges further along a chain.
const int island_fix_passes = 5;
// Every id has one node; more entries than ids only replace each other. Each node has a few
// edges at most. Both bound what a damaged or hostile file can cost.
const int max_map_entries = map_node_id_max - map_node_id_min + 1;
const int max_map_connections = 4 * max_map_entries;

// Edges hold raw ids from the file, so both ends are checked against the list before indexing.
bool IsNode( const std::vector<LevelMapEntity>& levels, int index )
{
    return index >= 0 && index < static_cast<int>( levels.size() );
}

bool MapDeveloperMode()
{
    return CGlobalOptions::GetSingletonPtr()->debug->mapDeveloperMode;
}

bool IsCompleted( const LevelMapEntity& node )
{
    // Landing and sea nodes are always passable; only level and inert nodes depend on the player's
    // progress.
    if( node.type == LevelMapEntity::type_landing || node.type == LevelMapEntity::type_sea )
        return true;
    // Map-editing mode marks every node completed, so the whole map can be walked while it is
    // edited.
    return MapDeveloperMode() ||
           ceng::CSingleton<CQuilloLevelList>::GetSingletonPtr()->IsLevelCompleted( node.LevelFilename );
}

} // namespace

void LevelMapEntity::Serialize( ceng::CXmlFileSys* fs )
{
    ceng::XmlBindAttribute( fs, "id", id );
    ceng::XmlBindAttribute( fs, "type", type );
    ceng::XmlBindAttribute( fs, "island_id", island_id );
    ceng::XmlBindChild( fs, "LevelFilename", LevelFilename );
    ceng::XmlBindChild( fs, "GfxPosition", GfxPosition );
    ceng::XmlBindChild( fs, "StarAmount", StarAmount );
}

void LevelMapConnections::Serialize( ceng::CXmlFileSys* fs )
{
    ceng::XmlBindAttribute( fs, "id_first", id_first );
    ceng::XmlBindAttribute( fs, "id_second", id_second );
}

void CLevelMapData::Serialize( ceng::CXmlFileSys* fs )
{
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    if( fs->IsWriting() )
    {
        // Island ids are spread just before writing, so the saved file carries the filled-in ids.
        if( MapDeveloperMode() )
            FixTheLevelIslands( nodes, edges );
        ceng::XmlSerializeFromContainer( fs, nodes, node_element );
        ceng::XmlSerializeFromContainer( fs, edges, edge_element );
        return;
    }

    std::vector<LevelMapEntity> readNodes;
    std::vector<LevelMapConnections> readEdges;
    // Records which indices a file entry actually set, so the default nodes that resize adds can
    // be told apart from nodes that were read.
    std::vector<bool> filled;
    int edgeCount = 0;
    int nodeCount = 0;
    const ceng::CXmlNode* root = fs->GetCurrentNode();
    for( int i = 0; i < root->GetChildCount(); ++i )
    {
        ceng::CXmlNode* child = root->GetChild( i );
        // The counter grows only for Connection children, because && stops at a name mismatch.
        // Past 4000 they are still counted but not stored, so the warning reports the full number.
        if( child->GetName() == edge_element && ++edgeCount <= max_map_connections )
        {
            LevelMapConnections edge;
            ceng::XmlConvertTo( child, edge );
            readEdges.push_back( edge );
        }
        // Entries with an out-of-range id still count toward the cap of 1000.
        if( child->GetName() != node_element || ++nodeCount > max_map_entries )
            continue;
        LevelMapEntity node;
        ceng::XmlConvertTo( child, node );
        // The id is the node's index: an unbounded one would reach outside the list or make
        // it grow without limit.
        if( node.id < map_node_id_min || node.id > map_node_id_max )
        {
            ceng::CLog::GetSingletonPtr()->Write(
                "%s Map data: the %s %s has the id %d, outside %d .. %d; it is left out\n", ceng::warning_prefix,
                ceng::QuotedText( node_element ).c_str(), ceng::QuotedFileName( node.LevelFilename ).c_str(), node.id, map_node_id_min,
                map_node_id_max );
            continue;
        }
        // Completion is computed from the level list's progress at read time; it is never read
        // from the file.
        node.completed = IsCompleted( node );
        const size_t index = static_cast<size_t>( node.id );
        if( index >= readNodes.size() )
        {
            // Ids 2 then 5 give a list of six: indices 0, 1, 3 and 4 are default nodes, and filled
            // stays false for them.
            readNodes.resize( index + 1 );
            filled.resize( index + 1, false );
        }
        // A later entry with the same id overwrites the earlier one here.
        readNodes[ index ] = node;
        filled[ index ] = true;
    }
    if( nodeCount > max_map_entries || edgeCount > max_map_connections )
        ceng::CLog::GetSingletonPtr()->Write( "%s Map data: %d %s and %d %s entries, more than the %d and %d "
                                              "read; the rest are left out\n",
                                              ceng::warning_prefix, nodeCount, ceng::QuotedText( node_element ).c_str(), edgeCount,
                                              ceng::QuotedText( edge_element ).c_str(),
                                              max_map_entries, max_map_connections );
    // The gaps are default nodes, completed only in map-editing mode.
    const bool developerMode = MapDeveloperMode();
    for( size_t index = 0; index < readNodes.size(); ++index )
    {
        if( !filled[ index ] )
            readNodes[ index ].completed = developerMode;
        // Reassigning the ids makes every id equal its index, including the default nodes, whose
        // id was 0.
        readNodes[ index ].id = static_cast<int>( index );
    }
    // The object's lists are replaced only after the whole root has been walked.
    nodes.swap( readNodes );
    edges.swap( readEdges );
}

void FixTheLevelIslands( std::vector<LevelMapEntity>& levels, const std::vector<LevelMapConnections>& connections )
{
    // Example: A (island 2), B (0) and C (0), with edges listed C-B then B-A. Pass 1 skips C-B
    // (both ids are 0) and gives B island 2. Pass 2 gives C island 2.
    for( int pass = 0; pass < island_fix_passes; ++pass )
    {
        for( const LevelMapConnections& edge : connections )
        {
            if( !IsNode( levels, edge.id_first ) || !IsNode( levels, edge.id_second ) )
                continue;
            LevelMapEntity& a = levels[ static_cast<size_t>( edge.id_first ) ];
            LevelMapEntity& b = levels[ static_cast<size_t>( edge.id_second ) ];
            // Nodes that are not levels never give or take an island, and two equal islands need
            // nothing.
            if( a.type != LevelMapEntity::type_level || b.type != LevelMapEntity::type_level ||
                a.island_id == b.island_id )
                continue;
            // When both ids are nonzero and differ, neither changes; only unassigned nodes are
            // filled.
            if( a.island_id == 0 )
                a.island_id = b.island_id;
            else if( b.island_id == 0 )
                b.island_id = a.island_id;
        }
    }
}

} // namespace quillo
