#include <gtest/gtest.h>

#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ceng/utils/xml/cxmlfile.h"
#include "platform/platform_files.h"
#include "quillo_full/camera/ccameraanimator.h"
#include "quillo_full/level_fixture.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/script_fixture.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "support/log_capture.h"

namespace {

const std::string pan = "<CameraAnimation><Animation><Translate type=\"offset\" length=\"100\">"
                        "<Target x=\"200\" y=\"100\"/></Translate></Animation></CameraAnimation>";

// A level whose lines name files of the player's folder: its one background element "cue"
// shows the sprite file cue.xml.
class LevelXmlFilesTest : public scripttest::ScriptFixture
{
protected:
    LevelXmlFilesTest() : animator( ceng::CSingletonPtr<quillo::CCameraAnimator>::GetSingletonPtr() )
    {
        animator->Clear();
        Write( "level.xml", leveltest::Level( "<Background><BackgroundHandler><BackgroundElement id=\"cue\" "
                                              "type=\"hidden\"><BackgroundFile>cue.xml</BackgroundFile>"
                                              "</BackgroundElement></BackgroundHandler></Background>" ) );
    }
    ~LevelXmlFilesTest() override { animator->Clear(); }

    static void Write( const std::string& name, const std::string& text )
    {
        std::ofstream( platform::DocumentsFolder() + "/" + name, std::ios::binary ) << text;
    }

    // Loads the level and runs line at every step from the next one on, as a repeating timer.
    void LoadWithTimer( const std::string& line )
    {
        ASSERT_TRUE( task.LoadFromFile( "level.xml", false ) );
        Events().StartTimeout( line, 17, 17 );
    }

    // Files read whole in that many steps.
    size_t ReadsIn( int steps )
    {
        const size_t before = ceng::XmlFilesRead();
        for( int i = 0; i < steps; ++i )
            Step();
        return ceng::XmlFilesRead() - before;
    }

    size_t Elements() { return task.GetBackgroundHandler()->GetImpl()->myElements.size(); }

    quillo::CCameraAnimator* animator;
};

} // namespace

TEST_F( LevelXmlFilesTest, AFileALevelsLinesNameAtEveryStepIsReadOnceForTheLevelAndAgainWhenItChanges )
{
    struct Case
    {
        const char* why;
        const char* file;
        std::string text;
        std::string changed; // the file rewritten in play, another size
        const char* line;
        std::function<bool()> acted; // what the line did, at every step
        size_t readsOnceChanged;     // reads in play after the file changed
    };
    const std::string cue = "<Sprite type=\"sprite_base\"><Z>100</Z></Sprite>";
    // The options as they are: reading them again changes nothing for the tests after.
    const auto savedOptions = [] {
        quillo::CGlobalOptions::GetSingletonPtr()->SaveGamePlayOptions();
        std::ifstream in( platform::DocumentsFolder() + "/" + quillo::CGlobalOptions::player_file );
        return std::string( std::istreambuf_iterator<char>( in ), std::istreambuf_iterator<char>() );
    };
    int steps = 0;
    const Case cases[] = {
        { "a camera animation, started again at every step", "pan.xml", pan, pan + "\n",
          "Game::CameraLoadAnimation(\"pan.xml\")", [&] { return !animator->IsEmpty(); }, 1 },
        { "a background element, one more at every step", "rock.xml", "<BackgroundData type=\"hidden\"/>",
          "<BackgroundData type=\"hidden\" />", "Game::BackgroundAddElement(\"rock.xml\", \"rock\")",
          [&] { return Elements() == 1u + static_cast<size_t>( steps ); }, 1 },
        // Shown again while its fade-out runs, the element takes back the picture it holds:
        // nothing is read until the next level.
        { "the sprite file of an element shown and hidden at every step", "cue.xml", cue, cue + "\n",
          "Game::BackgroundShowElement(\"cue\"); Game::BackgroundHideElement(\"cue\")",
          [&] { return task.GetBackgroundHandler()->GetImpl()->GetElementId( "cue" )->IsHidden(); }, 0 },
        { "the player's options, reloaded at every step", quillo::CGlobalOptions::player_file, savedOptions(),
          savedOptions() + "\n", "Game::OptionsReload()",
          [] { return quillo::Gameplay().mouseOnlyMenu == 1; }, 1 },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.why );
        Write( c.file, c.text );
        LoadWithTimer( c.line );
        const auto play = [&]( int count ) {
            size_t reads = 0;
            for( int i = 0; i < count; ++i )
            {
                reads += ReadsIn( 1 );
                ++steps;
                EXPECT_TRUE( c.acted() ) << "step " << steps;
            }
            return reads;
        };
        steps = 0;
        EXPECT_EQ( play( 20 ), 1u ) << "one read for the level";
        Write( c.file, c.changed );
        EXPECT_EQ( play( 20 ), c.readsOnceChanged ) << "a changed file is read again where it is needed";

        // The next level (the same file, unchanged) reads it afresh, once.
        LoadWithTimer( c.line );
        steps = 0;
        EXPECT_EQ( play( 20 ), 1u );
    }
}

TEST_F( LevelXmlFilesTest, AFilePastTheLevelsBoundsIsRefusedWithOneWarningAndTheLinesPlayOn )
{
    struct Case
    {
        const char* why;
        std::string text;
        const char* line;
        int steps;
        std::string warning;
        // The file's parse would pass what a step's calls pay for: the lines stop there.
        bool linesStop;
    };
    // More elements than the level's budget holds at 256 bytes each, and than a step parses.
    std::string parts;
    for( int i = 0; i < 25000; ++i )
        parts += "<a/>";
    const std::string pastStep = "[WARNING] Level \"level.xml\": its scripts made more than 10000 console calls in one "
                                 "step of 17 ms; the level's scripts are stopped and it plays on without them.";
    const Case cases[] = {
        { "a camera animation past the budget", "<CameraAnimation>" + parts + "</CameraAnimation>",
          "Game::CameraLoadAnimation(\"big.xml\")", 30, pastStep, true },
        { "a background element past the budget", "<BackgroundData>" + parts + "</BackgroundData>",
          "Game::BackgroundAddElement(\"big.xml\", \"e\")", 30, pastStep, true },
        // 300 KiB a naming: the 110th passes the 32 MiB a load reads.
        { "a camera animation named until its namings pass what a load reads",
          "<CameraAnimation><Pad>" + std::string( size_t( 300 ) << 10, 'x' ) + "</Pad>" + pan.substr( 17 ),
          "Game::CameraLoadAnimation(\"big.xml\")", 130,
          "[WARNING] Level \"level.xml\": the file \"big.xml\" is not read: the files it names come to more than "
          "33554432 bytes (each naming counted).",
          false },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.why );
        Write( "big.xml", c.text );
        testsupport::CLogCapture log;
        LoadWithTimer( std::string( c.line ) + "; Probe(step)" );
        probe.calls.clear();
        EXPECT_LE( ReadsIn( c.steps ), 1u );
        EXPECT_EQ( probe.calls.size(), c.linesStop ? 0u : static_cast<size_t>( c.steps ) ) << "the level's lines play on";
        EXPECT_EQ( leveltest::Warnings( log ), std::vector<std::string>{ c.warning + "\n" } );
        EXPECT_EQ( Elements(), 1u );
        EXPECT_EQ( quillo::CLevelConsole::GetSingletonPtr()->HasStopped(), c.linesStop );
    }
}
