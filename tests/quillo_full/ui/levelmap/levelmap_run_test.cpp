// The level map in the game as the bundled start-up script starts it, run by the quillo host
// headless on a fake clock with an events file: from a completed level the pause menu's "To
// the Map" shows the map (nodes, path, ball and star display), and a tap on the next node
// rolls the ball there and enters that level. The bundle is the game's own plus the map
// fixture of tests/quillo_full/data/mapbundle and a two-node map. The game's own map is
// opened the same way from the first level, with its lessons on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "quillo_full/level_start_script.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "support/own_process.h"
#include "support/temp_folder.h"
#include "vo/host_frames.h"

namespace {

namespace fs = std::filesystem;

const fs::path here = fs::path( __FILE__ ).parent_path();
const fs::path data = here / "../../data";
const fs::path levels = data / "levels";
const fs::path bundle = here / "../../../../bundle";

std::string Completed() { return fs::weakly_canonical( levels / "bridge_and_kick.xml" ).string(); }
std::string Next() { return fs::weakly_canonical( levels / "ledge_and_ground.xml" ).string(); }

bool Green( int r, int g, int b ) { return g > 170 && r < 120 && b < 130; }
bool Yellow( int r, int g, int b ) { return r > 150 && g > 120 && b < 90; }
bool Red( int r, int g, int b ) { return r > 150 && g < 90 && b < 90; }
bool PaleGrey( int r, int g, int b ) { return r > 200 && g > 200 && b > 190; }

class LevelMapRun : public testsupport::CHostFrameRun
{
protected:
    LevelMapRun()
    {
        fs::copy( bundle, myBundle.Path(), fs::copy_options::recursive );
        // The game's own map (islands, cameras, drawings) gives way to the two-node one.
        fs::remove_all( myBundle.Path() / "data/map" );
        fs::copy( data / "mapbundle", myBundle.Path(),
                  fs::copy_options::recursive | fs::copy_options::overwrite_existing );
        myBundle.Write( "data/map/map_data.xml",
                        "<MapData>\n"
                        "<LevelEntry id=\"0\" type=\"0\" island_id=\"1\">\n<LevelFilename>\n" + Completed() +
                            "\n</LevelFilename>\n<GfxPosition x=\"120\" y=\"170\"/>\n</LevelEntry>\n"
                            "<LevelEntry id=\"1\" type=\"0\" island_id=\"1\">\n<LevelFilename>\n" + Next() +
                            "\n</LevelFilename>\n<GfxPosition x=\"330\" y=\"170\"/>\n</LevelEntry>\n"
                            "<Connection id_first=\"0\" id_second=\"1\"/>\n</MapData>\n" );
        // The game's two levels; the player has completed the first (saved by the list, with
        // its checksum).
        ceng::CSingleton<quillo::CGlobalOptions>::Delete();
        ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
        myBundle.Write( "data/level_list.xml", "<LevelList>\n<Level position=\"1\" filename=\"" + Completed() +
                                                   "\">\n</Level>\n<Level position=\"2\" filename=\"" + Next() +
                                                   "\">\n</Level>\n</LevelList>\n" );
        quillo::CQuilloLevelList* list = ceng::CSingleton<quillo::CQuilloLevelList>::GetSingletonPtr();
        list->LoadedThisFile( Completed() );
        list->GetNextLevel();
        ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
    }

