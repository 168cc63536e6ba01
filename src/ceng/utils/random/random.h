#ifndef CENG_UTILS_RANDOM_RANDOM_H
#define CENG_UTILS_RANDOM_RANDOM_H

namespace ceng {

/// The engine's own repeatable generator: the Park-Miller minimal standard (multiplier 16807,
/// modulus 2147483647) on 32-bit integers. Its state is process-wide, so every user draws
/// from one sequence; store the seed to repeat it. Engine thread only.
class LGMRandom
{
public:
    /// Sets the state. Seeds in [1, 2147483646] give the full-period sequence; 0 and
    /// 2147483647 make the generator stick at its top value.
    static void SetSeed( double seed );

    /// Advances the state and returns it scaled into (0, 1): from 4.656612875e-10 (state 1)
    /// to about 0.9999999995 (state 2147483646).
    static double Next();

private:
    // The current state, a whole number kept as a double; 0 until the first seeding.
    static double seed;
};

/// A float in [low, high] from the repeatable generator: low + (high - low) * r.
float Randomf( float low, float high );

/// An int in [low, high] from the C library's generator, for effects that need not repeat.
/// Small ranges lean slightly towards low. A range with high below low gives low.
int Random( int low, int high );

/// A T in [low, high] from Generator::Next(): the whole part of r * (high - low) + 0.5,
/// plus low, so the two end values are half as likely as the others.
template <class T, class Generator>
T TemplateRandom( T low, T high )
{
    const double r = Generator::Next();
    const double span = static_cast<double>( high ) - static_cast<double>( low );
    return static_cast<T>( static_cast<long long>( r * span + 0.5 ) + low );
}

} // namespace ceng

#endif
