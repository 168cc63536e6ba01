// The OpenAL calls the game makes, forwarded to the library opened at the first of them. OpenAL
// and the sound back-end libraries under it load only when the sound device is first wanted
// (after the first frame), not with the program. Without the library every call fails as with
// no device: nothing opens, the error calls report an error and queries leave their outputs.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <dlfcn.h>

namespace {

// The library's name with its major version, looked up on the dynamic loader's usual search path.
const char* const openal_library = "libopenal.so.1";

// Opened once, never closed.
void* Library()
{
    // A function-local static, so it is opened once even with several first callers. A null handle
    // is kept too, so a missing library is tried only once. RTLD_NOW resolves everything at load
    // instead of failing in the middle of a call. RTLD_LOCAL keeps the library's exports out of
    // the global scope, where they share names with these forwarders.
    static void* const library = dlopen( openal_library, RTLD_NOW | RTLD_LOCAL );
    return library;
}

// The library's own function of that name (looked up in the library, never our forwarder).
template <class Function>
Function Resolved( const char* name )
{
    void* library = Library();
    // dlsym on the library's handle searches that library and its dependencies, never the program,
    // so it finds the real function. It returns null when the library or the symbol is missing.
    return library != nullptr ? reinterpret_cast<Function>( dlsym( library, name ) ) : nullptr;
}

} // namespace

// Each forwarder looks its function up once, thread-safely, at its first call.
#define QUILLO_AL_CALL( name ) static const auto call = Resolved<decltype( &name )>( #name )

