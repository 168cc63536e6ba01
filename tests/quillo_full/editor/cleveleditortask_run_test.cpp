// The level editor run by the quillo host headless on a fake clock with an events file: on the
// empty level a box is drawn as fixed ground with the game's G key, a star and the ball are
// placed above it and a star below, and the level is tested until the ball has collected the
// upper star and lies on the box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "quillo_full/world/collectable.h"
#include "support/own_process.h"
#include "support/temp_folder.h"
#include "vo/host_frames.h"

namespace {

const std::filesystem::path data = std::filesystem::path( __FILE__ ).parent_path() / "../data/editor";

// Writes down the stars collected.
class CStarLog : public quillo::ICollectableListener
{
public:
    void CollectableKilled( int index, const ceng::math::CVector2<float>& screenPosition ) override
    {
        stars.push_back( index );
        at = screenPosition;
    }

    std::vector<int> stars;
    ceng::math::CVector2<float> at;
};

class EditorRun : public testsupport::CHostFrameRun
{
protected:
    EditorRun()
    {
        ceng::CSingleton<quillo::CGlobalOptions>::Delete();
        ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
        quillo::Collectable::mGlobalListener = &myStars;
    }
    ~EditorRun() override { quillo::Collectable::mGlobalListener = nullptr; }

    CStarLog myStars;
    testsupport::CTempFolder myDocuments;
    testsupport::CScopedEnv myDocumentsEnv{ "QUILLO_DOCUMENTS", myDocuments.Path().c_str() };
};

TEST_F( EditorRun, ABoxOfGroundAStarAndTheBallAreMadeInTheEditorAndTheTestCollectsTheStarAboveTheGround )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const std::string script = testsupport::ReadWholeFile( data / "editor_autoexec.txt" );
    ASSERT_NE( script.find( "\"Editor\", \"data/editor/empty_level.xml\"" ), std::string::npos );
    const std::string ground_key = "Keyboard::Bind( \"g\", \"Game::ToggleDrawingStatic()\" )";
    ASSERT_NE( script.find( ground_key ), std::string::npos );
    ASSERT_NE( testsupport::ReadWholeFile( data / "../../../../bundle/autoexec.txt" ).find( ground_key ), std::string::npos )
        << "the game binds the same key";
    const std::string events = ( data / "box_star_ball.txt" ).string();
    ASSERT_EQ( Run( script, { "--events", events, "--frames", "400", "--passes", "50000", "--capture-every", "10" } ), 0 );
    EXPECT_EQ( myErr.find( "[ERROR]" ), std::string::npos ) << myErr;
    EXPECT_EQ( myErr.find( "[WARNING] Level" ), std::string::npos ) << myErr;
    ASSERT_EQ( myStars.stars, std::vector<int>{ 0 } ) << "the star above the box, collected once; the box holds the ball";
    EXPECT_NEAR( myStars.at.x, 240.0f, 2.0f ) << "where it was placed";
    EXPECT_NEAR( myStars.at.y, 200.0f, 2.0f );

    // The last frame: the box still stands where it was drawn, on the level's sky (the
    // empty level's canvas is a picture, not black).
    const std::vector<testsupport::CSavedFrame> frames = testsupport::SavedFrames( Frames() );
    ASSERT_FALSE( frames.empty() );
    const platform::CDecodedImage& last = frames.back().image;
    const auto red = []( unsigned char r, unsigned char g, unsigned char b ) { return r > 150 && g < 120 && b < 120; };
    EXPECT_GT( testsupport::CountPixels( last, 165, 282, 315, 298, red ), 100 ) << "the box's lower edge";
    const auto black = []( unsigned char r, unsigned char g, unsigned char b ) { return ( r | g | b ) == 0; };
    EXPECT_EQ( testsupport::CountPixels( last, 20, 150, 120, 230, black ), 0 ) << "the sky left of the box";
}

