#include "platform/audio_queue.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <thread>

#include "platform/music_codec.h"
#include "platform/openal_error_lock.h"
#include "platform/periodic_thread.h"

namespace platform {

namespace {

// OpenAL is handed decoded sound in pieces of piece_frames, as many as keep lead_seconds of
// it ahead of what plays even while one piece is half played: the three half-second buffers
// the music engine keeps in flight. A main thread that comes back to the queue within that
// long finds the sound whole.
constexpr double lead_seconds = 1.5;
constexpr size_t piece_frames = 4096;
// How often the queue's own thread feeds OpenAL and moves its ramps on.
constexpr auto feed_period = std::chrono::milliseconds( 10 );

// OpenAL eases every change of a source's gain over the device's next update, but starts,
// pauses and stops a source at once. So a start begins at gain 0 and is given its gain once
// the device has mixed it; a pause or stop sets gain 0 and waits for the device to mix two
// updates (one may have been under way) before it halts the source.
constexpr int updates_per_fall = 2;
// The longest a destroyed queue plays on, silent, for its fall to be mixed (a mixer held up
// by a busy machine comes back within it).
constexpr auto longest_fall_wait = std::chrono::milliseconds( 1000 );
// The longest the sound's end waits for every fall to be mixed (a mixer held up by a busy
// machine comes back within it): within the second a quit may take, with time left for the
// rest of the end.
constexpr auto longest_end_wait = std::chrono::milliseconds( 700 );
constexpr uint64_t frames_unknown = std::numeric_limits<uint64_t>::max();

// One lock for every queue and the registry. Callbacks are made without it, so they may call
// the queue back; the music engine's own lock is always taken before this one.
// Never destroyed: music may still be torn down by static destructors at exit.
std::mutex& QueueMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::map<uint64_t, CAudioQueue::Impl*>& Registry()
{
    static auto* registry = new std::map<uint64_t, CAudioQueue::Impl*>;
    return *registry;
}

// The queue lock, then the OpenAL error lock: what the queue's OpenAL calls raise never
// reaches another thread's error check. Taken in this order only.
class CQueueLock
{
public:
    CQueueLock() : myQueue( QueueMutex() ) {}

private:
    std::lock_guard<std::mutex> myQueue;
    COpenAlErrorLock myErrors;
};

// Destroyed queues playing on, silent, until the device has mixed their fall.
std::vector<std::unique_ptr<CAudioQueue::Impl>>& Falling()
{
    static auto* falling = new std::vector<std::unique_ptr<CAudioQueue::Impl>>;
    return *falling;
}

uint64_t theNextQueueId = 1;

// OpenAL buffers for lead_seconds of sound at rate (frames a second) and one piece more.
size_t AlBufferCount( double rate )
{
    return static_cast<size_t>( std::ceil( lead_seconds * std::max( rate, 1.0 ) / double( piece_frames ) ) ) + 1;
}

class CAlBuffers
{
public:
    explicit CAlBuffers( size_t count ) : myNames( count )
    {
        alGenBuffers( static_cast<ALsizei>( count ), myNames.data() );
    }
    ~CAlBuffers() { alDeleteBuffers( static_cast<ALsizei>( myNames.size() ), myNames.data() ); }
    /// True when every name is a buffer (checked by state: the error state is every thread's).
    bool Made() const
    {
        return std::all_of( myNames.begin(), myNames.end(), []( ALuint name ) { return alIsBuffer( name ) == AL_TRUE; } );
    }
    CAlBuffers( const CAlBuffers& ) = delete;
    CAlBuffers& operator=( const CAlBuffers& ) = delete;
    const std::vector<ALuint>& Names() const { return myNames; }
    /// Lets go of the names without deleting them: the device frees them when it closes.
    void Forget() { myNames.clear(); }

private:
    std::vector<ALuint> myNames;
};

class CAlSource
{
public:
    CAlSource() { alGenSources( 1, &myName ); }
    ~CAlSource()
    {
        if( myName == 0 )
            return;
        alSourceStop( myName );
        alSourcei( myName, AL_BUFFER, 0 );
        alDeleteSources( 1, &myName );
    }
    CAlSource( const CAlSource& ) = delete;
    CAlSource& operator=( const CAlSource& ) = delete;
    ALuint Name() const { return myName; }
    bool Made() const { return alIsSource( myName ) == AL_TRUE; }
    /// Lets go of the name without deleting it: the device frees it when it closes.
    void Forget() { myName = 0; }

private:
    ALuint myName = 0;
};

struct SBufferRecord
{
    AudioQueueBuffer myHeader;
    std::vector<uint8_t> myStorage;
};

// An enqueued buffer and how far decoding has got in it.
struct SEntry
{
    AudioQueueBuffer* myBuffer = nullptr;
    std::vector<AudioStreamPacketDescription> myPackets; // packets of varying size
    uint32_t myByteSize = 0;
    size_t myNextPacket = 0; // packets of varying size: the next one to decode
    uint32_t myNextByte = 0; // linear PCM: the next byte to decode
    std::shared_ptr<const std::vector<uint8_t>> myCookie;
    // The decoded frames played: myKeepFrames of them after the first myTrimStart.
    uint64_t myTrimStart = 0;
    uint64_t myKeepFrames = frames_unknown;
    uint64_t myDecodedFrames = 0;
};

enum class ERamp
{
    none,
    rising,  // started at gain 0: the gain is given once the device has mixed the source
    falling, // at gain 0: the source halts once the device has mixed the fall
    drying,  // at gain 0 while it plays out the last of its sound: more may still come in time
};

// A callback waiting for the pump: a handed-back buffer, or (null) a running-state change.
struct SEvent
{
    uint64_t myQueueId;
    AudioQueueBuffer* myBuffer;
};

} // namespace

struct CAudioQueue::Impl
{
    explicit Impl( size_t alBuffers ) : myAlBuffers( alBuffers ) {}

