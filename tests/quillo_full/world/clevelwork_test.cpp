#include "quillo_full/world/clevelwork.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ceng/commands/consolecommand.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/console/parameterlist.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/work/workmeter.h"
#include "quillo_full/world/clevelconsole.h"
#include "support/log_capture.h"

namespace {

using quillo::CLevelConsole;
using quillo::CLevelWork;

// A level's command whose engine part does work: it writes its argument to the log, makes a
// sprite's worth of live count, or charges a file call, as the engine parts would.
class CWorkCommand : public ceng::CConsoleCommand
{
public:
    std::string Execute() override { return std::string(); }
    std::string Execute( ceng::CParameterList* params ) override
    {
        const std::string what = params && params->size() > 0 ? params->GetStr( 0 ) : "";
        if( what == "sprite" )
        {
            auto sprite = std::make_unique<ceng::CLiveSprite>();
            if( sprite->IsTaken() )
                sprites.push_back( std::move( sprite ) );
        }
        else if( what == "file" )
            filesLooked += ceng::WorkAllows( ceng::EWork::file_call ) ? 1 : 0;
        else
            ceng::CLog::GetSingletonPtr()->Write( "%s %s\n", ceng::warning_prefix, what.c_str() );
        return std::string();
    }

    std::vector<std::unique_ptr<ceng::CLiveSprite> > sprites;
    int filesLooked = 0;
};

class LevelWork : public ::testing::Test
{
protected:
    LevelWork()
    {
        Level()->AddCommand( "Work", &work );
        Level()->StartLevel();
        Level()->StartStep();
    }
    ~LevelWork() override
    {
        work.sprites.clear();
        Level()->StartLevel();
        Level()->RemoveCommand( "Work" );
    }
    static CLevelConsole* Level() { return CLevelConsole::GetSingletonPtr(); }

