/*
 * Loads the music decoder at run time from a module in the program's folder and returns the
 * decoder that the module's entry function makes. MusicCodec makes one attempt, on its first call,
 * and gives every caller the same pointer, which is null if that attempt failed. Each failure is
 * logged as an error.
 */
#include "platform/music_codec.h"

#include <dlfcn.h>

#include <mutex>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "platform/platform_files.h"

#ifndef QUILLO_MUSIC_MODULE
#error "QUILLO_MUSIC_MODULE names the music codec's module file (set by the build)"
#endif

namespace platform {

namespace {

using CodecEntry = IMusicCodec* (*)( int version );

void LogFailure( const std::string& path, const std::string& why )
{
    ceng::CLog::GetSingletonPtr()->Write( "[ERROR] The music decoder %s cannot be used (%s); the music stays "
                                          "silent.\n",
                                          ceng::QuotedFileName( path ).c_str(), why.c_str() );
}

} // namespace

// The module stays loaded for the life of the process: its decoders may be alive until the
// static destructors have run.
IMusicCodec* OpenMusicCodec( const std::string& folder )
{
    if( folder.empty() )
    {
        LogFailure( MusicCodecModuleName(), "the program's folder is unknown" );
        return nullptr;
    }
    const std::string path = folder + "/" + MusicCodecModuleName();
    // RTLD_NOW resolves all of the module's symbols at load, so a module missing one fails here
    // rather than at a later call; RTLD_LOCAL keeps its symbols from other modules.
    void* module = dlopen( path.c_str(), RTLD_NOW | RTLD_LOCAL );
    if( !module )
    {
        const char* why = dlerror();
        LogFailure( path, why ? why : "it cannot be loaded" );
        return nullptr;
    }
    const auto entry = reinterpret_cast<CodecEntry>( dlsym( module, music_codec_entry ) );
    // The entry gets the version the game expects, and a null result is taken to mean a module
    // built for another version.
    IMusicCodec* codec = entry ? entry( music_codec_version ) : nullptr;
    if( !codec )
    {
        LogFailure( path, entry ? "it was built for another version of the game" : "it is no music decoder of ours" );
        dlclose( module );
        return nullptr;
    }
    return codec;
}

const char* MusicCodecModuleName()
{
    return QUILLO_MUSIC_MODULE;
}

IMusicCodec* MusicCodec()
{
    static std::once_flag once;
    static IMusicCodec* codec = nullptr;
    // Concurrent first callers wait for the single attempt, and a failure is not retried.
    std::call_once( once, [] { codec = OpenMusicCodec( ProgramFolder() ); } );
    return codec;
}

} // namespace platform
