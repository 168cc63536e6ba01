// Makes the game's two background-music tracks: short plucked-note loops, encoded as M4A.
//   quillo_make_music [output folder]      (default: bundle/data/sfx)
// Each note ends in a short fade, so the last note has died away when the track loops.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "tools/music/m4a_writer.h"

namespace {

constexpr int sample_rate_hz = 44100;
constexpr int bit_rate = 40000;
constexpr double two_pi = 6.283185307179586;

// A note: MIDI number (0 = rest) and length in steps.
struct SNote
{
    int midi;
    int steps;
};

struct STrack
{
    const char* fileName;
    double stepSeconds;
    std::vector<SNote> melody;
    std::vector<SNote> bass;
};

double Frequency( int midi )
{
    return 440.0 * std::pow( 2.0, ( midi - 69 ) / 12.0 );
}

// Adds one plucked note: a quick attack, an exponential decay and a 10 ms fade at its end.
void AddNote( std::vector<float>& out, size_t start, size_t length, int midi, double level, double decaySeconds )
{
    const double frequency = Frequency( midi );
    const size_t fade = sample_rate_hz / 100;
    for( size_t i = 0; i < length && start + i < out.size(); ++i )
    {
        const double t = double( i ) / sample_rate_hz;
        double envelope = std::exp( -t / decaySeconds ) * std::min( 1.0, t / 0.005 );
        if( length - i < fade )
            envelope *= double( length - i ) / fade;
        const double wave = std::sin( two_pi * frequency * t ) + 0.3 * std::sin( two_pi * 2.0 * frequency * t );
        out[ start + i ] += static_cast<float>( level * envelope * wave );
    }
}

void AddVoice( std::vector<float>& out, const std::vector<SNote>& notes, double stepSeconds, double level,
               double decaySeconds )
{
    size_t at = 0;
    for( const SNote& note : notes )
    {
        const size_t length = static_cast<size_t>( note.steps * stepSeconds * sample_rate_hz );
        if( note.midi > 0 )
            AddNote( out, at, length, note.midi, level, decaySeconds );
        at += length;
    }
}

size_t Steps( const std::vector<SNote>& notes )
{
    size_t steps = 0;
    for( const SNote& note : notes )
        steps += static_cast<size_t>( note.steps );
    return steps;
}

const STrack tracks[] = {
    // A bright pentatonic tune in C, 32 eighth notes at 150 beats per minute.
    { "quillo_BGM1.m4a",
      0.2,
      { { 72, 1 }, { 76, 1 }, { 79, 1 }, { 76, 1 }, { 81, 2 }, { 79, 2 }, { 76, 1 }, { 74, 1 }, { 72, 1 },
        { 74, 1 }, { 76, 4 }, { 79, 1 }, { 81, 1 }, { 84, 1 }, { 81, 1 }, { 79, 2 }, { 76, 2 }, { 74, 1 },
        { 76, 1 }, { 74, 1 }, { 69, 1 }, { 72, 4 } },
      { { 48, 4 }, { 45, 4 }, { 43, 4 }, { 48, 4 }, { 41, 4 }, { 43, 4 }, { 45, 4 }, { 48, 4 } } },
    // A calmer tune in A minor, 32 steps of 0.25 s.
    { "quillo_BGM2.m4a",
      0.25,
      { { 69, 2 }, { 72, 1 }, { 76, 1 }, { 74, 2 }, { 72, 2 }, { 71, 2 }, { 72, 1 }, { 74, 1 }, { 76, 4 },
        { 77, 2 }, { 76, 1 }, { 74, 1 }, { 72, 2 }, { 71, 2 }, { 69, 2 }, { 71, 1 }, { 72, 1 }, { 69, 4 } },
      { { 45, 4 }, { 41, 4 }, { 43, 4 }, { 45, 4 }, { 38, 4 }, { 40, 4 }, { 41, 4 }, { 45, 4 } } },
};

} // namespace

int main( int argc, char** argv )
{
    av_log_set_level( AV_LOG_ERROR );
    const std::string folder = argc > 1 ? argv[ 1 ] : "bundle/data/sfx";
    for( const STrack& track : tracks )
    {
        const size_t steps = std::max( Steps( track.melody ), Steps( track.bass ) );
        std::vector<float> samples( static_cast<size_t>( steps * track.stepSeconds * sample_rate_hz ), 0.0f );
        AddVoice( samples, track.melody, track.stepSeconds, 0.35, 0.15 );
        AddVoice( samples, track.bass, track.stepSeconds, 0.3, 0.4 );

        const std::string path = folder + "/" + track.fileName;
        std::string error;
        if( !tools::WriteM4a( path, samples, sample_rate_hz, bit_rate, error ) )
        {
            std::fprintf( stderr, "[ERROR] \"%s\": %s\n", path.c_str(), error.c_str() );
            return 1;
        }
        std::printf( "wrote %s (%.1f s)\n", path.c_str(), double( samples.size() ) / sample_rate_hz );
    }
    return 0;
}
