#ifndef CENG_TASKS_TASK_SDL_MIXER_AUDIO_CONSOLE_H
#define CENG_TASKS_TASK_SDL_MIXER_AUDIO_CONSOLE_H

#include <memory>
#include <string>
#include <vector>

namespace ceng {

class CConsole;
class CConsoleCommand;
class CTaskAudioSDLMixer;

/// The audio task's own console with its nine commands, which call the task.
class CAudioConsoleImpl
{
public:
    /// A private console with the commands registered (AddToPlaylist, PlayMusic,
    /// PlayMusicFadeIn, StopMusic, StopMusicFadeOut, ToggleMusic, PlayEffect, PreloadEffect,
    /// SetMusicVolume).
    explicit CAudioConsoleImpl( CTaskAudioSDLMixer& task );
    ~CAudioConsoleImpl();
    CAudioConsoleImpl( const CAudioConsoleImpl& ) = delete;
    CAudioConsoleImpl& operator=( const CAudioConsoleImpl& ) = delete;

    /// Runs the line in the private console (no echo); returns its answer.
    std::string Execute( const std::string& line );

private:
    CTaskAudioSDLMixer& myTask;
    std::unique_ptr<CConsole> myConsole;
    std::vector<std::unique_ptr<CConsoleCommand>> myCommands;
};

} // namespace ceng

#endif
