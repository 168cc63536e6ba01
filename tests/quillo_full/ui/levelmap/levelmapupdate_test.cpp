/*
 * Tests AddMissingLevelEntries and UpdateLevelMap against a bundle whose level list holds a.xml
 * and b.xml. AddMissingLevelEntries appends a default entry, after the largest id, for each list
 * level that has no entry with exactly its file name, and returns how many it added.
 * UpdateLevelMap reads the bundle's map, or starts empty without one, and adds the missing
 * entries. It saves the map to the player's folder and adds the map's levels to the level list. It
 * then writes a default list without progress and a player list that keeps it.
 */
#include "quillo_full/ui/levelmap/levelmapupdate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/ui/levelmap/map_fixture.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "support/memory_surface.h"

namespace {

using quillo::LevelMapSerializer;

std::string Entry( int id, const std::string& file )
{
    // Map entries sit at (100, 200) on island 1, so they can be told apart from added entries,
    // which take (512, 384) and island 0.
    return ceng::FormatString( "<LevelEntry id=\"%d\" island_id=\"1\" type=\"0\" >\n<LevelFilename>\n", id ) + file +
           "\n</LevelFilename>\n<GfxPosition x=\"100\" y=\"200\" >\n</GfxPosition>\n</LevelEntry>\n";
}

// Gives the file names in node order, with "" for a gap.
std::vector<std::string> Files( const LevelMapSerializer& map )
{
    std::vector<std::string> files;
    for( const quillo::LevelMapEntity& entry : map.nodes )
        files.push_back( entry.LevelFilename );
    return files;
}

// A bundle whose game list holds data/levels/a.xml and data/levels/b.xml (no level files: the
// pictures are not what these tests look at), the level list and options anew.
class LevelMapUpdate : public ::testing::Test
{
protected:
    LevelMapUpdate()
    {
        Reset();
        folders.WriteBundle( "data/level_list.xml", "<LevelList>\n"
                                                    "<Level filename=\"data/levels/a.xml\" position=\"1\" >\n</Level>\n"
                                                    "<Level filename=\"data/levels/b.xml\" position=\"2\" >\n</Level>\n"
                                                    "</LevelList>\n" );
    }
    ~LevelMapUpdate() override { Reset(); }

    static void Reset()
    {
        ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
        ceng::CSingleton<quillo::CGlobalOptions>::Delete();
    }
    static quillo::CQuilloLevelList* Levels() { return ceng::CSingleton<quillo::CQuilloLevelList>::GetSingletonPtr(); }

    // The map data as the tool saved it, read back.
    LevelMapSerializer SavedMap() const
    {
        LevelMapSerializer map;
        // Reads the copy UpdateLevelMap saved in the player's folder, under the flattened name
        // that Saved gives.
        ceng::XmlLoadFromFile( map, folders.Saved( quillo::map_data_file ).string(), quillo::map_data_root );
        return map;
    }

