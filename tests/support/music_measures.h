#ifndef QUILLO_TESTS_SUPPORT_MUSIC_MEASURES_H
#define QUILLO_TESTS_SUPPORT_MUSIC_MEASURES_H

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "support/wave_capture.h"

// Measures of captured music (one channel of 16-bit samples): where it is heard, how far it
// jumps, and how it rises and falls.

namespace testsupport {

/// Digital silence: samples within this many steps of zero (a 16-bit scale).
constexpr int digital_silence = 8;

/// A sample well above the quiet of a fade's end.
inline bool Loud( int16_t sample )
{
    return std::abs( int( sample ) ) > 600;
}

/// The first loud sample: where the music is first heard (the sound's end when never).
inline size_t FirstLoud( const SCapturedSound& sound )
{
    return size_t( std::find_if( sound.samples.begin(), sound.samples.end(), Loud ) - sound.samples.begin() );
}

/// The largest step from one sample to the next within [from, to).
inline int LargestStep( const SCapturedSound& sound, size_t from, size_t to )
{
    int largest = 0;
    for( size_t i = std::max<size_t>( from, 1 ); i < to && i < sound.samples.size(); ++i )
        largest = std::max( largest, std::abs( int( sound.samples[ i ] ) - int( sound.samples[ i - 1 ] ) ) );
    return largest;
}

/// The smallest step other than none from one sample to the next within [from, to); 0 when
/// the samples never change.
inline int QuietestStep( const SCapturedSound& sound, size_t from, size_t to )
{
    int quietest = 0;
    for( size_t i = std::max<size_t>( from, 1 ); i < to && i < sound.samples.size(); ++i )
    {
        const int step = std::abs( int( sound.samples[ i ] ) - int( sound.samples[ i - 1 ] ) );
        if( step != 0 && ( quietest == 0 || step < quietest ) )
            quietest = step;
    }
    return quietest;
}

/// The longest run of samples within [from, to) no further from zero than level.
inline size_t LongestSilence( const SCapturedSound& sound, size_t from, size_t to, int level )
{
    size_t longest = 0;
    size_t run = 0;
    for( size_t i = from; i < to && i < sound.samples.size(); ++i )
    {
        run = std::abs( int( sound.samples[ i ] ) ) <= level ? run + 1 : 0;
        longest = std::max( longest, run );
    }
    return longest;
}

/// The peak of each millisecond of the sound, relative to full scale.
inline std::vector<double> MillisecondPeaks( const SCapturedSound& sound )
{
    const size_t window = size_t( sound.rateHz / 1000 );
    std::vector<double> peaks;
    for( size_t from = 0; window > 0 && from + window <= sound.samples.size(); from += window )
    {
        int peak = 0;
        for( size_t i = from; i < from + window; ++i )
            peak = std::max( peak, std::abs( int( sound.samples[ i ] ) ) );
        peaks.push_back( peak / 32768.0 );
    }
    return peaks;
}

/// The median of peaks[fromMs, toMs): the level of a usual millisecond there (0 when the
/// range holds none).
inline double UsualLevel( const std::vector<double>& peaks, size_t fromMs, size_t toMs )
{
    toMs = std::min( toMs, peaks.size() );
    if( fromMs >= toMs )
        return 0.0;
    std::vector<double> range( peaks.begin() + std::ptrdiff_t( fromMs ), peaks.begin() + std::ptrdiff_t( toMs ) );
    std::nth_element( range.begin(), range.begin() + std::ptrdiff_t( range.size() / 2 ), range.end() );
    return range[ range.size() / 2 ];
}

/// For every change between silence (below a tenth of full) and full level (above nine tenths
/// of full), the milliseconds spent between the two: 0 is a cut.
inline std::vector<int> RampLengthsMs( const std::vector<double>& peaks, double full )
{
    std::vector<int> ramps;
    int state = 0; // 0 unknown, -1 silent, 1 full
    size_t lastEdge = 0;
    for( size_t i = 0; i < peaks.size(); ++i )
    {
        const int now = peaks[ i ] < 0.1 * full ? -1 : peaks[ i ] > 0.9 * full ? 1 : 0;
        if( now == 0 )
            continue;
        if( state != 0 && now != state )
            ramps.push_back( int( i - lastEdge ) - 1 );
        state = now;
        lastEdge = i;
    }
    return ramps;
}

} // namespace testsupport

#endif
