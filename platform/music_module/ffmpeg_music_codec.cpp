// The music codec over FFmpeg, built as the module the platform layer opens when music first
// plays (platform/music_codec.h): FFmpeg's libraries are loaded with it, not with the game.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <sys/stat.h>

#include "platform/music_codec.h"
#include "platform/music_module/ffmpeg_formats.h"

extern "C" {
#include <libavutil/intreadwrite.h>
}

namespace platform {

namespace {

// The FFmpeg demuxers of the containers that carry our formats (MPEG-4 audio, WAVE, CAF,
// AIFF, MP3, AAC and FLAC streams).
const char* const music_containers = "mov,mp4,m4a,3gp,3g2,mj2,wav,w64,caf,aiff,mp3,aac,flac";
// The largest music file read, and the most packet data kept from it: some six minutes of
// uncompressed 44.1 kHz 16-bit stereo.
const size_t max_music_file_bytes = size_t( 64 ) << 20;

// The skip counts a packet carries (frames to drop from its decoded start and end); 0 and 0
// when it carries none.
void SkipCounts( const AVPacket& packet, uint32_t& atStart, uint32_t& atEnd )
{
    size_t size = 0;
    const uint8_t* skip = av_packet_get_side_data( &packet, AV_PKT_DATA_SKIP_SAMPLES, &size );
    atStart = skip && size >= 8 ? AV_RL32( skip ) : 0;
    atEnd = skip && size >= 8 ? AV_RL32( skip + 4 ) : 0;
}

// The priming and padding the container names (an MPEG-4 edit list, a gapless tag), from the
// skip counts of the stream's packets, its sound's length and its packets' fixed frame count.
AudioFilePacketTableInfo SoundFrames( const AVStream& stream, const AudioStreamBasicDescription& format,
                                      uint64_t packets, uint64_t primingFrames, uint64_t paddingFrames )
{
    AudioFilePacketTableInfo frames;
    const int rate = static_cast<int>( format.mSampleRate );
    uint64_t valid = 0;
    if( stream.duration != AV_NOPTS_VALUE && stream.duration > 0 && rate > 0 )
        valid = static_cast<uint64_t>( av_rescale_q( stream.duration, stream.time_base, AVRational{ 1, rate } ) );
    // Packets of a fixed frame count say how much was padded after the sound, whether or not
    // the container flags the last packet.
    const uint64_t decoded = packets * format.mFramesPerPacket;
    if( format.mFramesPerPacket > 0 && valid > 0 && primingFrames + valid <= decoded )
        paddingFrames = decoded - primingFrames - valid;
    if( primingFrames == 0 && paddingFrames == 0 )
        return frames;
    if( decoded > 0 && primingFrames + paddingFrames >= decoded )
        return frames; // names no sound at all: trust none of it
    frames.mPrimingFrames = static_cast<int32_t>( std::min<uint64_t>( primingFrames, INT32_MAX ) );
    frames.mRemainderFrames = static_cast<int32_t>( std::min<uint64_t>( paddingFrames, INT32_MAX ) );
    frames.mNumberValidFrames = static_cast<int64_t>( valid );
    return frames;
}

// Decodes packets and converts what comes out to interleaved 16-bit samples of at most two
// channels, the shapes OpenAL plays.
class CFFmpegDecoder : public IMusicDecoder
{
public:
    explicit CFFmpegDecoder( CodecContextPtr decoder ) : myDecoder( std::move( decoder ) ) {}
    ~CFFmpegDecoder() override { av_channel_layout_uninit( &myResamplerInLayout ); }

    bool IsUsable() const { return myDecoder && myPacket && myFrame; }

    void Decode( const uint8_t* data, uint32_t size, const MusicSampleSink& sink ) override
    {
        if( av_new_packet( myPacket.get(), static_cast<int>( size ) ) < 0 )
            return;
        std::memcpy( myPacket->data, data, size );
        const int sent = avcodec_send_packet( myDecoder.get(), myPacket.get() );
        av_packet_unref( myPacket.get() );
        if( sent < 0 )
            return; // a damaged packet is skipped
        while( avcodec_receive_frame( myDecoder.get(), myFrame.get() ) >= 0 )
        {
            Convert( *myFrame, sink );
            av_frame_unref( myFrame.get() );
        }
    }

