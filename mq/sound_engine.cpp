/*
 * Drives background music through two file-level singletons, one BackgroundTrackMgr and one
 * OpenALObject, held in unique pointers. Every entry point holds the recursive
 * BackgroundMusicMutex() for its whole body. Initialize and Teardown both call Teardown on the
 * OpenAL object before destroying it, then drop the manager. Loading makes a manager when none
 * exists, while start, stop, pause and volume only forward to an existing one.
 */
#include "mq/sound_engine.h"

#include <memory>
#include <mutex>

#include "mq/background_track_mgr.h"
#include "mq/openal_object.h"

namespace {

// Returned by the forwarding calls when there is no manager.
constexpr int status_no_manager = 1;
// Gain passed to every manager made in this file.
constexpr float master_gain = 1.0f;

std::unique_ptr<BackgroundTrackMgr> theManager;
std::unique_ptr<OpenALObject> theOpenAL;

using Lock = std::lock_guard<std::recursive_mutex>;

} // namespace

int SoundEngine_Initialize( float mixerOutputRate )
{
    Lock lock( BackgroundMusicMutex() );
    if( theOpenAL )
        theOpenAL->Teardown();
    // The OpenAL object is destroyed before the manager, in both Initialize and Teardown.
    theOpenAL.reset();
    theManager.reset();
    theOpenAL = std::make_unique<OpenALObject>( mixerOutputRate );
    theManager = std::make_unique<BackgroundTrackMgr>( master_gain );
    // Both objects exist even when this status is a failure.
    return theOpenAL->Initialize();
}

int SoundEngine_LoadBackgroundMusicTrack( const char* path, bool addToQueue, bool loadAtOnce )
{
    Lock lock( BackgroundMusicMutex() );
    if( !theManager )
        theManager = std::make_unique<BackgroundTrackMgr>( master_gain );
    // A null path reaches the manager as an empty string.
    return theManager->LoadTrack( path ? path : "", addToQueue, loadAtOnce );
}

int SoundEngine_UnloadBackgroundMusicTrack()
{
    Lock lock( BackgroundMusicMutex() );
    // Later playback calls return status_no_manager until a load or Initialize makes another
    // manager.
    theManager.reset();
    return 0;
}

int SoundEngine_StartBackgroundMusic()
{
    Lock lock( BackgroundMusicMutex() );
    return theManager ? theManager->Start() : status_no_manager;
}

int SoundEngine_StopBackgroundMusic( bool stopAtEnd )
{
    Lock lock( BackgroundMusicMutex() );
    return theManager ? theManager->Stop( stopAtEnd ) : status_no_manager;
}

int SoundEngine_PauseBackgroundMusic()
{
    Lock lock( BackgroundMusicMutex() );
    return theManager ? theManager->Pause() : status_no_manager;
}

int SoundEngine_SetBackgroundMusicVolume( float volume )
{
    Lock lock( BackgroundMusicMutex() );
    return theManager ? theManager->SetVolume( volume ) : status_no_manager;
}

int SoundEngine_Teardown()
{
    Lock lock( BackgroundMusicMutex() );
    if( theOpenAL )
        theOpenAL->Teardown();
    theOpenAL.reset();
    theManager.reset();
    return 0;
}
