/*
 * Tests LGMRandom, a static generator whose values are its integer state times scale, so exact
 * sequences can be compared with EXPECT_EQ. It then tests Randomf and TemplateRandom, which draw
 * from it, and the integer Random, which the last test ties to the library rand. Every test sets a
 * seed first because the state is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ceng/tester/scenarios/random_profiler_scenarios.h"
#include "ceng/utils/random/random.h"
#include "support/own_process.h"

using ceng::LGMRandom;

namespace {

const double scale = 4.656612875e-10;

std::vector<double> Draw( int count )
{
    std::vector<double> values;
    for( int i = 0; i < count; ++i )
        values.push_back( LGMRandom::Next() );
    return values;
}

} // namespace

TEST( LGMRandomTest, SeedOneGivesTheMinimalStandardSequence )
{
    LGMRandom::SetSeed( 1 );
    // From seed 1, each state is the previous one times 16807, reduced: 16807, then 16807 * 16807
    // = 282475249.
    EXPECT_EQ( LGMRandom::Next(), 16807 * scale );
    EXPECT_EQ( LGMRandom::Next(), 282475249 * scale );
    EXPECT_EQ( LGMRandom::Next(), 1622650073 * scale );
}

TEST( LGMRandomTest, TenThousandthStateFromSeedOneIsTheKnownCheckValue )
{
    // The generator's published self-check: state 1043618065 after 10000 steps from 1.
    LGMRandom::SetSeed( 1 );
    double last = 0;
    for( int i = 0; i < 10000; ++i )
        last = LGMRandom::Next();
    EXPECT_EQ( last, 1043618065 * scale );
}

TEST( LGMRandomTest, SameSeedRepeatsWhateverCameBefore )
{
    LGMRandom::SetSeed( 123456789 );
    const std::vector<double> first = Draw( 50 );
    LGMRandom::SetSeed( 42 );
    Draw( 7 );
    LGMRandom::SetSeed( 123456789 );
    EXPECT_EQ( Draw( 50 ), first );
}

TEST( LGMRandomTest, ValuesStayStrictlyInsideZeroAndOne )
{
    LGMRandom::SetSeed( 2147483646 );
    for( double value : Draw( 1000 ) )
    {
        EXPECT_GT( value, 0.0 );
        EXPECT_LT( value, 1.0 );
    }
}

TEST( LGMRandomTest, StatesOutsideTheCycleStickAtTheTop )
{
    // 0 and 2147483647 are not states of the cycle; from either one, every draw stays at
    // 2147483647 times scale.
    for( double stuck : { 0.0, 2147483647.0 } )
    {
        LGMRandom::SetSeed( stuck );
        for( double value : Draw( 3 ) )
            EXPECT_EQ( value, 2147483647 * scale ) << "seed " << stuck;
    }
}

TEST( RandomfTest, ScalesTheRepeatableSequence )
{
    LGMRandom::SetSeed( 1 );
    const float r = static_cast<float>( 16807 * scale );
    // Randomf maps r to low + (high - low) * r, here 2 + 4r; equal bounds give that bound.
    EXPECT_EQ( ceng::Randomf( 2.0f, 6.0f ), 4.0f * r + 2.0f );
    EXPECT_EQ( ceng::Randomf( 3.5f, 3.5f ), 3.5f );
}

TEST( RandomRangeTest, IntegerRangesAreInclusive )
{
    LGMRandom::SetSeed( 7 );
    EXPECT_EQ( ceng::test::RandomRangesScenario(), "" );
}

TEST( RandomRangeTest, TemplateRandomRoundsToTheNearestStep )
{
    LGMRandom::SetSeed( 1 );   // r = 7.8e-6: rounds down to low
    EXPECT_EQ( ( ceng::TemplateRandom<int, LGMRandom>( 0, 10 ) ), 0 );
    LGMRandom::SetSeed( 1 );   // the same r over a span of 1000000 gives 7.826 -> 8
    EXPECT_EQ( ( ceng::TemplateRandom<int, LGMRandom>( 100, 1000100 ) ), 108 );
}

TEST( RandomRangeTest, EmptyOrHugeRangeNeverDividesByZero )
{
    // An empty range, with low above high, gives low. The full int range, whose size does not fit
    // an int, must still return a value.
    EXPECT_EQ( ceng::Random( 5, 4 ), 5 );
    EXPECT_EQ( ceng::Random( 10, -10 ), 10 );
    const int wide = ceng::Random( -2147483647 - 1, 2147483647 );
    EXPECT_LE( wide, 2147483647 );
}

TEST( RandomRangeTest, FirstCallReseedsTheLibraryGeneratorOnlyOnce )
{
    // In a process of its own, so this is the first call of Random there.
    if( testsupport::RanInOwnProcess() )
        return;
    auto draw = []( bool throughRandom ) {
        std::vector<int> values;
        for( int i = 0; i < 20; ++i )
            values.push_back( throughRandom ? ceng::Random( 0, 1000 ) : rand() % 1001 );
        return values;
    };
    // Records what rand gives after srand(99), mapped the way Random( 0, 1000 ) maps it, as rand()
    // % 1001. The first Random call differs because it reseeds from the clock. The second matches
    // because Random then leaves the seed alone.
    srand( 99 );
    const std::vector<int> fromNinetyNine = draw( false );
    srand( 99 );
    EXPECT_NE( draw( true ), fromNinetyNine ) << "the first call seeds from the clock";
    srand( 99 );
    EXPECT_EQ( draw( true ), fromNinetyNine ) << "later calls keep the caller's seed";
}