    void Flush() override { avcodec_flush_buffers( myDecoder.get() ); }

private:
    bool ResamplerFor( AVFrame& frame )
    {
        if( myResampler && myResamplerInFormat == frame.format && myResamplerInRate == frame.sample_rate &&
            av_channel_layout_compare( &myResamplerInLayout, &frame.ch_layout ) == 0 )
            return true;
        myResampler.reset();
        av_channel_layout_uninit( &myResamplerInLayout );
        AVChannelLayout outLayout{};
        av_channel_layout_default( &outLayout, std::min( frame.ch_layout.nb_channels, 2 ) );
        SwrContext* made = nullptr;
        const int result = swr_alloc_set_opts2( &made, &outLayout, AV_SAMPLE_FMT_S16, frame.sample_rate,
                                                &frame.ch_layout, static_cast<AVSampleFormat>( frame.format ),
                                                frame.sample_rate, 0, nullptr );
        ResamplerPtr resampler( made );
        av_channel_layout_uninit( &outLayout );
        if( result < 0 || swr_init( resampler.get() ) < 0 )
            return false;
        myResampler = std::move( resampler );
        av_channel_layout_copy( &myResamplerInLayout, &frame.ch_layout );
        myResamplerInFormat = frame.format;
        myResamplerInRate = frame.sample_rate;
        return true;
    }

    void Convert( AVFrame& frame, const MusicSampleSink& sink )
    {
        if( frame.nb_samples <= 0 || !ResamplerFor( frame ) )
            return;
        const int channels = std::min( frame.ch_layout.nb_channels, 2 );
        const int room = swr_get_out_samples( myResampler.get(), frame.nb_samples );
        if( room <= 0 )
            return;
        mySamples.resize( static_cast<size_t>( room ) * static_cast<size_t>( channels ) );
        uint8_t* out = reinterpret_cast<uint8_t*>( mySamples.data() );
        const int made = swr_convert( myResampler.get(), &out, room, const_cast<const uint8_t**>( frame.extended_data ),
                                      frame.nb_samples );
        sink( mySamples.data(), static_cast<size_t>( std::max( made, 0 ) ), channels, frame.sample_rate );
    }

    CodecContextPtr myDecoder;
    PacketPtr myPacket{ av_packet_alloc() };
    FramePtr myFrame{ av_frame_alloc() };
    ResamplerPtr myResampler;
    AVChannelLayout myResamplerInLayout{};
    int myResamplerInFormat = -1;
    int myResamplerInRate = 0;
    std::vector<int16_t> mySamples;
};

class CFFmpegMusicCodec : public IMusicCodec
{
public:
    CFFmpegMusicCodec() { SetUpFFmpeg(); }

