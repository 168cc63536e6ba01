/*
 * Tests the map ball's rolling along a path of nodes on a fake clock. Make lays the nodes in a
 * straight line, so every expected position is a simple multiple of the spacing. Step moves the
 * clock on before each Update, so an update measures the time since the previous one. The tests
 * check the speed ramp, the cap on long frames, reaching and entering nodes, paths of several
 * nodes, and placing and stopping.
 */
#include "quillo_full/ui/levelmap/cballroller.h"

#include <gtest/gtest.h>

#include <vector>

#include "quillo_full/ui/levelmap/graph_fixture.h"
#include "quillo_full/ui/levelmap/sprite_fixture.h"
#include "support/fake_clock.h"

namespace {

using quillo::CBallRoller;
typedef CBallRoller::Vec Vec;

// A ball on node 0 of a line of nodes at x = 0, spacing, 2 spacing, ... (y = 100), on a fake
// clock; its first step measures from the start.
class BallRoller : public ::testing::Test
{
protected:
    void Make( int nodes, int spacing )
    {
        // One character per node, joined in a line; positions are then overwritten so node i sits
        // at (spacing x i, 100).
        testsupport::CGraph graph = testsupport::Graph( std::string( static_cast<size_t>( nodes ), 'c' ),
                                                        testsupport::Line( nodes ) );
        for( size_t i = 0; i < graph.nodes.size(); ++i )
            graph.nodes[ i ].GfxPosition = ceng::CPoint<int>( spacing * static_cast<int>( i ), 100 );
        roller.reset( new CBallRoller( graph.nodes, graph.edges ) );
        roller->SetWhereWeAre( 0 );
    }

    // Moves the clock on by ms and steps the ball.
    void Step( unsigned int ms )
    {
        clock.Advance( ms );
        roller->Update();
    }

