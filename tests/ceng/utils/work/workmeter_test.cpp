// The drawn area's rule at its bound: a share that changes (animates between two sizes, grows,
// is hidden and shown, dies), ranked or not, never costs a steady share beside it its place; a
// steady share that waits may come in once, as room is given back, and then stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ceng/utils/work/workmeter.h"
#include "support/log_capture.h"

namespace {

// What a ranked share measures in a frame: nothing, as the histories here draw no frame.
struct CUnmeasured : ceng::IDrawnFirst
{
    size_t MeasureFrameFill() override { return 0; }
    void AdmitToFrame( bool ) override {}
};

// A frame's look at what is held, as the draw makes it: each share asked in turn.
std::vector<bool> Held( const std::vector<std::unique_ptr<ceng::CDrawnShare> >& shares )
{
    std::vector<bool> held;
    for( const auto& share : shares )
        held.push_back( share && share->IsHeld() );
    return held;
}

// Steady shares whose visibility changes at most once, from waiting to held: the only changes a
// share that does not change itself may see (room given back comes to it).
struct CSteadyWatch
{
    // Counts the changes of held against the last look; false for one from held to waiting.
    bool Look( const std::vector<bool>& held )
    {
        bool kept = true;
        if( !myLast.empty() )
            for( size_t i = 0; i < held.size(); ++i )
                if( held[ i ] != myLast[ i ] )
                {
                    kept = kept && held[ i ] && ++myCameIn[ i ] == 1;
                }
        if( myCameIn.empty() )
            myCameIn.assign( held.size(), 0 );
        myLast = held;
        return kept;
    }

