/*
 * Wraps a music file that the music codec reads whole into memory, giving a packet view over it.
 * Open reads the contents, counts packets either from a constant packet size or from the codec's
 * packet spans, and rejects files with none; the getters then return those contents as they are,
 * and ReadPackets copies consecutive packets into a caller's buffer.
 */
#include "platform/audio_file.h"

#include <algorithm>
#include <cstring>

#include "platform/music_codec.h"

namespace platform {

// The whole stream is read once at open: music tracks are small, and reading a packet by its
// number is then a copy, whatever container the packets came from.
struct CAudioFile::Impl
{
    SMusicFileContents myContents;
    // Count fixed by Open: whole packets for constant-size formats, else one per span.
    uint64_t myPacketCount = 0;
    uint32_t myMaxPacketSize = 0;

    // A nonzero mBytesPerPacket means every packet has that size and no span table is used.
    bool ConstantPacketSize() const { return myContents.format.mBytesPerPacket != 0; }
};

CAudioFile::CAudioFile( std::unique_ptr<Impl> impl ) : myImpl( std::move( impl ) ) {}

CAudioFile::~CAudioFile() = default;

OSStatus CAudioFile::Open( const std::string& path, std::unique_ptr<CAudioFile>& file )
{
    IMusicCodec* codec = MusicCodec();
    if( !codec )
        return audio_err_no_decoder;
    auto impl = std::make_unique<Impl>();
    const OSStatus status = codec->ReadFile( path, impl->myContents );
    if( status != 0 )
        return status;

    SMusicFileContents& contents = impl->myContents;
    if( impl->ConstantPacketSize() )
    {
        // A partial frame at the end is no packet.
        impl->myPacketCount = contents.data.size() / contents.format.mBytesPerPacket;
        // Example: 4-byte packets in 10 bytes give 2 packets, and data is cut to 8.
        contents.data.resize( impl->myPacketCount * contents.format.mBytesPerPacket );
        impl->myMaxPacketSize = contents.format.mBytesPerPacket;
    }
    else
    {
        impl->myPacketCount = contents.packets.size();
        for( const SMusicPacketSpan& span : contents.packets )
            impl->myMaxPacketSize = std::max( impl->myMaxPacketSize, span.size );
    }
    if( impl->myPacketCount == 0 )
        return audio_err_unsupported_file;

    file.reset( new CAudioFile( std::move( impl ) ) );
    return 0;
}

const AudioStreamBasicDescription& CAudioFile::GetDataFormat() const
{
    return myImpl->myContents.format;
}

uint64_t CAudioFile::GetAudioDataByteCount() const
{
    return myImpl->myContents.data.size();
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
    return myImpl->myContents.cookie;
}

bool CAudioFile::GetChannelLayout( AudioChannelLayout& layout ) const
{
    // Without a layout the caller's layout is left untouched.
    if( myImpl->myContents.hasLayout )
        layout = myImpl->myContents.layout;
    return myImpl->myContents.hasLayout;
}

const AudioFilePacketTableInfo& CAudioFile::GetPacketTableInfo() const
{
    return myImpl->myContents.frames;
}

OSStatus CAudioFile::ReadPackets( int64_t startPacket, uint32_t& numPackets, void* out, uint32_t& numBytes,
                                  AudioStreamPacketDescription* descriptions ) const
{
    // numPackets and numBytes come in as the wanted count and buffer capacity and go out as what
    // was copied, so both start at 0 for every early return.
    const uint32_t wantedPackets = numPackets;
    const uint32_t capacity = numBytes;
    numPackets = 0;
    numBytes = 0;
    if( startPacket < 0 )
        return audio_err_invalid_packet;
    const uint64_t start = static_cast<uint64_t>( startPacket );
    // Reading at or past the end succeeds with nothing copied.
    if( start >= myImpl->myPacketCount )
        return 0;
    const uint64_t available = std::min<uint64_t>( wantedPackets, myImpl->myPacketCount - start );
    uint8_t* target = static_cast<uint8_t*>( out );

    if( myImpl->ConstantPacketSize() )
    {
        const uint32_t packetSize = myImpl->myContents.format.mBytesPerPacket;
        // Example: capacity 10, packets of 4, 5 available gives 2 packets and 8 bytes.
        numPackets = static_cast<uint32_t>( std::min<uint64_t>( available, capacity / packetSize ) );
        numBytes = numPackets * packetSize;
        if( numBytes > 0 )
            std::memcpy( target, myImpl->myContents.data.data() + start * packetSize, numBytes );
        return 0;
    }

    for( uint64_t i = 0; i < available; ++i )
    {
        const SMusicPacketSpan& span = myImpl->myContents.packets[ start + i ];
        // Stops at the first packet that does not fit whole; numBytes never exceeds capacity, so
        // the subtraction cannot wrap.
        if( span.size > capacity - numBytes )
            break;
        std::memcpy( target + numBytes, myImpl->myContents.data.data() + span.offset, span.size );
        if( descriptions )
        {
            // Offsets are relative to out, the packed copy, not the file data.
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
