// The drawn area's rule at its bound: a share that changes (animates between two sizes, grows,
// is hidden and shown, dies), ranked or not, never costs a steady share beside it its place; a
// steady share that waits may come in once, as room is given back, and then stays. And each
// frame is decided as a plain model of the header's rule decides it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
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

// The rule as the area's header states it, kept plainly: the shares in a vector, each decision
// sorting the shown ones into their order and walking them step by step.
class CModelArea
{
public:
    explicit CModelArea( size_t bound ) : myBound( bound ) {}

    // Covers pixels from now on; 0 hides it, giving back what it holds at once.
    void Cover( size_t id, size_t pixels )
    {
        CShare& share = At( id );
        if( pixels == 0 )
            share.pixels = share.holds = 0;
        else
        {
            if( share.pixels == 0 )
                share.shown = ++myShown;
            share.pixels = pixels;
        }
    }
    // A new rank claims its room, unless the share holds.
    void Rank( size_t id, size_t rank )
    {
        CShare& share = At( id );
        if( share.rank != rank )
        {
            share.claims = share.holds == 0;
            share.rank = rank;
        }
    }
    // It goes: an id shown later is a new share.
    void Die( size_t id ) { At( id ) = CShare(); }

    void Decide()
    {
        std::vector<CShare*> order;
        for( CShare& share : myShares )
            if( share.pixels > 0 )
                order.push_back( &share );
        std::sort( order.begin(), order.end(), []( const CShare* a, const CShare* b ) {
            return std::tie( a->rank, a->shown ) < std::tie( b->rank, b->shown );
        } );
        // What shrank gives back what it no longer covers (what went did as it went); the grown
        // and the claims have their turns.
        size_t room = myBound;
        std::vector<size_t> turns;
        for( size_t i = 0; i < order.size(); ++i )
        {
            CShare& share = *order[ i ];
            if( share.holds > 0 && share.pixels <= share.holds )
                share.holds = share.pixels;
            else if( share.holds > 0 || share.claims )
                turns.push_back( i );
            room -= share.holds;
        }
        // In order, each takes its whole size from the room left, what it held counted; a claim
        // short of room first has the held shares after it give theirs up, the last first, as
        // far as it needs, if they can.
        for( const size_t turn : turns )
        {
            CShare& share = *order[ turn ];
            room += share.holds;
            share.holds = 0;
            size_t after = 0;
            for( size_t i = turn + 1; i < order.size(); ++i )
                after += order[ i ]->holds;
            if( share.claims && share.pixels > room && share.pixels <= room + after )
                for( size_t i = order.size() - 1; share.pixels > room; --i )
                {
                    room += order[ i ]->holds;
                    order[ i ]->holds = 0;
                }
            share.claims = false;
            if( share.pixels <= room )
            {
                share.holds = share.pixels;
                room -= share.pixels;
            }
        }
        // Then each waiting share in order, where it fits.
        for( CShare* share : order )
            if( share->holds == 0 && share->pixels <= room )
            {
                share->holds = share->pixels;
                room -= share->pixels;
            }
    }

    bool IsHeld( size_t id ) { return At( id ).pixels == 0 || At( id ).holds == At( id ).pixels; }
    size_t GetCovered() const
    {
        size_t covered = 0;
        for( const CShare& share : myShares )
            covered += share.holds;
        return covered;
    }

private:
    struct CShare
    {
        size_t rank = static_cast<size_t>( -1 );
        unsigned long long shown = 0;
        size_t pixels = 0;
        size_t holds = 0;
        bool claims = false;
    };

    CShare& At( size_t id )
    {
        if( id >= myShares.size() )
            myShares.resize( id + 1 );
        return myShares[ id ];
    }

    size_t myBound;
    unsigned long long myShown = 0;
    std::vector<CShare> myShares;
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


// The area and its model driven alike, share by share (shares are numbered).
struct CTwinAreas
{
    explicit CTwinAreas( size_t bound ) : area( bound, "Level \"model\"" ), model( bound ) {}

    ceng::CDrawnShare& Share( size_t id )
    {
        if( id >= shares.size() )
            shares.resize( id + 1 );
        if( !shares[ id ] )
            shares[ id ] = std::make_unique<ceng::CDrawnShare>( area );
        return *shares[ id ];
    }
    void Cover( size_t id, size_t pixels )
    {
        Share( id ).Cover( pixels );
        model.Cover( id, pixels );
    }
    void Rank( size_t id, size_t rank )
    {
        Share( id ).Rank( rank, unmeasured );
        model.Rank( id, rank );
    }
    void Die( size_t id )
    {
        if( id < shares.size() )
            shares[ id ].reset();
        model.Die( id );
    }
    // A frame's look: the shares held, as letters from 'A', where the area and the model agree;
    // a description of the first difference otherwise.
    std::string Look()
    {
        model.Decide();
        std::string held;
        for( size_t id = 0; id < shares.size(); ++id )
        {
            const bool areaHeld = !shares[ id ] || shares[ id ]->IsHeld();
            if( areaHeld != model.IsHeld( id ) )
                return std::string( "share " ) + char( 'A' + id ) + ( areaHeld ? " held, the model's waits" : " waits, the model's is held" );
            if( shares[ id ] && shares[ id ]->GetPixels() > 0 && areaHeld )
                held += char( 'A' + id );
        }
        if( area.GetCovered() != model.GetCovered() )
            return "covered " + std::to_string( area.GetCovered() ) + ", the model's " + std::to_string( model.GetCovered() );
        return held;
    }

