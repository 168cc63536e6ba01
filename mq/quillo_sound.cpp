/*
 * Drives background music as a playlist over one IQuilloSoundEngine: the SoundEngine_ entry
 * points, unless setEngine installs another. The static flag theEngineInitialised is set only by a
 * successful beginSound, and most playlist calls do nothing until it is set. Each playlist's
 * mLastPlaySoundNo names the track the engine holds, so playForIdx reloads only when the index
 * differs, and stop clears it to force a reload. The kept volume reaches the engine only while the
 * play-on-start option reads on.
 */
#include "mq/quillo_sound.h"

#include "mq/mq_sound_object.h"
#include "mq/sound_engine.h"

namespace {

constexpr float engine_rate_hz = 44100.0f;
constexpr float initial_bgm_volume = 0.5f;

class CEntryPointEngine : public IQuilloSoundEngine
{
public:
    // Asks the sound objects, not the music engine, whether other audio is playing.
    bool IsPlayingOtherSound() override { return MqSoundObject::isPlayingOtherSound(); }
    int Initialize( float mixerOutputRate ) override { return SoundEngine_Initialize( mixerOutputRate ); }
    int Teardown() override { return SoundEngine_Teardown(); }
    int LoadTrack( const char* path, bool addToQueue, bool loadAtOnce ) override
    {
        return SoundEngine_LoadBackgroundMusicTrack( path, addToQueue, loadAtOnce );
    }
    int UnloadTrack() override { return SoundEngine_UnloadBackgroundMusicTrack(); }
    int Start() override { return SoundEngine_StartBackgroundMusic(); }
    int Stop( bool stopAtEnd ) override { return SoundEngine_StopBackgroundMusic( stopAtEnd ); }
    int Pause() override { return SoundEngine_PauseBackgroundMusic(); }
    int SetVolume( float volume ) override { return SoundEngine_SetBackgroundMusicVolume( volume ); }
};

CEntryPointEngine theEntryPoints;
IQuilloSoundEngine* theEngine = &theEntryPoints;
bool theEngineInitialised = false;
bool ( *thePlayOnStartOption )() = nullptr;

// The gameplay option "soundPlayOnStart"; on by default.
bool MusicIsOn()
{
    return thePlayOnStartOption ? thePlayOnStartOption() : true;
}

} // namespace

bool QuilloSound::beginSound()
{
    if( theEngineInitialised )
        return true;
    if( theEngine->IsPlayingOtherSound() )
        return false;
    // A failed Initialize leaves the flag false, so a later beginSound tries again.
    if( theEngine->Initialize( engine_rate_hz ) != 0 )
        return false;
    theEngineInitialised = true;
    return true;
}

void QuilloSound::endSound()
{
    // Runs whether or not beginSound ever succeeded.
    theEngine->Teardown();
}

bool QuilloSound::initializedSoundEngine()
{
    return theEngineInitialised;
}

void QuilloSound::setEngine( IQuilloSoundEngine* engine )
{
    theEngine = engine ? engine : &theEntryPoints;
}

void QuilloSound::setEngineVolume( float volume )
{
    theEngine->SetVolume( volume );
}

void QuilloSound::setPlayOnStartOption( bool ( *isOn )() )
{
    thePlayOnStartOption = isOn;
}

QuilloSound::QuilloSound() :
    mCurrentSoundNo( 0 ),
    mLastPlaySoundNo( -1 ),
    mBGMVolume( initial_bgm_volume )
{
    mFilenames.reserve( 2 );
}

void QuilloSound::addFile( const std::string& path )
{
    mFilenames.push_back( path );
}

int QuilloSound::soundCount() const
{
    return static_cast<int>( mFilenames.size() );
}

int QuilloSound::currentSoundNo() const
{
    return theEngineInitialised ? mCurrentSoundNo : 0;
}

void QuilloSound::playForIdx( int index )
{
    if( !theEngineInitialised || index < 0 || index >= soundCount() )
        return;
    // For the same index as last played, only Start runs, which resumes a paused track:
    // playForIdx(1), pause, then playForIdx(1) does not reload.
    if( index != mLastPlaySoundNo )
    {
        theEngine->Stop( false );
        mLastPlaySoundNo = -1;
        theEngine->UnloadTrack();
        theEngine->LoadTrack( mFilenames[ static_cast<size_t>( index ) ].c_str(), true, true );
        // A fresh track starts quiet; a volume given while nothing was loaded went nowhere.
        if( MusicIsOn() )
            theEngine->SetVolume( mBGMVolume );
    }
    theEngine->Start();
    mCurrentSoundNo = index;
    mLastPlaySoundNo = index;
}

void QuilloSound::selectForIdx( int index )
{
    if( theEngineInitialised && index >= 0 && index < soundCount() )
        mCurrentSoundNo = index;
}

void QuilloSound::play()
{
    playForIdx( mCurrentSoundNo );
}

void QuilloSound::playNext()
{
    // With one file or none it does nothing, not even replay the current track.
    if( !theEngineInitialised || soundCount() < 2 )
        return;
    // Wraps around: with 3 files and track 2 current, the next is 0.
    const int next = mCurrentSoundNo + 1 < soundCount() ? mCurrentSoundNo + 1 : 0;
    playForIdx( next );
}

void QuilloSound::pause()
{
    if( theEngineInitialised )
        theEngine->Pause();
}

void QuilloSound::stop()
{
    if( !theEngineInitialised )
        return;
    theEngine->Stop( false );
    // -1 matches no index, so the next playForIdx reloads its track.
    mLastPlaySoundNo = -1;
}

void QuilloSound::setBGMVolume( float volume )
{
    mBGMVolume = volume;
    // The volume is kept even while the option is off, and playForIdx gives it to the next track
    // it loads while the option is on. The engine call here is not gated on theEngineInitialised.
    if( MusicIsOn() )
        theEngine->SetVolume( volume );
}

float QuilloSound::getBGMVolume() const
{
    return mBGMVolume;
}
