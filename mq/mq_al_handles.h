#ifndef MQ_MQ_AL_HANDLES_H
#define MQ_MQ_AL_HANDLES_H

// Owning wrappers of OpenAL objects, for the device layer's sound code only: nothing above
// mq/ includes this header (it pulls in the OpenAL headers).

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/openal_error_lock.h"

/// Closes an OpenAL device.
struct CAlDeviceCloser
{
    void operator()( ALCdevice* device ) const { alcCloseDevice( device ); }
};
using CAlDevicePtr = std::unique_ptr<ALCdevice, CAlDeviceCloser>;

/// Destroys an OpenAL context, first making no context current when it is the current one.
struct CAlContextDestroyer
{
    void operator()( ALCcontext* context ) const
    {
        if( alcGetCurrentContext() == context )
            alcMakeContextCurrent( nullptr );
        alcDestroyContext( context );
    }
};
using CAlContextPtr = std::unique_ptr<ALCcontext, CAlContextDestroyer>;

/// One OpenAL buffer or source name, deleted with its owner (in whatever context is current
/// then; with none, OpenAL ignores the call and the device frees it when it closes).
template <void( AL_APIENTRY* Delete )( ALsizei, const ALuint* )>
class CAlName
{
public:
    CAlName() = default;
    explicit CAlName( ALuint name ) : myName( name ) {}
    ~CAlName() { Reset(); }
    CAlName( CAlName&& other ) noexcept : myName( std::exchange( other.myName, 0 ) ) {}
    CAlName& operator=( CAlName&& other ) noexcept
    {
        if( this != &other )
        {
            Reset();
            myName = std::exchange( other.myName, 0 );
        }
        return *this;
    }
    CAlName( const CAlName& ) = delete;
    CAlName& operator=( const CAlName& ) = delete;

    /// The OpenAL name; 0 when none is held.
    ALuint Get() const { return myName; }

    /// Deletes the held name, if any.
    void Reset()
    {
        if( myName != 0 )
            Delete( 1, &myName );
        myName = 0;
    }

private:
    ALuint myName = 0;
};

using CAlBuffer = CAlName<alDeleteBuffers>;
using CAlSource = CAlName<alDeleteSources>;

/// Generates count names with gen (alGenBuffers or alGenSources) into out, replacing what
/// it held. Returns the OpenAL error of the call (AL_NO_ERROR on success, out then empty
/// otherwise): the call runs under the OpenAL error lock, so the result is its own.
template <class Handle>
ALenum AlGenerate( void( AL_APIENTRY* gen )( ALsizei, ALuint* ), unsigned int count, std::vector<Handle>& out )
{
    out.clear();
    platform::COpenAlErrorLock errors;
    errors.TakeError();
    std::vector<ALuint> names( count, 0 );
    gen( ALsizei( count ), names.data() );
    const ALenum error = errors.TakeError();
    if( error != AL_NO_ERROR )
        return error;
    for( ALuint name : names )
        out.emplace_back( name );
    return AL_NO_ERROR;
}

#endif