    testsupport::CMapFolders folders;
    testsupport::CFakeGfxFactory gfx;
};

TEST_F( LevelMapUpdate, MissingEntriesTable )
{
    struct Case
    {
        std::string map;
        int added;
        std::vector<std::string> files;
        const char* why;
    };
    // In the third case, ids 0 and 2 leave a gap at 1 that stays empty, b.xml is added at id 3,
    // and x.xml is kept although the list lacks it. In the fourth case A.xml does not match a.xml,
    // so both list levels are added.
    const Case cases[] = {
        { Entry( 0, "data/levels/b.xml" ) + Entry( 1, "data/levels/a.xml" ), 0,
          { "data/levels/b.xml", "data/levels/a.xml" }, "every level has its entry: nothing changes" },
        { "", 2, { "data/levels/a.xml", "data/levels/b.xml" }, "an empty map: one entry per level" },
        { Entry( 0, "data/levels/a.xml" ) + Entry( 2, "data/levels/x.xml" ), 1,
          { "data/levels/a.xml", "", "data/levels/x.xml", "data/levels/b.xml" }, "appended after a gap" },
        { Entry( 0, "data/levels/A.xml" ), 2, { "data/levels/A.xml", "data/levels/a.xml", "data/levels/b.xml" },
          "names compare exactly" },
    };
    for( const Case& c : cases )
    {
        LevelMapSerializer map;
        ceng::XmlLoadFromMemory( map, "<MapData>\n" + c.map + "</MapData>\n", quillo::map_data_root );
        EXPECT_EQ( quillo::AddMissingLevelEntries( map, *Levels() ), c.added ) << c.why;
        EXPECT_EQ( Files( map ), c.files ) << c.why;
        // Appended entries take the next free index, so every id still equals its place.
        for( size_t i = 0; i < map.nodes.size(); ++i )
            EXPECT_EQ( map.nodes[ i ].id, static_cast<int>( i ) ) << c.why;

        // Written and read again, every entry keeps its place.
        std::string text;
        ceng::XmlSaveToMemory( map, text, quillo::map_data_root );
        LevelMapSerializer again;
        ceng::XmlLoadFromMemory( again, text, quillo::map_data_root );
        EXPECT_EQ( Files( again ), c.files ) << c.why;
    }
    // On an empty map the added entries take the default position, type 0 and island 0.
    LevelMapSerializer map;
    quillo::AddMissingLevelEntries( map, *Levels() );
    EXPECT_EQ( map.nodes.back().GfxPosition, ceng::CPoint<int>( 512, 384 ) );
    EXPECT_EQ( map.nodes.back().type, 0 );
    EXPECT_EQ( map.nodes.back().island_id, 0 );
}

TEST_F( LevelMapUpdate, ACompleteMapIsSavedAsItWasAndAddsNoLevel )
{
    folders.WriteBundle( quillo::map_data_file, "<MapData>\n" + Entry( 0, "data/levels/a.xml" ) +
                                                    Entry( 1, "data/levels/b.xml" ) +
                                                    "<Connection id_first=\"0\" id_second=\"1\" >\n</Connection>\n"
                                                    "</MapData>\n" );
    quillo::UpdateLevelMap();
    const LevelMapSerializer map = SavedMap();
    EXPECT_EQ( Files( map ), ( std::vector<std::string>{ "data/levels/a.xml", "data/levels/b.xml" } ) );
    EXPECT_EQ( map.nodes[ 1 ].GfxPosition, ceng::CPoint<int>( 100, 200 ) );
    ASSERT_EQ( map.edges.size(), 1u );
    // The list counts three, one more than its two files, which the message calls the placeholder;
    // the map's levels add none here.
    EXPECT_EQ( Levels()->GetNumberOfLevels(), 3 ) << "the placeholder and the two levels";
}

TEST_F( LevelMapUpdate, AMissingMapGetsOneEntryPerLevelAndTheListGetsTheMapsLevels )
{
    quillo::UpdateLevelMap();
    EXPECT_EQ( Files( SavedMap() ), ( std::vector<std::string>{ "data/levels/a.xml", "data/levels/b.xml" } ) );

    // Resetting gives a fresh list and options while the folders stay, so the second update reads
    // the new map from the bundle.
    Reset();
    folders.WriteBundle( quillo::map_data_file, "<MapData>\n" + Entry( 0, "data/levels/x.xml" ) + "</MapData>\n" );
    quillo::UpdateLevelMap();
    // Index 3 follows the placeholder and the two list levels.
    EXPECT_EQ( Levels()->GetLevelFile( 3 ), "data/levels/x.xml" ) << "a level of the map joins the list";
    EXPECT_NE( folders.ReadSaved( quillo::default_level_list_file ).find( "data/levels/x.xml" ), std::string::npos );
}

TEST_F( LevelMapUpdate, TheDefaultListHasNoProgressThePlayersKeepsIt )
{
    Levels()->LoadedThisFile( "data/levels/a.xml" );
    Levels()->GetNextLevel();
    // This gives the list progress before the update: a.xml completed and one star collected.
    Levels()->stars.SetCollected( "data/levels/a.xml", 0 );
    quillo::UpdateLevelMap();

    const std::string defaults = folders.ReadSaved( quillo::default_level_list_file );
    const std::string player = folders.ReadSaved( quillo::player_level_list_file );
    // The default list must carry no completed flag and no star data, while the player's list
    // keeps both.
    EXPECT_EQ( defaults.find( "completed=\"1\"" ), std::string::npos );
    EXPECT_EQ( defaults.find( "<StarData" ), std::string::npos );
    EXPECT_NE( player.find( "completed=\"1\"" ), std::string::npos );
    EXPECT_NE( player.find( "<StarData" ), std::string::npos );
    EXPECT_TRUE( Levels()->IsLevelCompleted( "data/levels/a.xml" ) ) << "the progress is read back";
    EXPECT_EQ( Levels()->stars.GetStarCount(), 1 );
}

} // namespace
