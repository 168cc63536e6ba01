// The game as the bundled start-up script starts it, run by the quillo host headless on its
// stepped clock with an events file: level 1 is played to its end, fades to black and level 2
// follows, with level 1's results in the player's file; the game's first ten levels played
// with their solutions put the introduction board's total into the local store; a level
// restarted again and again, a stroke drawn at another moment after each restart, takes every
// stroke from the first frame it shows, and plays from the first press at the latest.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ceng/taskfactory.h"
#include "mySDL/sdl_events.h"
#include "platform/platform_files.h"
#include "quillo_full/drawing/cslowdrawer.h"
#include "quillo_full/flow/cquillomanagertask.h"
#include "quillo_full/flow/cquillotask.h"
#include "quillo_full/flow/cquillotaskimpl.h"
#include "quillo_full/gameplay/cmousecontroller.h"
#include "quillo_full/level_start_script.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/physics/cphysicsworld.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "support/file_size_limit.h"
#include "support/log_capture.h"
#include "support/own_level_list.h"
#include "support/own_process.h"
#include "support/temp_folder.h"
#include "vo/host_frames.h"
#include "vo/services/local_game_service.h"
#include "vo/services/quillogamecentermanager.h"

namespace {

const std::filesystem::path here = std::filesystem::path( __FILE__ ).parent_path();

// The pass of a game run started on a level at which the level's world makes its first step:
// the level loads in the first passes and stands through its fade-in (1 s, 59 passes).
const long level_first_step_pass = 60;
// Passes of one level's run in the ten-level game run at the most.
const long level_run_passes = 1400;

// An events file of a level (timed in frames of the level from its first step, as levelrun
// plays it) moved to the passes of a game run, frame 1 to level_first_step_pass, written
// into folder. Returns the new file's path.
std::string ForTheGameRun( const std::filesystem::path& events, const testsupport::CTempFolder& folder )
{
    std::ifstream in( events );
    std::string shifted;
    std::string line;
    while( std::getline( in, line ) )
    {
        if( line.size() > 1 && line[ 0 ] == 'p' )
        {
            const size_t end = line.find( ' ' );
            line = "p" + std::to_string( std::stol( line.substr( 1, end - 1 ) ) + level_first_step_pass - 1 ) +
                   line.substr( end );
        }
        shifted += line + "\n";
    }
    return folder.Write( events.filename().string(), shifted ).string();
}

// Whether the player's file in the folder has the level completed.
bool SavedAsCompleted( const std::filesystem::path& documents, int level )
{
    char name[ 32 ];
    std::snprintf( name, sizeof( name ), "level%02d.xml\"", level );
    const std::string text = testsupport::ReadWholeFile( documents / "dataplayer_level_list.xml" );
    const size_t record = text.find( name );
    const size_t start = text.rfind( "<Level ", record );
    return record != std::string::npos && start != std::string::npos &&
           text.substr( start, record - start ).find( "completed=\"1\"" ) != std::string::npos;
}

// A task of the game run's engine that quits the run, as closing the window would, from the
// pass after the one that saved the level completed: a run ends at the same pass every time,
// as soon as its level is done.
class CQuitWhenSaved : public ceng::CTask
{
public:
    void Update() override
    {
        // Asked again every pass: a level that loads drops the input waiting in the queue.
        if( SavedAsCompleted( theDocuments, theLevel ) )
        {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            mySDL_PushEventAt( quit, 1 );
        }
    }

