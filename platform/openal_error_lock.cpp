#include "platform/openal_error_lock.h"

#include <mutex>

namespace platform {

namespace {

// Recursive: a guarded call may make another guarded call. Never destroyed: sound objects
// may still go in static destructors at exit.
std::recursive_mutex& ErrorMutex()
{
    static auto* mutex = new std::recursive_mutex;
    return *mutex;
}

thread_local int theDepth = 0;

} // namespace

COpenAlErrorLock::COpenAlErrorLock()
{
    ErrorMutex().lock();
    if( theDepth++ == 0 )
        alGetError();
}

COpenAlErrorLock::~COpenAlErrorLock()
{
    if( --theDepth == 0 )
        alGetError();
    ErrorMutex().unlock();
}

ALenum COpenAlErrorLock::TakeError()
{
    return alGetError();
}

} // namespace platform
