/*
 * Runs the audio task on the SDL mixer. Start opens the audio subsystem and the mixer with
 * parameters taken from the task's arguments, then creates the music part, the effects part and
 * the private console. Update lets the music advance its playlist and the effects sweep their
 * cache. Every public call checks that its part exists, so before Start, after a failed Start and
 * after Stop these calls do nothing. Names bound for the mixer pass IsUsableSoundName, which also
 * protects the quoting done by MakePlayEffectLine.
 */
#include "ceng/tasks/task_sdl_mixer/task_audio_sdlmixer.h"

#include <algorithm>
#include <cctype>

#include "ceng/commands/commandargs.h"
#include "ceng/taskfactory.h"
#include "ceng/tasks/registertasks.h"
#include "ceng/tasks/task_sdl_mixer/audio_console.h"
#include "ceng/tasks/task_sdl_mixer/audio_effects.h"
#include "ceng/tasks/task_sdl_mixer/audio_music.h"
#include "ceng/utils/console/parameterlist.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "mySDL/sdl_mixer.h"

namespace ceng {

namespace {

const int default_frequency = 22050;
const int default_channels = 2;
const int default_chunk_size = 1024;
const int default_mixing_channels = 8;
const int driver_name_bytes = 256;

struct CFormatName
{
    const char* name;
    unsigned short format;
};

// Maps the format names accepted at argument index 1 to the SDL audio format constants.
const CFormatName format_names[] = {
    { "U8", AUDIO_U8 },         { "S8", AUDIO_S8 },         { "U16LSB", AUDIO_U16LSB },
    { "S16LSB", AUDIO_S16LSB }, { "U16MSB", AUDIO_U16MSB }, { "S16MSB", AUDIO_S16MSB },
};

// The format of a name in any case; false for other names.
bool FormatOfName( std::string name, unsigned short& format )
{
    // The cast to unsigned char keeps std::toupper defined for bytes above 127; "s16lsb" then
    // matches "S16LSB".
    std::transform( name.begin(), name.end(), name.begin(), []( unsigned char c ) { return char( std::toupper( c ) ); } );
    for( const CFormatName& entry : format_names )
    {
        if( name == entry.name )
        {
            format = entry.format;
            return true;
        }
    }
    return false;
}

void RegisterSdlMixerTasks()
{
    // Registers a default-constructed task under the name "audio".
    CTaskFactory::GetSingletonPtr()->GetPlugFactory().Register( "audio", CTaskAudioSDLMixer() );
}

// "taskload( \"sdl_mixer\" )" makes the type "audio" known.
const bool sdl_mixer_set_known = AddTaskSet( "sdl_mixer", &RegisterSdlMixerTasks );

} // namespace

CTaskAudioSDLMixer::CTaskAudioSDLMixer()
    : myMusic( nullptr ),
      myEffects( nullptr ),
      myConsole( nullptr ),
      mySuspendIfAppLosesFocus( true ),
      myFrequency( default_frequency ),
      myFormat( AUDIO_S16LSB ),
      myChannels( default_channels ),
      myChunkSize( default_chunk_size ),
      myMixingChannels( default_mixing_channels )
{
}

CTaskAudioSDLMixer::~CTaskAudioSDLMixer()
{
    DeleteParts();
}

// The console goes first and the effects last. The effects first halt every channel, so no chunk
// is freed while it plays. Because the effect cache is class-wide, this also drops effects that
// were preloaded outside this task.
void CTaskAudioSDLMixer::DeleteParts()
{
    delete myConsole;
    myConsole = nullptr;
    delete myMusic;
    myMusic = nullptr;
    if( myEffects )
    {
        HaltAndDestroyEffects();
        delete myEffects;
        myEffects = nullptr;
    }
}

// The arguments by position are frequency, format name, output channels, chunk size and mixing
// channels. A missing or wrongly typed argument keeps its current value, and so does an unknown
// format name.
void CTaskAudioSDLMixer::ParseParameters( CParameterList* params )
{
    if( ArgIs( params, 0, CV_NUMBER ) )
        myFrequency = TruncateToInt( params->GetNum( 0 ) );
    if( ArgIs( params, 1, CV_STRING ) )
        FormatOfName( params->GetStr( 1 ), myFormat );
    if( ArgIs( params, 2, CV_NUMBER ) )
        myChannels = TruncateToInt( params->GetNum( 2 ) );
    if( ArgIs( params, 3, CV_NUMBER ) )
        myChunkSize = TruncateToInt( params->GetNum( 3 ) );
    if( ArgIs( params, 4, CV_NUMBER ) )
        myMixingChannels = TruncateToInt( params->GetNum( 4 ) );
}

bool CTaskAudioSDLMixer::Start( CParameterList* params )
{
    ParseParameters( params );
    return Start();
}

bool CTaskAudioSDLMixer::Start()
{
    // On either failure the parts stay null, so the task's calls become no-ops.
    if( SDL_InitSubSystem( SDL_INIT_AUDIO ) < 0 )
        return false;
    if( Mix_OpenAudio( myFrequency, myFormat, myChannels, myChunkSize ) < 0 )
        return false;
    int frequency = 0;
    unsigned short format = 0;
    int channels = 0;
    Mix_QuerySpec( &frequency, &format, &channels );
    char driver[ driver_name_bytes ];
    SDL_AudioDriverName( driver, driver_name_bytes );
    Mix_AllocateChannels( myMixingChannels );

    // The parts are made only after the mixer is open, since music and effects load through it.
    myMusic = new CAudioTaskMusicImpl;
    myEffects = new CAudioTaskEffectImpl;
    myConsole = new CAudioConsoleImpl( *this );
    return true;
}

void CTaskAudioSDLMixer::Update()
{
    if( myMusic )
        myMusic->Update();
    if( myEffects )
        myEffects->Update();
}

void CTaskAudioSDLMixer::Stop()
{
    DeleteParts();
    // The parts are deleted before the mixer closes, so music and chunks are freed while the mixer
    // still exists.
    Mix_CloseAudio();
    SDL_QuitSubSystem( SDL_INIT_AUDIO );
}

void CTaskAudioSDLMixer::OnSuspend()
{
    if( myMusic )
        myMusic->Pause();
    // -1 pauses every effect channel. Music pauses through the nested depth, so a suspend on top
    // of a user pause needs both undone.
    if( myEffects )
        Mix_Pause( -1 );
}

void CTaskAudioSDLMixer::OnResume()
{
    if( myMusic )
        myMusic->Resume();
    if( myEffects )
        Mix_Resume( -1 );
}

bool CTaskAudioSDLMixer::Execute( const std::string& line )
{
    if( myConsole )
        myConsole->Execute( line );
    // Unlike the keyboard and mouse tasks, this answers true even when no console exists.
    return true;
}

bool CTaskAudioSDLMixer::SuspendIfAppLosesFocus() const
{
    return mySuspendIfAppLosesFocus;
}

void CTaskAudioSDLMixer::AddToPlaylist( const std::string& file )
{
    if( myMusic && IsUsableSoundName( file ) )
        myMusic->AddToPlaylist( file );
}

void CTaskAudioSDLMixer::PlayMusic( const std::string& file )
{
    if( myMusic && IsUsableSoundName( file ) )
        myMusic->Play( file );
}

void CTaskAudioSDLMixer::PlayMusicFadeIn( const std::string& file, unsigned int ms )
{
    if( !myMusic || !IsUsableSoundName( file ) )
        return;
    myMusic->SetFade( ms );
    myMusic->Play( file );
}

void CTaskAudioSDLMixer::StopMusic()
{
    if( myMusic )
        myMusic->Stop();
}

void CTaskAudioSDLMixer::StopMusicFadeOut( unsigned int ms )
{
    if( !myMusic )
        return;
    // The fade stays pending after the stop, so the next start also fades in.
    myMusic->SetFade( ms );
    myMusic->Stop();
}

void CTaskAudioSDLMixer::ToggleMusic()
{
    if( !myMusic )
        return;
    // Stopped music stays stopped; only playing and paused music toggle.
    if( myMusic->GetState() == CAudioTaskMusicImpl::state_paused )
        myMusic->Resume();
    else if( myMusic->GetState() == CAudioTaskMusicImpl::state_playing )
        myMusic->Pause();
}

void CTaskAudioSDLMixer::PlayEffect( const std::string& file )
{
    if( myEffects && IsUsableSoundName( file ) )
        myEffects->Play( file );
}

int CTaskAudioSDLMixer::SetMusicVolume( float volume )
{
    return myMusic ? myMusic->SetVolume( volume ) : 0;
}

bool IsUsableSoundName( const std::string& file )
{
    // Example: a name of exactly max_sound_name_bytes bytes passes, and one byte more is refused.
    if( file.size() > max_sound_name_bytes )
    {
        CLog::GetSingletonPtr()->Write( "[WARNING] A sound file name of %zu bytes is longer than %zu; it is not used.\n",
                                        file.size(), max_sound_name_bytes );
        return false;
    }
    // A double quote would end the quoted string that MakePlayEffectLine builds.
    if( file.find( '"' ) == std::string::npos )
        return true;
    CLog::GetSingletonPtr()->Write( "[WARNING] The sound file name %s holds a double quote; it is not used.\n",
                                    QuotedFileName( file ).c_str() );
    return false;
}

bool MakePlayEffectLine( const std::string& file, std::string& line )
{
    if( !IsUsableSoundName( file ) )
        return false;
    // Example: "boom.wav" gives the line Audio::PlayEffect( "boom.wav" );.
    line = "Audio::PlayEffect( \"" + file + "\" );";
    return true;
}

} // namespace ceng
