/*
 * Streams a play list of audio files through one output audio queue, moving from file to file and
 * wrapping to the first. LoadTrack opens files; for the first file of a list, SetupQueue builds
 * the queue and SetupBuffers allocates its buffers and fills each one by calling QueueCallback
 * directly. After that the queue hands each played buffer back through QueueCallbackProc, which
 * holds BackgroundMusicMutex and checks that the manager is live and the queue is still its own.
 * QueueCallback then refills the buffer, and at the end of a file it uses CompareFiles to choose
 * how the next file reuses the queue, its buffers, or a new queue that QueueStoppedProc builds
 * once the old one stops. Failures are logged through Report.
 */
#include "mq/background_track_mgr.h"

#include <algorithm>
#include <limits>
#include <set>
#include <string>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"

using platform::AudioQueueBuffer;
using platform::AudioStreamBasicDescription;
using platform::CAudioFile;
using platform::CAudioQueue;
using platform::OSStatus;

namespace {

// Managers alive now: a callback whose manager has gone (or whose queue was replaced) is
// dropped rather than run on a dead object.
std::set<const BackgroundTrackMgr*>& LiveManagers()
{
    // Allocated and never deleted, so a callback that runs while statics are being destroyed still
    // finds a valid set.
    static auto* managers = new std::set<const BackgroundTrackMgr*>;
    return *managers;
}

// What a status of the music reader or the audio queue means, for a log line.
std::string StatusText( OSStatus status )
{
    // Any status not listed here is logged as its plain number.
    switch( status )
    {
    case platform::audio_err_file_not_found:
        return "the file is missing or may not be read";
    case platform::audio_err_unsupported_file:
        return "it holds no sound the music decoder reads";
    case platform::audio_err_unsupported_format:
        return "its sound is in a format the music decoder cannot play";
    case platform::audio_err_bad_file:
        return "its sound data is damaged";
    case platform::audio_err_invalid_packet:
        return "a packet of its sound is damaged";
    case platform::audio_err_invalid_queue:
    case platform::audio_err_invalid_buffer:
        return "the sound queue is not usable";
    case platform::audio_err_no_device:
        return "no sound device could be opened";
    default:
        return "status " + std::to_string( static_cast<int>( status ) );
    }
}

// With a path, the quoted file name goes between what and the reason. With an empty path it is
// left out.
void Report( const char* what, OSStatus status, const std::string& path = std::string() )
{
    // A missing music decoder has said so once already; nothing is wrong with the file.
    if( status == platform::audio_err_no_decoder )
        return;
    const std::string why = StatusText( status );
    if( path.empty() )
        ceng::CLog::GetSingletonPtr()->Write( "%s %s: %s\n", ceng::error_prefix, what, why.c_str() );
    else
        ceng::CLog::GetSingletonPtr()->Write( "%s %s %s: %s\n", ceng::error_prefix, what,
                                              ceng::QuotedFileName( path ).c_str(), why.c_str() );
}

// A format with no fixed bytes or frames per packet needs packet descriptions for each read and
// enqueue, which is why SetupBuffers sizes myPacketDescs.
bool VaryingPackets( const AudioStreamBasicDescription& format )
{
    return format.mBytesPerPacket == 0 || format.mFramesPerPacket == 0;
}

// Saturates instead of truncating: 5,000,000,000 becomes 4,294,967,295, not the low 32 bits.
uint32_t ClampToUint32( uint64_t value )
{
    return static_cast<uint32_t>( std::min<uint64_t>( value, std::numeric_limits<uint32_t>::max() ) );
}

} // namespace

// Never destroyed: music may still be torn down by static destructors at exit.
std::recursive_mutex& BackgroundMusicMutex()
{
    static auto* mutex = new std::recursive_mutex;
    return *mutex;
}

// Registering under the mutex lets the static callbacks accept this manager from now on.
BackgroundTrackMgr::BackgroundTrackMgr( float masterGain ) : myMasterGain( masterGain )
{
    std::lock_guard<std::recursive_mutex> lock( BackgroundMusicMutex() );
    LiveManagers().insert( this );
}

// Erasing first means any callback that waits on the mutex during teardown finds the manager gone
// and does nothing.
BackgroundTrackMgr::~BackgroundTrackMgr()
{
    std::lock_guard<std::recursive_mutex> lock( BackgroundMusicMutex() );
    LiveManagers().erase( this );
    myQueue.reset();
}

