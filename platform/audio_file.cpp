#include "platform/audio_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/ffmpeg_formats.h"

namespace platform {

namespace {

// Where one packet of varying size lies in the file's packet bytes.
struct SPacketSpan
{
    uint64_t offset;
    uint32_t size;
};

} // namespace

// The whole stream is read once at open: music tracks are small, and reading a packet by its
// number is then a copy, whatever container the packets came from.
struct CAudioFile::Impl
{
    AudioStreamBasicDescription myFormat;
    std::vector<uint8_t> myData;          // every packet, back to back
    std::vector<SPacketSpan> myPackets;   // packets of varying size; empty for linear PCM
    uint64_t myPacketCount = 0;
    uint32_t myMaxPacketSize = 0;
    std::vector<uint8_t> myCookie;
    AudioChannelLayout myLayout;
    bool myHasLayout = false;

    bool ConstantPacketSize() const { return myFormat.mBytesPerPacket != 0; }
};

CAudioFile::CAudioFile( std::unique_ptr<Impl> impl ) : myImpl( std::move( impl ) ) {}

CAudioFile::~CAudioFile() = default;

OSStatus CAudioFile::Open( const std::string& path, std::unique_ptr<CAudioFile>& file )
{
    SetUpFFmpeg();
    AVFormatContext* opened = nullptr;
    const int openResult = avformat_open_input( &opened, path.c_str(), nullptr, nullptr );
    if( openResult < 0 )
        return openResult == AVERROR( ENOENT ) || openResult == AVERROR( EACCES ) || openResult == AVERROR( EISDIR )
                   ? audio_err_file_not_found
                   : audio_err_unsupported_file;
    FormatContextPtr container( opened );
    if( avformat_find_stream_info( container.get(), nullptr ) < 0 )
        return audio_err_unsupported_file;
    const int stream = av_find_best_stream( container.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0 );
    if( stream < 0 )
        return audio_err_unsupported_file;
    const AVCodecParameters& codec = *container->streams[ stream ]->codecpar;

    auto impl = std::make_unique<Impl>();
    if( !FormatForCodec( codec, impl->myFormat ) )
        return audio_err_unsupported_format;
    if( codec.extradata && codec.extradata_size > 0 )
        impl->myCookie.assign( codec.extradata, codec.extradata + codec.extradata_size );
    if( codec.ch_layout.order == AV_CHANNEL_ORDER_NATIVE )
    {
        impl->myHasLayout = true;
        impl->myLayout.mChannels = static_cast<uint32_t>( codec.ch_layout.nb_channels );
        impl->myLayout.mChannelMask = codec.ch_layout.u.mask;
    }

    PacketPtr packet( av_packet_alloc() );
    if( !packet )
        return audio_err_bad_file;
    int readResult = 0;
    while( ( readResult = av_read_frame( container.get(), packet.get() ) ) >= 0 )
    {
        if( packet->stream_index == stream && packet->size > 0 )
        {
            if( !impl->ConstantPacketSize() )
            {
                impl->myPackets.push_back( { impl->myData.size(), static_cast<uint32_t>( packet->size ) } );
                impl->myMaxPacketSize = std::max( impl->myMaxPacketSize, static_cast<uint32_t>( packet->size ) );
            }
            impl->myData.insert( impl->myData.end(), packet->data, packet->data + packet->size );
        }
        av_packet_unref( packet.get() );
    }
    if( readResult != AVERROR_EOF )
        return audio_err_bad_file;

    if( impl->ConstantPacketSize() )
    {
        // A partial frame at the end is no packet.
        impl->myPacketCount = impl->myData.size() / impl->myFormat.mBytesPerPacket;
        impl->myData.resize( impl->myPacketCount * impl->myFormat.mBytesPerPacket );
        impl->myMaxPacketSize = impl->myFormat.mBytesPerPacket;
    }
    else
        impl->myPacketCount = impl->myPackets.size();
    if( impl->myPacketCount == 0 )
        return audio_err_unsupported_file;

    file.reset( new CAudioFile( std::move( impl ) ) );
    return 0;
}

const AudioStreamBasicDescription& CAudioFile::GetDataFormat() const
{
    return myImpl->myFormat;
}

uint64_t CAudioFile::GetAudioDataByteCount() const
{
    return myImpl->myData.size();
}

uint64_t CAudioFile::GetAudioDataPacketCount() const
{
    return myImpl->myPacketCount;
}

uint32_t CAudioFile::GetPacketSizeUpperBound() const
{
    return myImpl->myMaxPacketSize;
}

const std::vector<uint8_t>& CAudioFile::GetMagicCookie() const
{
    return myImpl->myCookie;
}

bool CAudioFile::GetChannelLayout( AudioChannelLayout& layout ) const
{
    if( myImpl->myHasLayout )
        layout = myImpl->myLayout;
    return myImpl->myHasLayout;
}

OSStatus CAudioFile::ReadPackets( int64_t startPacket, uint32_t& numPackets, void* out, uint32_t& numBytes,
                                  AudioStreamPacketDescription* descriptions ) const
{
    const uint32_t wantedPackets = numPackets;
    const uint32_t capacity = numBytes;
    numPackets = 0;
    numBytes = 0;
    if( startPacket < 0 )
        return audio_err_invalid_packet;
    const uint64_t start = static_cast<uint64_t>( startPacket );
    if( start >= myImpl->myPacketCount )
        return 0;
    const uint64_t available = std::min<uint64_t>( wantedPackets, myImpl->myPacketCount - start );
    uint8_t* target = static_cast<uint8_t*>( out );

    if( myImpl->ConstantPacketSize() )
    {
        const uint32_t packetSize = myImpl->myFormat.mBytesPerPacket;
        numPackets = static_cast<uint32_t>( std::min<uint64_t>( available, capacity / packetSize ) );
        numBytes = numPackets * packetSize;
        if( numBytes > 0 )
            std::memcpy( target, myImpl->myData.data() + start * packetSize, numBytes );
        return 0;
    }

    for( uint64_t i = 0; i < available; ++i )
    {
        const SPacketSpan& span = myImpl->myPackets[ start + i ];
        if( span.size > capacity - numBytes )
            break;
        std::memcpy( target + numBytes, myImpl->myData.data() + span.offset, span.size );
        if( descriptions )
        {
            descriptions[ numPackets ].mStartOffset = numBytes;
            descriptions[ numPackets ].mVariableFramesInPacket = 0;
            descriptions[ numPackets ].mDataByteSize = span.size;
        }
        numBytes += span.size;
        ++numPackets;
    }
    return 0;
}

} // namespace platform
