/*
 * Parses one in-memory RIFF/WAVE image into an MqWavData. Both init calls build an object and run
 * Parse, which resets every field, then walks the fixed header, the format chunk and the data
 * chunk that must follow it directly, and copies the samples out. Each check stops at the first
 * problem and leaves its code in mError, with format 0 and no samples. MqWavErrorText turns those
 * codes into text for log lines.
 */
#include "mq/mq_wav_data.h"

#include <cstdint>
#include <cstring>

namespace {

// Offsets of the canonical header: RIFF header, "fmt " chunk header, 16 format bytes.
const size_t riff_header_bytes = 12;
const size_t fmt_chunk_at = 12;
const size_t fmt_body_at = 20;
const size_t plain_fmt_bytes = 16;
const size_t chunk_header_bytes = 8;

// Compares four bytes at at; each caller first checks that they lie within bytes.
bool HasTag( const MqBytes& bytes, size_t at, const char* tag )
{
    return std::memcmp( bytes.data() + at, tag, 4 ) == 0;
}

} // namespace

std::unique_ptr<MqWavData> MqWavData::initWithData( const MqBytes* data )
{
    std::unique_ptr<MqWavData> wav( new MqWavData );
    wav->Parse( data );
    return wav;
}

std::unique_ptr<MqWavData> MqWavData::initWithFilePath( const char* path )
{
    MqBytes bytes;
    if( MqReadFileBytes( path, bytes ) )
        return initWithData( &bytes );
    // A read failure still returns an object, so callers test isError rather than null.
    std::unique_ptr<MqWavData> wav( new MqWavData );
    wav->mError = error_cannot_open;
    return wav;
}

void MqWavData::Parse( const MqBytes* data )
{
    // Every field is cleared first, so a failed parse leaves no samples or format behind from an
    // earlier one.
    mError = error_none;
    mData.clear();
    mFormat = 0;
    mSize = 0;
    mFrequency = 0;
    if( !data )
    {
        mError = error_no_data;
        return;
    }
    const MqBytes& bytes = *data;
    if( bytes.size() < riff_header_bytes || !HasTag( bytes, 0, "RIFF" ) || !HasTag( bytes, 8, "WAVE" ) )
    {
        mError = error_layout;
        return;
    }
    // 36 bytes cover the header and the 16 format bytes read below, up to the bit depth at offsets
    // 34 and 35.
    if( bytes.size() < fmt_body_at + plain_fmt_bytes || !HasTag( bytes, fmt_chunk_at, "fmt " ) )
    {
        mError = error_layout;
        return;
    }
    // A longer format chunk (18 bytes with cbSize, 40 for the extensible form) pushes the data
    // chunk back; no pad byte is skipped and no other chunk may come in between.
    const uint64_t fmtBytes = MqReadU32( bytes, fmt_chunk_at + 4 );
    if( MqReadU16( bytes, fmt_body_at ) != 1 )
    {
        mError = error_not_pcm;
        return;
    }
    const uint16_t channels = MqReadU16( bytes, fmt_body_at + 2 );
    const uint16_t bits = MqReadU16( bytes, fmt_body_at + 14 );
    if( channels == 1 && bits == 8 )
        mFormat = format_mono8;
    else if( channels == 1 && bits == 16 )
        mFormat = format_mono16;
    else if( channels == 2 && bits == 8 )
        mFormat = format_stereo8;
    else if( channels == 2 && bits == 16 )
        mFormat = format_stereo16;
    else
    {
        mError = error_sample_format;
        return;
    }
    const uint32_t frequency = MqReadU32( bytes, fmt_body_at + 4 );

    // A declared format size of 16 or less puts the data chunk at 36; a size of 18 puts it at 38,
    // with samples from 46. The sums are 64-bit, so a huge declared size cannot wrap.
    const uint64_t dataAt = fmtBytes > plain_fmt_bytes ? fmt_body_at + fmtBytes : fmt_body_at + plain_fmt_bytes;
    // The 8 bytes tested cover the tag and its size field; the format was already set above, so it
    // is cleared again here.
    if( dataAt + chunk_header_bytes > bytes.size() || !HasTag( bytes, size_t( dataAt ), "data" ) )
    {
        mFormat = 0;
        mError = error_layout;
        return;
    }
    const uint64_t sampleBytes = MqReadU32( bytes, size_t( dataAt + 4 ) );
    const uint64_t samplesAt = dataAt + chunk_header_bytes;
    // The whole declared sample length must lie within the bytes; a short file is refused, not
    // trimmed.
    if( samplesAt + sampleBytes > bytes.size() )
    {
        mFormat = 0;
        mError = error_layout;
        return;
    }
    mFrequency = frequency;
    mSize = uint32_t( sampleBytes );
    mData.assign( bytes.begin() + ptrdiff_t( samplesAt ), bytes.begin() + ptrdiff_t( samplesAt + sampleBytes ) );
}

const char* MqWavErrorText( int error )
{
    switch( error )
    {
    case MqWavData::error_none:
        return "no error";
    case MqWavData::error_cannot_open:
        return "the file cannot be read";
    case MqWavData::error_no_data:
        return "there is no data";
    case MqWavData::error_not_pcm:
        return "the samples are not PCM";
    case MqWavData::error_layout:
        return "it is not a RIFF/WAVE file with a \"fmt \" chunk followed directly by a \"data\" chunk";
    case MqWavData::error_sample_format:
        return "only 8- or 16-bit mono or stereo samples are played";
    }
    // A code outside the enum, such as 2, falls through to here.
    return "unknown error";
}
