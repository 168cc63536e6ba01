#ifndef QUILLO_TESTS_SUPPORT_SOUND_BYTES_H
#define QUILLO_TESTS_SUPPORT_SOUND_BYTES_H

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

/// The bytes of a test file.
using Bytes = std::vector<unsigned char>;

/// Appends the low 16 bits of value, little-endian.
inline void PutU16( Bytes& out, unsigned value )
{
    out.push_back( static_cast<unsigned char>( value & 0xFF ) );
    out.push_back( static_cast<unsigned char>( ( value >> 8 ) & 0xFF ) );
}

/// Appends value, little-endian.
inline void PutU32( Bytes& out, uint32_t value )
{
    PutU16( out, value & 0xFFFF );
    PutU16( out, value >> 16 );
}

/// Appends the four characters of a chunk tag ("RIFF", "fmt ").
inline void PutTag( Bytes& out, const char* tag )
{
    out.insert( out.end(), tag, tag + 4 );
}

/// How a test WAV file is laid out; every field can be bent to make a broken file.
struct CWavLayout
{
    unsigned audioFormat = 1;
    unsigned channels = 1;
    unsigned bits = 16;
    uint32_t frequency = 22050;
    uint32_t fmtBytes = 16;          // the size field; 18 adds a cbSize of 0, more pads with zeros
    int64_t fmtPadding = -1;         // -1: fmtBytes - 16 zero bytes after the 16 format bytes
    std::string chunkBetween;        // e.g. "LIST": a chunk between "fmt " and "data"
    int64_t dataSizeField = -1;      // -1: the real size of the samples
};

/// A RIFF/WAVE file around the given sample bytes.
inline Bytes WavFile( const Bytes& samples, const CWavLayout& layout = CWavLayout() )
{
    Bytes out;
    PutTag( out, "RIFF" );
    PutU32( out, 0 );   // filled below
    PutTag( out, "WAVE" );
    PutTag( out, "fmt " );
    PutU32( out, layout.fmtBytes );
    PutU16( out, layout.audioFormat );
    PutU16( out, layout.channels );
    PutU32( out, layout.frequency );
    const unsigned blockAlign = layout.channels * layout.bits / 8;
    PutU32( out, layout.frequency * blockAlign );
    PutU16( out, blockAlign );
    PutU16( out, layout.bits );
    const int64_t padding = layout.fmtPadding < 0 ? int64_t( layout.fmtBytes ) - 16 : layout.fmtPadding;
    out.insert( out.end(), size_t( std::max<int64_t>( padding, 0 ) ), 0 );
    if( !layout.chunkBetween.empty() )
    {
        PutTag( out, layout.chunkBetween.c_str() );
        PutU32( out, 4 );
        PutTag( out, "INFO" );
    }
    PutTag( out, "data" );
    PutU32( out, layout.dataSizeField < 0 ? uint32_t( samples.size() ) : uint32_t( layout.dataSizeField ) );
    out.insert( out.end(), samples.begin(), samples.end() );
    const uint32_t riffBytes = uint32_t( out.size() - 8 );
    for( int i = 0; i < 4; ++i )
        out[ 4 + i ] = static_cast<unsigned char>( riffBytes >> ( 8 * i ) );
    return out;
}

/// 16-bit mono samples of a sine tone: frames samples at the amplitude (0..1) and frequency.
inline Bytes SineSamples16( unsigned frames, double amplitude = 0.5, double hz = 440.0, double rate = 22050.0 )
{
    Bytes out;
    for( unsigned i = 0; i < frames; ++i )
    {
        const double value = amplitude * std::sin( 2.0 * M_PI * hz * i / rate );
        PutU16( out, static_cast<uint16_t>( static_cast<int16_t>( std::lround( value * 32767.0 ) ) ) );
    }
    return out;
}

/// Options of a gzip member: header flags and their fields, and a bent trailer.
struct CGzipLayout
{
    std::string name;        // FNAME when not empty
    std::string comment;     // FCOMMENT when not empty
    Bytes extra;             // FEXTRA when not empty
    bool headerCrc = false;  // FHCRC
    unsigned char moreFlags = 0;
    int64_t isizeField = -1; // -1: the real unpacked size
};

/// One gzip member packing data, laid out as asked.
inline Bytes GzipMember( const Bytes& data, const CGzipLayout& layout = CGzipLayout() )
{
    unsigned char flags = layout.moreFlags;
    flags |= layout.headerCrc ? 0x02 : 0;
    flags |= layout.extra.empty() ? 0 : 0x04;
    flags |= layout.name.empty() ? 0 : 0x08;
    flags |= layout.comment.empty() ? 0 : 0x10;
    Bytes out = { 0x1f, 0x8b, 8, flags, 0, 0, 0, 0, 0, 3 };
    if( !layout.extra.empty() )
    {
        PutU16( out, unsigned( layout.extra.size() ) );
        out.insert( out.end(), layout.extra.begin(), layout.extra.end() );
    }
    for( const std::string* text : { &layout.name, &layout.comment } )
    {
        if( text->empty() )
            continue;
        out.insert( out.end(), text->begin(), text->end() );
        out.push_back( 0 );
    }
    if( layout.headerCrc )
        PutU16( out, unsigned( crc32( 0, out.data(), uInt( out.size() ) ) & 0xFFFF ) );

    z_stream stream;
    std::memset( &stream, 0, sizeof( stream ) );
    deflateInit2( &stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY );
    Bytes packed( deflateBound( &stream, uLong( data.size() ) ) );
    stream.next_in = const_cast<Bytef*>( data.data() );
    stream.avail_in = uInt( data.size() );
    stream.next_out = packed.data();
    stream.avail_out = uInt( packed.size() );
    deflate( &stream, Z_FINISH );
    packed.resize( stream.total_out );
    deflateEnd( &stream );
    out.insert( out.end(), packed.begin(), packed.end() );

    PutU32( out, uint32_t( crc32( 0, data.data(), uInt( data.size() ) ) ) );
    PutU32( out, layout.isizeField < 0 ? uint32_t( data.size() ) : uint32_t( layout.isizeField ) );
    return out;
}

namespace detail {

template <class Sample>
double RootMeanSquare( const std::vector<Sample>& samples, size_t from, size_t to )
{
    to = std::min( to, samples.size() );
    if( from >= to )
        return 0.0;
    double sum = 0.0;
    for( size_t i = from; i < to; ++i )
        sum += double( samples[ i ] ) * samples[ i ];
    return std::sqrt( sum / double( to - from ) );
}

} // namespace detail

/// Root mean square of float samples in [from, to) (clamped to the samples).
inline double Rms( const std::vector<float>& samples, size_t from = 0, size_t to = size_t( -1 ) )
{
    return detail::RootMeanSquare( samples, from, to );
}

/// Root mean square of 16-bit samples in [from, to) (clamped to the samples), relative to
/// full scale: 0..1.
inline double Rms( const std::vector<int16_t>& samples, size_t from = 0, size_t to = size_t( -1 ) )
{
    return detail::RootMeanSquare( samples, from, to ) / 32768.0;
}

} // namespace testsupport

#endif
