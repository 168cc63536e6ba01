#include "quillo_full/ui/menus/moviebars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ceng/gfx/animation/animationupdator.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/script_fixture.h"
#include "quillo_full/world/clevelwork.h"
#include "quillo_full/world/levelbudget.h"
#include "support/log_capture.h"
#include "support/memory_surface.h"

namespace {

// The top-left corners of the bars.
std::vector<ceng::CPoint<int> > Corners( const quillo::MovieBars& bars )
{
    std::vector<ceng::CPoint<int> > corners;
    for( const auto& bar : bars )
        corners.emplace_back( bar->GetX(), bar->GetY() );
    return corners;
}

void ExpectNear( const std::vector<ceng::CPoint<int> >& corners, const std::vector<ceng::CPoint<int> >& expected )
{
    ASSERT_EQ( corners.size(), expected.size() );
    for( size_t i = 0; i < corners.size(); ++i )
    {
        EXPECT_EQ( corners[ i ].x, expected[ i ].x ) << i;
        EXPECT_NEAR( corners[ i ].y, expected[ i ].y, 1 ) << i;
    }
}

TEST( MovieBars, TheBarsSlideInOverTwoSecondsAndOutAgain )
{
    testsupport::CFakeGfxFactory graphics;
    graphics.AddImage( "data/gfx/movie_bar.png", 486, 37, testsupport::CMemorySurface::Color( 0, 0, 0, 255 ) );
    ceng::CAnimationUpdator* updater = ceng::CAnimationUpdator::GetSingletonPtr();
    updater->Update( 1000 );
    quillo::MovieBars bars;
    quillo::CloseMovieBars( bars ); // nothing to close

    quillo::OpenMovieBars( bars );
    ASSERT_EQ( bars.size(), 2u );
    EXPECT_EQ( bars[ 0 ]->GetRect(), ceng::CRect<int>( -3, -37, 486, 37 ) );
    EXPECT_EQ( bars[ 1 ]->GetRect(), ceng::CRect<int>( -3, 320, 486, 37 ) );
    updater->Update( 2000 );
    // Easing out: sin(0.5 * 1.57) is about 0.71 of the way at half time.
    EXPECT_EQ( Corners( bars )[ 0 ].y, -37 + static_cast<int>( 34 * 0.7068f ) );
    // sin(1.57) falls a hair short of 1, and the mover truncates: the bars stop within a
    // pixel of their places.
    updater->Update( 3000 );
    ExpectNear( Corners( bars ), { { -3, -3 }, { -3, 289 } } );

    quillo::CloseMovieBars( bars );
    updater->Update( 5000 );
    ExpectNear( Corners( bars ), { { -3, -42 }, { -3, 331 } } );

    const ceng::CSprite* old = bars[ 0 ].Get();
    quillo::OpenMovieBars( bars );
    EXPECT_EQ( bars.size(), 2u ) << "a second opening replaces the bars";
    EXPECT_NE( bars[ 0 ].Get(), old );
    bars.clear();
    updater->Update( 9000 );
}

TEST( MovieBars, ClosingAgainWhileTheBarsSlideKeepsOneSlideABar )
{
    testsupport::CFakeGfxFactory graphics;
    graphics.AddImage( "data/gfx/movie_bar.png", 486, 37, testsupport::CMemorySurface::Color( 0, 0, 0, 255 ) );
    ceng::CAnimationUpdator* updater = ceng::CAnimationUpdator::GetSingletonPtr();
    updater->Update( 1000 );
    const int slides = updater->GetExternalCount();
    quillo::MovieBars bars;
    quillo::OpenMovieBars( bars );
    for( int call = 0; call < 50; ++call )
        quillo::CloseMovieBars( bars );
    EXPECT_EQ( updater->GetExternalCount(), slides + 2 ) << "the slide in gave way to one slide out a bar";
    updater->Update( 4000 );
    ExpectNear( Corners( bars ), { { -3, -42 }, { -3, 331 } } );
    bars.clear();
    EXPECT_EQ( updater->GetExternalCount(), slides );
}

} // namespace

