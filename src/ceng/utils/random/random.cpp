#include "ceng/utils/random/random.h"

#include <cstdlib>
#include <ctime>

namespace ceng {

double LGMRandom::seed = 0;

void LGMRandom::SetSeed( double value )
{
    seed = value;
}

double LGMRandom::Next()
{
    // Schrage's factorisation keeps 16807 * a mod (2^31 - 1) inside 32 bits.
    const int a = static_cast<int>( seed );
    const int hi = a / 127773;
    const int lo = a - 127773 * hi;
    int t = 16807 * lo - 2836 * hi;
    if( t <= 0 )
        t += 2147483647;
    seed = t;
    return t * 4.656612875e-10;
}

namespace {

// Seeds both generators from the clock. The seconds are folded into [1, 2147483646] so the
// state stays a valid generator state once the clock passes 2^31 - 1.
class CRandomSeedSetter
{
public:
    CRandomSeedSetter()
    {
        const time_t now = time( nullptr );
        srand( static_cast<unsigned int>( now ) );
        const long long seconds = now < 0 ? 0 : static_cast<long long>( now );
        LGMRandom::SetSeed( static_cast<double>( seconds % 2147483646 + 1 ) );
    }
};

CRandomSeedSetter seed_setter;

} // namespace

float Randomf( float low, float high )
{
    const float r = static_cast<float>( LGMRandom::Next() );
    return ( high - low ) * r + low;
}

int Random( int low, int high )
{
    static CRandomSeedSetter seed_stter;
    // Computed wide: high - low + 1 overflows an int for the widest ranges.
    const long long count = static_cast<long long>( high ) - low + 1;
    if( count <= 0 )
        return low;
    return static_cast<int>( rand() % count + low );
}

} // namespace ceng
