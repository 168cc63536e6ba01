/*
 * Checks CStarReach, an index over a step's balls, against a plain walk that tries every ball on
 * every star. Each fixed case and each random trial runs the walk and the index on the same balls
 * and stars, and expects the same star indices in the same order. Each fixed case is run again
 * with twenty idle balls added after its own. The last test checks that Clear forgets the balls
 * added before it.
 */
#include "quillo_full/world/starreach.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "quillo_full/world/collectable.h"

using ceng::math::CVector2;
using quillo::Collectable;
using quillo::CStarReach;

namespace {

struct CBall
{
    CVector2<float> centre;
    float radius;
};

// Builds a star with the given place and radius. A star made collected is skipped by both the walk
// and the index.
Collectable Star( float x, float y, float radius, bool collected = false )
{
    Collectable star;
    star.position = CVector2<float>( x, y );
    star.radius = radius;
    star.collected = collected;
    return star;
}

// The walk the index stands for: every ball in order over every star in list order, each star
// collected by the first ball that reaches it.
std::vector<size_t> Walked( const std::vector<CBall>& balls, std::vector<Collectable> stars )
{
    std::vector<size_t> collected;
    for( const CBall& ball : balls )
        for( size_t i = 0; i < stars.size(); ++i )
        {
            const float reach = ball.radius + stars[ i ].radius;
            const CVector2<float> d = stars[ i ].position - ball.centre;
            // The reach test is strict, so a star at exactly the sum of the radii is not reached.
            // Take a ball of radius 0 at the origin: a star of radius 1 at (0.99, 0) gives 0.9801
            // < 1 and is reached, while one at (0, 1) gives 1 < 1 and is not.
            if( !stars[ i ].collected && reach * reach > d.LengthSquared() )
            {
                // Marking the star in this local copy keeps a later ball from taking it again.
                // With balls of radius 0.75 at (10, 0) and then (0, 0), the first takes stars 1
                // and 2 and the second takes star 0, giving {1, 2, 0}.
                stars[ i ].collected = true;
                collected.push_back( i );
            }
        }
    return collected;
}

std::vector<size_t> Indexed( const std::vector<CBall>& balls, const std::vector<Collectable>& stars )
{
    CStarReach reach;
    for( const CBall& ball : balls )
        reach.AddBall( ball.centre, ball.radius );
    // Starts with a stray 99, so the expected lists only match if FindReached replaces what the
    // vector held.
    std::vector<size_t> reached{ 99 };
    reach.FindReached( stars, reached );
    return reached;
}

} // namespace

TEST( StarReach, FindsWhatTheWalkOverEveryBallAndStarCollectsInItsOrder )
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* what;
        std::vector<CBall> balls;
        std::vector<Collectable> stars;
        std::vector<size_t> expected;
    } cases[] = {
        { "no balls", {}, { Star( 0, 0, 1 ) }, {} },
        { "a star at exactly the sum of the radii is not reached",
          { { { 0, 0 }, 0.75f } },
          { Star( 1.75f, 0, 1 ), Star( 0, -1.75f, 1 ), Star( 1.7499f, 0, 1 ) },
          { 2 } },
        { "a star goes to the first ball reaching it; each ball's in list order",
          { { { 10, 0 }, 0.75f }, { { 0, 0 }, 0.75f } },
          { Star( 0.5f, 0, 1 ), Star( 10.5f, 0, 1 ), Star( 5, 0, 5 ), Star( -0.5f, 0, 1, true ) },
          { 1, 2, 0 } },
        { "a ball that is not a circle reaches from the origin with no radius",
          { { { 0, 0 }, 0.0f } },
          { Star( 0.99f, 0, 1 ), Star( 0, 1.0f, 1 ), Star( 0, 0, 0 ) },
          { 0 } },
        { "stars and balls far wider than the grid's cells",
          { { { 400, 0 }, 1000.0f }, { { -3000, 0 }, 0.75f } },
          { Star( -640, 0, 50 ), Star( -3000, 2000, 2500 ), Star( -599, 0, 1 ) },
          { 0, 2, 1 } },
        { "far from the origin",
          { { { 1.0e9f, -1.0e9f }, 0.75f }, { { 3.0e38f, 0 }, 1.0f } },
          { Star( 1.0e9f, -1.0e9f, 1 ), Star( 3.0e38f, 0, 1 ), Star( -3.0e38f, 0, 3.0e38f ) },
          { 0, 1 } },
        { "a ball not at a finite place reaches nothing; one of endless radius every star it can",
          { { { nan, 0 }, 0.75f }, { { inf, 0 }, 0.75f }, { { 0, 0 }, inf } },
          { Star( 0, 0, 1 ), Star( 1.0e10f, 0, 1 ) },
          { 0, 1 } },
    };
    // Balls after the case's, far from every star, so that the case's are kept in the grid.
    const std::vector<CBall> idle( 20, CBall{ CVector2<float>( 1.0e7f, 1.0e7f ), 0.0f } );
    for( const auto& c : cases )
    {
        SCOPED_TRACE( c.what );
        // The walk is checked against the case's list first, so a wrong expectation is told apart
        // from a wrong index.
        EXPECT_EQ( Walked( c.balls, c.stars ), c.expected ) << "the case itself";
        EXPECT_EQ( Indexed( c.balls, c.stars ), c.expected ) << "a few balls";
        std::vector<CBall> many = c.balls;
        many.insert( many.end(), idle.begin(), idle.end() );
        EXPECT_EQ( Indexed( many, c.stars ), c.expected ) << "in the grid";
    }
}

