// The level editor run by the quillo host headless on a fake clock with an events file: on the
// empty level a box is drawn as fixed ground with the game's G key, a star and the ball are
// placed above it and a star below, and the level is tested until the ball has collected the
// upper star and lies on the box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

} // namespace
