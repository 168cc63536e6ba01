#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ceng/utils/files/loadbudget.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlloadscope.h"
#include "platform/platform_files.h"
#include "quillo_full/camera/ccameraanimator.h"
#include "quillo_full/level_fixture.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/script_fixture.h"
#include "quillo_full/ui/menus/moviebars.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/clevelwork.h"
#include "quillo_full/world/levelbudget.h"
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

TEST_F( LevelXmlFilesTest, AFileALevelsLinesNameAtEveryStepIsReadOnceForTheLevelTheOptionsAgainWhenTheyChange )
{
    struct Case
    {
        const char* why;
        const char* file;
        std::string text;
        std::string changed; // the file rewritten in play, another size
        const char* line;
        std::function<bool()> acted; // what the line did, at every step
        size_t readsOnceChanged;     // reads in play after the file changed: the player's options only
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
          "Game::CameraLoadAnimation(\"pan.xml\")", [&] { return !animator->IsEmpty(); }, 0 },
        { "a background element, one more at every step", "rock.xml", "<BackgroundData type=\"hidden\"/>",
          "<BackgroundData type=\"hidden\" />", "Game::BackgroundAddElement(\"rock.xml\", \"rock\")",
          [&] { return Elements() == 1u + static_cast<size_t>( steps ); }, 0 },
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
        EXPECT_EQ( play( 20 ), c.readsOnceChanged ) << "a file changed in play is not read again";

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
    const std::string pastStep = "[WARNING] Level \"level.xml\": its scripts made more than 8000 console calls in one "
                                 "step of 17 ms; the level's scripts are stopped and it plays on without them.";
    const Case cases[] = {
        { "a camera animation past the budget", "<CameraAnimation>" + parts + "</CameraAnimation>",
          "Game::CameraLoadAnimation(\"big.xml\")", 30, pastStep, true },
        { "a background element past the budget", "<BackgroundData>" + parts + "</BackgroundData>",
          "Game::BackgroundAddElement(\"big.xml\", \"e\")", 30, pastStep, true },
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

TEST_F( LevelXmlFilesTest, FilesTheLinesNameAtEveryStepAreLookedUpOnceALoadTheLooksChargedToTheirStep )
{
    // 500 namings a step: 10 timers of 50 commands each, each naming with its camera move about 9 calls.
    std::string fifty;
    for( int i = 0; i < 50; ++i )
        fifty += std::string( i == 0 ? "" : ";" ) + "Game::CameraLoadAnimation(\"pan.xml\")";
    struct Case
    {
        const char* why;
        std::vector<std::string> lines;      // timers run at every step
        std::function<void( int )> before;   // before each step
        std::function<bool()> acted;         // what the lines did, at every step
        size_t reads;                        // files read in all
        std::vector<std::string> warnings;   // warnings in all, each once
    };
    quillo::options::COptionsGameplay& options = *quillo::CGlobalOptions::GetSingletonPtr()->gameplay;
    const std::string optionsFile = platform::DocumentsFolder() + "/" + quillo::CGlobalOptions::player_file;
    const Case cases[] = {
        { "a cached camera file named 500 times a step", std::vector<std::string>( 10, fifty ), []( int ) {},
          [&] { return !animator->IsEmpty(); }, 1, {} },
        { "a missing camera file named at every step", { "Game::CameraLoadAnimation(\"absent.xml\")" }, []( int ) {},
          [] { return true; }, 0,
          { "[WARNING] Nothing loaded from \"absent.xml\": the file cannot be opened (it is missing or may not be "
            "read)\n" } },
        { "a missing element file added at every step", { "Game::BackgroundAddElement(\"gone.xml\", \"e\")" },
          []( int ) {}, [&] { return Elements() == 1u; }, 0,
          { "[WARNING] Nothing loaded from \"gone.xml\": the file cannot be opened (it is missing or may not be "
            "read)\n" } },
        { "a camera file rewritten before every step",
          { "Game::CameraLoadAnimation(\"pan.xml\")" },
          []( int step ) { Write( "pan.xml", pan + std::string( static_cast<size_t>( step ), '\n' ) ); },
          [&] { return !animator->IsEmpty(); }, 1, {} },
        // The reload would turn the menu tab back on, as the options file (being missing) does not.
        { "the options reloaded at every step with no options file", { "Game::OptionsReload()" },
          [&]( int step ) {
              std::filesystem::remove( optionsFile );
              if( step > 0 )
                  options.mouseOnlyMenu = 0;
          },
          [&] { return options.mouseOnlyMenu == 0; }, 0, {} },
    };
    const int steps = 50;
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.why );
        Write( "pan.xml", pan );
        c.before( 0 );
        testsupport::CLogCapture log;
        ASSERT_TRUE( task.LoadFromFile( "level.xml", false ) );
        for( const std::string& line : c.lines )
            Events().StartTimeout( line, 17, 17 );
        std::vector<size_t> calls;
        const size_t before = ceng::XmlFilesRead();
        for( int step = 0; step < steps; ++step )
        {
            if( step > 0 )
                c.before( step );
            Step();
            calls.push_back( quillo::CLevelConsole::GetSingletonPtr()->GetStepCalls() );
            if( step > 0 )
            {
                EXPECT_TRUE( c.acted() ) << "step " << step;
            }
        }
        EXPECT_EQ( ceng::XmlFilesRead() - before, c.reads );
        EXPECT_FALSE( quillo::CLevelConsole::GetSingletonPtr()->HasStopped() ) << "the level plays on";
        // The first step looks the names up, charged; no later step looks at the file system.
        EXPECT_GE( calls[ 0 ], calls[ 1 ] + quillo::calls_per_file_call );
        for( int step = 2; step < steps; ++step )
            ASSERT_EQ( calls[ step ], calls[ 1 ] ) << "step " << step;
        // The next level tells no repeat: there were none.
        task.GetScriptedEvents()->ClearTimed();
        quillo::CLevelConsole::GetSingletonPtr()->StartLevel();
        EXPECT_EQ( leveltest::Warnings( log ), c.warnings );
        EXPECT_FALSE( log.Contains( "more like this" ) );
    }
    EXPECT_FALSE( std::filesystem::exists( optionsFile ) ) << "a reload writes nothing";
    options.mouseOnlyMenu = 1;
}