    // Declaration order is teardown order reversed: the source lets go of its buffers before
    // they are deleted.
    CAlBuffers myAlBuffers;
    CAlSource mySource;

    CAudioQueue* myOwner = nullptr;
    uint64_t myId = 0;
    AudioStreamBasicDescription myFormat;
    AudioQueueOutputCallback myCallback = nullptr;
    void* myUserData = nullptr;
    AudioQueueRunningListener myListener = nullptr;
    void* myListenerData = nullptr;
    std::shared_ptr<const std::vector<uint8_t>> myCookie = std::make_shared<std::vector<uint8_t>>();
    AudioChannelLayout myLayout;

    std::vector<std::unique_ptr<SBufferRecord>> myRecords;
    std::deque<SEntry> myEntries;
    std::vector<ALuint> myFreeAlBuffers;

    IMusicCodec* myCodec = nullptr;
    std::unique_ptr<IMusicDecoder> myDecoder;
    std::shared_ptr<const std::vector<uint8_t>> myDecoderCookie;
    bool myDecoderFailed = false;

    // Decoded 16-bit samples not yet handed to OpenAL, all of one channel count and rate.
    std::vector<int16_t> myPending;
    int myPendingChannels = 0;
    int myPendingRate = 0;

    float myVolume = 1.0f;
    float myGain = 1.0f;            // the gain OpenAL was given last
    ERamp myRamp = ERamp::none;
    bool myStopAfterFall = false;   // falling: stop the source (not pause it) once silent
    uint64_t myRampMark = 0;        // the source's position when the ramp began
    uint64_t myFallFrames = 0;      // frames (at the format's rate) a fall waits for
    uint64_t myUpdateFrames = 0;    // frames of one update of the device
    uint64_t myDryFrames = 0;       // sound left in OpenAL below which the source falls silent
    uint64_t myReclaimedFrames = 0; // frames of the OpenAL buffers the source has played
    std::map<ALuint, uint64_t> myAlBufferFrames;
    std::deque<ALuint> myQueuedOrder; // the OpenAL buffers on the source, the first played first
    uint64_t myResumeAt = 0;        // a pause goes back to this position, where its fall began
    // A destroyed queue plays on silently until its fall has been mixed, or until then.
    std::chrono::steady_clock::time_point myLastFallDeadline;
    bool myRunning = false;
    bool myPaused = false;
    bool myStopping = false;
    bool myRunningChanged = false;
    bool myDeviceClosing = false;   // the device goes: nothing plays any more
    std::vector<AudioQueueBuffer*> myReturned;
    // Feeds OpenAL between the main thread's pumps; stopped before the rest goes.
    std::unique_ptr<CPeriodicThread> myFeeder;

    bool Owns( const AudioQueueBuffer* buffer ) const
    {
        return std::any_of( myRecords.begin(), myRecords.end(),
                            [ buffer ]( const auto& record ) { return &record->myHeader == buffer; } );
    }

    bool IsEnqueued( const AudioQueueBuffer* buffer ) const
    {
        return std::any_of( myEntries.begin(), myEntries.end(),
                            [ buffer ]( const SEntry& entry ) { return entry.myBuffer == buffer; } );
    }

    bool VaryingPackets() const { return myFormat.mBytesPerPacket == 0; }

    void MarkRunning( bool running )
    {
        if( myRunning != running )
            myRunningChanged = true;
        myRunning = running;
    }

