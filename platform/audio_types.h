#ifndef PLATFORM_AUDIO_TYPES_H
#define PLATFORM_AUDIO_TYPES_H

#include <cstdint>

// Records shared by the audio file and audio queue stand-ins (platform/audio_file.h,
// platform/audio_queue.h). Statuses are 32-bit codes, 0 for success; four-character codes are
// packed big-end first, so FourCC("lpcm") reads as 'l','p','c','m' in a hex dump of the value.

namespace platform {

/// Status of an audio file or queue call: 0 on success, otherwise one of the codes below.
using OSStatus = int32_t;

/// Packs a four-character code into 32 bits, first character in the high byte.
constexpr uint32_t FourCC( const char ( &code )[ 5 ] )
{
    return ( uint32_t( uint8_t( code[ 0 ] ) ) << 24 ) | ( uint32_t( uint8_t( code[ 1 ] ) ) << 16 ) |
           ( uint32_t( uint8_t( code[ 2 ] ) ) << 8 ) | uint32_t( uint8_t( code[ 3 ] ) );
}

/// Format ids of the formats the stand-ins read and play.
constexpr uint32_t audio_format_linear_pcm = FourCC( "lpcm" );
constexpr uint32_t audio_format_aac = FourCC( "aac " );
constexpr uint32_t audio_format_mp3 = FourCC( ".mp3" );
constexpr uint32_t audio_format_flac = FourCC( "flac" );

/// Format flags of linear PCM.
constexpr uint32_t audio_flag_is_float = 0x1;
constexpr uint32_t audio_flag_is_big_endian = 0x2;
constexpr uint32_t audio_flag_is_signed_integer = 0x4;
constexpr uint32_t audio_flag_is_packed = 0x8;
constexpr uint32_t audio_flag_is_aligned_high = 0x10;
constexpr uint32_t audio_flag_is_non_interleaved = 0x20;
constexpr uint32_t audio_flag_are_all_clear = 0x80000000;

/// Error codes of the stand-ins.
constexpr OSStatus audio_err_file_not_found = -43;
constexpr OSStatus audio_err_unsupported_file = OSStatus( FourCC( "typ?" ) );
constexpr OSStatus audio_err_unsupported_format = OSStatus( FourCC( "fmt?" ) );
constexpr OSStatus audio_err_bad_file = OSStatus( FourCC( "dta?" ) );
constexpr OSStatus audio_err_invalid_packet = OSStatus( FourCC( "pck?" ) );
constexpr OSStatus audio_err_invalid_queue = -66671;
constexpr OSStatus audio_err_invalid_buffer = -66687;
constexpr OSStatus audio_err_no_device = -66681;
/// The music decoder could not be loaded (it says why in the log, once).
constexpr OSStatus audio_err_no_decoder = OSStatus( FourCC( "dec?" ) );

/// The data format of an audio file or queue. A field that does not apply (or varies from
/// packet to packet) is 0.
struct AudioStreamBasicDescription
{
    double mSampleRate = 0.0;       ///< frames per second
    uint32_t mFormatID = 0;         ///< audio_format_...
    uint32_t mFormatFlags = 0;      ///< audio_flag_... for linear PCM
    uint32_t mBytesPerPacket = 0;   ///< 0 when packets vary in size
    uint32_t mFramesPerPacket = 0;  ///< 1 for linear PCM, 1024 for AAC
    uint32_t mBytesPerFrame = 0;    ///< 0 for compressed formats
    uint32_t mChannelsPerFrame = 0;
    uint32_t mBitsPerChannel = 0;   ///< 0 for compressed formats
    uint32_t mReserved = 0;
};

/// Where one packet lies in a buffer of packets of varying size (16 bytes).
struct AudioStreamPacketDescription
{
    int64_t mStartOffset = 0;             ///< bytes from the buffer's start
    uint32_t mVariableFramesInPacket = 0; ///< 0 when the format fixes it
    uint32_t mDataByteSize = 0;
};

/// How many frames the packets of a file decode to that are not its sound: an encoder's
/// priming before it and its padding of the last packet after it.
struct AudioFilePacketTableInfo
{
    int64_t mNumberValidFrames = 0; ///< frames of sound; 0 when the file does not say
    int32_t mPrimingFrames = 0;     ///< frames decoded before the sound
    int32_t mRemainderFrames = 0;   ///< frames decoded after it
};

/// The channel order of a file: a channel count and a speaker mask (bit 0 front left,
/// bit 1 front right, bit 2 front centre, ... in the usual WAVE order).
struct AudioChannelLayout
{
    uint32_t mChannels = 0;
    uint64_t mChannelMask = 0;
};

} // namespace platform

#endif