    testsupport::CTempFolder myBundle;
    testsupport::CTempFolder myDocuments;
    testsupport::CScopedEnv myBundleEnv{ "QUILLO_BUNDLE", myBundle.Path().c_str() };
    testsupport::CScopedEnv myDocumentsEnv{ "QUILLO_DOCUMENTS", myDocuments.Path().c_str() };
    testsupport::CScopedEnv myNoService{ "QUILLO_NO_SCORES", "1" };
};

TEST_F( LevelMapRun, ToTheMapShowsTheMapAndATapOnTheNextNodeRollsThereAndEntersIt )
{
    if( testsupport::RanInOwnProcess() )
        return;
    // The game starts on the completed level instead of the first one not completed.
    std::string script = flowtest::StartOnFirstLevel( testsupport::ReadWholeFile( bundle / "autoexec.txt" ) );
    const std::string open = "\"?open_map?\"";
    ASSERT_NE( script.find( open ), std::string::npos );
    script.replace( script.find( open ), open.size(), "\"" + Completed() + "\"" );
    const std::string events = ( data / "events/map_from_level.txt" ).string();
    ASSERT_EQ( Run( script, { "--events", events, "--frames", "2200", "--passes", "300000", "--capture-every", "5" } ), 0 );
    EXPECT_EQ( myErr.find( "[ERROR]" ), std::string::npos ) << myErr;

    const std::vector<testsupport::CSavedFrame> frames = testsupport::SavedFrames( Frames() );
    ASSERT_FALSE( frames.empty() );
    EXPECT_GT( testsupport::CountPixels( frames[ 20 ].image, 360, 180, 420, 220, Yellow ), 50 ) << "the first level's star";

    // The map: the completed node (pale) centred, the next one (green) to its right, the ball
    // on the first, the path between them, the star display's icon in the corner.
    size_t map = 0;
    while( map < frames.size() && !( testsupport::CountPixels( frames[ map ].image, 420, 140, 480, 200, Green ) > 600 &&
                                     testsupport::CountPixels( frames[ map ].image, 205, 110, 250, 150, Red ) > 150 ) )
        ++map;
    ASSERT_LT( map, frames.size() ) << "a frame shows the map";
    // A little later the map has faded in fully.
    ASSERT_LT( map + 10, frames.size() );
    const platform::CDecodedImage& shown = frames[ map + 10 ].image;
    EXPECT_GT( testsupport::CountPixels( shown, 205, 110, 250, 150, Red ), 150 ) << "the ball, still on the first node";
    EXPECT_GT( testsupport::CountPixels( shown, 210, 140, 270, 200, PaleGrey ), 800 ) << "the completed node";
    // The path darkens the island along the line between the nodes, not beside it.
    const auto darker = []( int, int g, int ) { return g < 140; };
    EXPECT_GT( testsupport::CountPixels( shown, 275, 145, 415, 185, darker ), 10 * testsupport::CountPixels( shown, 275, 195, 415, 235, darker ) + 500 )
        << "the path";
    EXPECT_GT( testsupport::CountPixels( shown, 0, 0, 40, 40, Yellow ), 40 ) << "the star display";

    // The ball rolls towards the next node, then that level comes: its star sits higher.
    size_t rolled = map;
    while( rolled < frames.size() && testsupport::CountPixels( frames[ rolled ].image, 205, 110, 250, 150, Red ) > 50 )
        ++rolled;
    ASSERT_LT( rolled, frames.size() ) << "the ball leaves the first node";
    const platform::CDecodedImage& last = frames.back().image;
    EXPECT_GT( testsupport::CountPixels( last, 370, 145, 410, 180, Yellow ), 50 ) << "the next level's star";
    EXPECT_EQ( testsupport::CountPixels( last, 420, 140, 480, 200, Green ), 0 ) << "the map is gone";
}

// The game's own bundle and map, a new player: the game starts on the first level.
class FirstLevelToTheMap : public testsupport::CHostFrameRun
{
protected:
    testsupport::CTempFolder myDocuments;
    testsupport::CScopedEnv myDocumentsEnv{ "QUILLO_DOCUMENTS", myDocuments.Path().c_str() };
    testsupport::CScopedEnv myNoService{ "QUILLO_NO_SCORES", "1" };
};

bool MapGround( int r, int g, int b ) { return g > r + 10 && g > b + 10; }
bool BallBlue( int r, int g, int b ) { return b > 30 && b > 2 * r && b > g + 15; }

TEST_F( FirstLevelToTheMap, TheFirstFrameOfTheMapShowsTheBallsLevelWithNothingOfTheLevelLeftOver )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const std::string script = flowtest::StartOnFirstLevel( testsupport::ReadWholeFile( bundle / "autoexec.txt" ) );
    // The pause menu's button, then "To the Map", while the first lesson is up.
    const std::string events = myFolder.Write( "events.txt", "p600 motion 441 5\np603 down 441 5 1\np610 up 441 5 1\n"
                                                             "p1600 motion 238 212\np1603 down 238 212 1\np1610 up 238 212 1\n" )
                                   .string();
    ASSERT_EQ( Run( script, { "--events", events, "--frames", "2400", "--passes", "300000", "--capture-every", "10" } ), 0 );
    EXPECT_EQ( myErr.find( "[ERROR]" ), std::string::npos ) << myErr;
    EXPECT_EQ( myErr.find( "_small_thumb" ), std::string::npos ) << "a landing node has no level to picture: " << myErr;

    const std::vector<testsupport::CSavedFrame> frames = testsupport::SavedFrames( Frames() );
    size_t map = 0;
    while( map < frames.size() &&
           !( frames[ map ].pass > 1610 && testsupport::CountPixels( frames[ map ].image, 0, 0, 480, 320, MapGround ) > 480 * 320 / 4 ) )
        ++map;
    ASSERT_LT( map + 5, frames.size() ) << "the map shows, and a little later it has faded in";

    // The ball stands on its level from the first frame on: island 1's view at its zoom, as
    // near to centring the level as the whole island on the screen lets it, puts the level at
    // (178, 199).
    for( size_t at : { map, map + 5 } )
        EXPECT_GT( testsupport::CountPixels( frames[ at ].image, 150, 170, 210, 230, BallBlue ), 40 )
            << "the ball on its level in frame " << frames[ at ].number;
    const platform::CDecodedImage& shown = frames[ map + 5 ].image;
    EXPECT_GT( testsupport::CountPixels( shown, 34, 8, 194, 30, testsupport::TextWhite ), 20 ) << "the map's star count";
    EXPECT_EQ( testsupport::LevelPanelInk( shown ), 0 ) << "the level's number, record and clock stay with the level";
    EXPECT_EQ( testsupport::CountPixels( shown, 200, 40, 470, 75, testsupport::TextWhite ), 0 ) << "no lesson over the map";
    EXPECT_EQ( testsupport::CountPixels( shown, 410, 0, 480, 30, testsupport::TextWhite ), 0 ) << "no level tab over the map";
}

} // namespace