    // The decoder for the entry's cookie; false when none can be made (the entry then plays
    // as silence rather than stalling the queue).
    bool DecoderFor( const SEntry& entry )
    {
        if( myDecoder && myDecoderCookie == entry.myCookie )
            return true;
        if( myDecoderFailed && myDecoderCookie == entry.myCookie )
            return false;
        myDecoderCookie = entry.myCookie;
        myDecoder = myCodec->NewDecoder( myFormat, myLayout, *entry.myCookie );
        myDecoderFailed = !myDecoder;
        return !myDecoderFailed;
    }

    void AppendSamples( const int16_t* samples, size_t frames, int channels, int rate )
    {
        if( !myPending.empty() && ( channels != myPendingChannels || rate != myPendingRate ) )
        {
            // One OpenAL buffer holds one shape of samples: hand over the old shape's tail,
            // or drop it when OpenAL has no room.
            QueuePending( PendingFrames() );
            myPending.clear();
        }
        myPendingChannels = channels;
        myPendingRate = rate;
        myPending.insert( myPending.end(), samples, samples + frames * static_cast<size_t>( channels ) );
    }

    // Decodes a piece of entry, keeping only the frames inside its trims.
    void Decode( SEntry& entry, const uint8_t* data, uint32_t size )
    {
        myDecoder->Decode( data, size, [ this, &entry ]( const int16_t* samples, size_t frames, int channels, int rate ) {
            const uint64_t first = entry.myDecodedFrames;
            entry.myDecodedFrames += frames;
            const uint64_t keepFrom = std::max( first, entry.myTrimStart );
            const uint64_t keepTo = entry.myKeepFrames == frames_unknown
                                        ? entry.myDecodedFrames
                                        : std::min( entry.myDecodedFrames, entry.myTrimStart + entry.myKeepFrames );
            if( keepTo > keepFrom )
                AppendSamples( samples + ( keepFrom - first ) * static_cast<uint64_t>( channels ),
                               static_cast<size_t>( keepTo - keepFrom ), channels, rate );
        } );
    }

    // Decodes the next piece of the front entry; a finished entry leaves the play order and is
    // handed back (not while stopping at the end).
    void DecodeFrontEntry()
    {
        SEntry& entry = myEntries.front();
        const uint8_t* data = static_cast<const uint8_t*>( entry.myBuffer->mAudioData );
        const bool decodable = DecoderFor( entry );
        if( VaryingPackets() )
        {
            if( entry.myNextPacket < entry.myPackets.size() )
            {
                const AudioStreamPacketDescription& packet = entry.myPackets[ entry.myNextPacket++ ];
                if( decodable )
                    Decode( entry, data + packet.mStartOffset, packet.mDataByteSize );
            }
        }
        else if( entry.myNextByte < entry.myByteSize )
        {
            const uint32_t frameBytes = std::max<uint32_t>( myFormat.mBytesPerFrame, 1 );
            const uint32_t size =
                std::min<uint32_t>( entry.myByteSize - entry.myNextByte, static_cast<uint32_t>( piece_frames ) * frameBytes );
            if( decodable )
                Decode( entry, data + entry.myNextByte, size );
            entry.myNextByte += size;
        }
        const bool finished = VaryingPackets() ? entry.myNextPacket >= entry.myPackets.size()
                                               : entry.myNextByte >= entry.myByteSize;
        if( !finished )
            return;
        if( !myStopping )
            myReturned.push_back( entry.myBuffer );
        myEntries.pop_front();
    }

    // Hands up to frames pending frames to OpenAL in one of its free buffers.
    void QueuePending( size_t frames )
    {
        if( myFreeAlBuffers.empty() || myPendingChannels == 0 )
            return;
        const size_t available = myPending.size() / static_cast<size_t>( myPendingChannels );
        frames = std::min( frames, available );
        if( frames == 0 )
            return;
        const ALuint buffer = myFreeAlBuffers.back();
        const size_t samples = frames * static_cast<size_t>( myPendingChannels );
        const ALsizei bytes = static_cast<ALsizei>( samples * sizeof( int16_t ) );
        alBufferData( buffer, myPendingChannels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, myPending.data(), bytes,
                      myPendingRate );
        // Checked by state, never by alGetError: another thread may read this call's error, or
        // raise one that would read as this call's.
        ALint filled = -1;
        alGetBufferi( buffer, AL_SIZE, &filled );
        if( filled != bytes )
            return;
        const ALint queuedBefore = QueuedAlBuffers();
        alSourceQueueBuffers( mySource.Name(), 1, &buffer );
        if( QueuedAlBuffers() != queuedBefore + 1 )
            return;
        myFreeAlBuffers.pop_back();
        myAlBufferFrames[ buffer ] = frames;
        myQueuedOrder.push_back( buffer );
        myPending.erase( myPending.begin(), myPending.begin() + static_cast<std::ptrdiff_t>( samples ) );
    }

