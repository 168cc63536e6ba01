/*
 * Builds the audio task's private console. Each command is a small object wrapping a lambda that
 * checks its arguments by type and then calls the task, or, for PreloadEffect, the free preload
 * function. The commands are owned here and lent to the console by pointer. Execute passes a line
 * through and returns the console's answer.
 */
#include "ceng/tasks/task_sdl_mixer/audio_console.h"

#include <algorithm>
#include <functional>

#include "ceng/applicationfactory.h"
#include "ceng/commands/commandargs.h"
#include "ceng/commands/consolecommand.h"
#include "ceng/tasks/task_sdl_mixer/audio_effects.h"
#include "ceng/tasks/task_sdl_mixer/task_audio_sdlmixer.h"
#include "ceng/utils/console/console.h"

namespace ceng {

namespace {

const unsigned int default_fade_in_ms = 1000;

/// A command of the audio task: hands its argument list (null when called without one) to
/// an action, and answers "" whatever happens.
class CAudioCommand : public CConsoleCommand
{
public:
    using Action = std::function<void( CParameterList* )>;

    explicit CAudioCommand( Action action ) : myAction( std::move( action ) ) {}

    std::string Execute() override
    {
        myAction( nullptr );
        return std::string();
    }
    std::string Execute( CParameterList* params ) override
    {
        myAction( params );
        return std::string();
    }

private:
    Action myAction;
};

// Milliseconds from a console number: truncated, negatives as 0.
unsigned int Milliseconds( double number )
{
    // Example: 2.9 gives 2 and -5.7 gives 0, so a negative time never wraps to a huge unsigned
    // value.
    return unsigned( std::max( TruncateToInt( number ), 0 ) );
}

} // namespace

CAudioConsoleImpl::CAudioConsoleImpl( CTaskAudioSDLMixer& task )
    : myTask( task ), myConsole( CApplicationFactory::GetSingletonPtr()->GetNewConsole() )
{
    CTaskAudioSDLMixer* audio = &myTask;
    // Keeps the command in myCommands and lends only its pointer to the console, so the command
    // lives as long as this object.
    const auto add = [ this ]( const char* name, CAudioCommand::Action action ) {
        myCommands.emplace_back( new CAudioCommand( std::move( action ) ) );
        myConsole->AddCommand( name, myCommands.back().get() );
    };
    add( "AddToPlaylist", [ audio ]( CParameterList* p ) {
        if( ArgIs( p, 0, CV_STRING ) )
            audio->AddToPlaylist( p->GetStr( 0 ) );
    } );
    add( "PlayMusic", [ audio ]( CParameterList* p ) {
        if( ArgIs( p, 0, CV_STRING ) )
            audio->PlayMusic( p->GetStr( 0 ) );
    } );
    add( "PlayMusicFadeIn", [ audio ]( CParameterList* p ) {
        // Without a number at index 1 the fade lasts 1000 ms; a first argument that is not a
        // string does nothing.
        if( ArgIs( p, 0, CV_STRING ) )
            audio->PlayMusicFadeIn( p->GetStr( 0 ),
                                    ArgIs( p, 1, CV_NUMBER ) ? Milliseconds( p->GetNum( 1 ) ) : default_fade_in_ms );
    } );
    add( "StopMusic", [ audio ]( CParameterList* ) { audio->StopMusic(); } );
    // Unlike the fade-in command, a missing time here means no stop at all rather than a default.
    add( "StopMusicFadeOut", [ audio ]( CParameterList* p ) {
        if( ArgIs( p, 0, CV_NUMBER ) )
            audio->StopMusicFadeOut( Milliseconds( p->GetNum( 0 ) ) );
    } );
    add( "ToggleMusic", [ audio ]( CParameterList* ) { audio->ToggleMusic(); } );
    add( "PlayEffect", [ audio ]( CParameterList* p ) {
        if( ArgIs( p, 0, CV_STRING ) )
            audio->PlayEffect( p->GetStr( 0 ) );
    } );
    // Calls the free function directly, so it checks the name itself; for the other commands the
    // task's own methods do that check.
    add( "PreloadEffect", []( CParameterList* p ) {
        if( ArgIs( p, 0, CV_STRING ) && IsUsableSoundName( p->GetStr( 0 ) ) )
            PreloadEffect( p->GetStr( 0 ) );
    } );
    add( "SetMusicVolume", [ audio ]( CParameterList* p ) {
        if( ArgIs( p, 0, CV_NUMBER ) )
            audio->SetMusicVolume( float( p->GetNum( 0 ) ) );
    } );
}

CAudioConsoleImpl::~CAudioConsoleImpl() = default;

std::string CAudioConsoleImpl::Execute( const std::string& line )
{
    return myConsole->Execute( line, false );
}

} // namespace ceng