// Example: 44100 Hz, 1024 frames per packet and a 1500-byte largest packet give 44100/1024*0.5 ≈
// 21.53 packets, or 32299 bytes. That lies within 16384..65536, so packetsPerRead is 32299/1500 =
// 21.
void BackgroundTrackMgr::SizeBuffers( const AudioStreamBasicDescription& format, uint32_t maxPacketSize,
                                      uint32_t& bufferSize, uint32_t& packetsPerRead )
{
    if( format.mFramesPerPacket != 0 )
    {
        const double packetsForTime = format.mSampleRate / format.mFramesPerPacket * buffer_seconds;
        bufferSize = ClampToUint32( static_cast<uint64_t>( maxPacketSize * packetsForTime ) );
    }
    else
        bufferSize = std::max( maxPacketSize, max_buffer_size );

    // The cap applies only when a packet is smaller than the buffer. A 100000-byte packet with no
    // frame count keeps a 100000-byte buffer.
    if( bufferSize > max_buffer_size && maxPacketSize < bufferSize )
        bufferSize = max_buffer_size;
    if( bufferSize < min_buffer_size )
        bufferSize = min_buffer_size;
    // The clamp above may cut below one packet; a buffer always holds at least one.
    bufferSize = std::max( bufferSize, maxPacketSize );
    // A file without packets has no packet size: read nothing rather than divide by zero.
    packetsPerRead = maxPacketSize ? bufferSize / maxPacketSize : 0;
}

// A zero in either side's numeric field matches anything. For example, a sample rate of 0 matches
// 48000.
bool BackgroundTrackMgr::FormatIsEqual( const AudioStreamBasicDescription& a, const AudioStreamBasicDescription& b )
{
    auto same = []( auto x, auto y ) { return x == y || x == 0 || y == 0; };
    if( !same( a.mSampleRate, b.mSampleRate ) || !same( a.mFormatID, b.mFormatID ) ||
        !same( a.mBytesPerPacket, b.mBytesPerPacket ) || !same( a.mFramesPerPacket, b.mFramesPerPacket ) ||
        !same( a.mBytesPerFrame, b.mBytesPerFrame ) || !same( a.mChannelsPerFrame, b.mChannelsPerFrame ) ||
        !same( a.mBitsPerChannel, b.mBitsPerChannel ) )
        return false;
    // When either side gives no format ID or no flags, the flags are not compared.
    if( a.mFormatID == 0 || b.mFormatID == 0 || a.mFormatFlags == 0 || b.mFormatFlags == 0 )
        return true;

    uint32_t flagsA = a.mFormatFlags;
    uint32_t flagsB = b.mFormatFlags;
    // For linear PCM, flag bits that do not change how samples play are cleared on both sides
    // before the final comparison.
    if( a.mFormatID == platform::audio_format_linear_pcm )
    {
        flagsA &= ~platform::audio_flag_are_all_clear;
        flagsB &= ~platform::audio_flag_are_all_clear;
        if( ( flagsA & platform::audio_flag_is_packed ) && ( flagsB & platform::audio_flag_is_packed ) )
        {
            flagsA &= ~platform::audio_flag_is_aligned_high;
            flagsB &= ~platform::audio_flag_is_aligned_high;
        }
        if( ( flagsA & platform::audio_flag_is_float ) && ( flagsB & platform::audio_flag_is_float ) )
        {
            flagsA &= ~platform::audio_flag_is_signed_integer;
            flagsB &= ~platform::audio_flag_is_signed_integer;
        }
        // Byte order means nothing to one-byte samples.
        if( a.mBitsPerChannel <= 8 && ( flagsA & platform::audio_flag_is_packed ) )
            flagsA &= ~platform::audio_flag_is_big_endian;
        if( b.mBitsPerChannel <= 8 && ( flagsB & platform::audio_flag_is_packed ) )
            flagsB &= ~platform::audio_flag_is_big_endian;
        if( a.mChannelsPerFrame < 2 && b.mChannelsPerFrame < 2 )
        {
            flagsA &= ~platform::audio_flag_is_non_interleaved;
            flagsB &= ~platform::audio_flag_is_non_interleaved;
        }
    }
    return flagsA == flagsB;
}

// On success, fills info.file and caches its format and audio byte count. On failure, it logs and
// returns the status with those fields untouched.
OSStatus BackgroundTrackMgr::OpenFile( BG_FileInfo& info )
{
    const OSStatus status = CAudioFile::Open( info.path, info.file );
    if( status != 0 )
    {
        Report( "Error opening file", status, info.path );
        return status;
    }
    info.format = info.file->GetDataFormat();
    info.dataSize = info.file->GetAudioDataByteCount();
    return 0;
}

