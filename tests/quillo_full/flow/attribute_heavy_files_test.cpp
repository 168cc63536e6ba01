// Files of a few short attributes too many for the XML reader, in every place the game reads
// one: each is refused with one warning naming it, the game goes on, a player's file is kept
// aside byte for byte before the next save replaces it, and an ordinary file there still loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "Direct3D/screen_direction.h"
#include "ceng/designpatterns/singleton.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlparser.h"
#include "quillo_full/camera/ccameraanimator.h"
#include "quillo_full/editor/cleveleditor.h"
#include "quillo_full/editor/editor_fixture.h"
#include "quillo_full/player_files_fixture.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "support/log_capture.h"
#include "vo/services/local_game_service.h"

namespace {

using platform::CLocalGameService;

// A document under root of rows of 500 short attributes, the rows together one element and
// attribute past what the reader reads: about 0.8 MB. (Each attribute counts, kept or not: the
// same name over and over keeps the test quick.)
std::string Crowded( const std::string& root )
{
    std::string row = "<e";
    for( int i = 0; i < 500; ++i )
        row += " a=1";
    row += "/>\n";
    std::string text = "<" + root + ">\n";
    for( int parts = 1; parts <= ceng::max_xml_parts; parts += 501 )
        text += row;
    return text + "</" + root + ">\n";
}

class AttributeHeavyFiles : public flowtest::PlayerFilesFixture
{
};

TEST_F( AttributeHeavyFiles, AreRefusedWithAWarningAndAPlayersFileIsKeptWholeBeforeItsNextSave )
{
    const std::string ordinaryCamera = "<CameraAnimation>\n<Animation>\n<Translate type=\"scale\" length=\"600\">\n"
                                       "<Target>1.5</Target>\n</Translate>\n</Animation>\n</CameraAnimation>\n";
    quillo::CPhysicsTask task;
    quillo::CCameraAnimator animator;
    const struct
    {
        const char* name;
        std::string file;  // in the player's folder
        std::string root;
        std::string warning;
        // Reads the file as the game does; true when the game took it.
        std::function<bool()> read;
        // Saves over it as the game does; null for a file the game only reads.
        std::function<bool()> save;
        // True when the file there now (an ordinary one) is read as the game's own.
        std::function<bool()> readsOrdinary;
    } cases[] = {
        { "a level file", "crowded_level.xml", "Level", "Nothing loaded from \"crowded_level.xml\"",
          [ & ] { return task.LoadFromFile( "crowded_level.xml", false ); }, nullptr,
          [ & ] {
              std::filesystem::copy_file( ceng::XmlLoadPath( first_level ), flowtest::Documents() / "crowded_level.xml",
                                          std::filesystem::copy_options::overwrite_existing );
              return task.LoadFromFile( "crowded_level.xml", false );
          } },
        { "a camera animation a level names", "crowded_camera.xml", "CameraAnimation",
          "Nothing loaded from \"crowded_camera.xml\"",
          [ & ] { return animator.LoadAnimation( "crowded_camera.xml" ); }, nullptr,
          [ & ] {
              std::ofstream( flowtest::Documents() / "crowded_camera.xml", std::ios::binary ) << ordinaryCamera;
              return animator.LoadAnimation( "crowded_camera.xml" );
          } },
        { "the player's level list", "dataplayer_level_list.xml", "LevelList",
          "The player's level list \"dataplayer_level_list.xml\" could not be read",
          [] { return RestartLevelList()->IsLevelCompleted( 1 ); }, [] { return FinishFirstLevel(); },
          [] { return RestartLevelList()->IsLevelCompleted( 1 ); } },
        { "the game-service file", "gameservice.xml", "GameService",
          "The score store \"gameservice.xml\" could not be read",
          [] {
              int best = 0;
              return RestartService()->GetBestScore( "a", best );
          },
          [] {
              CLocalGameService::GetSingletonPtr()->SignIn();
              return CLocalGameService::GetSingletonPtr()->ReportScore( "a", 60 ) == 0;
          },
          [] {
              int best = 0;
              return RestartService()->GetBestScore( "a", best ) && best == 60;
          } },
        { "an editor slot", "myLevel01.xml", "Level", "Nothing loaded from \"myLevel01.xml\"",
          [ & ] {
              editor.reset( new quillo::CLevelEditor( first_level ) );
              editor->LoadFromFile( "myLevel01.xml" );
              return editor->GetPhysicsTask()->GetImpl()->GetCollectables().empty();
          },
          [ & ] { return quillo::SaveForThePlayer( *editor, "myLevel01.xml" ); },
          [ & ] { return task.LoadFromFile( "myLevel01.xml", false ); } },
    };
    for( const auto& c : cases )
    {
        const std::filesystem::path path = flowtest::Documents() / c.file;
        const std::string crowded = Crowded( c.root );
        std::ofstream( path, std::ios::binary ) << crowded;
        ASSERT_TRUE( task.LoadFromFile( first_level, false ) ) << c.name;

        testsupport::CLogCapture log;
        EXPECT_FALSE( c.read() ) << c.name;
        EXPECT_TRUE( log.Contains( c.warning ) ) << c.name;
        EXPECT_TRUE( log.Contains( "[WARNING]" ) ) << c.name;
        EXPECT_FALSE( task.GetImpl()->GetCollectables().empty() ) << c.name << ": the level in play goes on";
        EXPECT_EQ( flowtest::FileBytes( path ), crowded ) << c.name << ": reading leaves the file as it was";
        if( c.save )
        {
            EXPECT_TRUE( c.save() ) << c.name;
            EXPECT_EQ( flowtest::FileBytes( path.string() + ".unreadable" ), crowded ) << c.name << ": kept aside whole";
        }
        EXPECT_TRUE( c.readsOrdinary() ) << c.name;
        Threads( 17 );
    }
}

} // namespace