    // The player's folder and the level the next run is to finish.
    static std::filesystem::path theDocuments;
    static int theLevel;
};

std::filesystem::path CQuitWhenSaved::theDocuments;
int CQuitWhenSaved::theLevel = 0;
const ceng::CTaskRegisterer<CQuitWhenSaved> quit_when_saved_type( "quit_when_saved" );

// The shell writes "Now Loading" into the bottom 50 rows of the view while a level loads: the
// level's picture is judged above them.
const int loading_text_rows = 50;

// The summed brightness of a frame above the loading text, from row top down (0: every pixel
// black).
long long Brightness( const platform::CDecodedImage& image, int top = 0 )
{
    const int step = image.bitsPerPixel / 8;
    long long sum = 0;
    for( int y = top; y < image.heightPx - loading_text_rows; ++y )
        for( int x = 0; x < image.widthPx; ++x )
        {
            const size_t i = size_t( y ) * size_t( image.bytesPerRow ) + size_t( x ) * size_t( step );
            sum += image.pixels[ i ] + image.pixels[ i + 1 ] + image.pixels[ i + 2 ];
        }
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
        myLevelList = std::make_unique<testsupport::COwnLevelList>( platform::BundleFolder(),
                                                                   std::vector<std::pair<int, std::string> >{ { 1, ( here / "../data/levels/bridge_and_kick.xml" ).string() }, { 2, ( here / "../data/levels/ramp_to_star.xml" ).string() } } );
    }

    testsupport::CTempFolder myDocuments;
    std::unique_ptr<testsupport::COwnLevelList> myLevelList;
    testsupport::CScopedEnv myDocumentsEnv{ "QUILLO_DOCUMENTS", myDocuments.Path().c_str() };
};

TEST_F( GameRun, Level1IsPlayedToItsEndFadesToBlackOverEightFramesAndLevel2Follows )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const std::string script = flowtest::StartOnFirstLevel( testsupport::ReadWholeFile( here / "../../../bundle/autoexec.txt" ) );
    ASSERT_FALSE( script.empty() );
    const std::string events = ( here / "../data/events/bridge_and_kick.txt" ).string();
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

// Where a plain notice hangs once slid in (the plate the editor's "Not saved!" has too): the
// plate's dark blue, and the white of its text.
int NoticePlate( const platform::CDecodedImage& image )
{
    return testsupport::CountPixels( image, 140, 5, 406, 39, []( int r, int g, int b ) {
        return std::abs( r - 31 ) < 8 && std::abs( g - 36 ) < 8 && std::abs( b - 61 ) < 8;
    } );
}
int NoticeText( const platform::CDecodedImage& image )
{
    return testsupport::CountPixels( image, 140, 5, 406, 39, testsupport::TextWhite );
}
// Rows above which notices slide in.
const int notice_rows = 45;

// Level 1's end cannot save: the player's earlier progress file may not be replaced. The error
// is logged, the file kept, level 2 follows, and the player sees the notice over it, not before.
TEST_F( GameRun, AFailedProgressSaveIsShownOverTheNextLevel )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const std::string earlier = "<LevelList>\n</LevelList>\n";
    const std::filesystem::path progress = myDocuments.Write( "dataplayer_level_list.xml", earlier );
    std::filesystem::permissions( progress, std::filesystem::perms::owner_read );
    const std::string script = flowtest::StartOnFirstLevel( testsupport::ReadWholeFile( here / "../../../bundle/autoexec.txt" ) );
    const std::string events = ( here / "../data/events/bridge_and_kick.txt" ).string();
    ASSERT_EQ( Run( script, { "--events", events, "--frames", "1000", "--passes", "90000", "--capture-every", "4" } ), 0 );
    EXPECT_NE( myErr.find( "[ERROR] Could not write the XML file \"" + progress.string() + "\": it is read-only" ),
               std::string::npos )
        << myErr;
    EXPECT_EQ( testsupport::ReadWholeFile( progress ), earlier );
    EXPECT_EQ( quillo::CQuilloLevelList::GetSingletonPtr()->GetCurrentLevel(), 2 ) << "level 2 is played";

    const std::vector<testsupport::CSavedFrame> frames = testsupport::SavedFrames( Frames() );
    size_t black = 0;
    while( black < frames.size() && Brightness( frames[ black ].image, notice_rows ) != 0 )
        ++black;
    ASSERT_LT( black, frames.size() ) << "level 1 ends in black";
    for( size_t i = 0; i < black; ++i )
        EXPECT_LT( NoticePlate( frames[ i ].image ), 100 ) << "frame " << frames[ i ].number << ": no notice yet";
    int shownOverLevel2 = 0;
    for( size_t i = black; i < frames.size(); ++i )
        if( Brightness( frames[ i ].image, notice_rows ) != 0 && NoticePlate( frames[ i ].image ) > 4000 &&
            NoticeText( frames[ i ].image ) > 100 )
            ++shownOverLevel2;
    EXPECT_GT( shownOverLevel2, 5 ) << "the notice stands over level 2 for a while";
}