// Balls and stars crowded and spread, of the sizes a level gives and far beyond, some stars
// collected already, some at the edge of a ball's reach: the index finds what the walk finds.
TEST( StarReach, MatchesTheWalkOnCrowdedAndSpreadPlaces )
{
    // A fixed seed makes every run draw the same trials.
    std::mt19937 random( 20261216u );
    const float radii[] = { 0.0f, 0.1f, 0.75f, 1.0f, 1.9f, 4.0f, 30.0f };
    for( int trial = 0; trial < 400; ++trial )
    {
        // The spread cycles through four sizes each four trials, from crowded to far apart.
        const float spread = trial % 4 == 0 ? 3.0f : trial % 4 == 1 ? 20.0f : trial % 4 == 2 ? 100.0f : 5000.0f;
        std::uniform_real_distribution<float> place( -spread, spread );
        std::uniform_int_distribution<int> radius( 0, 6 );
        std::vector<CBall> balls( static_cast<size_t>( random() % 40 ) );
        for( CBall& ball : balls )
            ball = CBall{ CVector2<float>( place( random ), place( random ) ), radii[ radius( random ) ] };
        std::vector<Collectable> stars;
        for( int i = static_cast<int>( random() % 60 ); i > 0; --i )
        {
            stars.push_back( Star( place( random ), place( random ), radii[ radius( random ) ], random() % 5 == 0 ) );
            if( !balls.empty() && random() % 3 == 0 )
            {
                // Just at, inside or outside a ball's reach along a slant.
                const CBall& ball = balls[ random() % balls.size() ];
                const float reach = ball.radius + stars.back().radius;
                // Offsets of 0.6 and 0.8 of the reach put the star about one reach from the ball's
                // centre, since 0.6² + 0.8² = 1. One float step toward 0 or toward the reach moves
                // it a hair either way.
                const float by = std::nextafter( reach * 0.6f, random() % 2 == 0 ? 0.0f : reach );
                stars.back().position = ball.centre + CVector2<float>( by, reach * 0.8f );
            }
        }
        SCOPED_TRACE( "trial " + std::to_string( trial ) );
        ASSERT_EQ( Indexed( balls, stars ), Walked( balls, stars ) );
    }
}

TEST( StarReach, ANewStepForgetsTheBallsOfTheLast )
{
    CStarReach reach;
    reach.AddBall( CVector2<float>( 0, 0 ), 0.75f );
    EXPECT_TRUE( reach.HasBalls() );
    // After Clear, only the ball at (10, 0) is left, so only star 1 is reached.
    reach.Clear();
    EXPECT_FALSE( reach.HasBalls() );
    reach.AddBall( CVector2<float>( 10, 0 ), 0.75f );
    std::vector<size_t> reached;
    reach.FindReached( { Star( 0, 0, 1 ), Star( 10, 0, 1 ) }, reached );
    EXPECT_EQ( reached, std::vector<size_t>{ 1 } );
}
