/*
 * Tests how CLevelMapData reads and writes map XML, and how FixTheLevelIslands spreads island ids
 * along connections. On reading, a node's id is its index in the node vector: gaps get default
 * nodes, a later entry for an id replaces an earlier one, and connections keep their document
 * order. Each node's completed flag comes from its type, the level list's progress or map-editing
 * mode. Ids outside 0..999 are dropped with a warning, and entries and connections stop at a fixed
 * bound. Developer mode, read from the global options, also makes saving fix the islands first.
 */
#include "quillo_full/ui/levelmap/levelmapdata.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/drawing/cxmlresourcemanager.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/ui/levelmap/map_fixture.h"
#include "quillo_full/utils/cquillolevellist.h"

namespace {

using quillo::CLevelMapData;
using quillo::LevelMapConnections;
using quillo::LevelMapEntity;

// Builds one LevelEntry. The format takes id, island and type in that order, while the parameters
// are id, type and island. The LevelFilename child appears only for a non-empty file. The position
// is raw XML placed just before the closing tag, so a GfxPosition element can be passed or left
// out.
std::string Node( int id, int type, int island, const std::string& file = "", const std::string& position = "" )
{
    return ceng::FormatString( "<LevelEntry id=\"%d\" island_id=\"%d\" type=\"%d\" >\n", id, island, type ) +
           ( file.empty() ? "" : "<LevelFilename>\n" + file + "\n</LevelFilename>\n" ) + position + "</LevelEntry>\n";
}

std::string Edge( int first, int second )
{
    return ceng::FormatString( "<Connection id_first=\"%d\" id_second=\"%d\" >\n</Connection>\n", first, second );
}

// Each test has its own bundle and player's folder, and the level list and the options
// start anew in them. The game's list has the levels a.xml and b.xml, and a.xml is completed.
class MapData : public ::testing::Test
{
protected:
    MapData()
    {
        // The singletons are deleted before the bundle is written, and the list is first asked for
        // only at the GetSingletonPtr call below. This keeps progress and options from an earlier
        // test out of this one.
        Reset();
        folders.WriteBundle( "data/level_list.xml", "<LevelList>\n"
                                                    "<Level filename=\"data/levels/a.xml\" position=\"1\" >\n</Level>\n"
                                                    "<Level filename=\"data/levels/b.xml\" position=\"2\" >\n</Level>\n"
                                                    "</LevelList>\n" );
        quillo::CQuilloLevelList* list = ceng::CSingleton<quillo::CQuilloLevelList>::GetSingletonPtr();
        // Loading a.xml and then asking for the next level is the sequence these tests use to
        // leave a.xml completed in the list.
        list->LoadedThisFile( "data/levels/a.xml" );
        list->GetNextLevel();
    }
    // Deleting again on teardown keeps developer mode and a.xml's progress from reaching later
    // tests.
    ~MapData() override { Reset(); }

    static void Reset()
    {
        ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
        ceng::CSingleton<quillo::CGlobalOptions>::Delete();
    }

    static void SetDeveloperMode( bool on )
    {
        // Reading and saving map data both consult this flag: it marks every node completed on
        // read and fixes islands on save.
        quillo::CGlobalOptions::GetSingletonPtr()->debug->mapDeveloperMode = on;
    }

    // Wraps the body in the MapData root that ReadText hands to the loader under map_data_root.
    static CLevelMapData Read( const std::string& body ) { return ReadText( "<MapData>\n" + body + "</MapData>\n" ); }

    static CLevelMapData ReadText( const std::string& text )
    {
        CLevelMapData map;
        ceng::XmlLoadFromMemory( map, text, quillo::map_data_root );
        return map;
    }