// A save past the file-size limit (as ulimit -f sets it; the limit is far above every file
// the game writes but the progress) at level 1's end. The game, not the test, keeps the signal
// such a write raises from ending it (this process started with the signal's default action):
// the save fails with the error, the earlier file is kept, no temporary file is left, level 2
// is played, and the next save with room writes the session's results.
TEST_F( GameRun, AProgressSavePastTheFileSizeLimitFailsAndTheGameGoesOn )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const std::string earlier = "<LevelList>\n</LevelList>\n";
    const std::filesystem::path progress = myDocuments.Write( "dataplayer_level_list.xml", earlier );
    const std::string script = flowtest::StartOnFirstLevel( testsupport::ReadWholeFile( here / "../../../bundle/autoexec.txt" ) );
    const std::string events = ( here / "../data/events/bridge_and_kick.txt" ).string();
    testsupport::CLogCapture log; // the captured standard error is a file, cut off at the limit
    int status = -1;
    {
        const testsupport::CFileSizeLimit limit( 4096 );
        status = Run( script, { "--events", events, "--frames", "1000", "--passes", "90000" }, "" );
    }
    EXPECT_EQ( status, 0 );
    EXPECT_TRUE( log.Contains( "[ERROR] Could not write the XML file \"" + progress.string() +
                               "\": writing the temporary file failed (File too large)" ) );
    EXPECT_EQ( testsupport::ReadWholeFile( progress ), earlier );
    EXPECT_FALSE( std::filesystem::exists( progress.string() + ".tmp" ) );
    quillo::CQuilloLevelList* list = quillo::CQuilloLevelList::GetSingletonPtr();
    EXPECT_EQ( list->GetCurrentLevel(), 2 ) << "level 2 is played";

    list->GetNextLevel();
    quillo::CQuilloLevelList saved;
    EXPECT_TRUE( saved.IsLevelCompleted( 1 ) );
    EXPECT_EQ( saved.GetLevelObjectCount( 1 ), 1 );
}

// A fresh player on the game's own level list, the leaderboard service on.
class GameRunOnTheGamesLevels : public testsupport::CHostFrameRun
{
protected:
    GameRunOnTheGamesLevels()
    {
        ceng::CSingleton<quillo::CGlobalOptions>::Delete();
        ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
        ceng::CSingletonPtr<platform::CLocalGameService>::Delete();
    }
    ~GameRunOnTheGamesLevels() override { ceng::CSingletonPtr<platform::CLocalGameService>::Delete(); }

    testsupport::CTempFolder myDocuments;
    testsupport::CScopedEnv myDocumentsEnv{ "QUILLO_DOCUMENTS", myDocuments.Path().c_str() };
    testsupport::CScopedEnv myServiceOn{ "QUILLO_NO_SCORES", nullptr };
};