// The file is opened before the list is touched, so a path that fails to open leaves the current
// list and queue as they were.
OSStatus BackgroundTrackMgr::LoadTrack( const std::string& path, bool addToQueue, bool loadAtOnce )
{
    BG_FileInfo info;
    info.path = path;
    const OSStatus opened = OpenFile( info );
    if( opened != 0 )
    {
        Report( "Error getting file data info", opened, path );
        return opened;
    }
    info.loadAtOnce = loadAtOnce;
    info.finished = false;
    if( !addToQueue )
    {
        // A new list starts from its first file, with a queue of its own.
        myQueue.reset();
        myFiles.clear();
        myCurrentIndex = 0;
        myCurrentPacket = 0;
    }
    myFiles.push_back( std::move( info ) );

    // Only a list's first file builds the queue. Later files are closed again, and QueueCallback
    // reopens each one when the list reaches it.
    if( myFiles.size() == 1 )
    {
        OSStatus status = SetupQueue( myFiles.front() );
        if( status != 0 )
        {
            Report( "Error setting up queue", status, path );
            return status;
        }
        status = SetupBuffers( myFiles.front() );
        if( status != 0 )
        {
            Report( "Error setting up queue buffers", status, path );
            return status;
        }
    }
    else
        myFiles.back().file.reset(); // reopened when the list reaches it
    return 0;
}

// Drops the old queue first, which is why pending disposals are cleared: those buffers belonged to
// it. A failure while setting the cookie, layout or listener resets myQueue to null.
OSStatus BackgroundTrackMgr::SetupQueue( const BG_FileInfo& info )
{
    myQueue.reset();
    myBuffersToDispose.clear();
    OSStatus status = CAudioQueue::NewOutput( info.format, &BackgroundTrackMgr::QueueCallbackProc, this, myQueue );
    if( status != 0 )
    {
        Report( "Error creating queue", status, info.path );
        return status;
    }
    const std::vector<uint8_t>& cookie = info.file->GetMagicCookie();
    if( !cookie.empty() && ( status = myQueue->SetMagicCookie( cookie ) ) != 0 )
    {
        Report( "Error setting magic cookie", status, info.path );
        myQueue.reset();
        return status;
    }
    platform::AudioChannelLayout layout;
    if( info.file->GetChannelLayout( layout ) && ( status = myQueue->SetChannelLayout( layout ) ) != 0 )
    {
        Report( "Error setting channel layout on queue", status, info.path );
        myQueue.reset();
        return status;
    }
    if( ( status = myQueue->AddIsRunningListener( &BackgroundTrackMgr::QueueStoppedProcEntry, this ) ) != 0 )
    {
        Report( "Error adding isRunning property listener to queue", status );
        myQueue.reset();
        return status;
    }
    // Cleared so that the first stop of the new queue does not ask for yet another rebuild.
    myNewQueueWhenStopped = false;
    myVolume = initial_volume;
    return myQueue->SetVolume( initial_volume * myMasterGain );
}

OSStatus BackgroundTrackMgr::SetupBuffers( BG_FileInfo& info )
{
    SizeBuffers( info.format, info.file->GetPacketSizeUpperBound(), myBufferSize, myPacketsPerRead );
    // Small files are loaded whole. With 32299-byte buffers, any file under 96897 bytes gets one
    // buffer holding all its data.
    if( info.dataSize < 3ull * myBufferSize )
        info.loadAtOnce = true;
    int buffers = buffer_count;
    if( info.loadAtOnce )
    {
        myPacketsPerRead = ClampToUint32( info.file->GetAudioDataPacketCount() );
        myBufferSize = ClampToUint32( info.dataSize );
        buffers = 1;
    }
    myPacketDescs.clear();
    if( VaryingPackets( info.format ) )
        myPacketDescs.resize( myPacketsPerRead );

    // A load-at-once file gets one buffer, so this loop then runs once.
    for( int i = 0; i < buffers; ++i )
    {
        AudioQueueBuffer* buffer = nullptr;
        const OSStatus status = myQueue->AllocateBuffer( myBufferSize, buffer );
        if( status != 0 )
        {
            Report( "Error allocating buffer for queue", status, info.path );
            return status;
        }
        // Each new buffer is filled and enqueued here just as if the queue had returned it. For a
        // load-at-once file, finished then makes later returns re-enqueue the buffer without
        // reading.
        QueueCallback( buffer );
        if( info.loadAtOnce )
            info.finished = true;
    }
    return 0;
}

