/*
 * Tests the level-update tool against a bundle holding one readable level, one cut-short level and
 * a text file, all written into the map folders before each test. One test checks which files the
 * listing returns and in what order. The other starts the task by its registered name through the
 * task factory, then checks what was saved and what was logged. Last, it checks that a task built
 * directly declines Execute and does not ask to be suspended when the app loses focus.
 */
#include "quillo_full/content/cupdatelevelstask.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ceng/taskfactory.h"
#include "quillo_full/ui/levelmap/map_fixture.h"
#include "support/memory_surface.h"

namespace {

// A level written by hand: only its world, one static slab with a picture.
const char* const bare_level = "<Level version=\"1.6.1\">\n<World>\n<Bodies>\n<Body>\n<Position x=\"0\" y=\"4\" />\n"
                              "<Shapes>\n<Shape shape_type=\"2\">\n<Density>\n0\n</Density>\n<Vertices>\n"
                              "<Vertex x=\"-5\" y=\"-0.5\" />\n<Vertex x=\"5\" y=\"-0.5\" />\n"
                              "<Vertex x=\"5\" y=\"0.5\" />\n<Vertex x=\"-5\" y=\"0.5\" />\n"
                              "</Vertices>\n</Shape>\n</Shapes>\n<Gfx type=\"file\">\n<GameSpecificData>\nslab\n"
                              "</GameSpecificData>\n<GfxFilename>\ndata/gfx/slab.png\n</GfxFilename>\n</Gfx>\n</Body>\n</Bodies>\n</World>\n</Level>\n";

// The bundle's levels: a good one, one that is no level (listed after it) and a text file.
class UpdateLevels : public ::testing::Test
{
protected:
    // The broken level's name sorts after the good one, so it is read after a level has already
    // loaded. That is what the check at its saved path relies on.
    UpdateLevels()
    {
        folders.WriteBundle( "data/levels/good.xml", bare_level );
        folders.WriteBundle( "data/levels/zbroken.xml", "<Level version=\"1.6.1\">\n<World>\n" );
        folders.WriteBundle( "data/levels/notes.txt", "not a level" );
    }

    testsupport::CMapFolders folders;
    testsupport::CFakeGfxFactory gfx;
};

TEST_F( UpdateLevels, ListsTheBundlesLevelFiles )
{
    EXPECT_EQ( quillo::ListLevelFiles(),
               ( std::vector<std::string>{ "data/levels/good.xml", "data/levels/zbroken.xml" } ) );
}

TEST_F( UpdateLevels, TheTaskResavesEachLevelInTheCurrentFormatAndSkipsWhatItCannotRead )
{
    // ASSERT rather than EXPECT, so nothing below reads saved files if the task cannot be started.
    ASSERT_TRUE( ceng::CTaskFactory::GetSingletonPtr()->StartTask( "utils_updatelevels", "LevelUpdate", 100, nullptr ) );
    const std::string good = folders.ReadSaved( "data/levels/good.xml" );
    // The hand-written level has no Events or Ropes. Finding them shows the file was written from
    // the loaded level in full rather than copied.
    EXPECT_NE( good.find( "<Events>" ), std::string::npos ) << "every part of a level is written";
    EXPECT_NE( good.find( "<Ropes>" ), std::string::npos );
    EXPECT_NE( good.find( "slab" ), std::string::npos ) << "the slab is kept";
    // Had the good level's state been carried over to the unreadable file, a copy would exist
    // here. Its absence, together with the logged error, shows the file is skipped.
    EXPECT_FALSE( std::filesystem::exists( folders.Saved( "data/levels/zbroken.xml" ) ) )
        << "never saved with the level read before it";
    EXPECT_TRUE( folders.log.Contains( "[ERROR] Level update: \"data/levels/zbroken.xml\" cannot be read as a level" ) );
    // The text file is not among the listed levels, so nothing is saved for it.
    EXPECT_FALSE( std::filesystem::exists( folders.Saved( "data/levels/notes.txt" ) ) );

    quillo::CUpdateLevelsTask task;
    // A task made outside the factory runs no update, whatever its argument.
    EXPECT_FALSE( task.Execute( "anything" ) );
    EXPECT_FALSE( task.SuspendIfAppLosesFocus() );
}

} // namespace
