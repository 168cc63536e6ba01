/*
 * Tests for the "Game" sub-task, run through the LevelTask fixture. Each test writes a level list,
 * starts the task with a level name, "?open_map?" or null, and then advances frames against the
 * simulated clock nowMs with Pass or PassUntil. The tests check the created impl, the level list
 * singleton, the fade sprite's frame, the log and the console lines the task sends (gameLines).
 * They cover loading, finishing and fading, the star cap, the run clock, the level map, switch
 * requests, restarts, the lifetime of the mouse listener and light drawing.
 */
#include "quillo_full/flow/cquillotask.h"

#include <gtest/gtest.h>

#include <box2d/b2_body.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ceng/inputdevice/mouse.h"
#include "ceng/utils/console/parameterlist.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "mySDL/sdl_events.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/flow/cquillotaskimpl.h"
#include "quillo_full/gameplay/cmousecontroller.h"
#include "quillo_full/level_task_fixture.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/ui/cblackfader.h"
#include "quillo_full/ui/levelmap/ilevelmap.h"
#include "quillo_full/ui/levelmap/iquillolevelcallback.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/levelstars.h"

namespace {

using flowtest::CFakeLevelMap;
using flowtest::FadeFrame;
using flowtest::Impl;
using flowtest::Levels;
using flowtest::LevelTask;
using flowtest::Stars;
using quillo::CQuilloTask;

// A named level is loaded and the list's current level follows it. "?open_map?" instead picks the
// first level not completed, which for a player with nothing saved is level 1.
TEST_F( LevelTask, IsTheSubTaskGameThatPlaysTheNamedLevelAndThenTheFirstNotCompletedForOpenMap )
{
    WriteGameLevelList( { { 1, Fixture( "star_under_ball.xml" ) }, { 2, Fixture( "ramp_to_star.xml" ) } } );
    EXPECT_EQ( task.GetName(), "Game" );
    EXPECT_TRUE( task.SuspendIfAppLosesFocus() );

    // The task creates its impl only when started, so impl() is checked for null before it is
    // used.
    Start( Fixture( "ramp_to_star.xml" ).c_str() );
    ASSERT_NE( impl(), nullptr );
    EXPECT_EQ( impl()->GetLevelFile(), Fixture( "ramp_to_star.xml" ) );
    EXPECT_EQ( Levels()->GetCurrentLevel(), 2 ) << "the list follows the level played";
    EXPECT_EQ( Levels()->lastPlayedLevel, Fixture( "ramp_to_star.xml" ) );
    // The ramp fixture holds a single star, so the count read from the loaded level is 1.
    EXPECT_EQ( Stars( impl() ), 1 );

    Start( "?open_map?" );
    EXPECT_EQ( impl()->GetLevelFile(), Fixture( "star_under_ball.xml" ) ) << "a fresh player: the first level";
}

// A null name logs a warning and falls back to the first level not completed. Level 2, which
// LoadedThisFile put in the list's hand, is neither completed nor saved.
TEST_F( LevelTask, AnEmptyNameIsWarnedAboutAndPlaysTheFirstLevelNotCompletedWithoutCompletingAnything )
{
    WriteGameLevelList( { { 1, Fixture( "star_under_ball.xml" ) }, { 2, Fixture( "ramp_to_star.xml" ) } } );
    // Marks level 2 as loaded, so the test can show that the fallback does not complete whatever
    // the list was holding.
    Levels()->LoadedThisFile( Fixture( "ramp_to_star.xml" ) );
    Start( nullptr );
    EXPECT_TRUE( bed.log.Contains( "[WARNING] Game: no level named" ) );
    EXPECT_EQ( impl()->GetLevelFile(), Fixture( "star_under_ball.xml" ) );
    EXPECT_FALSE( Levels()->IsLevelCompleted( 2 ) ) << "the level in the list's hand is not marked completed";
    EXPECT_EQ( PlayerFile(), "" ) << "nothing was saved";
}

TEST_F( LevelTask, AFinishedLevelFadesToBlackAndTheNextLevelLoadsAfterMoreThanASecondWithTheResultsSaved )
{
    WriteGameLevelList( { { 1, Fixture( "star_under_ball.xml" ) }, { 2, Fixture( "ramp_to_star.xml" ) } } );
    Start( "?open_map?" );
    // With the map cleared, there is no star display to wait for, so the end of the level begins
    // as soon as the physics reports it finished.
    impl()->SetLevelMap( nullptr );

    // PassUntil runs passes until the predicate holds or its time limit runs out, and it returns
    // false on a timeout.
    ASSERT_TRUE( PassUntil( [this] { return impl()->GetPhysicsTask()->IsLevelFinished(); } ) );
    // The finishing time is kept so the delay before the next level loads can be measured against
    // it.
    const unsigned int finishedAt = nowMs;
    EXPECT_TRUE( impl()->IsLevelEnding() ) << "without a star display to wait for, the end starts at once";
    EXPECT_FALSE( impl()->IsMenuAllowed() );
    EXPECT_EQ( FadeFrame(), 7 ) << "the fade to black has begun";
    EXPECT_EQ( Levels()->runObjectCount, 0 ) << "the gameplay wrote the run's results";
    EXPECT_EQ( Levels()->GetCurrentLevel(), 1 );

    // Keeps each new fade frame seen while the level is still ending, so a skipped or repeated
    // frame would show in the final sequence.
    std::vector<int> frames{ FadeFrame() };
    ASSERT_TRUE( PassUntil(
        [&] {
            if( FadeFrame() != frames.back() && impl()->IsLevelEnding() )
                frames.push_back( FadeFrame() );
            return impl()->GetLevelFile() == Fixture( "ramp_to_star.xml" );
        },
        3000 ) );
    const unsigned int loadedAt = nowMs;
    // The next level loads only after the whole one-second fade, and at most two 17 ms passes
    // later.
    EXPECT_GT( loadedAt - finishedAt, 1000u ) << "the fade to black runs its whole second first";
    EXPECT_LE( loadedAt - finishedAt, 1000u + 2 * 17 );
    EXPECT_EQ( frames, ( std::vector<int>{ 7, 6, 5, 4, 3, 2, 1, 0 } ) ) << "eight frames, the darkest last";

    // Frame 0 with alpha 255 means the new level starts fully covered and begins its own fade in
    // from there.
    EXPECT_EQ( FadeFrame(), 0 ) << "the next level fades in from black";
    EXPECT_EQ( quillo::GetFadeSprite()->GetAlpha(), 255 );
    EXPECT_FALSE( impl()->IsLevelEnding() );
    EXPECT_TRUE( impl()->IsMenuAllowed() );
    EXPECT_EQ( Levels()->GetCurrentLevel(), 2 );
    EXPECT_TRUE( Levels()->IsLevelCompleted( 1 ) );
    EXPECT_EQ( Levels()->GetLevelObjectCount( 1 ), 0 );
    // The saved record of level 1 has completed and didntKick set next to its file name. On
    // failure the whole player file is printed.
    EXPECT_NE( PlayerFile().find( "completed=\"1\" didntKick=\"1\" filename=\"" + Fixture( "star_under_ball.xml" ) ),
               std::string::npos )
        << PlayerFile();

    // The fade-in must finish within 1300 ms, at which point the fade sprite is released and the
    // fresh level is no longer marked finished.
    EXPECT_TRUE( PassUntil( [] { return quillo::GetFadeSprite() == nullptr; }, 1300 ) ) << "and the cover goes";
    EXPECT_FALSE( impl()->GetPhysicsTask()->IsLevelFinished() );
}

// A player's copy of level 1 holding 500 stars where the ball comes to rest plays as the five a
// level holds, told once: the ball takes those five and the level ends, the player's star count
// and the star total count five for it, and its progress keeps five.
TEST_F( LevelTask, ALevelOfFiveHundredStarsPlaysAsFiveAndItsProgressKeepsFive )
{
    // With an empty list, GetLevelFile( 1 ) gives the path of the player's own copy of level 1,
    // which the test writes below.
    WriteGameLevelList( {} );
    const std::string level = Levels()->GetLevelFile( 1 );
    std::ifstream in( Fixture( "star_under_ball.xml" ) );
    std::string text( ( std::istreambuf_iterator<char>( in ) ), std::istreambuf_iterator<char>() );
    // The span from the first Collectable element to the closing Collectables tag is the fixture's
    // star block, and it is repeated 500 times in its place.
    const size_t from = text.find( "<Collectable " );
    const size_t to = text.find( "</Collectables>" );
    // Stops the test if the fixture lacks either marker, since substr and replace would otherwise
    // work on a wrong span.
    ASSERT_LT( from, to );
    const std::string star = text.substr( from, to - from );
    std::string stars;
    for( int i = 0; i < 500; ++i )
        stars += star;
    text.replace( from, to - from, stars );
    // Written in binary to the level's save path, so the text reaches the file byte for byte.
    std::ofstream( ceng::XmlSavePath( level ), std::ios::binary ) << text;
    // Counts the log lines that carry the warning, so that a warning repeated on a later load or
    // save would fail the final check.
    const auto told = [this] {
        int lines = 0;
        for( const std::string& line : bed.log.lines )
            lines += line.find( "500 stars, more than the 5 a level holds" ) != std::string::npos ? 1 : 0;
        return lines;
    };

    Start( level.c_str() );
    // The 500 stars are already capped to stars_per_level once the level is loaded.
    EXPECT_EQ( Stars( impl() ), quillo::stars_per_level );
    ASSERT_TRUE( PassUntil( [this] { return impl()->GetPhysicsTask()->IsLevelFinished(); } ) );
    EXPECT_EQ( Levels()->stars.GetStarCount(), quillo::stars_per_level ) << "the count the corner shows";
    // A current level of 2 shows that the level ended and the next one loaded. The 20000 ms limit
    // covers the ball collecting its stars and then the fade.
    ASSERT_TRUE( PassUntil( [] { return Levels()->GetCurrentLevel() == 2; }, 20000 ) ) << "the level ended";

    const std::string saved = PlayerFile();
    size_t records = 0;
    // Each star record's id starts with the level path followed by "_s", so counting those
    // prefixes in the player file counts the stored stars.
    for( size_t at = saved.find( "id=\"" + level + "_s" ); at != std::string::npos;
         at = saved.find( "id=\"" + level + "_s", at + 1 ) )
        ++records;
    EXPECT_EQ( records, static_cast<size_t>( quillo::stars_per_level ) ) << "StarData records of the level";
    EXPECT_EQ( quillo::CountLevelFileStars( level ), quillo::stars_per_level ) << "the star total";
    EXPECT_EQ( told(), 1 ) << "told once";
}

// The ball of ramp_to_star.xml falls onto its slope as soon as its world steps.
TEST_F( LevelTask, ALoadedLevelStandsWhileItFadesInAndMovesOnceTheScreenIsUncovered )
{
    WriteGameLevelList( { { 1, Fixture( "star_under_ball.xml" ) }, { 2, Fixture( "ramp_to_star.xml" ) } } );
    Start( "?open_map?" );
    impl()->SetLevelMap( nullptr );
    // Level 1 must finish and level 2 must load within 13000 ms, after which the new level is
    // still covered.
    ASSERT_TRUE( PassUntil( [this] { return impl()->GetLevelFile() == Fixture( "ramp_to_star.xml" ); }, 13000 ) );
    ASSERT_NE( FadeFrame(), -1 ) << "the next level fades in from black";

    const auto ball = [this] { return impl()->GetPhysicsTask()->GetImpl()->GetBallPhysicsObject()->GetPosition(); };
    const b2Vec2 start = ball();
    int coveredPasses = 0;
    // Counts the passes while the fade sprite exists. The limit of 200 keeps a fade that never
    // ends from looping forever.
    while( quillo::GetFadeSprite() != nullptr && coveredPasses < 200 )
    {
        EXPECT_TRUE( impl()->IsHeldUntilUncovered() );
        Pass();
        ++coveredPasses;
    }
    // 1000 / 17 is 58 in integer division, so more than 58 passes means the fade lasted at least a
    // second of 17 ms frames.
    EXPECT_GT( coveredPasses, 1000 / 17 ) << "the fade from black takes its second";
    EXPECT_EQ( ball().x, start.x ) << "the ball waits while the level fades in";
    EXPECT_EQ( ball().y, start.y );

    // Thirty passes after the cover goes give the world time to step and the ball time to leave
    // its starting point.
    for( int i = 0; i < 30; ++i )
        Pass();
    EXPECT_FALSE( impl()->IsHeldUntilUncovered() );
    EXPECT_TRUE( ball().x != start.x || ball().y != start.y ) << "uncovered, the level runs";
}

// The panel reads the run's clock from the level list, which the level's gameplay writes only
// once the level moves; a new level or a restart must not show what the last run left there.
TEST_F( LevelTask, ALevelsClockReadsZeroFromItsFirstFrameWhateverTheLastRunLeft )
{
    WriteGameLevelList( { { 1, Fixture( "star_under_ball.xml" ) }, { 2, Fixture( "ramp_to_star.xml" ) } } );
    // A clock left at 174 seconds by an earlier run must not show when the next level starts.
    Levels()->runClearTime = 174.0f;
    Start( Fixture( "ramp_to_star.xml" ).c_str() );
    EXPECT_EQ( Levels()->GetGameplayTimeString(), "00:00" ) << "before the level's first pass";

    // Runs until the clock reaches 3 seconds, so the restart below has a nonzero time to reset.
    ASSERT_TRUE( PassUntil( [] { return Levels()->runClearTime >= 3.0f; } ) );
    impl()->RestartLevel();
    EXPECT_EQ( Levels()->GetGameplayTimeString(), "00:00" ) << "a restart starts a new run";
}

TEST_F( LevelTask, AFinishedLevelWaitsForTheStarDisplayToCloseBeforeItEnds )
{
    WriteGameLevelList( { { 1, Fixture( "star_under_ball.xml" ) }, { 2, Fixture( "ramp_to_star.xml" ) } } );
    Start( "?open_map?" );
    // The test keeps the raw pointer to steer the fake map, while the unique_ptr handed to
    // SetLevelMap takes ownership.
    CFakeLevelMap* map = new CFakeLevelMap;
    map->displayOpen = true;
    impl()->SetLevelMap( std::unique_ptr<quillo::ILevelMap>( map ) );
    // SetLevelMap registers the impl as the map's callback and tells the map which level is
    // current.
    EXPECT_EQ( map->callback, impl() );
    EXPECT_EQ( map->currentLevel, Fixture( "star_under_ball.xml" ) );

    ASSERT_TRUE( PassUntil( [this] { return impl()->GetPhysicsTask()->IsLevelFinished(); } ) );
    // A hundred more passes with the display open must not start the end of the level.
    for( int i = 0; i < 100; ++i )
        Pass();
    EXPECT_FALSE( impl()->IsLevelEnding() ) << "the star display is still open";
    EXPECT_FALSE( impl()->IsMenuAllowed() ) << "but the menu can no longer open";

    // Once the display closes, a single pass is enough for the end to begin.
    map->displayOpen = false;
    Pass();
    EXPECT_TRUE( impl()->IsLevelEnding() );
    // The map was updated on every pass while the level waited, so it saw more than 100 updates.
    EXPECT_GT( map->updates, 100 );
}

TEST_F( LevelTask, WithTheMapAfterEachLevelTheFinishedLevelIsStoredAndTheMapOpensOnIt )
{
    WriteGameLevelList( { { 1, Fixture( "star_under_ball.xml" ) }, { 2, Fixture( "ramp_to_star.xml" ) } } );
    // A global option, so the map opens at the end of the level instead of the next level loading.
    quillo::CGlobalOptions::GetSingletonPtr()->gameplay->showMapAfterLevelFinish = true;
    Start( "?open_map?" );
    CFakeLevelMap* map = new CFakeLevelMap;
    impl()->SetLevelMap( std::unique_ptr<quillo::ILevelMap>( map ) );

    ASSERT_TRUE( PassUntil( [map] { return map->shown; } ) );
    // The map is told which level finished and is then shown, in that order.
    EXPECT_EQ( map->calls, ( std::vector<std::string>{ "FinishedLevel " + Fixture( "star_under_ball.xml" ), "Show 1" } ) );
    // The map being shown holds one pause on the level task, and the world behind it is emptied.
    EXPECT_EQ( impl()->GetPauseCount(), 1 );
    EXPECT_TRUE( Levels()->IsLevelCompleted( 1 ) );
    EXPECT_EQ( Stars( impl() ), 0 ) << "no level behind the map";

    // Choosing a level through the callback loads it, drops the pause and leaves the end state.
    map->callback->SelectedLevel( Fixture( "ramp_to_star.xml" ) );
    EXPECT_EQ( impl()->GetLevelFile(), Fixture( "ramp_to_star.xml" ) );
    EXPECT_FALSE( impl()->IsLevelEnding() );
    EXPECT_EQ( impl()->GetPauseCount(), 0 );
}

TEST_F( LevelTask, ALevelWhoseFileIsMissingSaysSoAndGoesBackToTheTitleWithoutCompletingIt )
{
    // Once an empty world with the clock running, waiting for ever.
    const std::string firstToPlay = Levels()->FindFirstLevelNotCompleted();
    // A missing file logs an error along with the loader's own reason. The next pass asks the
    // console for the title menu and deletes the impl.
    Start( "data/levels/no_such_level.xml" );
    EXPECT_TRUE( bed.log.Contains( "[ERROR] Game: the level \"data/levels/no_such_level.xml\" could not be loaded; "
                                   "back to the title\n" ) );
    EXPECT_TRUE( bed.log.Contains( "the file cannot be opened" ) ) << "the loader says why";
    Pass();
    EXPECT_EQ( gameLines, ( std::vector<std::string>{ "StartSubTask( Menu )" } ) );
    EXPECT_EQ( impl(), nullptr );
    // The first level not completed is unchanged, so the failed load stored no result.
    EXPECT_EQ( Levels()->FindFirstLevelNotCompleted(), firstToPlay ) << "no result was stored";
}

TEST_F( LevelTask, AfterTheLastLevelOfTheListItsResultsAreSavedTheLevelIsDeletedAndTheTitleMenuAskedFor )
{
    // Index of the last level in the list, the case with no next level to load.
    const int last = Levels()->GetNumberOfLevels() - 1;
    WriteGameLevelList( { { last, Fixture( "star_under_ball.xml" ) } } );
    Start( Fixture( "star_under_ball.xml" ).c_str() );
    ASSERT_EQ( Levels()->GetCurrentLevel(), last );
    // onGameLine runs as each console line is sent, so this check sees whether the impl was
    // already gone at that moment.
    onGameLine = [this]( const std::string& ) { EXPECT_EQ( task.GetImpl(), nullptr ) << "deleted before the switch"; };

    ASSERT_TRUE( PassUntil( [this] { return !gameLines.empty(); } ) );
    EXPECT_EQ( gameLines, ( std::vector<std::string>{ "StartSubTask( Menu )" } ) );
    EXPECT_EQ( impl(), nullptr );
    // NOW_GAMING_FLAG is cleared on the way to the title menu.
    EXPECT_FALSE( quillo::NOW_GAMING_FLAG );
    Pass();
    EXPECT_EQ( gameLines.size(), 1u ) << "a task without a level does nothing";

    // The last level's results reached the player's file like every other level's.
    EXPECT_TRUE( Levels()->IsLevelCompleted( last ) );
    // A second list, apart from the singleton that Levels() returns, checks the results that were
    // stored.
    quillo::CQuilloLevelList saved;
    EXPECT_TRUE( saved.IsLevelCompleted( last ) );
    EXPECT_EQ( saved.GetLevelObjectCount( last ), 0 );
}

TEST_F( LevelTask, EachSwitchRequestDeletesTheLevelThenSendsItsLineWithTheLevelNameQuoted )
{
    struct
    {
        // The switch to request, as RequestSwitch takes it.
        Impl::SwitchRequest request;
        std::string level;
        std::vector<std::string> lines;
        // The value NOW_GAMING_FLAG must hold after the switch. Of these cases, only the
        // level-select window leaves it set.
        bool nowGaming;
        // Printed with each failed check, to name the case.
        const char* why;
    } cases[] = {
        { Impl::switch_to_menu, Fixture( "ramp_to_star.xml" ), { "StartSubTask( Menu )" }, false, "the title menu" },
        { Impl::switch_to_level_select, Fixture( "ramp_to_star.xml" ), { "StartSubTask( MenuLL )" }, true,
          "its level-select window, telling it the level was left" },
        { Impl::switch_to_editor, Fixture( "ramp_to_star.xml" ),
          { "StartSubTask( Editor, \"" + Fixture( "ramp_to_star.xml" ) + "\", 1 )" }, false,
          "the editor, the name a literal" },
        { Impl::switch_to_editor, bed.folder.Write( "a;b )c.xml", leveltest::Level( "" ) ).string(),
          { "StartSubTask( Editor, \"" + ( bed.folder.Path() / "a;b )c.xml" ).string() + "\", 1 )" }, false,
          "a name with the console's separators stays one literal" },
    };
    for( const auto& c : cases )
    {
        // Every case runs in the same fixture, so the global flag and the recorded lines are reset
        // first.
        quillo::NOW_GAMING_FLAG = false;
        gameLines.clear();
        Start( c.level.c_str() );
        // Checks, while each line is being sent, that the level was deleted before it.
        onGameLine = [this]( const std::string& ) { EXPECT_EQ( task.GetImpl(), nullptr ); };
        impl()->RequestSwitch( c.request );
        Pass();
        // Cleared so the next case's Start cannot trip a check meant for this one.
        onGameLine = nullptr;
        EXPECT_EQ( gameLines, c.lines ) << c.why;
        EXPECT_EQ( impl(), nullptr ) << c.why;
        EXPECT_EQ( quillo::NOW_GAMING_FLAG, c.nowGaming ) << c.why;
    }
    // Leaves the global flag as the other tests expect to find it.
    quillo::NOW_GAMING_FLAG = false;
}

TEST_F( LevelTask, ALevelNameThatCannotBeQuotedIsRefusedForTheEditorAndTheLevelGoesOn )
{
    // A name holding double quotes cannot be wrapped in the editor command's quotes.
    const std::string level = bed.folder.Write( "say \"hi\".xml", leveltest::Level( "" ) ).string();
    Start( level.c_str() );
    impl()->RequestSwitch( Impl::switch_to_editor );
    Pass();
    EXPECT_TRUE( gameLines.empty() );
    ASSERT_NE( impl(), nullptr );
    // The refused request is reset to switch_none, so the level does not try the switch again on
    // the next pass.
    EXPECT_EQ( impl()->GetSwitchRequest(), Impl::switch_none );
    EXPECT_TRUE( bed.log.Contains( "[ERROR] Game: the editor cannot open" ) );
}

TEST_F( LevelTask, ARestartLoadsTheLevelFileAgainDropsQueuedInputAndLetsGoOfTheStroke )
{
    const std::string level = bed.folder.Write( "level.xml", leveltest::Level( leveltest::World(
                                                                 leveltest::Body( "0", "0", leveltest::Square(), "one" ) ) ) )
                                  .string();
    Start( level.c_str() );
    Pass();
    // BodyIds lists the bodies of the loaded world, here only the one in the first file.
    EXPECT_EQ( leveltest::BodyIds( *impl()->GetPhysicsTask() ), ( std::vector<std::string>{ "one" } ) );

    // The file changes on disk; a stroke is under way and a click waits in the queue.
    bed.folder.Write( "level.xml", leveltest::Level( leveltest::World(
                                       leveltest::Body( "0", "0", leveltest::Square(), "one" ) +
                                       leveltest::Body( "3", "0", leveltest::Square(), "two" ) ) ) );
    // Starts a stroke: after the press, a move leaves the controller holding the mouse down.
    impl()->MouseMove( 100, 100 );
    impl()->MouseButtonDown( 1 );
    impl()->MouseMove( 140, 100 );
    ASSERT_TRUE( impl()->GetMouseController()->IsMouseDown() );
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    // Queues a click that the restart must discard.
    mySDL_PushEventAt( click, 1 );

    impl()->RestartLevel();
    // The second body appears only if the restart reads the changed file again.
    EXPECT_EQ( leveltest::BodyIds( *impl()->GetPhysicsTask() ), ( std::vector<std::string>{ "two", "one" } ) )
        << "loaded again from the file";
    SDL_Event left{};
    // A poll returning 0 means the SDL queue is empty.
    EXPECT_EQ( SDL_PollEvent( &left ), 0 ) << "queued input belongs to the level that was left";
    // The stroke that was under way is released, so it cannot carry over into the reloaded level.
    EXPECT_FALSE( impl()->GetMouseController()->IsMouseDown() );
    EXPECT_TRUE( impl()->IsMenuAllowed() );
    EXPECT_EQ( impl()->GetLevelFile(), level );
}

TEST_F( LevelTask, ARestartedLevelFadesBackInAndPlaysFromTheEndOfTheFadeOrTheFirstPressBefore )
{
    const std::string level = bed.folder.Write( "level.xml", leveltest::Level( leveltest::World(
                                                                 leveltest::Body( "0", "0", leveltest::Square(), "one" ) ) ) )
                                  .string();
    Start( level.c_str() );
    Pass();
    ASSERT_FALSE( impl()->IsHeldUntilUncovered() );
    // Counts the bodies of the Box2D world, so the test can see a stroke becoming a body.
    const auto bodies = [this] { return impl()->GetPhysicsTask()->GetImpl()->GetWorld()->GetBodyCount(); };
    // A square of 60 pixels from (100, 60), moved by the pointer.
    const auto square = [this] {
        // Ends two pixels below the starting point, which closes the shape without landing on its
        // first point.
        const int corners[][ 2 ] = { { 160, 60 }, { 160, 120 }, { 100, 120 }, { 100, 62 } };
        for( const auto& corner : corners )
            impl()->MouseMove( corner[ 0 ], corner[ 1 ] );
    };

    // Left alone, the level stands through its fade.
    impl()->RestartLevel();
    EXPECT_TRUE( impl()->IsHeldUntilUncovered() );
    EXPECT_EQ( FadeFrame(), 0 ) << "the level fades back in from black";
    const unsigned int restartMs = nowMs;
    // The clock is kept so the test can show it stays still while the level is held.
    const float clock = Levels()->runClearTime;
    // The hold lasts through the fade and ends within 1300 ms, with the fade sprite gone (frame
    // -1).
    ASSERT_TRUE( PassUntil( [this] { return !impl()->IsHeldUntilUncovered(); }, 1300 ) );
    EXPECT_GT( nowMs - restartMs, 1000u ) << "held through the fade";
    EXPECT_EQ( FadeFrame(), -1 );
    EXPECT_EQ( Levels()->runClearTime, clock ) << "the clock has not run";

    // A press as the level shows: play starts with it, and the stroke is a body.
    impl()->RestartLevel();
    Pass();
    // The body count of the freshly reloaded level, against which the stroke's body is measured.
    const int loaded = bodies();
    ASSERT_TRUE( impl()->IsHeldUntilUncovered() );
    impl()->MouseMove( 100, 60 );
    // A press releases the hold at once, while the fade in is still running.
    impl()->MouseButtonDown( 1 );
    EXPECT_FALSE( impl()->IsHeldUntilUncovered() ) << "the press starts the level";
    EXPECT_NE( FadeFrame(), -1 ) << "while it still fades in";
    square();
    EXPECT_TRUE( impl()->GetMouseController()->IsMouseDown() ) << "the stroke's trail shows";
    // Five passes while unheld let the run clock move past its saved value.
    for( int i = 0; i < 5; ++i )
        Pass();
    EXPECT_GT( Levels()->runClearTime, clock ) << "the clock runs";
    // Releasing the button ends the stroke, which adds exactly one body.
    impl()->MouseButtonUp( 1 );
    EXPECT_EQ( bodies(), loaded + 1 ) << "a stroke begun while the level fades in is a body";
}

TEST_F( LevelTask, TheLevelHearsTheMouseWhileItLivesAndNeverAfterwards )
{
    Start( Fixture( "ramp_to_star.xml" ).c_str() );
    Pass(); // nothing covers it: the level plays from its first pass
    quillo::CMouseController* controller = impl()->GetMouseController();
    ceng::CMouse* mouse = ceng::CMouse::GetSingletonPtr();
    // The events go through the CMouse singleton rather than the impl, so they reach the level
    // only through the listener it registered.
    mouse->MouseMove( 100, 60 );
    mouse->MouseButtonDown( 1 );
    EXPECT_TRUE( controller->IsMouseDown() );
    mouse->MouseButtonUp( 1 );

    // Stop deletes the level, and every mouse event after it must reach nothing.
    task.Stop();
    // Under the address sanitizer a call into the deleted level would fail here.
    mouse->MouseMove( 120, 60 );
    mouse->MouseButtonDown( 1 );
    mouse->MouseButtonUp( 1 );
}

TEST_F( LevelTask, WhileTheMapIsOpenTheLevelStandsAndHearsNoInputUntilALevelIsChosen )
{
    WriteGameLevelList( { { 1, Fixture( "star_under_ball.xml" ) }, { 2, Fixture( "ramp_to_star.xml" ) } } );
    Start( Fixture( "ramp_to_star.xml" ).c_str() );
    CFakeLevelMap* map = new CFakeLevelMap;
    impl()->SetLevelMap( std::unique_ptr<quillo::ILevelMap>( map ) );

    // Opening the map adds one pause and empties the world behind it.
    impl()->OpenMap( "", false );
    EXPECT_EQ( impl()->GetPauseCount(), 1 );
    EXPECT_EQ( map->calls, ( std::vector<std::string>{ "FinishedLevel " + Fixture( "ramp_to_star.xml" ), "Show 0" } ) )
        << "an empty name is the level last played";
    EXPECT_EQ( Stars( impl() ), 0 ) << "the world is emptied behind the map";

    // Input while the map is open is dropped: no stroke starts and the map sees no pointer move.
    impl()->MouseMove( 100, 60 );
    impl()->MouseButtonDown( 1 );
    EXPECT_FALSE( impl()->GetMouseController()->IsMouseDown() );
    EXPECT_EQ( map->moves, 0 );

    // Choosing a level drops the pause, hides the map, opens its small display and loads the
    // chosen level, which fades in from frame 0.
    map->callback->SelectedLevel( Fixture( "star_under_ball.xml" ) );
    EXPECT_EQ( impl()->GetPauseCount(), 0 );
    EXPECT_EQ( map->calls.back(), "OpenSmallDisplay" );
    EXPECT_FALSE( map->shown );
    EXPECT_EQ( impl()->GetLevelFile(), Fixture( "star_under_ball.xml" ) );
    EXPECT_EQ( map->currentLevel, Fixture( "star_under_ball.xml" ) );
    EXPECT_EQ( FadeFrame(), 0 ) << "the chosen level fades in";
    // With the level running again, pointer moves reach the map's star display as well.
    impl()->MouseMove( 100, 60 );
    EXPECT_EQ( map->moves, 1 ) << "the pointer over the level reaches the map's star display";
}

TEST_F( LevelTask, LightDrawingLaysADotEveryEightPixelsAndEndsTheStrokeWhenTheDotsRunOut )
{
    Start( Fixture( "ramp_to_star.xml" ).c_str() );
    Pass();
    // A global option, turned off again at the end of the test.
    bOptionsGamePlayLightDraw = true;
    impl()->MouseMove( 10, 20 );
    impl()->MouseButtonDown( 1 );
    // A move onto the pressed point lays the first dot.
    impl()->MouseMove( 10, 20 );
    EXPECT_EQ( impl()->GetLightDrawDots().GetUsedCount(), 1 ) << "the first dot on the point";
    impl()->MouseMove( 90, 20 );
    EXPECT_EQ( impl()->GetLightDrawDots().GetUsedCount(), 11 ) << "80 pixels: 0, 8, ... 72 back from the point";
    // New dots are laid from the pointer backwards, so dot 1 sits at x 90 and dot 2 sits 8 pixels
    // back at 82.
    EXPECT_NEAR( impl()->GetLightDrawDots().GetDots()[ 1 ]->GetCenterPos().x, 90.0f, 1.0f );
    EXPECT_NEAR( impl()->GetLightDrawDots().GetDots()[ 2 ]->GetCenterPos().x, 82.0f, 1.0f );
    impl()->MouseMove( 90, 20 );
    EXPECT_EQ( impl()->GetLightDrawDots().GetUsedCount(), 11 ) << "no distance, no dot";

    // Back and forth across the screen, 57 or 58 dots a move, until the trail is used up.
    int moves = 0;
    // Each 460-pixel sweep lays 57 or 58 dots (460 / 8 = 57.5). From 11 dots, eight sweeps reach
    // about 471, and the ninth uses up the 500 and ends the stroke, which ends the loop. The limit
    // of 20 stops a stroke that never ends.
    while( impl()->GetMouseController()->IsMouseDown() && moves < 20 )
        impl()->MouseMove( ++moves % 2 ? 470 : 10, 20 );
    EXPECT_EQ( moves, 9 );
    EXPECT_EQ( impl()->GetLightDrawDots().GetUsedCount(), 500 ) << "out of dots, the stroke ended";

    // A new press clears the trail, so the used count drops back to 0.
    impl()->MouseButtonDown( 1 );
    EXPECT_EQ( impl()->GetLightDrawDots().GetUsedCount(), 0 ) << "a new stroke starts a new trail";
    bOptionsGamePlayLightDraw = false;
}

} // namespace