    size_t PendingFrames() const
    {
        return myPendingChannels ? myPending.size() / static_cast<size_t>( myPendingChannels ) : 0;
    }

    // Takes back the OpenAL buffers the source has played; while it rises, or falls silent for
    // a pause, not the one it goes back to.
    void Reclaim()
    {
        ALint processed = 0;
        alGetSourcei( mySource.Name(), AL_BUFFERS_PROCESSED, &processed );
        const bool keepResumePoint = ( myRamp == ERamp::falling && !myStopAfterFall ) || myRamp == ERamp::rising;
        for( ; processed > 0 && !myQueuedOrder.empty(); --processed )
        {
            const auto first = myAlBufferFrames.find( myQueuedOrder.front() );
            const uint64_t frames = first != myAlBufferFrames.end() ? first->second : 0;
            if( keepResumePoint && myReclaimedFrames + frames > myResumeAt )
                return;
            // By state: the name handed back says what the call took off the source.
            ALuint buffer = 0;
            alSourceUnqueueBuffers( mySource.Name(), 1, &buffer );
            const auto taken = myAlBufferFrames.find( buffer );
            if( buffer == 0 || taken == myAlBufferFrames.end() )
                return;
            myReclaimedFrames += taken->second;
            myAlBufferFrames.erase( taken );
            myQueuedOrder.erase( std::find( myQueuedOrder.begin(), myQueuedOrder.end(), buffer ) );
            myFreeAlBuffers.push_back( buffer );
        }
    }

    // Decodes until OpenAL's buffers are full or nothing is left to decode.
    void Fill()
    {
        while( !myFreeAlBuffers.empty() )
        {
            if( PendingFrames() >= piece_frames )
                QueuePending( piece_frames );
            else if( !myEntries.empty() )
                DecodeFrontEntry();
            else
            {
                QueuePending( PendingFrames() );
                break;
            }
        }
    }

    ALint QueuedAlBuffers() const
    {
        ALint queued = 0;
        alGetSourcei( mySource.Name(), AL_BUFFERS_QUEUED, &queued );
        return queued;
    }

    uint32_t QueuedFrames() const
    {
        uint32_t frames = 0;
        for( const ALuint name : myAlBuffers.Names() )
        {
            if( std::find( myFreeAlBuffers.begin(), myFreeAlBuffers.end(), name ) != myFreeAlBuffers.end() )
                continue;
            ALint size = 0;
            ALint bits = 16;
            ALint channels = 1;
            alGetBufferi( name, AL_SIZE, &size );
            alGetBufferi( name, AL_BITS, &bits );
            alGetBufferi( name, AL_CHANNELS, &channels );
            frames += static_cast<uint32_t>( std::max( size, 0 ) / std::max( 1, bits / 8 * channels ) );
        }
        return frames;
    }


    bool SourcePlaying() const
    {
        ALint state = AL_STOPPED;
        alGetSourcei( mySource.Name(), AL_SOURCE_STATE, &state );
        return state == AL_PLAYING;
    }

    // Frames the source has played since it was last stopped.
    uint64_t Position() const
    {
        return myReclaimedFrames + static_cast<uint64_t>( QueueOffset() );
    }

    // Frames the source has played of the buffers still queued on it.
    ALint QueueOffset() const
    {
        ALint offset = 0;
        alGetSourcei( mySource.Name(), AL_SAMPLE_OFFSET, &offset );
        return std::max( offset, 0 );
    }

    // Frames queued on the source that it has not played yet.
    uint64_t FramesLeft() const
    {
        uint64_t queued = 0;
        for( const auto& [ buffer, frames ] : myAlBufferFrames )
            queued += frames;
        const uint64_t played = static_cast<uint64_t>( QueueOffset() );
        return queued > played ? queued - played : 0;
    }

    void SetGain( float gain )
    {
        myGain = gain;
        alSourcef( mySource.Name(), AL_GAIN, gain );
    }

    // Halts the source: paused where it is, or stopped with every OpenAL buffer taken back.
    void HaltSource( bool stop )
    {
        if( !stop )
        {
            // Back to where the fall began: what fell silent plays again on resuming, rising.
            alSourcePause( mySource.Name() );
            GoBackToResumePoint();
            return;
        }
        alSourceStop( mySource.Name() );
        alSourcei( mySource.Name(), AL_BUFFER, 0 );
        // By state: a buffer is free only once the source holds it no more.
        if( QueuedAlBuffers() == 0 )
        {
            myFreeAlBuffers.assign( std::begin( myAlBuffers.Names() ), std::end( myAlBuffers.Names() ) );
            myAlBufferFrames.clear();
            myQueuedOrder.clear();
        }
        else
            Reclaim();
        myReclaimedFrames = 0;
    }

