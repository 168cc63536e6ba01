// The game as the bundled start-up script starts it, run by the quillo host headless on a
// fake clock with an events file: the title shows, "New Game" fades into level 1, the events
// finish it and the player's file records it; a second start offers "Continue".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform_files.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "support/own_level_list.h"
#include "support/own_process.h"
#include "support/temp_folder.h"
#include "vo/host_frames.h"

namespace {

const std::filesystem::path here = std::filesystem::path( __FILE__ ).parent_path();

// Green pixels of the title's tree crown, between the menu's apples.
int CrownPixels( const platform::CDecodedImage& image )
{
    return testsupport::CountPixels( image, 220, 20, 460, 50, []( int r, int g, int b ) { return g > 90 && g > r + 30 && g > b + 30; } );
}

// Light pixels of the "Continue" caption (white text over its plate, right of "New Game").
int ContinuePixels( const platform::CDecodedImage& image )
{
    return testsupport::CountPixels( image, 365, 72, 448, 92, []( int r, int g, int b ) { return r > 150 && g > 150 && b > 150; } );
}

class TitleRun : public testsupport::CHostFrameRun
{
protected:
    TitleRun()
    {
        // A player who has seen the intro, whose first two levels are test levels.
        ceng::CSingleton<quillo::CGlobalOptions>::Delete();
        ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
        myDocuments.Write( "havePrintedINTRO", "" );
        myLevelList = std::make_unique<testsupport::COwnLevelList>( platform::BundleFolder(),
                                                                   std::vector<std::pair<int, std::string> >{ { 1, ( here / "../data/levels/bridge_and_kick.xml" ).string() }, { 2, ( here / "../data/levels/ramp_to_star.xml" ).string() } } );
    }

    testsupport::CTempFolder myDocuments;
    std::unique_ptr<testsupport::COwnLevelList> myLevelList;
    testsupport::CScopedEnv myDocumentsEnv{ "QUILLO_DOCUMENTS", myDocuments.Path().c_str() };
    testsupport::CScopedEnv myNoService{ "QUILLO_NO_SCORES", "1" };
};

TEST_F( TitleRun, NewGamePlaysLevel1WhichIsRecordedAndTheNextStartOffersContinue )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const std::string script = testsupport::ReadWholeFile( here / "../../../bundle/autoexec.txt" );
    const std::string events = ( here / "../data/events/title_new_game.txt" ).string();
    ASSERT_EQ( RunInOwnProcess( script,
                                { "--events", events, "--frames", "1800", "--passes", "300000", "--capture-every", "5" },
                                "first" ),
               0 );

    // The title first, without "Continue"; then black; then the level, which is not the title.
    const std::vector<testsupport::CSavedFrame> frames = testsupport::SavedFrames( Frames( "first" ) );
    ASSERT_FALSE( frames.empty() );
    size_t title = 0;
    while( title < frames.size() && CrownPixels( frames[ title ].image ) < 2000 )
        ++title;
    ASSERT_LT( title, frames.size() ) << "the title shows";
    EXPECT_LT( ContinuePixels( frames[ title ].image ), 20 ) << "no level completed yet: no Continue";
    size_t black = title;
    while( black < frames.size() && testsupport::LitPixels( frames[ black ].image ) != 0 )
        ++black;
    ASSERT_LT( black, frames.size() ) << "New Game fades to black";
    size_t level = black;
    while( level < frames.size() && testsupport::LitPixels( frames[ level ].image ) < 1000 )
        ++level;
    ASSERT_LT( level, frames.size() ) << "the level fades in";
    EXPECT_LT( CrownPixels( frames[ level ].image ), 500 ) << "and it is not the title";

    // The events finished level 1: the player's file records it.
    {
        quillo::CQuilloLevelList saved;
        EXPECT_TRUE( saved.IsLevelCompleted( 1 ) );
        EXPECT_GT( saved.GetLevelClearTime( 1 ), 0.0f );
    }

    // A second start shows the title with "Continue".
    ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
    ASSERT_EQ( Run( script, { "--frames", "400", "--passes", "200000", "--capture-every", "40" }, "second" ), 0 );
    EXPECT_EQ( myErr.find( "[ERROR]" ), std::string::npos ) << myErr;
    const std::vector<testsupport::CSavedFrame> again = testsupport::SavedFrames( Frames( "second" ) );
    ASSERT_FALSE( again.empty() );
    EXPECT_GT( CrownPixels( again.back().image ), 2000 ) << "the title shows";
    EXPECT_GT( ContinuePixels( again.back().image ), 20 ) << "with Continue";
}

} // namespace