extern "C" {

// Each forwarder keeps its own static call. A lookup that failed is cached as null and never
// retried, and the call then does nothing.
void AL_APIENTRY alBufferData( ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq )
{
    QUILLO_AL_CALL( alBufferData );
    if( call != nullptr )
        call( buffer, format, data, size, freq );
}

void AL_APIENTRY alDeleteBuffers( ALsizei n, const ALuint* buffers )
{
    QUILLO_AL_CALL( alDeleteBuffers );
    if( call != nullptr )
        call( n, buffers );
}

void AL_APIENTRY alDeleteSources( ALsizei n, const ALuint* sources )
{
    QUILLO_AL_CALL( alDeleteSources );
    if( call != nullptr )
        call( n, sources );
}

void AL_APIENTRY alGenBuffers( ALsizei n, ALuint* buffers )
{
    QUILLO_AL_CALL( alGenBuffers );
    if( call != nullptr )
        call( n, buffers );
}

void AL_APIENTRY alGenSources( ALsizei n, ALuint* sources )
{
    QUILLO_AL_CALL( alGenSources );
    if( call != nullptr )
        call( n, sources );
}

// Without the library the output is left as the caller set it, so callers must start value at a
// meaningful default.
void AL_APIENTRY alGetBufferi( ALuint buffer, ALenum param, ALint* value )
{
    QUILLO_AL_CALL( alGetBufferi );
    if( call != nullptr )
        call( buffer, param, value );
}

// AL_INVALID_OPERATION, not AL_NO_ERROR, so a caller checking errors (such as COpenAlErrorLock's
// clearing) sees each call fail.
ALenum AL_APIENTRY alGetError( void )
{
    QUILLO_AL_CALL( alGetError );
    return call != nullptr ? call() : AL_INVALID_OPERATION;
}

// AL_FALSE, so no handle counts as valid without the library.
ALboolean AL_APIENTRY alIsBuffer( ALuint buffer )
{
    QUILLO_AL_CALL( alIsBuffer );
    return call != nullptr ? call( buffer ) : AL_FALSE;
}

ALboolean AL_APIENTRY alIsSource( ALuint source )
{
    QUILLO_AL_CALL( alIsSource );
    return call != nullptr ? call( source ) : AL_FALSE;
}

void AL_APIENTRY alGetSourcei( ALuint source, ALenum param, ALint* value )
{
    QUILLO_AL_CALL( alGetSourcei );
    if( call != nullptr )
        call( source, param, value );
}

void AL_APIENTRY alSourcePause( ALuint source )
{
    QUILLO_AL_CALL( alSourcePause );
    if( call != nullptr )
        call( source );
}

void AL_APIENTRY alSourcePlay( ALuint source )
{
    QUILLO_AL_CALL( alSourcePlay );
    if( call != nullptr )
        call( source );
}

void AL_APIENTRY alSourceQueueBuffers( ALuint source, ALsizei nb, const ALuint* buffers )
{
    QUILLO_AL_CALL( alSourceQueueBuffers );
    if( call != nullptr )
        call( source, nb, buffers );
}

void AL_APIENTRY alSourceStop( ALuint source )
{
    QUILLO_AL_CALL( alSourceStop );
    if( call != nullptr )
        call( source );
}

void AL_APIENTRY alSourceUnqueueBuffers( ALuint source, ALsizei nb, ALuint* buffers )
{
    QUILLO_AL_CALL( alSourceUnqueueBuffers );
    if( call != nullptr )
        call( source, nb, buffers );
}

void AL_APIENTRY alSourcef( ALuint source, ALenum param, ALfloat value )
{
    QUILLO_AL_CALL( alSourcef );
    if( call != nullptr )
        call( source, param, value );
}

void AL_APIENTRY alSourcei( ALuint source, ALenum param, ALint value )
{
    QUILLO_AL_CALL( alSourcei );
    if( call != nullptr )
        call( source, param, value );
}

// ALC_FALSE reports that nothing was closed.
ALCboolean ALC_APIENTRY alcCloseDevice( ALCdevice* device )
{
    QUILLO_AL_CALL( alcCloseDevice );
    return call != nullptr ? call( device ) : ALC_FALSE;
}

ALCcontext* ALC_APIENTRY alcCreateContext( ALCdevice* device, const ALCint* attributes )
{
    QUILLO_AL_CALL( alcCreateContext );
    return call != nullptr ? call( device, attributes ) : nullptr;
}

void ALC_APIENTRY alcDestroyContext( ALCcontext* context )
{
    QUILLO_AL_CALL( alcDestroyContext );
    if( call != nullptr )
        call( context );
}

ALCcontext* ALC_APIENTRY alcGetCurrentContext( void )
{
    QUILLO_AL_CALL( alcGetCurrentContext );
    return call != nullptr ? call() : nullptr;
}

ALCdevice* ALC_APIENTRY alcGetContextsDevice( ALCcontext* context )
{
    QUILLO_AL_CALL( alcGetContextsDevice );
    return call != nullptr ? call( context ) : nullptr;
}

// ALC_INVALID_DEVICE matches the null device that alcOpenDevice returns without the library.
ALCenum ALC_APIENTRY alcGetError( ALCdevice* device )
{
    QUILLO_AL_CALL( alcGetError );
    return call != nullptr ? call( device ) : ALC_INVALID_DEVICE;
}

void ALC_APIENTRY alcGetIntegerv( ALCdevice* device, ALCenum param, ALCsizei size, ALCint* values )
{
    QUILLO_AL_CALL( alcGetIntegerv );
    if( call != nullptr )
        call( device, param, size, values );
}

ALCboolean ALC_APIENTRY alcMakeContextCurrent( ALCcontext* context )
{
    QUILLO_AL_CALL( alcMakeContextCurrent );
    return call != nullptr ? call( context ) : ALC_FALSE;
}

// A null device here is what the rest of the sound code treats as no device, so a missing library
// stops everything at this first call.
ALCdevice* ALC_APIENTRY alcOpenDevice( const ALCchar* name )
{
    QUILLO_AL_CALL( alcOpenDevice );
    return call != nullptr ? call( name ) : nullptr;
}

// An extension of the loopback kind, declared through AL_ALEXT_PROTOTYPES so decltype has its
// type. A library without it yields a null call, and this returns null as for no device.
ALCdevice* ALC_APIENTRY alcLoopbackOpenDeviceSOFT( const ALCchar* name )
{
    QUILLO_AL_CALL( alcLoopbackOpenDeviceSOFT );
    return call != nullptr ? call( name ) : nullptr;
}

void ALC_APIENTRY alcRenderSamplesSOFT( ALCdevice* device, ALCvoid* buffer, ALCsizei samples )
{
    QUILLO_AL_CALL( alcRenderSamplesSOFT );
    if( call != nullptr )
        call( device, buffer, samples );
}

} // extern "C"
