#ifndef PLATFORM_OPENAL_ERROR_LOCK_H
#define PLATFORM_OPENAL_ERROR_LOCK_H

#include <AL/al.h>

namespace platform {

/// OpenAL keeps one error state per context, shared by every thread: an error one thread's
/// call raises is what alGetError returns on another. While one of these lives, its thread
/// holds the process's one OpenAL error lock. Code that reads the error state does so, with
/// the calls it checks, under the lock; code that only calls OpenAL does so under it too when
/// it runs beside such code on another thread. The first guard of a thread clears the error
/// left over from calls made without the lock, and clears what its own calls raised before it
/// lets go, so no other thread reads it as its own. Guards nest on one thread.
class COpenAlErrorLock
{
public:
    COpenAlErrorLock();
    ~COpenAlErrorLock();
    COpenAlErrorLock( const COpenAlErrorLock& ) = delete;
    COpenAlErrorLock& operator=( const COpenAlErrorLock& ) = delete;

    /// The error raised by the calls made since the lock was taken or this was last called
    /// (AL_NO_ERROR when none), clearing it.
    ALenum TakeError();
};

} // namespace platform

#endif
