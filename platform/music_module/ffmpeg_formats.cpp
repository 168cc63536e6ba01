/*
 * Translates between FFmpeg's codec IDs and the game's AudioStreamBasicDescription formats through
 * two tables: one for linear PCM, keyed by sample size, float and byte order, and one for
 * compressed formats, keyed by format ID. FormatForCodec walks the PCM table first and then the
 * compressed one, while CodecForFormat goes the other way. SetUpFFmpeg applies FFmpeg's
 * process-wide settings once.
 */
#include "platform/music_module/ffmpeg_formats.h"

#include <mutex>

namespace platform {

namespace {

// Linear PCM as FFmpeg names it: one codec per sample type and byte order.
struct SPcmCodec
{
    AVCodecID codec;
    uint32_t bits;
    uint32_t flags;
};

// CodecForFormat matches rows on bits, the float flag and the big-endian flag only, so no two rows
// may share those three. The signed flag is never compared.
const SPcmCodec pcm_codecs[] = {
    { AV_CODEC_ID_PCM_U8, 8, audio_flag_is_packed },
    { AV_CODEC_ID_PCM_S16LE, 16, audio_flag_is_signed_integer | audio_flag_is_packed },
    { AV_CODEC_ID_PCM_S16BE, 16, audio_flag_is_signed_integer | audio_flag_is_packed | audio_flag_is_big_endian },
    { AV_CODEC_ID_PCM_S24LE, 24, audio_flag_is_signed_integer | audio_flag_is_packed },
    { AV_CODEC_ID_PCM_S24BE, 24, audio_flag_is_signed_integer | audio_flag_is_packed | audio_flag_is_big_endian },
    { AV_CODEC_ID_PCM_S32LE, 32, audio_flag_is_signed_integer | audio_flag_is_packed },
    { AV_CODEC_ID_PCM_S32BE, 32, audio_flag_is_signed_integer | audio_flag_is_packed | audio_flag_is_big_endian },
    { AV_CODEC_ID_PCM_F32LE, 32, audio_flag_is_float | audio_flag_is_packed },
    { AV_CODEC_ID_PCM_F32BE, 32, audio_flag_is_float | audio_flag_is_packed | audio_flag_is_big_endian },
    { AV_CODEC_ID_PCM_F64LE, 64, audio_flag_is_float | audio_flag_is_packed },
};

// Compressed formats: packets of varying size, a fixed frame count per packet when known.
struct SCompressedCodec
{
    AVCodecID codec;
    uint32_t formatId;
    // Used only when FFmpeg reports no frame_size. FLAC's 0 means no fixed count, and SoundFrames
    // then derives no padding.
    uint32_t defaultFramesPerPacket;
};

// A format ID absent here, or a PCM shape absent above, has no FFmpeg decoder and no format of
// ours.
const SCompressedCodec compressed_codecs[] = {
    { AV_CODEC_ID_AAC, audio_format_aac, 1024 },
    { AV_CODEC_ID_MP3, audio_format_mp3, 1152 },
    { AV_CODEC_ID_FLAC, audio_format_flac, 0 },
};

} // namespace

void SetUpFFmpeg()
{
    static std::once_flag once;
    // call_once lets concurrent first callers wait for one setup; later calls return at once.
    std::call_once( once, [] {
        av_log_set_level( AV_LOG_FATAL );
        av_max_alloc( max_ffmpeg_allocation_bytes );
    } );
}

bool FormatForCodec( const AVCodecParameters& codec, AudioStreamBasicDescription& format )
{
    // Rate and channels are filled before the check, so on any false return the caller still sees
    // them, with no format ID.
    format = AudioStreamBasicDescription();
    format.mSampleRate = codec.sample_rate;
    format.mChannelsPerFrame = static_cast<uint32_t>( codec.ch_layout.nb_channels );
    if( codec.sample_rate <= 0 || codec.ch_layout.nb_channels <= 0 )
        return false;

    for( const SPcmCodec& pcm : pcm_codecs )
        if( pcm.codec == codec.codec_id )
        {
            format.mFormatID = audio_format_linear_pcm;
            format.mFormatFlags = pcm.flags;
            format.mBitsPerChannel = pcm.bits;
            // For example, 24-bit stereo gives 24/8*2 = 6 bytes a frame, and one frame is one
            // packet.
            format.mBytesPerFrame = pcm.bits / 8 * format.mChannelsPerFrame;
            format.mBytesPerPacket = format.mBytesPerFrame;
            format.mFramesPerPacket = 1;
            return true;
        }
    for( const SCompressedCodec& compressed : compressed_codecs )
        if( compressed.codec == codec.codec_id )
        {
            // mBytesPerPacket stays 0, which ReadFile takes to mean packets of varying size.
            format.mFormatID = compressed.formatId;
            format.mFramesPerPacket =
                codec.frame_size > 0 ? static_cast<uint32_t>( codec.frame_size ) : compressed.defaultFramesPerPacket;
            return true;
        }
    return false;
}

AVCodecID CodecForFormat( const AudioStreamBasicDescription& format )
{
    if( format.mFormatID == audio_format_linear_pcm )
    {
        // 8-bit samples have no byte order; wider integers are signed.
        const bool isFloat = ( format.mFormatFlags & audio_flag_is_float ) != 0;
        // An 8-bit format with the big-endian flag set still matches the unsigned 8-bit row, which
        // has no byte order.
        const bool bigEndian = format.mBitsPerChannel > 8 && ( format.mFormatFlags & audio_flag_is_big_endian ) != 0;
        for( const SPcmCodec& pcm : pcm_codecs )
            if( pcm.bits == format.mBitsPerChannel && ( ( pcm.flags & audio_flag_is_float ) != 0 ) == isFloat &&
                ( ( pcm.flags & audio_flag_is_big_endian ) != 0 ) == bigEndian )
                return pcm.codec;
        // For example, 64-bit big-endian float has no row and gets none.
        return AV_CODEC_ID_NONE;
    }
    // Only the format ID is compared; rate and channels are not checked here.
    for( const SCompressedCodec& compressed : compressed_codecs )
        if( compressed.formatId == format.mFormatID )
            return compressed.codec;
    return AV_CODEC_ID_NONE;
}

} // namespace platform