    std::vector<bool> myLast;
    std::vector<int> myCameIn;
};

const size_t dies = static_cast<size_t>( -1 );

// Three steady shares fill the bound but for 20 pixels; the moving share's small size (10) fits
// in what is left, its large one (30) does not; a fourth steady share of 15, shown last, waits.
// Each is shown in a frame of its own. Each frame of the history applies the next size (0 hidden;
// dies: it goes) and then looks at every share.
TEST( DrawnArea, AtTheBoundNoSteadyShareChangesWhileAnotherAnimatesGrowsHidesOrDies )
{
    const size_t bound = 4000;
    const std::vector<size_t> steady_sizes = { 1600, 1600, 780 };
    const size_t waiting_size = 15;
    const std::vector<size_t> animation = { 30, 10, 30, 10, 30, 10, 30, 10 };
    const std::vector<size_t> growth = { 30, 30, 30, 30 };
    const std::vector<size_t> hiding = { 0, 10, 0, 10, 0, 10 };
    const std::vector<size_t> dying = { 10, dies };
    const struct
    {
        const char* why;
        bool ranked;
        bool shownFirst; // before the steady shares, else after them
        std::vector<size_t> history;
    } rows[] = {
        { "a ranked animation", true, false, animation },
        { "a ranked animation shown before the scenery", true, true, animation },
        { "a ranked share grown for good", true, false, growth },
        { "a ranked share hidden and shown", true, false, hiding },
        { "a ranked share that dies", true, false, dying },
        { "an animation", false, true, animation },
        { "an animation shown last", false, false, animation },
        { "a share grown for good", false, true, growth },
        { "a share hidden and shown", false, true, hiding },
        { "a share that dies", false, true, dying },
    };
    for( const auto& row : rows )
    {
        SCOPED_TRACE( row.why );
        const testsupport::CLogCapture log;
        ceng::CDrawnArea area( bound, "Level \"bound\"" );
        CUnmeasured unmeasured;
        auto moving = std::make_unique<ceng::CDrawnShare>( area );
        if( row.ranked )
            moving->Rank( 1, unmeasured );
        std::vector<std::unique_ptr<ceng::CDrawnShare> > steady;
        const auto show = [&]( size_t pixels ) {
            steady.push_back( std::make_unique<ceng::CDrawnShare>( area ) );
            steady.back()->Cover( pixels );
            area.GetCovered();
        };
        const auto showMoving = [&]() {
            moving->Cover( 10 );
            area.GetCovered();
        };
        if( row.shownFirst )
            showMoving();
        for( const size_t size : steady_sizes )
            show( size );
        if( !row.shownFirst )
            showMoving();
        show( waiting_size );
        ASSERT_TRUE( moving->IsHeld() ) << "its small size fits";
        ASSERT_EQ( Held( steady ), ( std::vector<bool>{ true, true, true, false } ) );

        CSteadyWatch watch;
        watch.Look( Held( steady ) );
        for( size_t frame = 0; frame < row.history.size(); ++frame )
        {
            if( row.history[ frame ] == dies )
                moving.reset();
            else
                moving->Cover( row.history[ frame ] );
            EXPECT_TRUE( watch.Look( Held( steady ) ) ) << "frame " << frame;
            EXPECT_LE( area.GetCovered(), bound ) << "frame " << frame;
        }
        const std::vector<bool> last = Held( steady );
        EXPECT_TRUE( last[ 0 ] && last[ 1 ] && last[ 2 ] ) << "what was drawn is drawn";
    }
}

// Random histories of shares shown, grown, shrunk, hidden and dying at the bound, some ranked,
// beside steady shares shown among them: no steady share leaves what it holds, each comes in at
// most once; the held stay within the bound, and after each look no waiting share would fit in
// the room left (room given back is offered to what waits).
TEST( DrawnArea, RandomHistoriesKeepSteadySharesAndLeaveNoRoomAWaitingShareFits )
{
    const testsupport::CLogCapture log;
    std::mt19937 random( 20240613u );
    const size_t bound = 10000;
    for( int history = 0; history < 300; ++history )
    {
        ceng::CDrawnArea area( bound, "Level \"random\"" );
        CUnmeasured unmeasured;
        std::uniform_int_distribution<size_t> size( 1, 2500 );
        std::vector<std::unique_ptr<ceng::CDrawnShare> > moving;
        std::vector<std::unique_ptr<ceng::CDrawnShare> > steady;
        std::vector<size_t> steadySizes;
        // Shown in a random mix; a ranked one is ranked before it is shown.
        for( int i = 0; i < 16; ++i )
        {
            auto share = std::make_unique<ceng::CDrawnShare>( area );
            if( random() % 3 == 0 )
                share->Rank( random() % 4, unmeasured );
            const size_t pixels = size( random );
            share->Cover( pixels );
            if( random() % 2 == 0 )
            {
                steady.push_back( std::move( share ) );
                steadySizes.push_back( pixels );
            }
            else
                moving.push_back( std::move( share ) );
        }
        CSteadyWatch watch;
        watch.Look( Held( steady ) );
        for( int frame = 0; frame < 40; ++frame )
        {
            for( int change = 0; change < 3 && !moving.empty(); ++change )
            {
                auto& share = moving[ random() % moving.size() ];
                if( !share )
                    continue;
                const unsigned int kind = random() % 8;
                if( kind == 0 )
                    share.reset();
                else if( kind == 1 )
                    share->Cover( 0 );
                else
                    share->Cover( size( random ) );
            }
            ASSERT_TRUE( watch.Look( Held( steady ) ) ) << "history " << history << ", frame " << frame;
            size_t held = 0;
            size_t smallestWaiting = bound + 1;
            for( const auto* group : { &moving, &steady } )
                for( const auto& share : *group )
                    if( share && share->GetPixels() > 0 )
                    {
                        if( share->IsHeld() )
                            held += share->GetPixels();
                        else
                            smallestWaiting = std::min( smallestWaiting, share->GetPixels() );
                    }
            ASSERT_EQ( area.GetCovered(), held ) << "history " << history << ", frame " << frame;
            ASSERT_LE( held, bound );
            ASSERT_GT( smallestWaiting, bound - held ) << "history " << history << ", frame " << frame;
        }
    }
}

} // namespace