TEST_F( GameRunOnTheGamesLevels, FinishingLevels1To10PutsTheIntroductionTotalInTheStoreThatARestartReadsBack )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const std::string script = flowtest::StartOnFirstLevel( testsupport::ReadWholeFile( here / "../../../bundle/autoexec.txt" ) );
    ASSERT_FALSE( script.empty() );
    const char* const board = CQuilloGameCenterManager::INTRODUCTION_LEADERBORD_DOMAIN;
    // One run a level, each starting on the first level not completed, as a player who
    // quits after every level would play them. On the stepped clock of a headless replay a
    // level's results are saved at the same pass in every run, and the run quits at the next
    // one; level_run_passes bounds a run whose level is not finished (the star display stays
    // 5 s after the last star and the level fades out over 1 s).
    const auto Solution = []( int level ) {
        char name[ 32 ];
        std::snprintf( name, sizeof( name ), "../data/solutions/level%02d.txt", level );
        return here / name;
    };
    CQuitWhenSaved::theDocuments = myDocuments.Path();
    for( int level = 1; level <= 10; ++level )
    {
        CQuitWhenSaved::theLevel = level;
        ASSERT_EQ( RunInOwnProcess( script + "starttask( \"quit_when_saved\" )\n",
                                    { "--events", ForTheGameRun( Solution( level ), myFolder ), "--passes", std::to_string( level_run_passes ) },
                                    "" ),
                   0 );
        quillo::CQuilloLevelList saved;
        ASSERT_TRUE( saved.IsLevelCompleted( level ) ) << "level " << level << " is finished by its solution";
        int score = 0;
        EXPECT_EQ( platform::CLocalGameService::GetSingletonPtr()->GetBestScore( board, score ), level == 10 )
            << "the board's total exists once all ten levels are completed (after level " << level << ")";
        ceng::CSingletonPtr<platform::CLocalGameService>::Delete();
    }

    // The total is the sum of the ten best times the player's file holds, in whole seconds;
    // a new process reads it from the store.
    quillo::CQuilloLevelList saved;
    float total = 0.0f;
    for( int level = 1; level <= 10; ++level )
        total += saved.GetLevelClearTime( level );
    EXPECT_GT( total, 10.0f );
    int score = -1;
    ASSERT_TRUE( platform::CLocalGameService::GetSingletonPtr()->GetBestScore( board, score ) );
    EXPECT_EQ( score, static_cast<int>( total ) );
    EXPECT_NEAR( platform::CLocalGameService::GetSingletonPtr()->GetAchievements().at(
                     CQuilloGameCenterManager::ALL_CLEAR_ACHIEVEMENT_DOMAIN ),
                 20.0, 1e-9 )
        << "ten of fifty levels";

    // The game run again reads the store and keeps the total.
    ceng::CSingletonPtr<platform::CLocalGameService>::Delete();
    ASSERT_EQ( RunInOwnProcess( script, { "--passes", "50" }, "" ), 0 );
    score = -1;
    EXPECT_TRUE( platform::CLocalGameService::GetSingletonPtr()->GetBestScore( board, score ) );
    EXPECT_EQ( score, static_cast<int>( total ) );
}

// What the level task shows in one pass of a game run (see CLevelWatch).
struct CLevelState
{
    int pass = 0;
    bool held = false;       // not yet played: loading, fading in, or under an overlay
    int pauseCount = 0;
    bool strokeDown = false; // a stroke is being drawn: its trail shows
    int bodies = 0;
    float clockSec = 0.0f;
    int painting = 0;        // replays of the level's drawings not yet whole
};

// Writes down each pass what the level task of the game shows.
class CLevelWatch : public ceng::CTask
{
public:
    void Update() override
    {
        ++myPass;
        auto* game = dynamic_cast<quillo::CQuilloManagerTask*>( ceng::CTaskFactory::GetSingletonPtr()->GetTaskByName( "Game" ) );
        auto* level = game != nullptr ? dynamic_cast<quillo::CQuilloTask*>( game->GetSubTask() ) : nullptr;
        quillo::CQuilloTask::CQuilloTaskImpl* impl = level != nullptr ? level->GetImpl() : nullptr;
        if( impl == nullptr )
            return;
        CLevelState state;
        state.pass = myPass;
        state.held = impl->IsHeldUntilUncovered();
        state.pauseCount = impl->GetPauseCount();
        state.strokeDown = impl->GetMouseController()->IsMouseDown();
        state.bodies = impl->GetPhysicsTask()->GetImpl()->GetWorld()->GetBodyCount();
        state.clockSec = impl->GetGameplay().GetGameplayTimeSec();
        for( const quillo::CSlowDrawer* drawer : quillo::CSlowDrawer::mySlowDrawers )
            state.painting += drawer->GetTarget().Get() != nullptr ? 1 : 0;
        theStates.push_back( state );
    }