    testsupport::CMapFolders folders;
};

TEST_F( MapData, GapsBecomeDefaultNodesNumberedByTheirIndex )
{
    const CLevelMapData map =
        Read( Node( 0, 0, 1, "data/levels/a.xml", "<GfxPosition x=\"10\" y=\"20\" >\n</GfxPosition>\n" ) +
              Node( 1, 0, 1, "data/levels/b.xml" ) + Node( 5, 2, 2, "data/levels/a.xml" ) );
    // The ids are 0, 1 and 5, so the vector is sized to the largest id plus one, 6; ids 2 to 4
    // become gaps.
    ASSERT_EQ( map.nodes.size(), 6u );
    EXPECT_EQ( map.nodes[ 0 ].GfxPosition, ceng::CPoint<int>( 10, 20 ) );
    // A node read without a GfxPosition gets the same (512, 384) as a gap.
    EXPECT_EQ( map.nodes[ 1 ].GfxPosition, ceng::CPoint<int>( 512, 384 ) ) << "no GfxPosition: the default";
    for( int gap = 2; gap <= 4; ++gap )
    {
        const LevelMapEntity& node = map.nodes[ static_cast<size_t>( gap ) ];
        EXPECT_EQ( node.id, gap );
        EXPECT_EQ( node.GfxPosition, ceng::CPoint<int>( 512, 384 ) );
        EXPECT_EQ( node.type, 0 );
        EXPECT_EQ( node.island_id, 0 );
        EXPECT_EQ( node.LevelFilename, "" );
        EXPECT_FALSE( node.completed );
    }
    EXPECT_EQ( map.nodes[ 5 ].id, 5 );
    EXPECT_EQ( map.nodes[ 5 ].type, 2 );
}

TEST_F( MapData, ALaterEntryOfAnIdWinsAndConnectionsKeepTheirOrder )
{
    // Id 0 appears twice, and the second entry (type 2, island 4, b.xml) must win. The Other
    // element is ignored. The connection (3, 0) is kept although no node 3 is read, so connections
    // are not checked against the nodes.
    const CLevelMapData map = Read( Edge( 3, 0 ) + Node( 0, 0, 1, "data/levels/a.xml" ) + Edge( 0, 1 ) +
                                    "<Other id=\"0\" >\n</Other>\n" + Node( 0, 2, 4, "data/levels/b.xml" ) + Edge( 1, 2 ) );
    ASSERT_EQ( map.nodes.size(), 1u );
    EXPECT_EQ( map.nodes[ 0 ].LevelFilename, "data/levels/b.xml" );
    EXPECT_EQ( map.nodes[ 0 ].island_id, 4 );
    ASSERT_EQ( map.edges.size(), 3u );
    EXPECT_EQ( map.edges[ 0 ].id_first, 3 );
    EXPECT_EQ( map.edges[ 1 ].id_second, 1 );
    EXPECT_EQ( map.edges[ 2 ].id_first, 1 );
}

TEST_F( MapData, CompletedComesFromTheTypeTheLevelListOrMapEditing )
{
    // The node types are 0 (level), 1 (landing), 2 (inert, with a level file) and 3 (sea). Id 5 is
    // skipped, so node 5 is a gap.
    const std::string body = Node( 0, 0, 1, "data/levels/a.xml" ) + Node( 1, 0, 1, "data/levels/b.xml" ) +
                             Node( 2, 1, 1, "data/levels/b.xml" ) + Node( 3, 2, 1, "data/levels/a.xml" ) +
                             Node( 4, 3, 0 ) + Node( 6, 0, 1, "data/levels/b.xml" );
    struct Case { int node; bool completed; const char* why; };
    const Case cases[] = {
        { 0, true, "a level the list has completed" },
        { 1, false, "a level not completed" },
        { 2, true, "a landing node always" },
        { 3, true, "an inert node by its level" },
        { 4, true, "a sea node always" },
        { 5, false, "a gap" },
    };
    const CLevelMapData map = Read( body );
    for( const Case& c : cases )
        EXPECT_EQ( map.nodes[ static_cast<size_t>( c.node ) ].completed, c.completed ) << c.why;

    // With developer mode on, the same body yields every node completed, including the gap at 5.
    SetDeveloperMode( true );
    const CLevelMapData editing = Read( body );
    for( const LevelMapEntity& node : editing.nodes )
        EXPECT_TRUE( node.completed ) << "every node, gaps too, in map-editing mode: " << node.id;
}

TEST_F( MapData, IdsOutsideTheBoundsAreLeftOutWithAWarning )
{
    // Ids -1 and 1000 fall outside 0..999 and are skipped. Id 999 is kept, so the vector grows to
    // 1000 with gaps. The connection (0, 999) is kept.
    const CLevelMapData map = Read( Node( -1, 0, 1, "data/levels/neg.xml" ) + Node( 0, 0, 1, "data/levels/a.xml" ) +
                                    Node( 1000, 0, 1, "data/levels/huge.xml" ) + Node( 999, 0, 2 ) + Edge( 0, 999 ) );
    ASSERT_EQ( map.nodes.size(), 1000u ) << "999 is the largest id";
    EXPECT_EQ( map.nodes[ 0 ].LevelFilename, "data/levels/a.xml" );
    EXPECT_EQ( map.nodes[ 999 ].island_id, 2 );
    EXPECT_EQ( map.edges.size(), 1u );

    int warnings = 0;
    for( const std::string& line : folders.log.lines )
        if( line.find( "[WARNING] Map data" ) != std::string::npos )
            ++warnings;
    // One warning for each dropped entry, and each warning names the entry's file and id.
    EXPECT_EQ( warnings, 2 );
    EXPECT_TRUE( folders.log.Contains( "\"data/levels/neg.xml\" has the id -1" ) );
    EXPECT_TRUE( folders.log.Contains( "\"data/levels/huge.xml\" has the id 1000" ) );
}

TEST_F( MapData, EntriesAndConnectionsStopAtTheirBoundWithOneWarning )
{
    std::string body;
    // Each round adds one entry and one connection, and the entry ids cycle 0..9. That gives 5000
    // of each element in the text.
    for( int i = 0; i < 5000; ++i )
        body += Node( i % 10, 0, 1 ) + Edge( 0, 1 );
    const CLevelMapData map = Read( body );
    // Only the first 1000 entries are read, and they use ids 0 to 9 alone, so ten nodes result.
    EXPECT_EQ( map.nodes.size(), 10u );
    EXPECT_EQ( map.edges.size(), 4000u );
    // Both overflows are reported in a single log line that gives the counts found and the bounds
    // read.
    EXPECT_TRUE( folders.log.Contains( "5000 \"LevelEntry\" and 5000 \"Connection\" entries, more than the 1000 and 4000 read" ) );
}

TEST_F( MapData, WritesNodesThenEdgesAndReadsThemBack )
{
    // The connection comes first in the text and the nodes are out of id order. The written text
    // must still list nodes by id and then the connections.
    CLevelMapData map = Read( Edge( 1, 0 ) + Node( 1, 3, 0 ) + Node( 0, 0, 2, "data/levels/a.xml" ) );
    map.nodes[ 0 ].StarAmount = 4;
    std::string text;
    ceng::XmlSaveToMemory( map, text, quillo::map_data_root );
    // Every node writes LevelFilename, GfxPosition and StarAmount even when they hold defaults, so
    // node 1 gets an empty LevelFilename element and StarAmount 0.
    EXPECT_EQ( text, "<MapData>\n"
                     "<LevelEntry id=\"0\" island_id=\"2\" type=\"0\" >\n"
                     "<LevelFilename>\ndata/levels/a.xml\n</LevelFilename>\n"
                     "<GfxPosition x=\"512\" y=\"384\" >\n</GfxPosition>\n"
                     "<StarAmount>\n4\n</StarAmount>\n</LevelEntry>\n"
                     "<LevelEntry id=\"1\" island_id=\"0\" type=\"3\" >\n"
                     "<LevelFilename>\n</LevelFilename>\n"
                     "<GfxPosition x=\"512\" y=\"384\" >\n</GfxPosition>\n"
                     "<StarAmount>\n0\n</StarAmount>\n</LevelEntry>\n"
                     "<Connection id_first=\"1\" id_second=\"0\" >\n</Connection>\n"
                     "</MapData>\n" );
    const CLevelMapData back = ReadText( text );
    ASSERT_EQ( back.nodes.size(), 2u );
    EXPECT_EQ( back.nodes[ 0 ].StarAmount, 4 );
    EXPECT_EQ( back.nodes[ 1 ].type, 3 );
}

// A chain of seven type 0 nodes joined in a line; only node 0 has an island.
std::vector<LevelMapEntity> Chain()
{
    std::vector<LevelMapEntity> chain( 7 );
    for( size_t i = 0; i < chain.size(); ++i )
        chain[ i ].id = static_cast<int>( i );
    chain[ 0 ].island_id = 3;
    return chain;
}

// Collects the island ids in node order so that whole chains compare with one EXPECT_EQ.
std::vector<int> Islands( const std::vector<LevelMapEntity>& nodes )
{
    std::vector<int> islands;
    for( const LevelMapEntity& node : nodes )
        islands.push_back( node.island_id );
    return islands;
}

TEST_F( MapData, FixingIslandsCarriesAnIdFiveLinksAgainstTheEdgeOrder )
{
    std::vector<LevelMapConnections> backwards;
    // The loop yields the edges {6,5}, {5,4}, …, {1,0}, so the edge touching node 0 comes last.
    // Each pass can then move island 3 only one link: node 1 gets it on pass one, node 2 on pass
    // two, and so on. After five passes, nodes 1 to 5 have it and node 6 is still 0.
    for( int i = 5; i >= 0; --i )
        backwards.push_back( LevelMapConnections{ i + 1, i } );
    std::vector<LevelMapEntity> chain = Chain();
    quillo::FixTheLevelIslands( chain, backwards );
    EXPECT_EQ( Islands( chain ), std::vector<int>( { 3, 3, 3, 3, 3, 3, 0 } ) ) << "five passes, one link each";

    // Reversed, the edges start with {1,0}, and each later edge reaches the node just assigned.
    // One pass carries 3 to all seven nodes, so island ids move from id_second to id_first as
    // well.
    std::vector<LevelMapConnections> forwards( backwards.rbegin(), backwards.rend() );
    chain = Chain();
    quillo::FixTheLevelIslands( chain, forwards );
    EXPECT_EQ( Islands( chain ), std::vector<int>( 7, 3 ) ) << "edges along the chain carry it in one pass";
}

TEST_F( MapData, FixingIslandsJoinsOnlyTypeZeroNodesWithOneUnassigned )
{
    struct Case { int typeA; int islandA; int typeB; int islandB; int expectedB; const char* why; };
    const Case cases[] = {
        { 0, 2, 0, 0, 2, "the unassigned end takes the island" },
        { 0, 2, 0, 5, 5, "two islands stay as they are" },
        { 1, 2, 0, 0, 0, "a landing node passes nothing" },
        { 0, 2, 3, 0, 0, "a sea node takes nothing" },
    };
    for( const Case& c : cases )
    {
        // Both nodes start as defaults before the case sets their types and islands. Only the edge
        // {0,1} joins them; the expectations require {1,7} and {-1,0}, whose ids lie outside the
        // two nodes, to change neither island.
        std::vector<LevelMapEntity> nodes( 2 );
        nodes[ 0 ].type = c.typeA;
        nodes[ 0 ].island_id = c.islandA;
        nodes[ 1 ].type = c.typeB;
        nodes[ 1 ].island_id = c.islandB;
        quillo::FixTheLevelIslands( nodes, { LevelMapConnections{ 0, 1 }, LevelMapConnections{ 1, 7 },
                                             LevelMapConnections{ -1, 0 } } );
        EXPECT_EQ( nodes[ 1 ].island_id, c.expectedB ) << c.why;
        EXPECT_EQ( nodes[ 0 ].island_id, c.islandA ) << c.why;
    }
}

TEST_F( MapData, SavingInMapEditingModeFixesTheIslandsFirst )
{
    CLevelMapData map;
    map.nodes = Chain();
    for( int i = 5; i >= 0; --i )
        map.edges.push_back( LevelMapConnections{ i + 1, i } );
    std::string plain;
    ceng::XmlSaveToMemory( map, plain, quillo::map_data_root );
    // Outside map-editing mode, saving leaves the in-memory islands as Chain built them.
    EXPECT_EQ( Islands( map.nodes ), Islands( Chain() ) ) << "not outside map-editing mode";

    SetDeveloperMode( true );
    std::string fixed;
    ceng::XmlSaveToMemory( map, fixed, quillo::map_data_root );
    // In map-editing mode the saved text, read back, carries the five-pass result of the backward
    // edges.
    EXPECT_EQ( Islands( ReadText( fixed ).nodes ), std::vector<int>( { 3, 3, 3, 3, 3, 3, 0 } ) );
}

} // namespace