// The events of an upright box drawn by hand from its top-left corner (screen pixels), a point
// every 3 pixels and a frame apart from frame first on, ending 4 pixels below the start and
// lifted a frame later. Sets first to the frame after the lift.
std::string BoxEvents( int& first, int left, int top, int side )
{
    const int corners[][ 2 ] = { { left, top }, { left + side, top }, { left + side, top + side }, { left, top + side },
                                 { left, top + 4 } };
    std::ostringstream events;
    events << "p" << first << " motion " << left << " " << top << "\n"
           << "p" << first << " down " << left << " " << top << " 1\n";
    int frame = first;
    for( int edge = 0; edge < 4; ++edge )
    {
        const int dx = corners[ edge + 1 ][ 0 ] - corners[ edge ][ 0 ];
        const int dy = corners[ edge + 1 ][ 1 ] - corners[ edge ][ 1 ];
        const int steps = std::max( std::abs( dx ), std::abs( dy ) ) / 3;
        for( int i = 1; i <= steps; ++i )
            events << "p" << ++frame << " motion " << corners[ edge ][ 0 ] + dx * i / steps << " "
                   << corners[ edge ][ 1 ] + dy * i / steps << "\n";
    }
    events << "p" << ++frame << " up " << left << " " << top + 4 << " 1\n";
    first = frame + 1;
    return events.str();
}

std::string KeyEvents( int frame, int key )
{
    return "p" + std::to_string( frame ) + " key_down 0 0 " + std::to_string( key ) + "\np" + std::to_string( frame + 1 ) +
           " key_up 0 0 " + std::to_string( key ) + "\n";
}

bool StrokeRed( unsigned char r, unsigned char g, unsigned char b )
{
    return r > 150 && g < 120 && b < 120;
}

// A box drawn as usual, then G and a box of fixed ground: before the test the two are told
// apart by their pixels and the mode shows from the moment G is pressed; the test draws the
// ground as a level does.
TEST_F( EditorRun, AfterGTheModeShowsAndFixedGroundIsToldFromAFallingBodyBeforeTheTest )
{
    if( testsupport::RanInOwnProcess() )
        return;
    int frame = 10;
    std::string events = BoxEvents( frame, 80, 100, 70 );  // lifted by frame 105
    events += KeyEvents( 110, 103 );                         // G
    frame = 130;
    events += BoxEvents( frame, 300, 100, 70 );              // lifted by frame 225
    events += KeyEvents( 230, 112 );                         // P: the test
    const std::string file = ( myDocuments.Path() / "ground.txt" ).string();
    std::ofstream( file ) << events;
    const std::string script = testsupport::ReadWholeFile( data / "editor_autoexec.txt" );
    ASSERT_EQ( Run( script, { "--events", file, "--frames", "250", "--passes", "50000", "--capture-every", "10" } ), 0 );
    EXPECT_EQ( myErr.find( "[ERROR]" ), std::string::npos ) << myErr;

    const std::vector<testsupport::CSavedFrame> frames = testsupport::SavedFrames( Frames() );
    const auto at = [&frames]( int number ) -> const platform::CDecodedImage& {
        for( const testsupport::CSavedFrame& f : frames )
            if( f.number == number )
                return f.image;
        ADD_FAILURE() << "no frame " << number;
        return frames.front().image;
    };
    ASSERT_FALSE( frames.empty() );
    const platform::CDecodedImage& beforeG = at( 110 );
    const platform::CDecodedImage& afterG = at( 120 );
    const platform::CDecodedImage& bothBoxes = at( 230 );
    const platform::CDecodedImage& testing = at( 250 );

    // The mark: the toolbar's pin button beside the colour button (139 to 201, 6 to 43).
    EXPECT_GT( testsupport::DifferentPixels( beforeG, afterG, 139, 6, 201, 43 ), 1000 ) << "the mode shows after G";
    EXPECT_EQ( testsupport::DifferentPixels( beforeG, afterG, 0, 60, 480, 320 ), 0 ) << "and nothing else changed";
    EXPECT_EQ( testsupport::DifferentPixels( beforeG, testing, 139, 6, 201, 43 ), 0 ) << "the test hides the mark";

    // The boxes' sides, 70 to 160 and 290 to 380 across, 90 to 180 down.
    const int falling = testsupport::CountPixels( bothBoxes, 70, 90, 160, 180, StrokeRed );
    const int ground = testsupport::CountPixels( bothBoxes, 290, 90, 380, 180, StrokeRed );
    EXPECT_GT( falling, 300 ) << "a falling body keeps its ink";
    EXPECT_LT( ground, falling / 10 ) << "fixed ground is drawn paler";
    EXPECT_GT( testsupport::DifferentPixels( afterG, bothBoxes, 290, 90, 380, 180 ), 300 ) << "but drawn all the same";
    EXPECT_GT( testsupport::CountPixels( testing, 290, 90, 380, 180, StrokeRed ), 300 ) << "the test draws it as a level does";
}

} // namespace