// Reads up to myPacketsPerRead packets from myCurrentPacket of the current file. On return,
// packets holds the count read, which is 0 at the end of the file. On a read error it logs and
// returns false, and QueueCallback then leaves the buffer unenqueued.
bool BackgroundTrackMgr::ReadPackets( AudioQueueBuffer* buffer, uint32_t& packets )
{
    const BG_FileInfo& current = myFiles[ myCurrentIndex ];
    packets = myPacketsPerRead;
    uint32_t bytes = buffer->mAudioDataBytesCapacity;
    const OSStatus status = current.file->ReadPackets( myCurrentPacket, packets, buffer->mAudioData, bytes,
                                                        myPacketDescs.empty() ? nullptr : myPacketDescs.data() );
    if( status != 0 )
    {
        Report( "Error reading file data", status, current.path );
        return false;
    }
    buffer->mAudioDataByteSize = bytes;
    return true;
}

// The priming trim applies when the buffer starts at packet 0, and the padding trim when it ends
// exactly at the file's packet count. Negative counts become 0. A whole-file buffer gets both
// trims.
bool BackgroundTrackMgr::Enqueue( AudioQueueBuffer* buffer, uint32_t packets, int64_t firstPacket )
{
    // The encoder's priming before the file's first packet and its padding after the last are
    // not played, so that the sound joins up where the file loops or the next one begins.
    const CAudioFile& file = *myFiles[ myCurrentIndex ].file;
    const platform::AudioFilePacketTableInfo& frames = file.GetPacketTableInfo();
    const bool first = firstPacket == 0;
    const bool last = uint64_t( firstPacket ) + packets == file.GetAudioDataPacketCount();
    const OSStatus status = myQueue->EnqueueBufferWithParameters(
        buffer, myPacketDescs.empty() ? 0 : packets, myPacketDescs.empty() ? nullptr : myPacketDescs.data(),
        first ? uint32_t( std::max( frames.mPrimingFrames, 0 ) ) : 0,
        last ? uint32_t( std::max( frames.mRemainderFrames, 0 ) ) : 0 );
    if( status != 0 )
        Report( "Error enqueuing new buffer", status, myFiles[ myCurrentIndex ].path );
    return status == 0;
}

// Does nothing for a file without a magic cookie; a failure is only logged.
void BackgroundTrackMgr::CopyCookie( const BG_FileInfo& info, const char* failure )
{
    const std::vector<uint8_t>& cookie = info.file->GetMagicCookie();
    if( cookie.empty() )
        return;
    const OSStatus status = myQueue->SetMagicCookie( cookie );
    if( status != 0 )
        Report( failure, status, info.path );
}

int BackgroundTrackMgr::CompareFiles( BG_FileInfo& current, const BG_FileInfo& next ) const
{
    current.finished = false;
    if( !FormatIsEqual( current.format, next.format ) )
        return 4;
    if( current.loadAtOnce != next.loadAtOnce )
        return 3;
    if( !current.loadAtOnce )
        return 2;
    return next.dataSize <= current.dataSize ? 1 : 3;
}

void BackgroundTrackMgr::QueueCallback( AudioQueueBuffer* buffer )
{
    // A buffer retired by a buffer rebuild is freed when it comes back instead of being refilled.
    auto disposed = std::find( myBuffersToDispose.begin(), myBuffersToDispose.end(), buffer );
    if( disposed != myBuffersToDispose.end() )
    {
        myBuffersToDispose.erase( disposed );
        myQueue->FreeBuffer( buffer );
        return;
    }

    BG_FileInfo* current = &myFiles[ myCurrentIndex ];
    // A lone whole-file track loops from its single buffer. Setting myStopAtEnd ends this shortcut
    // so the end-of-list stop below can run.
    if( current->finished && myFiles.size() == 1 && !myStopAtEnd )
    {
        // The whole track is still in the buffer: play it again.
        Enqueue( buffer, myPacketsPerRead, 0 );
        return;
    }

    uint32_t packets = 0;
    if( !ReadPackets( buffer, packets ) )
        return;
    // End of the current file: its position starts again at packet 0 for the next file, or for the
    // same one after a wrap.
    if( packets == 0 )
    {
        if( current->loadAtOnce )
            current->finished = true;
        myCurrentPacket = 0;
        size_t next = myCurrentIndex + 1;
        if( next >= myFiles.size() )
        {
            if( myStopAtEnd )
            {
                // Passes false here, as in the format-change case below; Stop( true ) is the
                // immediate stop.
                const OSStatus status = myQueue->Stop( false );
                if( status != 0 )
                    Report( "Error stopping queue", status );
                return;
            }
            next = 0;
        }
        // Compared before switching, since the comparison needs the outgoing file's format, size
        // and load mode. In a one-file list, next equals the current index, so the file stays
        // open.
        const int state = CompareFiles( *current, myFiles[ next ] );
        if( next != myCurrentIndex )
        {
            current->file.reset();
            myCurrentIndex = next;
            current = &myFiles[ next ];
            // If the next file fails to open, the buffer is left unenqueued.
            if( OpenFile( *current ) != 0 )
                return;
        }
        switch( state )
        {
        case 1:
            CopyCookie( *current, "Error attaching new file cookie data to queue" );
            break;
        case 2:
            CopyCookie( *current, "Error setting cookie data for queue" );
            break;
        case 3:
            // The buffer is refilled below but freed on its next return. SetupBuffers allocates
            // and fills buffers sized for the new file.
            myBuffersToDispose.push_back( buffer );
            if( SetupBuffers( *current ) != 0 )
                return;
            break;
        default:
        {
            // Another format needs another queue: let this one play out, then build it.
            myNewQueueWhenStopped = true;
            const OSStatus status = myQueue->Stop( false );
            if( status != 0 )
                Report( "Error stopping queue", status );
            return;
        }
        }
        // Refills this buffer from the start of the next file.
        if( !ReadPackets( buffer, packets ) )
            return;
    }
    if( !Enqueue( buffer, packets, myCurrentPacket ) )
        return;
    if( current->loadAtOnce )
        current->finished = true;
    myCurrentPacket += packets;
}