namespace {

// The bars a level's timers open, on a level's physics task and its scripts.
class LevelMovieBars : public scripttest::ScriptFixture
{
protected:
    LevelMovieBars()
    {
        gfx.AddImage( "data/gfx/movie_bar.png", 486, 37, testsupport::CMemorySurface::Color( 0, 0, 0, 255 ) );
        gameplay.movieBars = &bars;
        quillo::CLevelConsole::GetSingletonPtr()->StartLevel();
    }
    ~LevelMovieBars() override { bars.clear(); }

    // Two bars, each made and showing the bar's picture.
    bool BarsShown() const
    {
        return bars.size() == 2 && bars[ 0 ].Get() != nullptr && bars[ 1 ].Get() != nullptr && !bars[ 0 ]->IsEmpty() &&
               !bars[ 1 ]->IsEmpty();
    }

    quillo::MovieBars bars;
};

// The bars are the game's file and the level's work: a level opening them every step pays for
// their two sprites and two slides in each step's calls, a new opening replaces the bars, and
// their file is read once for the run, never counted against the level's files, so they show
// at every step however long the level plays. (The fake graphics keep every surface made, so
// the plays are short.)
TEST_F( LevelMovieBars, OpenedByALevelEveryStepTheyArePaidForReplacedAndAlwaysShown )
{
    const size_t work = 2 * quillo::calls_per_sprite + 2 * quillo::calls_per_animator;
    const struct
    {
        const char* why;
        size_t timers;
        int steps;
        bool stops;
    } cases[] = {
        // Opened some 140 times, the bars' file used to pass the level's bound on namings.
        { "one timer for 400 steps", 1, 400, false },
        { "1,200 timers every step: the step's calls run out", 1200, 20, true },
    };
    for( const auto& c : cases )
    {
        testsupport::CLogCapture log;
        const size_t reads = ceng::XmlFilesRead();
        const size_t charged = quillo::LevelBudget().GetChargedBytes();
        for( size_t i = 0; i < c.timers; ++i )
            Events().StartTimeout( "Game::MovieBarsOpen()", 17, 17 );
        size_t busiest = 0;
        for( int step = 0; step < c.steps; ++step )
        {
            Step();
            busiest = std::max( busiest, quillo::CLevelConsole::GetSingletonPtr()->GetStepCalls() );
            ASSERT_LE( quillo::CLevelWork::GetSingletonPtr()->GetLiveSprites(), 2u ) << c.why << ", step " << step << ": replaced, not stacked";
            if( !c.stops )
            {
                ASSERT_TRUE( BarsShown() ) << c.why << ", step " << step;
            }
        }
        EXPECT_GE( busiest, work ) << c.why;
        EXPECT_LE( busiest, quillo::max_script_calls_per_step + work ) << c.why;
        EXPECT_LE( ceng::XmlFilesRead() - reads, 1u ) << c.why << ": the bars' file is read once a run";
        EXPECT_EQ( quillo::LevelBudget().GetChargedBytes(), charged ) << c.why << ": nothing of the bars is the level's";
        // Stopped scripts drop their timers; running ones keep repeating.
        EXPECT_EQ( Events().GetTimedScripts().empty(), c.stops ) << c.why;
        EXPECT_EQ( std::count_if( log.lines.begin(), log.lines.end(),
                                  []( const std::string& line ) {
                                      return line.find( "console calls in one step" ) != std::string::npos;
                                  } ),
                   c.stops ? 1 : 0 )
            << c.why;
        EXPECT_FALSE( log.Contains( "movie_bar" ) ) << c.why << ": never refused";
        Events().Clear();
        quillo::CLevelConsole::GetSingletonPtr()->StartLevel();
    }
}

} // namespace