    // Sets the source back to myResumeAt, when it still holds the buffer with it.
    void GoBackToResumePoint()
    {
        if( myResumeAt >= myReclaimedFrames )
            alSourcei( mySource.Name(), AL_SAMPLE_OFFSET, static_cast<ALint>( myResumeAt - myReclaimedFrames ) );
    }

    // Lets the sound fall silent, then halts the source (see AdvanceRamp).
    void BeginFall( bool stop )
    {
        if( myRamp == ERamp::falling )
        {
            myStopAfterFall = myStopAfterFall || stop;
            return;
        }
        if( !SourcePlaying() )
        {
            myRamp = ERamp::none;
            HaltSource( stop );
            return;
        }
        // A source still rising has been heard from where its rise began, if at all.
        if( myRamp != ERamp::rising )
            myResumeAt = Position();
        myRamp = ERamp::falling;
        myStopAfterFall = stop;
        myRampMark = Position();
        SetGain( 0.0f );
    }

    // A fall that has not finished yet ends now.
    void CutFall()
    {
        if( myRamp != ERamp::falling )
            return;
        myRamp = ERamp::none;
        HaltSource( myStopAfterFall );
    }

    // Moves a rise or a fall on once the device has mixed far enough.
    void AdvanceRamp()
    {
        if( myRamp == ERamp::falling )
        {
            if( SourcePlaying() && Position() < myRampMark + myFallFrames )
                return;
            CutFall();
        }
        else if( myRamp == ERamp::rising && Position() > myRampMark )
        {
            // What it played at gain 0 is heard now, rising.
            myRamp = ERamp::none;
            GoBackToResumePoint();
            SetGain( myVolume );
        }
        else if( myRamp == ERamp::drying && !SourcePlaying() )
            myRamp = ERamp::none; // ran out silently: Rise starts it from silence when sound comes
    }

    // A source about to run out of sound, with none left to decode, falls silent over the
    // last of it (OpenAL eases the gain over one update); sound that comes in time brings it
    // back up the same way. Stopping at the end, the sound's own end is heard as it is.
    void WatchSupply()
    {
        if( myStopping || !SourcePlaying() || ( myRamp != ERamp::none && myRamp != ERamp::drying ) )
            return;
        const bool runningOut = myEntries.empty() && PendingFrames() == 0 && FramesLeft() <= myDryFrames;
        if( runningOut && myRamp == ERamp::none )
        {
            myRamp = ERamp::drying;
            SetGain( 0.0f );
        }
        else if( !runningOut && myRamp == ERamp::drying )
        {
            myRamp = ERamp::none;
            SetGain( myVolume );
        }
    }

    // Starts the source from silence when it is not playing.
    void Rise()
    {
        if( SourcePlaying() || QueuedAlBuffers() == 0 )
            return;
        SetGain( 0.0f );
        myRamp = ERamp::rising;
        myRampMark = Position();
        myResumeAt = myRampMark;
        alSourcePlay( mySource.Name() );
    }

    // Lets the sound fall silent for good, the source stopping once the device has mixed the
    // fall and an update of silence after it (see AdvanceRamp): the device may close next.
    // Every playing source falls, one at gain 0 too (a gain just lowered may not be mixed
    // yet), but for one still rising, which has played at gain 0 only. True while it falls.
    bool BeginLastFall()
    {
        if( myRamp == ERamp::rising )
        {
            myRamp = ERamp::none;
            HaltSource( true );
        }
        if( myRamp != ERamp::falling )
        {
            if( !SourcePlaying() )
                return false;
            BeginFall( true );
        }
        myStopAfterFall = true;
        myRampMark += myUpdateFrames;
        return myRamp == ERamp::falling;
    }

    void Service()
    {
        if( myDeviceClosing )
            return;
        Reclaim();
        AdvanceRamp();
        if( !myRunning || myPaused )
            return;
        Fill();
        Rise(); // a source that ran dry plays on
        WatchSupply();
        if( myStopping && myEntries.empty() && myPending.empty() && QueuedAlBuffers() == 0 )
        {
            myStopping = false;
            MarkRunning( false );
        }
    }

    void StopAtOnce()
    {
        if( myRamp == ERamp::rising )
            myRamp = ERamp::none;
        BeginFall( true );
        myPending.clear();
        if( myDecoder )
            myDecoder->Flush();
        for( SEntry& entry : myEntries )
        {
            entry.myNextPacket = 0;
            entry.myNextByte = 0;
            entry.myDecodedFrames = 0;
        }
        myPaused = false;
        myStopping = false;
        MarkRunning( false );
    }