    static std::vector<CLevelState> theStates;

private:
    int myPass = 0;
};

std::vector<CLevelState> CLevelWatch::theStates;
const ceng::CTaskRegisterer<CLevelWatch> level_watch_type( "level_watch" );

// The game's level 6 (a hill and a floor painted as the level loads) as the first level.
class RestartRun : public testsupport::CHostFrameRun
{
protected:
    RestartRun()
    {
        ceng::CSingleton<quillo::CGlobalOptions>::Delete();
        ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
        myLevelList = std::make_unique<testsupport::COwnLevelList>(
            platform::BundleFolder(), std::vector<std::pair<int, std::string> >{ { 1, "data/levels/level06.xml" } } );
    }

    testsupport::CTempFolder myDocuments;
    std::unique_ptr<testsupport::COwnLevelList> myLevelList;
    testsupport::CScopedEnv myDocumentsEnv{ "QUILLO_DOCUMENTS", myDocuments.Path().c_str() };
    testsupport::CScopedEnv myNoService{ "QUILLO_NO_SCORES", "1" };
};

// How a restart is asked for: space and a tap on the offer, or the corner tab and the pause
// menu's "Restart Game".
enum class RestartBy
{
    offer,
    pause_menu
};

// One restart and its stroke in the events file: a box drawn over the pit (away from the ball
// and its star), pressed delayMs after the pass of the restart and held for about a second.
struct CRestartTrial
{
    RestartBy by = RestartBy::offer;
    int delayMs = 0;
    int restart = 0; // pass of the restart, as the events are timed
    int press = 0;   // pass of the stroke's press
    int release = 0; // pass of its release
};

// A menu's restart acts more than 1400 ms after its tap is let go: its closing clock starts
// with the pass after the release, and the restart comes in the pass that crosses 1400 ms on
// it.
const int tap_to_restart_passes = 1400 / 17 + 2;

// Appends to events the record at pass of an events file.
void AddEvent( std::string& events, int pass, const std::string& record )
{
    events += "p" + std::to_string( pass ) + " " + record + "\n";
}

// Appends the moves of a box drawn over level 6's pit, from (330, 240) round to (332, 242),
// one every every passes after pass from; returns the pass of the last.
int AddBoxMoves( std::string& events, int from, int every )
{
    const int corners[][ 2 ] = { { 330, 240 }, { 370, 240 }, { 370, 280 }, { 330, 280 }, { 332, 242 } };
    int at = from;
    for( int side = 0; side + 1 < 5; ++side )
        for( int step = 1; step <= 4; ++step )
        {
            at += every;
            AddEvent( events, at,
                      "motion " + std::to_string( corners[ side ][ 0 ] + ( corners[ side + 1 ][ 0 ] - corners[ side ][ 0 ] ) * step / 4 ) +
                          " " + std::to_string( corners[ side ][ 1 ] + ( corners[ side + 1 ][ 1 ] - corners[ side ][ 1 ] ) * step / 4 ) );
        }
    return at;
}

// What the level task showed in pass p of the watched run (the last state for a later pass).
CLevelState StateAt( const std::vector<CLevelState>& states, int p )
{
    size_t i = 0;
    while( i + 1 < states.size() && states[ i ].pass < p )
        ++i;
    return states[ i ];
}