    CUnmeasured unmeasured;
    ceng::CDrawnArea area;
    CModelArea model;
    std::vector<std::unique_ptr<ceng::CDrawnShare> > shares;
};

// Plays a history on both: frames apart by "|", each a list of changes to shares named by
// letters: "A50" covers 50 pixels, "A#0" ranks it 0, "A-" hides it, "Ax" destroys it. Each
// frame ends with its look; returns the last look's (CTwinAreas::Look), or the first frame's
// where the two differ.
std::string Play( CTwinAreas& twins, const std::string& history )
{
    std::istringstream changes( history );
    std::string change;
    std::string look;
    const auto frameEnds = [&]() {
        look = twins.Look();
        return look.find( ' ' ) == std::string::npos;
    };
    while( changes >> change )
    {
        const size_t id = static_cast<size_t>( change[ 0 ] - 'A' );
        if( change == "|" )
        {
            if( !frameEnds() )
                return look;
        }
        else if( change[ 1 ] == '#' )
            twins.Rank( id, std::stoul( change.substr( 2 ) ) );
        else if( change[ 1 ] == '-' )
            twins.Cover( id, 0 );
        else if( change[ 1 ] == 'x' )
            twins.Die( id );
        else
            twins.Cover( id, std::stoul( change.substr( 1 ) ) );
    }
    frameEnds();
    return look;
}

// Each clause of the rule, and the histories that once broke it. The last look: the shares
// held, and what they cover.
TEST( DrawnArea, AFramesChangesAreDecidedAsTheRuleSays )
{
    const struct
    {
        const char* why;
        size_t bound;
        const char* history;
        const char* held;
        size_t covered;
    } rows[] = {
        { "held and unchanged shares keep their room; a share shown later waits", 100, "A50 B50 | C10", "AB", 100 },
        { "a share grown past the room left waits, giving back what it held, which what waits takes in order", 100,
          "A40 B40 C30 | A70", "BC", 70 },
        { "a shrink gives its room back first, whatever else the share did in the frame; what grew then takes it", 100,
          "W10 A50 B40 | W60 | B80 B20 A70", "AB", 90 },
        { "the grown take the room left before what waits, though it comes first", 100, "A30 C40 | W32 B30 | C5 B60", "ABC", 95 },
        { "a share hidden and shown again in a frame is shown last, and waits behind what waited before it", 100, "A50 B40 C30 | A- A70 B10", "BC", 40 },
        { "a claim that fits takes room from the held shares after it, the last first, as far as it needs", 100,
          "A40 B30 C30 | D#0 D50", "AD", 90 },
        { "a claim that could never fit takes nothing; what grew and waits goes on waiting", 100,
          "A50 H50 | A60 | S#0 S200", "H", 50 },
        { "a claim comes once: grown past the room after it, the share waits like any other", 100,
          "A60 B40 | D#0 D50 | D70", "AB", 100 },
        { "ranked anew while it waits, it claims again", 100, "A60 B40 | D#0 D50 | D70 | D#1", "D", 70 },
        { "a share ranked while it holds claims nothing; grown, it waits like any other", 100,
          "A50 B50 | A#0 | A60", "B", 50 },
        { "a share that goes gives its room to what waits, in order", 100, "A60 B50 C30 D40 | Ax", "BC", 80 },
    };
    for( const auto& row : rows )
    {
        SCOPED_TRACE( row.why );
        const testsupport::CLogCapture log;
        CTwinAreas twins( row.bound );
        EXPECT_EQ( Play( twins, row.history ), row.held );
        EXPECT_EQ( twins.area.GetCovered(), row.covered );
    }
}

// Seeded random histories, several changes a frame (a share grown and shrunk back in one, sizes
// past the bound, ranks given to shown and hidden shares alike): the area decides as its model
// does after every frame, and not at all in a frame without a change.
TEST( DrawnArea, RandomHistoriesAreDecidedAsTheModelDecides )
{
    const testsupport::CLogCapture log;
    std::mt19937 random( 20261217u );
    const size_t bound = 10000;
    const size_t ids = 16;
    std::uniform_int_distribution<size_t> size( 1, 2500 );
    for( int history = 0; history < 1000; ++history )
    {
        CTwinAreas twins( bound );
        for( int frame = 0; frame < 40; ++frame )
        {
            const unsigned long decided = twins.area.GetReadmissions();
            const int changes = frame % 5 == 4 ? 0 : static_cast<int>( random() % 5 ) + 1;
            for( int change = 0; change < changes; ++change )
            {
                const size_t id = random() % ids;
                const unsigned int kind = random() % 16;
                if( kind == 0 )
                    twins.Die( id );
                else if( kind == 1 )
                    twins.Cover( id, 0 );
                else if( kind == 2 )
                    twins.Rank( id, random() % 4 );
                else if( kind == 3 )
                    twins.Cover( id, bound + size( random ) );
                else if( kind == 4 )
                {
                    twins.Cover( id, size( random ) + bound / 2 );
                    twins.Cover( id, size( random ) );
                }
                else
                    twins.Cover( id, size( random ) );
            }
            const std::string look = twins.Look();
            ASSERT_EQ( look.find( ' ' ), std::string::npos ) << look << ": history " << history << ", frame " << frame;
            if( changes == 0 )
            {
                ASSERT_EQ( twins.area.GetReadmissions(), decided ) << "history " << history << ", frame " << frame;
            }
        }
    }
}

} // namespace
