// The level editor run by the quillo host headless on a fake clock with an events file: on the
// empty level a static box is drawn, a star and the ball are placed, and the level is tested
// until the ball has collected the star.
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

TEST_F( EditorRun, ABoxAStarAndTheBallAreMadeInTheEditorAndTheTestCollectsTheStar )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const std::string script = testsupport::ReadWholeFile( data / "editor_autoexec.txt" );
    ASSERT_NE( script.find( "\"Editor\", \"data/editor/empty_level.xml\"" ), std::string::npos );
    const std::string events = ( data / "box_star_ball.txt" ).string();
    ASSERT_EQ( Run( script, { "--events", events, "--frames", "120", "--passes", "50000", "--capture-every", "10" } ), 0 );
    EXPECT_EQ( myErr.find( "[ERROR]" ), std::string::npos ) << myErr;
    EXPECT_EQ( myErr.find( "[WARNING] Level" ), std::string::npos ) << myErr;
    ASSERT_EQ( myStars.stars, std::vector<int>{ 0 } ) << "the one star placed, collected once";
    EXPECT_NEAR( myStars.at.x, 240.0f, 2.0f ) << "where it was placed";
    EXPECT_NEAR( myStars.at.y, 200.0f, 2.0f );
}

} // namespace
