// Stacks of a level's boxes standing on the ground come to rest and fall asleep, as Box2D
// puts resting bodies to sleep, within the steps a stack of their height needs to settle, and
// the game's step (its walk over the bodies, their pictures' places, the bounds check) wakes
// none of them again: a sleeping stack costs the step nothing.
#include <gtest/gtest.h>

#include <string>

#include <box2d/b2_body.h>

#include "quillo_full/level_fixture.h"
#include "support/memory_surface.h"

namespace {

// What the gameplay passes for each 17 ms step.
const float play_dt = 0.016f;

// A box 0.5 m wide and 1 m high, as the level's drawn boxes are.
std::string Box()
{
    return leveltest::Polygon( { "-0.25,-0.5", "0.25,-0.5", "0.25,0.5", "-0.25,0.5" },
                               "<Density>1</Density><Friction>0.3</Friction><Restitution>0.15</Restitution>" );
}

// A fixed ground 30 m wide, its top at y = 4.5 m (y points down), and columns of boxes a
// metre apart standing on it, each box's faces on those above and below it.
std::string Stacks( int columns, int height )
{
    std::string bodies = leveltest::Body(
        "0", "5", leveltest::Polygon( { "-15,-0.5", "15,-0.5", "15,0.5", "-15,0.5" }, "<Density>0</Density>" ), "ground" );
    for( int c = 0; c < columns; ++c )
        for( int r = 0; r < height; ++r )
            bodies += leveltest::Body( std::to_string( -13.5f + static_cast<float>( c ) ),
                                       std::to_string( 4.0f - static_cast<float>( r ) ), Box(), "box" );
    return leveltest::Level( leveltest::World( bodies ) );
}

int AwakeBodies( const quillo::CPhysicsTask& task )
{
    int awake = 0;
    for( const b2Body* body : leveltest::Bodies( task ) )
        awake += body->GetType() == b2_dynamicBody && body->IsAwake() ? 1 : 0;
    return awake;
}

} // namespace

TEST( RestingStacks, FallAsleepWithinTheirSettlingStepsAndStayAsleep )
{
    const struct
    {
        int columns;
        int height;
        // Box2D's solver settles a taller stack more slowly; then it rests half a second.
        int stepsToSleep;
        const char* why;
    } cases[] = {
        { 1, 1, 35, "a box on the ground rests at once: half a second" },
        { 3, 5, 45, "short stacks, each an island of its own" },
        { 2, 18, 160, "the complexity table's tall stacks settle in about two seconds" },
    };
    for( const auto& c : cases )
    {
        SCOPED_TRACE( c.why );
        testsupport::CFakeGfxFactory gfx;
        quillo::CPhysicsTask task;
        leveltest::Load( task, Stacks( c.columns, c.height ) );
        ASSERT_EQ( AwakeBodies( task ), c.columns * c.height ) << "the level's bodies start awake";
        int step = 0;
        while( step < c.stepsToSleep && AwakeBodies( task ) > 0 )
        {
            task.Update( play_dt );
            ++step;
        }
        EXPECT_EQ( AwakeBodies( task ), 0 ) << "still awake after " << step << " steps";
        for( int more = 0; more < 300; ++more )
        {
            task.Update( play_dt );
            ASSERT_EQ( AwakeBodies( task ), 0 ) << "woken " << more + 1 << " steps after falling asleep";
        }
    }
}
