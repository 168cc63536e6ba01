#ifndef PLATFORM_MUSIC_MODULE_FFMPEG_FORMATS_H
#define PLATFORM_MUSIC_MODULE_FFMPEG_FORMATS_H

// Inside the music module only: how the music codec names FFmpeg's codecs as formats and
// back, and the owners of FFmpeg's handles.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <memory>

#include "platform/audio_types.h"

namespace platform {

/// The most FFmpeg may allocate at once, in bytes: far above what a music file of ours needs,
/// far below what a crafted file's sizes can ask the demuxer for.
constexpr size_t max_ffmpeg_allocation_bytes = 64u * 1024u * 1024u;

/// Sets FFmpeg up once for the process before its first use: its own console messages down
/// to fatal ones (our callers log what failed), and no single allocation above
/// max_ffmpeg_allocation_bytes, so that a hostile file fails at once instead of asking for
/// gigabytes.
void SetUpFFmpeg();

/// The format of a stream FFmpeg describes; false when the codec has no format of ours.
bool FormatForCodec( const AVCodecParameters& codec, AudioStreamBasicDescription& format );

/// The decoder that plays a format; AV_CODEC_ID_NONE when there is none.
AVCodecID CodecForFormat( const AudioStreamBasicDescription& format );

struct FormatContextCloser
{
    void operator()( AVFormatContext* context ) const { avformat_close_input( &context ); }
};
struct CodecContextFreer
{
    void operator()( AVCodecContext* context ) const { avcodec_free_context( &context ); }
};
struct PacketFreer
{
    void operator()( AVPacket* packet ) const { av_packet_free( &packet ); }
};
struct FrameFreer
{
    void operator()( AVFrame* frame ) const { av_frame_free( &frame ); }
};
struct ResamplerFreer
{
    void operator()( SwrContext* context ) const { swr_free( &context ); }
};

using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextCloser>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerFreer>;

} // namespace platform

#endif
