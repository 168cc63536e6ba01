// The pause menu in the game as the bundled start-up script starts it, run by the quillo host
// headless on a fake clock with an events file on a test level: a tap on the corner tab opens
// the menu, "Restart Game" loads the level again, Esc and "Quit to Title" go to the title.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform_files.h"
#include "quillo_full/level_start_script.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "support/own_level_list.h"
#include "support/own_process.h"
#include "support/temp_folder.h"
#include "vo/host_frames.h"

namespace {

const std::filesystem::path here = std::filesystem::path( __FILE__ ).parent_path();

// Light pixels of the "Resume Game" caption (white, fading in over the dark plate): the menu
// is up.
int CaptionPixels( const platform::CDecodedImage& image )
{
    return testsupport::CountPixels( image, 180, 132, 300, 147, []( int r, int g, int b ) { return r > 60 && g > 60 && b > 60; } );
}

// Lit pixels where the drawn box lies once it has fallen onto the ground.
int BoxPixels( const platform::CDecodedImage& image )
{
    return testsupport::CountPixels( image, 255, 240, 315, 296, []( int r, int g, int b ) { return ( r | g | b ) != 0; } );
}

class MenuRun : public testsupport::CHostFrameRun
{
protected:
    MenuRun()
    {
        // A fresh player whose first level is a test level, so the run does not depend on the
        // game's content.
        ceng::CSingleton<quillo::CGlobalOptions>::Delete();
        ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
        myDocuments.Write( "havePrintedINTRO", "" ); // the title comes without the intro
        myLevelList = std::make_unique<testsupport::COwnLevelList>( platform::BundleFolder(),
                                                                   std::vector<std::pair<int, std::string> >{ { 1, ( here / "../data/levels/bridge_and_kick.xml" ).string() } } );
    }

    testsupport::CTempFolder myDocuments;
    std::unique_ptr<testsupport::COwnLevelList> myLevelList;
    testsupport::CScopedEnv myDocumentsEnv{ "QUILLO_DOCUMENTS", myDocuments.Path().c_str() };
    testsupport::CScopedEnv myNoService{ "QUILLO_NO_SCORES", "1" };
};

TEST_F( MenuRun, TheTabOpensThePauseMenuRestartLoadsTheLevelAgainAndQuitLeavesIt )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const std::string script = flowtest::StartOnFirstLevel( testsupport::ReadWholeFile( here / "../../../bundle/autoexec.txt" ) );
    const std::string events = ( here / "../data/events/menu_restart_quit.txt" ).string();
    ASSERT_EQ( Run( script, { "--events", events, "--frames", "2200", "--passes", "200000", "--capture-every", "5" } ), 0 );
    EXPECT_EQ( myErr.find( "[ERROR]" ), std::string::npos ) << myErr;

    const std::vector<testsupport::CSavedFrame> frames = testsupport::SavedFrames( Frames() );
    ASSERT_FALSE( frames.empty() );

    // The box falls onto the ground before the menu comes.
    size_t menu = 0;
    while( menu < frames.size() && CaptionPixels( frames[ menu ].image ) < 40 )
        ++menu;
    ASSERT_LT( menu, frames.size() ) << "a frame shows the pause menu";
    ASSERT_GT( menu, 0u );
    EXPECT_GT( BoxPixels( frames[ menu - 1 ].image ), 100 ) << "the drawn box lies on the ground";
    EXPECT_EQ( CaptionPixels( frames[ 0 ].image ), 0 );

    // "Restart Game": the level comes back without the box.
    size_t restarted = menu;
    while( restarted < frames.size() &&
           !( BoxPixels( frames[ restarted ].image ) == 0 && testsupport::LitPixels( frames[ restarted ].image ) > 1000 ) )
        ++restarted;
    ASSERT_LT( restarted, frames.size() ) << "the level shows again without the box";

    // Esc opens the menu again; "Quit to Title" darkens the screen and the level is gone.
    size_t again = restarted;
    while( again < frames.size() && CaptionPixels( frames[ again ].image ) < 40 )
        ++again;
    ASSERT_LT( again, frames.size() ) << "Esc opens the menu again";
    // The title's tree crown (green) shows where the level was.
    EXPECT_GT( testsupport::CountPixels( frames.back().image, 220, 20, 460, 50,
                      []( int r, int g, int b ) { return g > 90 && g > r + 30 && g > b + 30; } ),
               2000 )
        << "Quit to Title shows the title";
}

} // namespace