// Restarts of level 6 by both menus, each followed by a box pressed at the restart, 0.3, 0.6
// and 0.9 s into the level's fade-in, as it ends, just after it and later: every box is a
// body with its trail showing as it is drawn, and the level (its clock and world) plays no
// later than the box's press, with its drawings whole.
TEST_F( RestartRun, EveryStrokeFromTheFirstFrameOfARestartedLevelIsABodyAndTheLevelPlaysFromItsPress )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const std::string script = flowtest::StartOnFirstLevel( testsupport::ReadWholeFile( here / "../../../bundle/autoexec.txt" ) );
    ASSERT_FALSE( script.empty() );

    const int delays_ms[] = { 0, 300, 600, 900, 1000, 1100, 1500, 2000 };
    std::string events;
    const auto add = [&events]( int pass, const std::string& record ) { AddEvent( events, pass, record ); };
    std::vector<CRestartTrial> trials;
    int pass = 120;
    for( const RestartBy by : { RestartBy::offer, RestartBy::pause_menu } )
        for( const int delayMs : delays_ms )
        {
            CRestartTrial trial;
            trial.by = by;
            trial.delayMs = delayMs;
            int tap = 0;
            if( by == RestartBy::offer )
            {
                add( pass, "key_down 0 0 32" );
                add( pass + 2, "key_up 0 0 32" );
                add( pass + 8, "motion 240 160" );
                tap = pass + 10;
            }
            else
            {
                // The tab, then "Restart Game" once the menu is up.
                add( pass, "motion 441 5" );
                add( pass + 2, "down 441 5 1" );
                add( pass + 4, "up 441 5 1" );
                add( pass + 58, "motion 238 164" );
                tap = pass + 60;
            }
            add( tap, "down " + std::string( by == RestartBy::offer ? "240 160" : "238 164" ) + " 1" );
            add( tap + 2, "up " + std::string( by == RestartBy::offer ? "240 160" : "238 164" ) + " 1" );
            // A button acts on its release.
            trial.restart = tap + 2 + tap_to_restart_passes;
            // At the restart: in the pass after it, as input of the restart's own pass was
            // queued before the level was reset.
            trial.press = trial.restart + 1 + delayMs / 17;
            add( trial.press - 1, "motion 330 240" );
            add( trial.press, "down 330 240 1" );
            trial.release = AddBoxMoves( events, trial.press, 4 ) + 2;
            add( trial.release, "up 332 242 1" );
            trials.push_back( trial );
            // The next restart once this level plays and its box has been made.
            pass = std::max( trial.release + 20, trial.restart + 90 );
        }
    const std::string file = myFolder.Write( "restarts.txt", events ).string();
    CLevelWatch::theStates.clear();
    ASSERT_EQ( Run( script + "starttask( \"level_watch\" )\n", { "--events", file, "--passes", std::to_string( pass + 30 ) }, "" ), 0 );
    EXPECT_EQ( myErr.find( "[ERROR]" ), std::string::npos ) << myErr;
    const std::vector<CLevelState>& states = CLevelWatch::theStates;
    ASSERT_GT( states.size(), static_cast<size_t>( pass ) );
    const auto at = [&states]( int p ) { return StateAt( states, p ); };

    // Each restart: the level holds, then clock and world start in one pass, with its drawings
    // whole.
    std::vector<int> restarts, starts;
    for( size_t i = 1; i < states.size(); ++i )
    {
        if( states[ i ].held && !states[ i - 1 ].held )
            restarts.push_back( states[ i ].pass );
        if( !states[ i ].held && states[ i - 1 ].held && !restarts.empty() && i + 1 < states.size() )
        {
            starts.push_back( states[ i ].pass );
            EXPECT_EQ( states[ i ].painting, 0 ) << "pass " << states[ i ].pass << ": the drawings are whole as the level plays";
            EXPECT_EQ( states[ i - 1 ].clockSec, 0.0f ) << "pass " << states[ i ].pass << ": the clock stands while the level holds";
            EXPECT_GT( states[ i + 1 ].clockSec, 0.0f ) << "pass " << states[ i ].pass << ": and runs once it plays";
        }
    }
    ASSERT_EQ( restarts.size(), trials.size() ) << "one restart a trial";
    ASSERT_EQ( starts.size(), trials.size() );

    for( size_t k = 0; k < trials.size(); ++k )
    {
        const CRestartTrial& trial = trials[ k ];
        const std::string what = std::string( trial.by == RestartBy::offer ? "restart offer" : "pause menu" ) +
                                 ", pressed " + std::to_string( trial.delayMs ) + " ms after the restart";
        ASSERT_EQ( restarts[ k ], trial.restart ) << what << ": the restart came at another pass than timed";
        // The first pass that shows the stroke's trail.
        int drawn = -1;
        for( int p = trial.release + 1; p >= trial.press; --p )
            drawn = at( p ).strokeDown ? p : drawn;
        ASSERT_NE( drawn, -1 ) << what << ": the stroke's trail shows";
        EXPECT_LE( drawn, trial.press + 1 ) << what << ": the press is taken as it comes";
        EXPECT_EQ( at( trial.release + 3 ).bodies - at( trial.press - 1 ).bodies, 1 ) << what << ": the box is a body";
        EXPECT_LE( starts[ k ], drawn ) << what << ": the level plays from the stroke at the latest";
        EXPECT_GT( at( drawn + 1 ).clockSec, 0.0f ) << what << ": its clock runs";
    }
}