TEST_F( LevelXmlFilesTest, ALevelNamingMissingFilesAtEveryStepWritesALogThatDoesNotGrowWithTheSteps )
{
    testsupport::CLogCapture log;
    LoadWithTimer( "Game::CameraLoadAnimation(\"absent.xml\"); Game::BackgroundAddElement(\"gone.xml\", \"e\"); "
                   "Audio::PlayEffect(\"data/sfx/absent.wav\")" );
    for( int step = 0; step < 100; ++step )
        Step();
    const size_t early = log.lines.size();
    EXPECT_LE( early, 4u ) << "one line a missing file";
    for( int step = 100; step < 36000; ++step )
        Step();
    EXPECT_EQ( log.lines.size(), early ) << "nothing more in 35,900 steps";
    EXPECT_FALSE( quillo::CLevelConsole::GetSingletonPtr()->HasStopped() );
}

// A level's line opening the game's movie bars, as MovieBarsOpen does.
class CBarsCommand : public ceng::CConsoleCommand
{
public:
    std::string Execute() override
    {
        quillo::OpenMovieBars( bars );
        return std::string();
    }

    quillo::MovieBars bars;
};

TEST_F( LevelXmlFilesTest, TheGamesMovieBarsOpenedAtEveryStepAreNotTheLevelsToPayForNorRefused )
{
    CBarsCommand bars;
    LevelConsole()->AddCommand( "Bars", &bars );
    LoadWithTimer( "Game::Bars()" );
    // The level has spent its budget and passed its load's bound: nothing more of its own is
    // read.
    {
        const ceng::CLoadBudgetScope level( &quillo::LevelBudget() );
        ceng::LoadBudgetAllows( "spent.png", quillo::level_budget_bytes );
    }
    const size_t budget = quillo::LevelBudget().GetChargedBytes();
    {
        const ceng::CXmlLoadScope small( "Level \"level.xml\"", 1 );
        quillo::LevelXmlFiles() = small.Keep();
    }
    testsupport::CLogCapture log;
    const int steps = 300;
    for( int step = 0; step < steps; ++step )
        Step();
    EXPECT_TRUE( leveltest::Warnings( log ).empty() ) << leveltest::Warnings( log ).front();
    EXPECT_EQ( std::count( gfx.myLoads.begin(), gfx.myLoads.end(), "data/gfx/movie_bar.png" ), 2 * steps )
        << "every bar made shows its picture";
    EXPECT_EQ( quillo::LevelBudget().GetChargedBytes(), budget );
    EXPECT_FALSE( quillo::CLevelConsole::GetSingletonPtr()->HasStopped() );
    bars.bars.clear();
    LevelConsole()->RemoveCommand( "Bars" );
}
