#ifndef QUILLO_TESTS_SUPPORT_MUSIC_FILES_H
#define QUILLO_TESTS_SUPPORT_MUSIC_FILES_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

/// Writes a 16-bit mono PCM WAV file of a tone.
inline void WriteSineWav( const std::string& path, double hz, double seconds )
{
    std::vector<int16_t> pcm;
    for( float sample : SineSamples( hz, seconds ) )
        pcm.push_back( static_cast<int16_t>( sample * 32767.0f ) );
    auto u32 = []( std::ofstream& out, uint32_t v ) { out.write( reinterpret_cast<const char*>( &v ), 4 ); };
    auto u16 = []( std::ofstream& out, uint16_t v ) { out.write( reinterpret_cast<const char*>( &v ), 2 ); };
    const uint32_t dataBytes = static_cast<uint32_t>( pcm.size() * 2 );
    std::ofstream out( path, std::ios::binary );
    out.write( "RIFF", 4 );
    u32( out, 36 + dataBytes );
    out.write( "WAVEfmt ", 8 );
    u32( out, 16 );
    u16( out, 1 );
    u16( out, 1 );
    u32( out, music_rate_hz );
    u32( out, music_rate_hz * 2 );
    u16( out, 2 );
    u16( out, 16 );
    out.write( "data", 4 );
    u32( out, dataBytes );
    out.write( reinterpret_cast<const char*>( pcm.data() ), dataBytes );
}

/// The first channel of a 16-bit PCM WAV file (plain or extensible format chunk).
struct SCapturedSound
{
    int rateHz = 0;
    int channels = 0;
    std::vector<int16_t> samples;
};

/// Reads a 16-bit WAV file such as OpenAL's wave writer makes; false when it is not one.
inline bool ReadCapturedWav( const std::string& path, SCapturedSound& sound )
{
    std::ifstream in( path, std::ios::binary );
    const std::vector<char> bytes( ( std::istreambuf_iterator<char>( in ) ), std::istreambuf_iterator<char>() );
    auto u32 = [ &bytes ]( size_t at ) {
        uint32_t v = 0;
        std::memcpy( &v, bytes.data() + at, 4 );
        return v;
    };
    auto u16 = [ &bytes ]( size_t at ) {
        uint16_t v = 0;
        std::memcpy( &v, bytes.data() + at, 2 );
        return v;
    };
    if( bytes.size() < 12 || std::memcmp( bytes.data(), "RIFF", 4 ) != 0 || std::memcmp( bytes.data() + 8, "WAVE", 4 ) != 0 )
        return false;
    int bits = 0;
    for( size_t at = 12; at + 8 <= bytes.size(); )
    {
        const uint32_t size = u32( at + 4 );
        const size_t body = at + 8;
        if( std::memcmp( bytes.data() + at, "fmt ", 4 ) == 0 && body + 16 <= bytes.size() )
        {
            sound.channels = u16( body + 2 );
            sound.rateHz = static_cast<int>( u32( body + 4 ) );
            bits = u16( body + 14 );
        }
        else if( std::memcmp( bytes.data() + at, "data", 4 ) == 0 )
        {
            if( bits != 16 || sound.channels <= 0 )
                return false;
            const size_t end = std::min<size_t>( bytes.size(), body + size );
            const size_t frameBytes = 2 * static_cast<size_t>( sound.channels );
            for( size_t frame = body; frame + frameBytes <= end; frame += frameBytes )
            {
                int16_t sample = 0;
                std::memcpy( &sample, bytes.data() + frame, 2 );
                sound.samples.push_back( sample );
            }
            return true;
        }
        at = body + size + ( size & 1 );
    }
    return false;
}

} // namespace testsupport

#endif