// A press made 0.2 s after the tap that restarts level 6 reaches the level only once it shows
// again: held for 2 s through the restart it is a stroke there and its box a body; let go
// before the restart it stays dropped, though it drew a box too.
TEST_F( RestartRun, APressHeldThroughARestartIsAStrokeOfTheNewLevelAndOneLetGoBeforeItIsNot )
{
    if( testsupport::RanInOwnProcess() )
        return;
    const std::string script = flowtest::StartOnFirstLevel( testsupport::ReadWholeFile( here / "../../../bundle/autoexec.txt" ) );
    ASSERT_FALSE( script.empty() );

    std::string events;
    const auto add = [&events]( int pass, const std::string& record ) { AddEvent( events, pass, record ); };
    struct
    {
        int heldMs;
        bool body;
        const char* why;
        int restart = 0;
        int press = 0;
        int release = 0;
    } trials[] = {
        { 2000, true, "held 2 s, through the restart" },
        { 500, false, "let go 0.5 s later, before the restart" },
    };
    int pass = 120;
    for( auto& trial : trials )
    {
        // Space offers the restart; a tap on the offer takes it.
        add( pass, "key_down 0 0 32" );
        add( pass + 2, "key_up 0 0 32" );
        add( pass + 8, "motion 240 160" );
        add( pass + 10, "down 240 160 1" );
        add( pass + 12, "up 240 160 1" );
        trial.restart = pass + 12 + tap_to_restart_passes;
        trial.press = pass + 12 + 200 / 17;
        trial.release = trial.press + trial.heldMs / 17;
        add( trial.press - 1, "motion 330 240" );
        add( trial.press, "down 330 240 1" );
        // The box is drawn in the last 40 passes of the hold: after the restart for the long
        // press, under the offer for the short one.
        AddBoxMoves( events, trial.release - 40, 2 );
        add( trial.release, "up 332 242 1" );
        pass = std::max( trial.release, trial.restart ) + 90;
    }
    const std::string file = myFolder.Write( "held.txt", events ).string();
    CLevelWatch::theStates.clear();
    ASSERT_EQ( Run( script + "starttask( \"level_watch\" )\n", { "--events", file, "--passes", std::to_string( pass ) }, "" ), 0 );
    EXPECT_EQ( myErr.find( "[ERROR]" ), std::string::npos ) << myErr;
    const std::vector<CLevelState>& states = CLevelWatch::theStates;
    ASSERT_GT( states.size(), static_cast<size_t>( pass - 10 ) );
    const auto at = [&states]( int p ) { return StateAt( states, p ); };
    for( const auto& trial : trials )
    {
        const int end = std::max( trial.release, trial.restart ) + 60;
        bool drawn = false;
        for( int p = trial.restart + 1; p < end; ++p )
            drawn = drawn || at( p ).strokeDown;
        EXPECT_EQ( drawn, trial.body ) << trial.why << ": a stroke in the restarted level";
        EXPECT_EQ( at( end ).bodies - at( trial.restart + 1 ).bodies, trial.body ? 1 : 0 ) << trial.why << ": its box";
        EXPECT_EQ( at( trial.press + 1 ).pauseCount, 1 ) << trial.why << ": pressed under the offer";
    }
}

} // namespace
