#ifndef PLATFORM_AUDIO_QUEUE_H
#define PLATFORM_AUDIO_QUEUE_H

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio_types.h"

// The output audio queue of the background music: the owner fills buffers with packets in the
// queue's format (as an audio file hands them out) and enqueues them; the queue decodes and
// plays them in order through an OpenAL streaming source in the current OpenAL context (the
// device layer's one sound system) and hands each buffer back once it has taken everything from it.
//
// Starting, pausing and stopping at once never cut the sound: the level rises from silence,
// or falls to it, over one update of the sound device (a few milliseconds) first.
//
// Each queue decodes on a thread of its own, keeping 1.5 s of sound ahead of what plays, so
// that a main thread held up for a second leaves the sound whole. Should it run out all the
// same (its buffers not handed back in time), it falls silent before the end and rises
// again once sound comes, as a pause and a start do.
//
// Callbacks (buffer handed back, running state changed) are never made from inside a queue
// call: they wait for AudioQueuePump(), which the main thread's frame timer calls, so they run
// on the main thread between frames. Every call may be made from any thread; SetVolume is the
// one the engine thread makes.

namespace platform {

/// A buffer of packets, allocated and owned by its queue.
struct AudioQueueBuffer
{
    uint32_t mAudioDataBytesCapacity = 0; ///< size of mAudioData, in bytes
    void* mAudioData = nullptr;
    uint32_t mAudioDataByteSize = 0;      ///< bytes of packets in it, set by whoever fills it
};

class CAudioQueue;

/// Called with a buffer the queue has finished with, so that it can be filled again.
using AudioQueueOutputCallback = void ( * )( void* userData, CAudioQueue* queue, AudioQueueBuffer* buffer );
/// Called after the queue has started or stopped running (see IsRunning).
using AudioQueueRunningListener = void ( * )( void* userData, CAudioQueue* queue );

/// One output queue. Destroying it returns at once, waiting for nothing: its sound falls silent
/// and its OpenAL source goes once the device has mixed the fall (AudioQueuePump sees to it,
/// a second at most). Pending callbacks of a destroyed queue are dropped, so a
/// callback may destroy its own queue.
class CAudioQueue
{
public:
    /// Makes a stopped queue for packets of format. Returns 0 and sets queue, or
    /// audio_err_unsupported_format (no decoder for it) or audio_err_no_device (no OpenAL
    /// context is current).
    static OSStatus NewOutput( const AudioStreamBasicDescription& format, AudioQueueOutputCallback callback,
                               void* userData, std::unique_ptr<CAudioQueue>& queue );

    ~CAudioQueue();
    CAudioQueue( const CAudioQueue& ) = delete;
    CAudioQueue& operator=( const CAudioQueue& ) = delete;

    /// Sets the decoder setup for buffers enqueued from now on. Returns 0.
    OSStatus SetMagicCookie( const std::vector<uint8_t>& cookie );
    /// Sets the channel order of the packets. Returns 0, or audio_err_unsupported_format when
    /// the channel count is not the format's.
    OSStatus SetChannelLayout( const AudioChannelLayout& layout );
    /// Sets the one listener told when the queue starts or stops running. Returns 0.
    OSStatus AddIsRunningListener( AudioQueueRunningListener listener, void* userData );

    /// Allocates a buffer of capacity bytes. Returns 0 and sets buffer.
    OSStatus AllocateBuffer( uint32_t capacity, AudioQueueBuffer*& buffer );
    /// Frees a buffer of this queue that is not enqueued. Returns 0, or audio_err_invalid_buffer.
    OSStatus FreeBuffer( AudioQueueBuffer* buffer );
    /// Appends a filled buffer to the play order. Packets of varying size need packetCount
    /// descriptions; for linear PCM descriptions may be null. Returns 0, audio_err_invalid_buffer
    /// (not this queue's, already enqueued, or its byte size exceeds its capacity) or
    /// audio_err_invalid_packet (a description outside the buffer, or none given).
    OSStatus EnqueueBuffer( AudioQueueBuffer* buffer, uint32_t packetCount,
                            const AudioStreamPacketDescription* descriptions );
    /// EnqueueBuffer, leaving out the first trimFramesAtStart and the last trimFramesAtEnd
    /// frames the buffer decodes to (an encoder's priming and padding). The end is trimmed only
    /// where the frames of the buffer are known: linear PCM, or a fixed frame count per packet.
    /// Returns what EnqueueBuffer returns, or audio_err_invalid_packet when the trims leave no
    /// frame.
    OSStatus EnqueueBufferWithParameters( AudioQueueBuffer* buffer, uint32_t packetCount,
                                          const AudioStreamPacketDescription* descriptions,
                                          uint32_t trimFramesAtStart, uint32_t trimFramesAtEnd );

    /// Decodes ahead so that playing starts without delay. Returns 0; preparedFrames (when
    /// given) receives the number of frames ready, at least frames unless the buffers hold fewer.
    OSStatus Prime( uint32_t frames, uint32_t* preparedFrames );
    /// Starts playing, or resumes after Pause, rising from silence. Returns 0.
    OSStatus Start();
    /// Pauses playing, falling to silence; Start resumes at the sample where the fall began,
    /// rising from silence. Returns 0.
    OSStatus Pause();
    /// immediate: stops at once (the sound falling to silence); enqueued buffers stay enqueued
    /// and a later Start plays them again from their start. Otherwise the queue plays what is
    /// enqueued to the end, then stops; buffers it finishes meanwhile are not handed back.
    /// Returns 0.
    OSStatus Stop( bool immediate );
    /// Sets the playing level (1.0 unchanged, 0.0 silent; negative taken as 0); ignored once the
    /// sound has begun to end (AudioQueuesEndSound). Returns 0.
    OSStatus SetVolume( float volume );

    /// The level last set (1.0 at creation).
    float GetVolume() const;
    /// True from Start until a Stop takes effect (a paused queue is running).
    bool IsRunning() const;

    struct Impl;

private:
    CAudioQueue();
    std::unique_ptr<Impl> myImpl;
};

/// Services every queue (feeds OpenAL, notices finished buffers and stops), lets destroyed
/// queues whose fall is mixed go, and then makes the waiting callbacks. Called by the main
/// thread once per frame; never from a callback.
void AudioQueuePump();

/// Called before the sound device closes, whichever way the program ends: every queue, the
/// destroyed ones still falling included, falls silent as a stop does, and this waits (0.7 s
/// at most, sleeping without the queues' lock) until the device has mixed each fall and an
/// update of silence after it. A device that mixes nothing meanwhile (its mixer held up) finds
/// every source at gain 0 whenever it mixes again. From the start of the call the queues play
/// nothing and take no new volume, whatever they are asked; they are still to be destroyed.
/// Any thread; never from a callback.
void AudioQueuesEndSound();

} // namespace platform

#endif