    OSStatus ReadFile( const std::string& path, SMusicFileContents& contents ) override
    {
        // Only a regular file of a music file's size: a pipe would block the caller and a
        // device be read for ever.
        struct stat info{};
        if( stat( path.c_str(), &info ) != 0 || S_ISDIR( info.st_mode ) )
            return audio_err_file_not_found;
        if( !S_ISREG( info.st_mode ) || static_cast<unsigned long long>( info.st_size ) > max_music_file_bytes )
            return audio_err_unsupported_file;
        // Only the containers of the formats we play are tried: some of FFmpeg's other demuxers
        // unpack a whole compressed file while probing it.
        AVDictionary* options = nullptr;
        av_dict_set( &options, "format_whitelist", music_containers, 0 );
        AVFormatContext* opened = nullptr;
        const int openResult = avformat_open_input( &opened, path.c_str(), nullptr, &options );
        av_dict_free( &options );
        if( openResult < 0 )
            return openResult == AVERROR( ENOENT ) || openResult == AVERROR( EACCES ) ||
                           openResult == AVERROR( EISDIR )
                       ? audio_err_file_not_found
                       : audio_err_unsupported_file;
        FormatContextPtr container( opened );
        if( avformat_find_stream_info( container.get(), nullptr ) < 0 )
            return audio_err_unsupported_file;
        const int stream = av_find_best_stream( container.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0 );
        if( stream < 0 )
            return audio_err_unsupported_file;
        const AVCodecParameters& codec = *container->streams[ stream ]->codecpar;

        contents = SMusicFileContents();
        if( !FormatForCodec( codec, contents.format ) )
            return audio_err_unsupported_format;
        if( codec.extradata && codec.extradata_size > 0 )
            contents.cookie.assign( codec.extradata, codec.extradata + codec.extradata_size );
        if( codec.ch_layout.order == AV_CHANNEL_ORDER_NATIVE )
        {
            contents.hasLayout = true;
            contents.layout.mChannels = static_cast<uint32_t>( codec.ch_layout.nb_channels );
            contents.layout.mChannelMask = codec.ch_layout.u.mask;
        }

        const bool varyingPackets = contents.format.mBytesPerPacket == 0;
        PacketPtr packet( av_packet_alloc() );
        if( !packet )
            return audio_err_bad_file;
        int readResult = 0;
        uint64_t packets = 0;
        uint64_t priming = 0;
        uint64_t padding = 0;
        while( ( readResult = av_read_frame( container.get(), packet.get() ) ) >= 0 )
        {
            if( packet->stream_index == stream && packet->size > 0 )
            {
                uint32_t skipStart = 0;
                uint32_t skipEnd = 0;
                SkipCounts( *packet, skipStart, skipEnd );
                priming += skipStart;
                padding += skipEnd;
                ++packets;
                if( contents.data.size() + static_cast<size_t>( packet->size ) > max_music_file_bytes )
                    return audio_err_bad_file;
                if( varyingPackets )
                    contents.packets.push_back( { contents.data.size(), static_cast<uint32_t>( packet->size ) } );
                contents.data.insert( contents.data.end(), packet->data, packet->data + packet->size );
            }
            av_packet_unref( packet.get() );
        }
        if( readResult != AVERROR_EOF )
            return audio_err_bad_file;
        contents.frames = SoundFrames( *container->streams[ stream ], contents.format, packets, priming, padding );
        return 0;
    }

    bool CanDecode( const AudioStreamBasicDescription& format ) override
    {
        return CodecForFormat( format ) != AV_CODEC_ID_NONE;
    }

    std::unique_ptr<IMusicDecoder> NewDecoder( const AudioStreamBasicDescription& format,
                                               const AudioChannelLayout& layout,
                                               const std::vector<uint8_t>& cookie ) override
    {
        const AVCodec* codec = avcodec_find_decoder( CodecForFormat( format ) );
        CodecContextPtr decoder( codec ? avcodec_alloc_context3( codec ) : nullptr );
        if( !decoder )
            return nullptr;
        decoder->sample_rate = static_cast<int>( format.mSampleRate );
        const int channels = static_cast<int>( format.mChannelsPerFrame );
        if( layout.mChannels == format.mChannelsPerFrame && layout.mChannelMask != 0 )
            av_channel_layout_from_mask( &decoder->ch_layout, layout.mChannelMask );
        else
            av_channel_layout_default( &decoder->ch_layout, channels );
        decoder->block_align = static_cast<int>( format.mBytesPerFrame );
        if( !cookie.empty() )
        {
            decoder->extradata = static_cast<uint8_t*>( av_mallocz( cookie.size() + AV_INPUT_BUFFER_PADDING_SIZE ) );
            if( !decoder->extradata )
                return nullptr;
            std::memcpy( decoder->extradata, cookie.data(), cookie.size() );
            decoder->extradata_size = static_cast<int>( cookie.size() );
        }
        if( avcodec_open2( decoder.get(), codec, nullptr ) < 0 )
            return nullptr;
        auto made = std::make_unique<CFFmpegDecoder>( std::move( decoder ) );
        if( !made->IsUsable() )
            return nullptr;
        return made;
    }
};

} // namespace

} // namespace platform

extern "C" __attribute__( ( visibility( "default" ) ) ) platform::IMusicCodec* QuilloMusicCodec( int version )
{
    if( version != platform::music_codec_version )
        return nullptr;
    static platform::CFFmpegMusicCodec codec;
    return &codec;
}