    void TakeEvents( std::vector<SEvent>& events )
    {
        for( AudioQueueBuffer* buffer : myReturned )
            events.push_back( { myId, buffer } );
        myReturned.clear();
        if( myRunningChanged )
            events.push_back( { myId, nullptr } );
        myRunningChanged = false;
    }
};

CAudioQueue::CAudioQueue() = default;

CAudioQueue::~CAudioQueue()
{
    if( !myImpl )
        return;
    // Joined first, unlocked: the feeder takes the lock for each feed.
    myImpl->myFeeder.reset();
    CQueueLock lock;
    // Out of the registry and without its feeder, only the pump and the sound's end reach the
    // queue now. Nobody waits for its fall: the pump lets it go once the fall is mixed.
    Registry().erase( myImpl->myId );
    myImpl->myOwner = nullptr;
    if( !myImpl->myDeviceClosing && myImpl->BeginLastFall() )
    {
        myImpl->myLastFallDeadline = std::chrono::steady_clock::now() + longest_fall_wait;
        Falling().push_back( std::move( myImpl ) );
        return;
    }
    myImpl.reset();
}

OSStatus CAudioQueue::NewOutput( const AudioStreamBasicDescription& format, AudioQueueOutputCallback callback,
                                 void* userData, std::unique_ptr<CAudioQueue>& queue )
{
    IMusicCodec* codec = MusicCodec();
    if( !codec || !codec->CanDecode( format ) || format.mChannelsPerFrame == 0 || format.mSampleRate <= 0.0 )
        return audio_err_unsupported_format;
    // The queue plays in the device layer's sound system, whose context must be current.
    if( !alcGetCurrentContext() )
        return audio_err_no_device;

    CQueueLock lock;
    auto impl = std::make_unique<Impl>( AlBufferCount( format.mSampleRate ) );
    if( !impl->myAlBuffers.Made() || !impl->mySource.Made() )
        return audio_err_no_device;
    impl->myCodec = codec;
    // The device's updates (refresh: updates a second), in frames of the format's rate.
    ALCint refresh = 50;
    alcGetIntegerv( alcGetContextsDevice( alcGetCurrentContext() ), ALC_REFRESH, 1, &refresh );
    const double updateSeconds = 1.0 / std::max( refresh, 1 );
    impl->myUpdateFrames = static_cast<uint64_t>( updateSeconds * format.mSampleRate ) + 1;
    impl->myFallFrames = static_cast<uint64_t>( updates_per_fall * updateSeconds * format.mSampleRate ) + 1;
    // Time for the feeder to notice, for a new gain to reach the device (one update may be
    // under way) and for the fall itself, with an update of silence after it.
    const double feedSeconds = std::chrono::duration<double>( feed_period ).count();
    impl->myDryFrames =
        static_cast<uint64_t>( ( feedSeconds + ( updates_per_fall + 1 ) * updateSeconds ) * format.mSampleRate ) + 1;
    impl->myFreeAlBuffers.assign( std::begin( impl->myAlBuffers.Names() ), std::end( impl->myAlBuffers.Names() ) );
    impl->myFormat = format;
    impl->myCallback = callback;
    impl->myUserData = userData;
    impl->myId = theNextQueueId++;

    std::unique_ptr<CAudioQueue> made( new CAudioQueue );
    impl->myOwner = made.get();
    Registry()[ impl->myId ] = impl.get();
    Impl* fed = impl.get();
    impl->myFeeder = std::make_unique<CPeriodicThread>( feed_period, [ fed ] {
        CQueueLock feeding;
        fed->Service();
    } );
    made->myImpl = std::move( impl );
    queue = std::move( made );
    return 0;
}

OSStatus CAudioQueue::SetMagicCookie( const std::vector<uint8_t>& cookie )
{
    CQueueLock lock;
    if( cookie != *myImpl->myCookie )
        myImpl->myCookie = std::make_shared<std::vector<uint8_t>>( cookie );
    return 0;
}

OSStatus CAudioQueue::SetChannelLayout( const AudioChannelLayout& layout )
{
    CQueueLock lock;
    if( layout.mChannels != myImpl->myFormat.mChannelsPerFrame )
        return audio_err_unsupported_format;
    myImpl->myLayout = layout;
    return 0;
}

OSStatus CAudioQueue::AddIsRunningListener( AudioQueueRunningListener listener, void* userData )
{
    CQueueLock lock;
    myImpl->myListener = listener;
    myImpl->myListenerData = userData;
    return 0;
}

OSStatus CAudioQueue::AllocateBuffer( uint32_t capacity, AudioQueueBuffer*& buffer )
{
    CQueueLock lock;
    auto record = std::make_unique<SBufferRecord>();
    record->myStorage.resize( std::max<uint32_t>( capacity, 1 ) );
    record->myHeader.mAudioDataBytesCapacity = capacity;
    record->myHeader.mAudioData = record->myStorage.data();
    buffer = &record->myHeader;
    myImpl->myRecords.push_back( std::move( record ) );
    return 0;
}

OSStatus CAudioQueue::FreeBuffer( AudioQueueBuffer* buffer )
{
    CQueueLock lock;
    if( !myImpl->Owns( buffer ) || myImpl->IsEnqueued( buffer ) )
        return audio_err_invalid_buffer;
    auto& returned = myImpl->myReturned;
    returned.erase( std::remove( returned.begin(), returned.end(), buffer ), returned.end() );
    auto& records = myImpl->myRecords;
    records.erase( std::remove_if( records.begin(), records.end(),
                                   [ buffer ]( const auto& record ) { return &record->myHeader == buffer; } ),
                   records.end() );
    return 0;
}

OSStatus CAudioQueue::EnqueueBuffer( AudioQueueBuffer* buffer, uint32_t packetCount,
                                     const AudioStreamPacketDescription* descriptions )
{
    return EnqueueBufferWithParameters( buffer, packetCount, descriptions, 0, 0 );
}

OSStatus CAudioQueue::EnqueueBufferWithParameters( AudioQueueBuffer* buffer, uint32_t packetCount,
                                                   const AudioStreamPacketDescription* descriptions,
                                                   uint32_t trimFramesAtStart, uint32_t trimFramesAtEnd )
{
    CQueueLock lock;
    if( !myImpl->Owns( buffer ) || myImpl->IsEnqueued( buffer ) ||
        buffer->mAudioDataByteSize > buffer->mAudioDataBytesCapacity )
        return audio_err_invalid_buffer;
    SEntry entry;
    entry.myBuffer = buffer;
    entry.myByteSize = buffer->mAudioDataByteSize;
    entry.myCookie = myImpl->myCookie;
    if( myImpl->VaryingPackets() && packetCount > 0 )
    {
        if( !descriptions )
            return audio_err_invalid_packet;
        for( uint32_t i = 0; i < packetCount; ++i )
        {
            const AudioStreamPacketDescription& packet = descriptions[ i ];
            if( packet.mStartOffset < 0 || packet.mDataByteSize == 0 ||
                uint64_t( packet.mStartOffset ) + packet.mDataByteSize > entry.myByteSize )
                return audio_err_invalid_packet;
        }
        entry.myPackets.assign( descriptions, descriptions + packetCount );
    }
    const AudioStreamBasicDescription& format = myImpl->myFormat;
    uint64_t frames = frames_unknown;
    if( !myImpl->VaryingPackets() )
        frames = entry.myByteSize / std::max<uint32_t>( format.mBytesPerFrame, 1 );
    else if( format.mFramesPerPacket > 0 )
        frames = uint64_t( entry.myPackets.size() ) * format.mFramesPerPacket;
    const uint64_t trims = uint64_t( trimFramesAtStart ) + trimFramesAtEnd;
    if( trims > 0 && frames != frames_unknown && trims >= frames )
        return audio_err_invalid_packet;
    entry.myTrimStart = trimFramesAtStart;
    if( frames != frames_unknown )
        entry.myKeepFrames = frames - trims;
    myImpl->myEntries.push_back( std::move( entry ) );
    return 0;
}

OSStatus CAudioQueue::Prime( uint32_t /*frames*/, uint32_t* preparedFrames )
{
    // Whatever fits in OpenAL is decoded, which is as much as any caller can ask for.
    CQueueLock lock;
    if( myImpl->myDeviceClosing )
    {
        if( preparedFrames )
            *preparedFrames = 0;
        return 0;
    }
    // What is decoded now goes behind no sound that is still falling silent.
    myImpl->CutFall();
    myImpl->Reclaim();
    myImpl->Fill();
    if( preparedFrames )
        *preparedFrames = myImpl->QueuedFrames();
    return 0;
}

OSStatus CAudioQueue::Start()
{
    CQueueLock lock;
    if( myImpl->myDeviceClosing )
        return 0;
    myImpl->CutFall();
    myImpl->myPaused = false;
    myImpl->myStopping = false;
    myImpl->MarkRunning( true );
    myImpl->Reclaim();
    myImpl->Fill();
    myImpl->Rise();
    return 0;
}

OSStatus CAudioQueue::Pause()
{
    CQueueLock lock;
    if( myImpl->myRunning && !myImpl->myPaused )
    {
        myImpl->myPaused = true;
        myImpl->BeginFall( false );
    }
    return 0;
}

OSStatus CAudioQueue::Stop( bool immediate )
{
    CQueueLock lock;
    if( immediate )
        myImpl->StopAtOnce();
    else if( myImpl->myRunning )
        myImpl->myStopping = true;
    return 0;
}

OSStatus CAudioQueue::SetVolume( float volume )
{
    CQueueLock lock;
    // The sound is falling silent for the device's end: nothing may raise it again.
    if( myImpl->myDeviceClosing )
        return 0;
    myImpl->myVolume = std::max( volume, 0.0f );
    // A rise or a fall under way gives the gain itself.
    if( myImpl->myRamp == ERamp::none )
        myImpl->SetGain( myImpl->myVolume );
    return 0;
}

float CAudioQueue::GetVolume() const
{
    CQueueLock lock;
    return myImpl->myVolume;
}

bool CAudioQueue::IsRunning() const
{
    CQueueLock lock;
    return myImpl->myRunning;
}

namespace {

// Calls work for every queue, the destroyed ones still falling included.
template <class Work>
void ForEveryQueue( Work work )
{
    for( auto& [ id, impl ] : Registry() )
        work( *impl );
    for( const auto& impl : Falling() )
        work( *impl );
}

// Moves every fall on; true when none is left.
bool AdvanceFalls()
{
    bool done = true;
    ForEveryQueue( [ &done ]( CAudioQueue::Impl& impl ) {
        impl.AdvanceRamp();
        done = done && impl.myRamp != ERamp::falling;
    } );
    return done;
}

// Lets go of the destroyed queues whose fall is mixed or overdue.
void LetFallenQueuesGo()
{
    auto& falling = Falling();
    const auto now = std::chrono::steady_clock::now();
    for( auto& impl : falling )
    {
        impl->AdvanceRamp();
        if( impl->myRamp != ERamp::falling || now >= impl->myLastFallDeadline )
            impl.reset();
    }
    falling.erase( std::remove( falling.begin(), falling.end(), nullptr ), falling.end() );
}

} // namespace

void AudioQueuesEndSound()
{
    {
        CQueueLock lock;
        // From here on nothing starts, rises or feeds: the sound only falls.
        ForEveryQueue( []( CAudioQueue::Impl& impl ) {
            if( impl.myDeviceClosing )
                return;
            impl.myDeviceClosing = true;
            if( impl.myRamp != ERamp::falling )
                impl.BeginLastFall();
        } );
    }
    // Sleeps unlocked: other threads' calls go on meanwhile (and are refused).
    const auto deadline = std::chrono::steady_clock::now() + longest_end_wait;
    for( ;; )
    {
        {
            CQueueLock lock;
            if( AdvanceFalls() )
                break;
            if( std::chrono::steady_clock::now() >= deadline )
            {
                // The device has not mixed the falls in time (its mixer is held up): the sources
                // play on at gain 0, so that whatever it mixes before it closes is silent.
                ForEveryQueue( []( CAudioQueue::Impl& impl ) {
                    if( impl.myRamp == ERamp::falling )
                        impl.myRamp = ERamp::none;
                } );
                // A destroyed queue goes without stopping its source; the device frees it.
                for( const auto& impl : Falling() )
                {
                    impl->mySource.Forget();
                    impl->myAlBuffers.Forget();
                }
                break;
            }
        }
        std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
    }
    CQueueLock lock;
    Falling().clear();
}

void AudioQueuePump()
{
    std::vector<SEvent> events;
    {
        CQueueLock lock;
        for( auto& [ id, impl ] : Registry() )
        {
            impl->Service();
            impl->TakeEvents( events );
        }
        LetFallenQueuesGo();
    }
    // Each callback may free buffers or destroy queues that later events name: look again.
    for( const SEvent& event : events )
    {
        CAudioQueue* queue = nullptr;
        AudioQueueOutputCallback callback = nullptr;
        AudioQueueRunningListener listener = nullptr;
        void* userData = nullptr;
        {
            CQueueLock lock;
            auto found = Registry().find( event.myQueueId );
            if( found == Registry().end() )
                continue;
            CAudioQueue::Impl& impl = *found->second;
            queue = impl.myOwner;
            if( event.myBuffer )
            {
                if( !impl.Owns( event.myBuffer ) || impl.IsEnqueued( event.myBuffer ) )
                    continue;
                callback = impl.myCallback;
                userData = impl.myUserData;
            }
            else
            {
                listener = impl.myListener;
                userData = impl.myListenerData;
            }
        }
        if( callback )
            callback( userData, queue, event.myBuffer );
        else if( listener )
            listener( userData, queue );
    }
}

} // namespace platform
