#include "quillo_full/world/clevelconsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceng/applicationfactory.h"
#include "ceng/taskfactory.h"
#include "quillo_full/script_fixture.h"
#include "support/log_capture.h"

namespace {

using quillo::CLevelConsole;
using Calls = std::vector<std::string>;

// The sound task as a level sees it: the lines it is handed.
class CAudioStandIn : public ceng::CTask
{
public:
    void Update() override {}
    // Records every line and reports success, so a test sees exactly what the level forwarded to
    // "Audio".
    bool Execute( const std::string& line ) override
    {
        lines.push_back( line );
        return true;
    }
    static inline Calls lines;
};

// The stand-in under the sound task's name, once per process.
void StartAudioStandIn()
{
    // The static registerer registers the type once per process, and the task is started only
    // while no task named "Audio" exists. The recorded lines are static and shared across tests,
    // so they are cleared on every call.
    static const ceng::CTaskRegisterer<CAudioStandIn> registerer( "level_console_test_audio" );
    ceng::CTaskFactory* factory = ceng::CTaskFactory::GetSingletonPtr();
    if( !factory->GetTaskByName( "Audio" ) )
        factory->StartTask( "level_console_test_audio", "Audio", 100, nullptr );
    CAudioStandIn::lines.clear();
}

// The application console carries stand-ins for what a level must never reach (quitting,
// loading scripts, binding keys, starting tasks, the "Game" task's developer tools); each one
// records a call. The level console carries "Probe", as a level's command would be.
class LevelConsole : public ::testing::Test
{
protected:
    LevelConsole()
    {
        scripttest::StartGameTaskStandIn();
        // The destructor resets target to null, so later tests never write into the gameTask of a
        // fixture that is already destroyed.
        scripttest::CGameTaskStandIn::target = [this]( const std::string& line ) { gameTask.push_back( line ); };
        for( const char* name : forbidden )
            App()->AddCommand( name, &reached );
        Level()->AddCommand( "Probe", &probe );
        Level()->StartLevel();
    }
    ~LevelConsole() override
    {
        for( const char* name : forbidden )
            App()->RemoveCommand( name );
        Level()->RemoveCommand( "Probe" );
        scripttest::CGameTaskStandIn::target = nullptr;
    }

    static ceng::CConsole* App() { return ceng::CApplicationFactory::GetSingletonPtr()->GetConsole(); }
    static CLevelConsole* Level() { return CLevelConsole::GetSingletonPtr(); }

    // "Probe" is also on the application console, so a level's Probe call must be resolved on the
    // level console rather than falling through.
    static constexpr const char* forbidden[] = { "quit", "load", "bind", "starttask", "Probe" };
    scripttest::CProbeCommand reached;
    scripttest::CProbeCommand probe;
    Calls gameTask;
};

TEST_F( LevelConsole, ALevelsCommandsRunWithOrWithoutTheGamePrefixAndWordsStandForThemselves )
{
    // The semicolon inside quotes does not split the line, and 2.5 arrives as the text "2.5".
    Level()->Run( "Game::Probe(lift); Probe(\"quoted; text\"); Game::Probe( 2.5 )" );
    EXPECT_EQ( probe.calls, ( Calls{ "lift", "quoted; text", "2.5" } ) );
    EXPECT_TRUE( reached.calls.empty() ) << "the application console's Probe is not the level's";
    EXPECT_TRUE( gameTask.empty() ) << "the \"Game\" task itself is never asked";
}

TEST_F( LevelConsole, EverythingElseIsRefusedWithAWarningAndRunsNothing )
{
    const struct
    {
        const char* line;
        const char* warning;
    } cases[] = {
        { "quit()", "the command \"quit\"" },
        { "load(\"/etc/passwd\")", "the command \"load\"" },
        { "bind(\"SDLK_a\", \"quit()\")", "the command \"bind\"" },
        { "starttask(\"utils_updatelevels\")", "the command \"starttask\"" },
        { "Game::DevCreateThumbnails()", "the command \"DevCreateThumbnails\"" },
        { "Game::LoadNextLevel()", "the command \"LoadNextLevel\"" },
        { "Editor::Probe(x)", "a line for \"Editor\"" },
        { "d3d_use_sprite_device = 0", "setting \"d3d_use_sprite_device\"" },
        { "Game::Probe(quit())", "the command \"quit\"" }, // nested in an argument
    };
    for( const auto& c : cases )
    {
        // Warnings are given once per name per level, and two cases both name "quit", so each case
        // starts a new level to see its own warning.
        Level()->StartLevel();
        testsupport::CLogCapture log;
        Level()->Run( c.line );
        EXPECT_TRUE( log.Contains( std::string( "[WARNING] A level's script asked for " ) + c.warning +
                                   ", which levels may not use; refused" ) )
            << c.line << ( log.lines.empty() ? std::string( ": no warning" ) : ": " + log.lines.front() );
        EXPECT_TRUE( reached.calls.empty() ) << c.line;
        EXPECT_TRUE( gameTask.empty() ) << c.line;
    }
    // A refused setting also leaves no variable behind on the level console.
    EXPECT_EQ( Level()->GetVariable( "d3d_use_sprite_device" ), nullptr );
}

TEST_F( LevelConsole, ALevelPlaysASoundOfTheGamesDataAndNothingElseOfTheSoundTask )
{
    StartAudioStandIn();
    ASSERT_NE( dynamic_cast<CAudioStandIn*>( ceng::CTaskFactory::GetSingletonPtr()->GetTaskByName( "Audio" ) ), nullptr );
    const struct
    {
        const char* line;
        const char* played; // "" when nothing reaches the sound task
        const char* warning;
    } cases[] = {
        { "Audio::PlayEffect(\"data/sfx/whoosh.wav\")", "PlayEffect(\"data/sfx/whoosh.wav\")", "" },
        { "Audio::PlayEffect(\"/etc/passwd\")", "", "the file name \"/etc/passwd\" is refused" },
        { "Audio::PlayEffect(\"data/../../x.wav\")", "", "is refused" },
        { "Audio::PlayEffect(quit())", "", "the command \"quit\"" },
        { "Audio::PlayEffect()", "", "a sound without a file name" },
        { "Audio::PlayMusic(\"data/sfx/whoosh.wav\")", "", "a line for \"Audio\"" },
    };
    for( const auto& c : cases )
    {
        // A fresh level and empty recorded lines keep each case's warning and forwarded line apart
        // from the previous case.
        Level()->StartLevel();
        CAudioStandIn::lines.clear();
        testsupport::CLogCapture log;
        Level()->Run( c.line );
        // Only PlayEffect with a path under "data/" passes, and it reaches the task without its
        // "Audio::" prefix.
        EXPECT_EQ( CAudioStandIn::lines, *c.played ? Calls{ c.played } : Calls{} ) << c.line;
        if( *c.warning )
            EXPECT_TRUE( log.Contains( c.warning ) ) << c.line;
        else
            EXPECT_TRUE( log.lines.empty() ) << c.line << ": " << log.lines.front();
        EXPECT_TRUE( reached.calls.empty() ) << c.line;
    }
}

TEST_F( LevelConsole, ARefusedNameIsReportedOncePerLevel )
{
    testsupport::CLogCapture log;
    // Three refused runs in the same level must produce only one warning line.
    for( int contact = 0; contact < 3; ++contact )
        Level()->Run( "quit()" );
    EXPECT_EQ( log.lines.size(), 1u );
    Level()->StartLevel(); // the next level
    Level()->Run( "quit()" );
    EXPECT_EQ( log.lines.size(), 2u );
}

} // namespace
