/*
 * Plays the audio task's music through the mixer and keeps one current track loaded in the
 * class-wide cache. Play loads or reuses a cached entry and frees the previous one. Update, called
 * each pass, notices a track that has ended and asks NextFile for the next one, rotating the
 * playlist. Pause and Resume keep a depth, so nested pauses need as many resumes.
 */
#include "ceng/tasks/task_sdl_mixer/audio_music.h"

#include "ceng/commands/commandargs.h"
#include "ceng/tasks/task_sdl_mixer/audio_cache.h"
#include "mySDL/sdl_mixer.h"

namespace ceng {

namespace {

const unsigned int default_fade_ms = 3000;
const double mixer_full_volume = 128.0;

} // namespace

CSDLMixerMusicData::CSDLMixerMusicData( const std::string& file )
    : myFile( file ), myMusic( Mix_LoadMUS( file.c_str() ) ), myKept( false )
{
}

CSDLMixerMusicData::~CSDLMixerMusicData()
{
    Mix_FreeMusic( myMusic );
}

// myFade starts true, so the first track fades in over 3000 ms.
CAudioTaskMusicImpl::CAudioTaskMusicImpl()
    : myCurrentMusic( nullptr ),
      myState( state_stopped ),
      myFadeTime( default_fade_ms ),
      myFade( true ),
      myVolume( 1.0f ),
      myVolumeScale( 1.0f ),
      myPauseDepth( 0 )
{
}

CAudioTaskMusicImpl::~CAudioTaskMusicImpl()
{
    Mix_HaltMusic();
    myCurrentMusic = nullptr;
    myState = state_stopped;
    DestroyCachedEntries<CSDLMixerMusicData>();
    myPlaylist.clear();
}

void CAudioTaskMusicImpl::Play( const std::string& file )
{
    // Resume undoes one pause level before the new track starts.
    if( myState == state_paused )
        Resume();
    CSDLMixerMusicData* entry = GetCachedEntry<CSDLMixerMusicData>( file );
    if( entry->myMusic == nullptr )
    {
        // Deleting the failed entry removes it from the cache, so the next Play of the same file
        // tries to load it again.
        delete entry;
        return;
    }
    // The mixer fades nothing: a faded start simply plays the track once.
    if( myFade )
    {
        Mix_FadeInMusicPos( entry->myMusic, 0, int( myFadeTime ), 0.0 );
        myFade = false;
    }
    else
    {
        Mix_PlayMusic( entry->myMusic, -1 );
    }
    myState = state_playing;
    // Playing the same file again reuses the cached entry, which must not be freed while it is
    // current.
    if( myCurrentMusic && myCurrentMusic != entry && !myCurrentMusic->myKept )
        delete myCurrentMusic;
    myCurrentMusic = entry;
}

void CAudioTaskMusicImpl::Stop()
{
    if( myState == state_playing )
    {
        if( myFade )
            Mix_FadeOutMusic( int( myFadeTime ) );
        else
            Mix_HaltMusic();
    }
    myState = state_stopped;
}

void CAudioTaskMusicImpl::Pause()
{
    if( myState == state_playing )
    {
        // Example: Pause then Pause gives depth 2; one Resume leaves the music paused at depth 1,
        // and a second plays it at depth 0.
        myPauseDepth = 1;
        myState = state_paused;
        Mix_PauseMusic();
    }
    else if( myState == state_paused )
    {
        ++myPauseDepth;
    }
}

void CAudioTaskMusicImpl::Resume()
{
    if( myState != state_paused )
        return;
    --myPauseDepth;
    if( myPauseDepth < 1 )
    {
        myState = state_playing;
        Mix_ResumeMusic();
    }
}

void CAudioTaskMusicImpl::Update()
{
    // A faded start plays only once, so this check is what moves on to the next track when it
    // ends.
    if( myState == state_playing && Mix_PlayingMusic() == 0 )
        Play( NextFile() );
}

std::string CAudioTaskMusicImpl::NextFile()
{
    if( !myPlaylist.empty() )
    {
        // The playlist goes round: the track taken moves to the end.
        myPlaylist.push_back( myPlaylist.front() );
        myPlaylist.pop_front();
        return myPlaylist.back();
    }
    return GetCurrentFile();
}

void CAudioTaskMusicImpl::AddToPlaylist( const std::string& file )
{
    myPlaylist.push_back( file );
}

void CAudioTaskMusicImpl::SetFade( unsigned int ms )
{
    myFade = true;
    myFadeTime = ms;
}

int CAudioTaskMusicImpl::SetVolume( float volume )
{
    myVolume = volume;
    // Example: volume 0.5 with scale 1.0 gives 64 of the mixer's 128.
    return Mix_VolumeMusic( TruncateToInt( double( myVolume ) * myVolumeScale * mixer_full_volume ) );
}

std::string CAudioTaskMusicImpl::GetCurrentFile() const
{
    return myCurrentMusic ? myCurrentMusic->myFile : std::string();
}

} // namespace ceng
