#ifndef MQ_BACKGROUND_TRACK_MGR_H
#define MQ_BACKGROUND_TRACK_MGR_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio_file.h"
#include "platform/audio_queue.h"

/// Serialises the background-music engine: every SoundEngine_ call and every queue callback
/// holds it, since the volume call comes from the engine thread while the rest runs on the
/// main thread. Recursive, so a manager may be made and deleted by a holder.
std::recursive_mutex& BackgroundMusicMutex();

/// Plays a list of music files, one after the other and round again, through one output
/// audio queue: it reads packets of the current file into the queue's buffers as the queue
/// hands them back. A file that is loaded at once goes whole into one buffer that is then only
/// enqueued again. The priming and padding a file names are left out, so its sound loops and
/// runs into the next file without a gap. Failures are logged ("[ERROR] <what>: <code>") and returned.
class BackgroundTrackMgr
{
public:
    /// One file of the play list.
    struct BG_FileInfo
    {
        std::string path;                              ///< kept to reopen the file
        std::unique_ptr<platform::CAudioFile> file;    ///< open while it is the current file
        platform::AudioStreamBasicDescription format;
        uint64_t dataSize = 0;                         ///< audio data bytes
        bool loadAtOnce = false;                       ///< the whole file goes into one buffer
        bool finished = false;                         ///< a load-at-once file is wholly in its buffer
    };

    /// Seconds of audio one streaming buffer holds, and the limits of its size in bytes.
    static constexpr double buffer_seconds = 0.5;
    static constexpr uint32_t min_buffer_size = 16384;
    static constexpr uint32_t max_buffer_size = 65536;
    /// Streaming buffers in flight.
    static constexpr int buffer_count = 3;
    /// The volume of a freshly set-up queue.
    static constexpr float initial_volume = 0.1f;

    /// An empty manager; masterGain scales every volume it gives its queue.
    explicit BackgroundTrackMgr( float masterGain );
    /// Disposes of the queue at once and closes every open file.
    ~BackgroundTrackMgr();
    BackgroundTrackMgr( const BackgroundTrackMgr& ) = delete;
    BackgroundTrackMgr& operator=( const BackgroundTrackMgr& ) = delete;

    /// Bytes per streaming buffer and packets per read for buffer_seconds of audio of format,
    /// whose largest packet is maxPacketSize bytes, clamped as the streaming rules say.
    static void SizeBuffers( const platform::AudioStreamBasicDescription& format, uint32_t maxPacketSize,
                             uint32_t& bufferSize, uint32_t& packetsPerRead );

    /// True when two formats play alike: every numeric field equal or 0 in either, and the
    /// flags equal after normalising those that do not matter (linear PCM).
    static bool FormatIsEqual( const platform::AudioStreamBasicDescription& a,
                               const platform::AudioStreamBasicDescription& b );

    /// Adds the file at path (addToQueue false empties the list first). The first file of the
    /// list gets a queue with its buffers filled and enqueued, not started. Returns 0 or the
    /// failing call's status (the file is then not added).
    platform::OSStatus LoadTrack( const std::string& path, bool addToQueue, bool loadAtOnce );

    /// Primes the queue with a frame and starts it. Returns 0, the failing status, or
    /// audio_err_invalid_queue when there is no queue.
    platform::OSStatus Start();
    /// stopAtEnd: stop after the last file instead of wrapping (returns 0). Otherwise stops
    /// the queue at once. Returns 0 or audio_err_invalid_queue.
    platform::OSStatus Stop( bool stopAtEnd );
    /// Pauses the queue. Returns 0 or audio_err_invalid_queue.
    platform::OSStatus Pause();
    /// Stores volume (1.0 full) and gives the queue volume x master gain. Returns 0 or
    /// audio_err_invalid_queue (the volume is stored all the same).
    platform::OSStatus SetVolume( float volume );

    /// The last volume set (1.0 at construction, initial_volume once a queue is set up).
    float GetVolume() const { return myVolume; }
    /// The queue, or null when none has been set up.
    const platform::CAudioQueue* GetQueue() const { return myQueue.get(); }
    /// The play list.
    const std::vector<BG_FileInfo>& GetFiles() const { return myFiles; }
    /// Index of the current file in the play list.
    size_t GetCurrentIndex() const { return myCurrentIndex; }
    /// Bytes per buffer and packets per read of the current setup.
    uint32_t GetBufferSize() const { return myBufferSize; }
    uint32_t GetPacketsPerRead() const { return myPacketsPerRead; }

private:
    static void QueueCallbackProc( void* manager, platform::CAudioQueue* queue, platform::AudioQueueBuffer* buffer );
    static void QueueStoppedProcEntry( void* manager, platform::CAudioQueue* queue );

    void QueueCallback( platform::AudioQueueBuffer* buffer );
    void QueueStoppedProc();
    platform::OSStatus OpenFile( BG_FileInfo& info );
    platform::OSStatus SetupQueue( const BG_FileInfo& info );
    platform::OSStatus SetupBuffers( BG_FileInfo& info );
    bool ReadPackets( platform::AudioQueueBuffer* buffer, uint32_t& packets );
    bool Enqueue( platform::AudioQueueBuffer* buffer, uint32_t packets, int64_t firstPacket );
    void CopyCookie( const BG_FileInfo& info, const char* failure );
    int CompareFiles( BG_FileInfo& current, const BG_FileInfo& next ) const;

    const float myMasterGain;
    std::unique_ptr<platform::CAudioQueue> myQueue;
    uint32_t myBufferSize = 0;
    int64_t myCurrentPacket = 0;
    uint32_t myPacketsPerRead = 0;
    float myVolume = 1.0f;
    std::vector<platform::AudioStreamPacketDescription> myPacketDescs; // empty for constant-size packets
    std::vector<BG_FileInfo> myFiles;
    size_t myCurrentIndex = 0;
    bool myNewQueueWhenStopped = false;
    bool myStopAtEnd = false;
    std::vector<platform::AudioQueueBuffer*> myBuffersToDispose;
};

#endif
