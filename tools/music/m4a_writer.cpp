/*
 * Encodes mono float samples as AAC and stores them in an M4A file using FFmpeg's libavformat and
 * libavcodec. WriteM4a sets up the "ipod" muxer and a one-channel AAC encoder, opens the file and
 * writes the header. It then feeds the samples in frames of the encoder's size, and Drain moves
 * each packet the encoder has ready into the file. A null frame flushes the encoder's delayed
 * packets before the trailer is written. Each FFmpeg object is held by a unique_ptr with a
 * matching deleter, so every early return frees what was made so far.
 */
#include "tools/music/m4a_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <memory>

namespace tools {

namespace {

struct OutputCloser
{
    void operator()( AVFormatContext* context ) const
    {
        // pb stays null until avio_open succeeds, so a failure before that point frees the context
        // without trying to close a file.
        if( context->pb )
            avio_closep( &context->pb );
        avformat_free_context( context );
    }
};
struct CodecFreer
{
    void operator()( AVCodecContext* context ) const { avcodec_free_context( &context ); }
};
struct FrameFreer
{
    void operator()( AVFrame* frame ) const { av_frame_free( &frame ); }
};
struct PacketFreer
{
    void operator()( AVPacket* packet ) const { av_packet_free( &packet ); }
};

// Moves every packet the encoder has ready into the file; false on a write error.
bool Drain( AVCodecContext& encoder, AVFormatContext& output, AVStream& stream, AVPacket& packet )
{
    // The loop ends as soon as receive returns a negative code, for "needs more input" or "end of
    // stream" alike, so only a failed write makes Drain return false.
    while( avcodec_receive_packet( &encoder, &packet ) >= 0 )
    {
        // Packets carry encoder ticks of 1/sampleRateHz; the muxer may pick another stream time
        // base when the header is written, so every packet is converted.
        av_packet_rescale_ts( &packet, encoder.time_base, stream.time_base );
        packet.stream_index = stream.index;
        if( av_interleaved_write_frame( &output, &packet ) < 0 )
            return false;
    }
    return true;
}

} // namespace

bool WriteM4a( const std::string& path, const std::vector<float>& samples, int sampleRateHz, int bitRate,
               std::string& error )
{
    AVFormatContext* made = nullptr;
    // Each failure sets error and returns false through the comma expression.
    if( avformat_alloc_output_context2( &made, nullptr, "ipod", path.c_str() ) < 0 || !made )
        return error = "no M4A muxer", false;
    std::unique_ptr<AVFormatContext, OutputCloser> output( made );

    const AVCodec* codec = avcodec_find_encoder( AV_CODEC_ID_AAC );
    std::unique_ptr<AVCodecContext, CodecFreer> encoder( codec ? avcodec_alloc_context3( codec ) : nullptr );
    if( !encoder )
        return error = "no AAC encoder", false;
    // Planar float with one channel, so data[0] holds every sample of a frame, which is where the
    // copy below writes.
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder->sample_rate = sampleRateHz;
    encoder->bit_rate = bitRate;
    // With one tick per sample, a frame's pts is simply the index of its first sample.
    encoder->time_base = AVRational{ 1, sampleRateHz };
    av_channel_layout_default( &encoder->ch_layout, 1 );
    if( output->oformat->flags & AVFMT_GLOBALHEADER )
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if( avcodec_open2( encoder.get(), codec, nullptr ) < 0 )
        return error = "the AAC encoder refused the settings", false;

    AVStream* stream = avformat_new_stream( output.get(), nullptr );
    if( !stream || avcodec_parameters_from_context( stream->codecpar, encoder.get() ) < 0 )
        return error = "cannot add the audio stream", false;
    stream->time_base = encoder->time_base;
    if( avio_open( &output->pb, path.c_str(), AVIO_FLAG_WRITE ) < 0 )
        return error = "cannot write " + path, false;
    if( avformat_write_header( output.get(), nullptr ) < 0 )
        return error = "cannot write the M4A header", false;

    std::unique_ptr<AVFrame, FrameFreer> frame( av_frame_alloc() );
    std::unique_ptr<AVPacket, PacketFreer> packet( av_packet_alloc() );
    if( !frame || !packet )
        return error = "out of memory", false;
    // avcodec_open2 has set frame_size. For 1024 and 44100 samples there are 43 full frames and a
    // last frame of 68 samples, since 44100 - 43 * 1024 = 68.
    const size_t frameSize = static_cast<size_t>( encoder->frame_size );
    for( size_t start = 0; start < samples.size(); start += frameSize )
    {
        const size_t count = std::min( frameSize, samples.size() - start );
        frame->nb_samples = static_cast<int>( count );
        frame->format = encoder->sample_fmt;
        frame->sample_rate = sampleRateHz;
        av_channel_layout_copy( &frame->ch_layout, &encoder->ch_layout );
        // The buffer is allocated anew for each frame because av_frame_unref below releases it
        // along with the channel layout.
        if( av_frame_get_buffer( frame.get(), 0 ) < 0 )
            return error = "out of memory", false;
        std::copy( samples.begin() + static_cast<std::ptrdiff_t>( start ),
                   samples.begin() + static_cast<std::ptrdiff_t>( start + count ),
                   reinterpret_cast<float*>( frame->data[ 0 ] ) );
        frame->pts = static_cast<int64_t>( start );
        const bool sent = avcodec_send_frame( encoder.get(), frame.get() ) >= 0;
        av_frame_unref( frame.get() );
        if( !sent || !Drain( *encoder, *output, *stream, *packet ) )
            return error = "encoding failed", false;
    }
    // Sending a null frame tells the encoder the input has ended, and this last Drain collects the
    // packets it was still holding.
    if( avcodec_send_frame( encoder.get(), nullptr ) < 0 || !Drain( *encoder, *output, *stream, *packet ) )
        return error = "encoding failed", false;
    if( av_write_trailer( output.get() ) < 0 )
        return error = "cannot finish " + path, false;
    return true;
}

} // namespace tools
