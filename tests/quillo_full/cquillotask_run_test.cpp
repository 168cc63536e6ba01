// The game as the bundled start-up script starts it, run by the quillo host headless on a
// fake clock with an events file: level 1 is played to its end, fades to black and level 2
// follows, with level 1's results in the player's file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "support/temp_folder.h"
#include "vo/host_frames.h"

namespace {

const std::filesystem::path here = std::filesystem::path( __FILE__ ).parent_path();

std::string ReadFile( const std::filesystem::path& file )
{
    std::ifstream in( file, std::ios::binary );
    return std::string( ( std::istreambuf_iterator<char>( in ) ), std::istreambuf_iterator<char>() );
}

// The summed brightness of a frame (0: every pixel black).
long long Brightness( const platform::CDecodedImage& image )
{
    const int step = image.bitsPerPixel / 8;
    long long sum = 0;
    for( size_t i = 0; i + 2 < image.pixels.size(); i += step )
        sum += image.pixels[ i ] + image.pixels[ i + 1 ] + image.pixels[ i + 2 ];
    return sum;
}

class GameRun : public testsupport::CHostFrameRun
{
protected:
    GameRun()
    {
        // A fresh player whose first two levels are test levels, so the run does not depend on
        // the game's content.
        ceng::CSingleton<quillo::CGlobalOptions>::Delete();
        ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
        myDocuments.Write( "dataplayer_level_list.xml", "<LevelList>\n<Level position=\"1\" filename=\"" +
                                                            ( here / "data/levels/bridge_and_kick.xml" ).string() +
                                                            "\">\n</Level>\n<Level position=\"2\" filename=\"" +
                                                            ( here / "data/levels/ramp_to_star.xml" ).string() +
                                                            "\">\n</Level>\n</LevelList>\n" );
    }

    testsupport::CTempFolder myDocuments;
    testsupport::CScopedEnv myDocumentsEnv{ "QUILLO_DOCUMENTS", myDocuments.Path().c_str() };
};

TEST_F( GameRun, Level1IsPlayedToItsEndFadesToBlackOverEightFramesAndLevel2Follows )
{
    const std::string script = ReadFile( here / "../../bundle/autoexec.txt" );
    ASSERT_NE( script.find( "starttask( \"quillo\", \"Game\"" ), std::string::npos );
    const std::string events = ( here / "data/events/bridge_and_kick.txt" ).string();
    // The level ends once the star display, opened by the last star, has closed 5 s later.
    ASSERT_EQ( Run( script, { "--events", events, "--frames", "1000", "--passes", "90000", "--capture-every", "4" } ), 0 );
    EXPECT_EQ( myErr.find( "[ERROR]" ), std::string::npos ) << myErr;

    // Level 1's results went to the player's file; the list moved on to level 2.
    quillo::CQuilloLevelList saved;
    EXPECT_TRUE( saved.IsLevelCompleted( 1 ) );
    EXPECT_EQ( saved.GetLevelObjectCount( 1 ), 1 );
    EXPECT_EQ( saved.GetLevelKickingCount( 1 ), 1 );
    EXPECT_GT( saved.GetLevelClearTime( 1 ), 0.0f );
    EXPECT_EQ( quillo::CQuilloLevelList::GetSingletonPtr()->GetCurrentLevel(), 2 ) << "level 2 is played";

    // The frames: level 1 darkens frame by frame to a black screen (the first), then level 2
    // shows.
    const std::vector<testsupport::CSavedFrame> frames = testsupport::SavedFrames( Frames() );
    size_t black = 0;
    while( black < frames.size() && Brightness( frames[ black ].image ) != 0 )
        ++black;
    ASSERT_LT( black, frames.size() ) << "the screen went black";
    size_t fadeStart = black;
    while( fadeStart > 0 && Brightness( frames[ fadeStart - 1 ].image ) > Brightness( frames[ fadeStart ].image ) )
        --fadeStart;
    EXPECT_GE( black - fadeStart, 8u ) << "captured every 4th frame, the fade darkens the screen step by step";
    size_t shown = black;
    while( shown < frames.size() && Brightness( frames[ shown ].image ) == 0 )
        ++shown;
    ASSERT_LT( shown, frames.size() ) << "a level shows after the black";
    EXPECT_GT( testsupport::DifferentPixels( frames.back().image, frames[ fadeStart ].image ), 1000 )
        << "and it is level 2, not level 1";
}

} // namespace