// Runs on every running-state change, but only acts on a real stop that followed a format change.
// The current file is already open, because QueueCallback opened it.
void BackgroundTrackMgr::QueueStoppedProc()
{
    if( myQueue->IsRunning() || !myNewQueueWhenStopped )
        return;
    myQueue.reset();
    BG_FileInfo& current = myFiles[ myCurrentIndex ];
    OSStatus status = SetupQueue( current );
    if( status != 0 )
    {
        Report( "Error setting up new queue", status, current.path );
        return;
    }
    if( ( status = SetupBuffers( current ) ) != 0 )
    {
        Report( "Error setting up new queue buffers", status, current.path );
        return;
    }
    if( ( status = myQueue->Start() ) != 0 )
        Report( "Error starting queue", status, current.path );
}

void BackgroundTrackMgr::QueueCallbackProc( void* manager, CAudioQueue* queue, AudioQueueBuffer* buffer )
{
    std::lock_guard<std::recursive_mutex> lock( BackgroundMusicMutex() );
    auto* self = static_cast<BackgroundTrackMgr*>( manager );
    // Late callbacks from a queue that SetupQueue has since replaced, or from a deleted manager,
    // are ignored.
    if( LiveManagers().count( self ) && self->myQueue.get() == queue )
        self->QueueCallback( buffer );
}

void BackgroundTrackMgr::QueueStoppedProcEntry( void* manager, CAudioQueue* queue )
{
    std::lock_guard<std::recursive_mutex> lock( BackgroundMusicMutex() );
    auto* self = static_cast<BackgroundTrackMgr*>( manager );
    if( LiveManagers().count( self ) && self->myQueue.get() == queue )
        self->QueueStoppedProc();
}

OSStatus BackgroundTrackMgr::Start()
{
    if( !myQueue )
        return platform::audio_err_invalid_queue;
    // Primes one frame so the enqueued buffers are decoded before playback starts.
    const OSStatus primed = myQueue->Prime( 1, nullptr );
    if( primed != 0 )
    {
        ceng::CLog::GetSingletonPtr()->Write( "%s Error priming queue\n", ceng::error_prefix );
        return primed;
    }
    return myQueue->Start();
}

OSStatus BackgroundTrackMgr::Stop( bool stopAtEnd )
{
    if( stopAtEnd )
    {
        // Only sets the flag: QueueCallback stops the queue when the list runs out, and a lone
        // whole-file track stops looping.
        myStopAtEnd = true;
        return 0;
    }
    return myQueue ? myQueue->Stop( true ) : platform::audio_err_invalid_queue;
}

OSStatus BackgroundTrackMgr::Pause()
{
    return myQueue ? myQueue->Pause() : platform::audio_err_invalid_queue;
}

OSStatus BackgroundTrackMgr::SetVolume( float volume )
{
    // Stored even without a queue, but SetupQueue later overwrites it with initial_volume.
    myVolume = volume;
    return myQueue ? myQueue->SetVolume( volume * myMasterGain ) : platform::audio_err_invalid_queue;
}
