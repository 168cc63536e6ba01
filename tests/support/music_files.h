#ifndef QUILLO_TESTS_SUPPORT_MUSIC_FILES_H
#define QUILLO_TESTS_SUPPORT_MUSIC_FILES_H

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "support/sound_bytes.h"
#include "tools/music/m4a_writer.h"

namespace testsupport {

constexpr int music_rate_hz = 44100;

/// seconds of a sine tone at hz, as mono samples at music_rate_hz.
inline std::vector<float> SineSamples( double hz, double seconds, float amplitude = 0.5f )
{
    std::vector<float> samples( static_cast<size_t>( seconds * music_rate_hz ) );
    for( size_t i = 0; i < samples.size(); ++i )
        samples[ i ] = amplitude * static_cast<float>( std::sin( 6.283185307179586 * hz * double( i ) / music_rate_hz ) );
    return samples;
}

/// Writes a mono AAC tone as an M4A file; true on success.
inline bool WriteSineM4a( const std::string& path, double hz, double seconds )
{
    std::string error;
    return tools::WriteM4a( path, SineSamples( hz, seconds ), music_rate_hz, 64000, error );
}

/// Writes a 16-bit mono PCM WAV file of a tone at music_rate_hz.
inline void WriteSineWav( const std::string& path, double hz, double seconds )
{
    Bytes pcm;
    for( float sample : SineSamples( hz, seconds ) )
        PutU16( pcm, static_cast<uint16_t>( static_cast<int16_t>( sample * 32767.0f ) ) );
    CWavLayout layout;
    layout.frequency = music_rate_hz;
    const Bytes wav = WavFile( pcm, layout );
    std::ofstream( path, std::ios::binary ).write( reinterpret_cast<const char*>( wav.data() ), std::streamsize( wav.size() ) );
}

} // namespace testsupport

#endif