    testsupport::CSpriteBed bed;
    testsupport::CFakeClock clock{ 1000 };
    std::unique_ptr<CBallRoller> roller;
};

TEST_F( BallRoller, SpeedRampsUpOverTheFirstSecond )
{
    Make( 2, 1000 );
    roller->RollAlong( { 1 } );
    // Steps of 1/8 s: the k-th moves 150 x k/8 x 1/8 units, so after n steps the ball has
    // gone 2.34375 n (n - 1) / 2 units; after eight it rolls at full speed, 18.75 a step.
    const float expected[] = { 0.0f,     2.34375f, 7.03125f, 14.0625f, 23.4375f,
                               35.15625f, 49.21875f, 65.625f, 84.375f, 103.125f };
    // The first expected 0 is the first step: the ramp starts at 0, so the ball does not move.
    // Node 1, at x = 1000, stays far out of reach.
    for( float x : expected )
    {
        Step( 125 );
        EXPECT_FLOAT_EQ( roller->GetPosition().x, x );
        EXPECT_EQ( roller->GetPosition().y, 100.0f );
    }
    EXPECT_TRUE( roller->IsMoving() );
    EXPECT_FALSE( roller->GetEnter() );
    EXPECT_EQ( roller->GetSpeedRamp(), 1.0f ) << "the ramp stops at 1";
}

TEST_F( BallRoller, ALongFrameCountsAsHalfASecond )
{
    Make( 2, 1000 );
    roller->RollAlong( { 1 } );
    // The 1000 ms frame counts as 500 ms: the ramp rises from 0 to 0.5 while the ball, moving at
    // the ramp's starting value, stays put. The 3000 ms frame is also cut to 500 ms.
    Step( 1000 );
    EXPECT_EQ( roller->GetPosition().x, 0.0f ) << "at rest at first";
    EXPECT_FLOAT_EQ( roller->GetSpeedRamp(), 0.5f );
    Step( 3000 );
    EXPECT_FLOAT_EQ( roller->GetPosition().x, 37.5f ) << "150 x 0.5 x 0.5";
    EXPECT_FLOAT_EQ( roller->GetSpeedRamp(), 1.0f );
}

TEST_F( BallRoller, AnAdjacentNodeIsReachedWellUnderASecondAndEntered )
{
    Make( 2, 60 );
    roller->RollAlong( { 1 } );
    unsigned int elapsed = 0;
    // While the ramp rises, the speed is 150 t, so the ball covers 75 t² units; 60 units take
    // about 0.89 s, which the bounds below bracket.
    while( !roller->GetEnter() && elapsed < 3000 )
    {
        Step( 16 );
        elapsed += 16;
    }
    EXPECT_GT( elapsed, 800u );
    EXPECT_LT( elapsed, 1000u );
    EXPECT_TRUE( roller->GetPath().empty() );
    EXPECT_TRUE( roller->IsMoving() ) << "it goes on settling on the node";
    // Within 3.5 units, since the ball is still settling when it is entered.
    EXPECT_NEAR( roller->GetPosition().x, 60.0f, 3.5f );
    // The sprites follow the ball: the ball turns about its centre point, which lies on the
    // position (within the pixel its slight turn moves it).
    EXPECT_NEAR( roller->GetBallSprite()->GetCenterPos().x, roller->GetPosition().x, 1.0f );
    EXPECT_NEAR( roller->GetBallSprite()->GetCenterPos().y, 100.0f, 1.0f );
    EXPECT_NE( roller->GetBallSprite()->GetCenterPointImpl()->myAngle, 0.0f ) << "it turned as it rolled";
}

TEST_F( BallRoller, ALongerPathHeadsForEachNodeInTurn )
{
    Make( 3, 30 );
    roller->RollAlong( { 1, 2 } );
    EXPECT_EQ( roller->GetCurrentNode(), 0 ) << "the node it left, until the first is reached";
    EXPECT_EQ( roller->GetTargetPosition(), Vec( 30.0f, 100.0f ) );
    std::vector<int> seen{ roller->GetCurrentNode() };
    // Capped at 200 steps (3.2 s), so a ball that never arrives still ends the loop; only changes
    // of the current node are kept.
    for( int step = 0; step < 200 && !roller->GetEnter(); ++step )
    {
        Step( 16 );
        if( roller->GetCurrentNode() != seen.back() )
            seen.push_back( roller->GetCurrentNode() );
    }
    // Node 1 is never reported as current: the current node goes from 0 straight to 2.
    EXPECT_EQ( seen, ( std::vector<int>{ 0, 2 } ) ) << "on reaching node 1 it heads for node 2";
    EXPECT_TRUE( roller->GetEnter() );
    EXPECT_EQ( roller->GetTargetPosition(), Vec( 60.0f, 100.0f ) );
}

TEST_F( BallRoller, PlacingAndStopping )
{
    Make( 3, 30 );
    roller->SetWhereWeAre( 2 );
    EXPECT_EQ( roller->GetCurrentNode(), 2 );
    EXPECT_EQ( roller->GetPosition(), Vec( 60.0f, 100.0f ) );
    // Node 7 is not in the 3-node graph; GetTargetPosFor gives (0, 0) for it and for -1.
    roller->SetWhereWeAre( 7 );
    EXPECT_EQ( roller->GetCurrentNode(), 7 ) << "an unknown node is remembered";
    EXPECT_EQ( roller->GetPosition(), Vec( 60.0f, 100.0f ) ) << "but the ball stays";
    EXPECT_EQ( roller->GetTargetPosFor( 7 ), Vec( 0.0f, 0.0f ) );
    EXPECT_EQ( roller->GetTargetPosFor( -1 ), Vec( 0.0f, 0.0f ) );

    roller->SetWhereWeAre( 0 );
    roller->RollAlong( {} );
    EXPECT_FALSE( roller->IsMoving() ) << "an empty path changes nothing";
    Step( 16 );
    EXPECT_FALSE( roller->GetEnter() ) << "a ball at rest is never entered";

    roller->RollAlong( { 1, 2 } );
    // Two 500 ms steps set the ball rolling; Stop must then clear the path, the ramp and the enter
    // flag, and later steps must not move it.
    Step( 500 );
    Step( 500 );
    roller->SetEnter( true );
    roller->Stop();
    EXPECT_FALSE( roller->IsMoving() );
    EXPECT_TRUE( roller->GetPath().empty() );
    EXPECT_EQ( roller->GetSpeedRamp(), 0.0f );
    EXPECT_FALSE( roller->GetEnter() );
    const Vec stopped = roller->GetPosition();
    Step( 500 );
    EXPECT_EQ( roller->GetPosition(), stopped );
}

} // namespace