    CWorkCommand work;
};

TEST_F( LevelWork, ALineTheLevelRepeatsIsWrittenOnceAndCountedAtTheLevelsEnd )
{
    testsupport::CLogCapture log;
    for( int step = 0; step < 500; ++step )
    {
        Level()->StartStep();
        Level()->Run( "Work(missing)" );
        Level()->Run( "Work(other)" );
    }
    EXPECT_EQ( log.lines.size(), 2u ) << "one line each, however many steps name them";
    Level()->StartLevel();
    EXPECT_TRUE( log.Contains( "[WARNING] missing (and 499 more like this)" ) );
    EXPECT_TRUE( log.Contains( "[WARNING] other (and 499 more like this)" ) );

    // A new level writes its lines afresh.
    log.lines.clear();
    Level()->Run( "Work(missing)" );
    EXPECT_EQ( log.lines, std::vector<std::string>{ "[WARNING] missing\n" } );
}

TEST_F( LevelWork, DifferentLinesAreBoundedAndTheRestToldInOneLine )
{
    testsupport::CLogCapture log;
    const size_t extra = 50;
    for( size_t i = 0; i < quillo::max_level_log_lines + extra; ++i )
    {
        Level()->StartStep();
        Level()->Run( "Work(line" + std::to_string( i ) + ")" );
    }
    EXPECT_EQ( log.lines.size(), quillo::max_level_log_lines );
    Level()->StartLevel();
    EXPECT_TRUE( log.Contains( std::to_string( extra ) + " more lines of its were not written" ) );
}

TEST_F( LevelWork, TheGamesOwnLinesAndTheLoadsAreNotTheLevels )
{
    testsupport::CLogCapture log;
    for( int i = 0; i < 3; ++i )
        ceng::CLog::GetSingletonPtr()->Write( "%s the game's own\n", ceng::warning_prefix );
    const ceng::CWorkScope load( CLevelWork::GetSingletonPtr() );
    for( int i = 0; i < 3; ++i )
        ceng::CLog::GetSingletonPtr()->Write( "%s the load's\n", ceng::warning_prefix );
    EXPECT_EQ( log.lines.size(), 6u ) << "only a level's lines are its meter's to fold";
}

TEST_F( LevelWork, WorkTheEnginePartsChargeCountsInTheStep )
{
    const size_t before = Level()->GetStepCalls();
    Level()->Run( "Work(file)" );
    // The line itself makes two calls (the line and its argument); the file call its own.
    EXPECT_EQ( Level()->GetStepCalls() - before, 2 + quillo::calls_per_file_call );

    // Enough file calls in one step stop the level's lines: the part is told to leave the work.
    Level()->StartStep();
    std::string line;
    for( size_t i = 0; i < quillo::max_script_calls_per_step / quillo::calls_per_file_call; ++i )
        line += "Work(file);";
    Level()->Run( line );
    EXPECT_TRUE( Level()->HasStopped() );
    EXPECT_LT( static_cast<size_t>( work.filesLooked ), quillo::max_script_calls_per_step / quillo::calls_per_file_call );
}

TEST_F( LevelWork, ALineTheLevelsObjectsRunOnTheirOwnCountsInTheStepOutsideItsLinesToo )
{
    // A sound frame's line of 250 characters: 1 call and 1 per 100 of them.
    const ceng::CWorkScope level( CLevelWork::GetSingletonPtr() );
    EXPECT_TRUE( ceng::WorkAllows( ceng::EWork::own_line, 250 ) );
    EXPECT_EQ( Level()->GetStepCalls(), 3u );
    EXPECT_TRUE( ceng::WorkAllows( ceng::EWork::file_call ) ) << "the rest is charged only inside a line";
    EXPECT_EQ( Level()->GetStepCalls(), 3u );

    // Past the step's bound the lines stop, and no such line runs until the next level.
    size_t allowed = 1;
    while( allowed <= quillo::max_script_calls_per_step && ceng::WorkAllows( ceng::EWork::own_line, 250 ) )
        ++allowed;
    EXPECT_EQ( allowed, quillo::max_script_calls_per_step / 3 );
    EXPECT_TRUE( Level()->HasStopped() );
    Level()->StartStep();
    EXPECT_FALSE( ceng::WorkAllows( ceng::EWork::own_line, 1 ) );
    Level()->StartLevel();
    EXPECT_TRUE( ceng::WorkAllows( ceng::EWork::own_line, 1 ) );
}

TEST_F( LevelWork, ALevelKeepsAtMostItsBoundOfLiveSpritesAndSaysSoOnce )
{
    testsupport::CLogCapture log;
    const ceng::CWorkScope load( CLevelWork::GetSingletonPtr() );
    std::vector<std::unique_ptr<ceng::CLiveSprite> > sprites;
    for( size_t i = 0; i < quillo::max_level_sprites + 10; ++i )
    {
        auto sprite = std::make_unique<ceng::CLiveSprite>();
        if( sprite->IsTaken() )
            sprites.push_back( std::move( sprite ) );
    }
    EXPECT_EQ( sprites.size(), quillo::max_level_sprites );
    EXPECT_EQ( CLevelWork::GetSingletonPtr()->GetLiveSprites(), quillo::max_level_sprites );
    EXPECT_EQ( log.lines.size(), 1u );
    EXPECT_TRUE( log.Contains( "sprites alive, the most a level may" ) );

    // One freed makes room for one.
    sprites.pop_back();
    EXPECT_TRUE( ceng::CLiveSprite().IsTaken() );

    // Outside the level's meter the game makes what it needs.
    const ceng::CWorkScope game( nullptr );
    EXPECT_TRUE( ceng::CLiveSprite().IsTaken() );

    // The old level's sprites going after a new level began leave its count alone.
    Level()->StartLevel();
    sprites.clear();
    EXPECT_EQ( CLevelWork::GetSingletonPtr()->GetLiveSprites(), 0u );
}

// The ball and the ground are made whatever the bodies listed before them made: one live sprite
// each is kept for them from the start of the read, a thing of many sprites takes one of them at
// most, and what none took is given back when the read ends.
TEST_F( LevelWork, SpritesKeptForThePlayersThingsAreTheirsWhateverCameFirst )
{
    testsupport::CLogCapture log;
    const ceng::CWorkScope load( CLevelWork::GetSingletonPtr() );
    std::vector<std::unique_ptr<ceng::CLiveSprite> > sprites;
    const auto make = [&sprites]( size_t count ) {
        size_t made = 0;
        for( size_t i = 0; i < count; ++i )
        {
            auto sprite = std::make_unique<ceng::CLiveSprite>();
            if( sprite->IsTaken() )
            {
                sprites.push_back( std::move( sprite ) );
                ++made;
            }
        }
        return made;
    };
    {
        CLevelWork::CKeptSprites kept( 3 );
        EXPECT_EQ( make( quillo::max_level_sprites ), quillo::max_level_sprites - 3 ) << "the scenery listed first";
        size_t first = 0;
        size_t second = 0;
        kept.MakeNext( [&]() { first = make( 5 ); } );
        kept.MakeNext( [&]() { second = make( 1 ); } );
        EXPECT_EQ( first, 1u ) << "a thing of many sprites leaves the next its own";
        EXPECT_EQ( second, 1u );
        EXPECT_EQ( make( 1 ), 0u ) << "the third thing's kept while the read lasts";
    }
    EXPECT_EQ( make( 2 ), 1u ) << "given back as the read ends";
    EXPECT_EQ( CLevelWork::GetSingletonPtr()->GetLiveSprites(), quillo::max_level_sprites );
    EXPECT_TRUE( log.Contains( "sprites alive, the most a level may" ) );
}

} // namespace
