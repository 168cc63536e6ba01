#ifndef CENG_TASKS_TASK_D3D_TASKWINDOWD3D_H
#define CENG_TASKS_TASK_D3D_TASKWINDOWD3D_H

#include <memory>
#include <string>

#include "ceng/commands/consolecommand.h"
#include "ceng/designpatterns/plugfactory.h"
#include "ceng/tasks/task.h"
#include "mySDL/sdl_types.h"

struct SDL_Surface;

namespace ceng {

class CConsole;

/// The task type "window": the engine's output window, its size, depth, full-screen and frame
/// flags, title and icon. It opens the SDL-style video layer, asks for the video mode, tells
/// the screen conversion the window's size (pointer positions are scaled from it to the
/// 480 x 320 screen, so the start-up script starts it with 480 and 320) and is the first
/// resize target of the event bridge.
///
/// Start parameters, by position (each taken only when present and of the right kind):
/// width (640), height (480), colour depth in bits (0 = any), full screen (non-zero = on, off),
/// resizable (on), title (text, "SDL Window"), icon file (text, none), window frame (on).
///
/// Console commands, answering "" on success:
/// - "SetName( title )": the window title ("" without arguments);
/// - "Resize( w, h )": resizes the window, then every other resize target; a missing or
///   non-number argument keeps that size; "[ERROR] You should give atleast two parameters"
///   without arguments;
/// - "SetIcon( file )": the window icon (an image of at most 32 x 32 pixels, a bundle name or a
///   full path; one that cannot be used is logged as a "[WARNING]"); "[ERROR] You have to give
///   atleast one parameter" without arguments;
/// - "Fullscreen": toggles full screen and redraws the whole screen.
class CTaskWindowD3D : public CTask
{
public:
    /// A window command: holds the task it acts on.
    class CWindowCommand : public CConsoleCommand
    {
    public:
        explicit CWindowCommand( CTaskWindowD3D* task ) : myTask( task ) {}

    protected:
        CTaskWindowD3D* myTask;
    };

    /// "SetName".
    class CCommandSetName : public CWindowCommand
    {
    public:
        using CWindowCommand::CWindowCommand;
        std::string Execute() override;
        std::string Execute( CParameterList* params ) override;
    };

    /// "Resize".
    class CCommandResize : public CWindowCommand
    {
    public:
        using CWindowCommand::CWindowCommand;
        std::string Execute() override;
        std::string Execute( CParameterList* params ) override;
    };

    /// "SetIcon".
    class CCommandSetIcon : public CWindowCommand
    {
    public:
        using CWindowCommand::CWindowCommand;
        std::string Execute() override;
        std::string Execute( CParameterList* params ) override;
    };

    /// "Fullscreen".
    class CCommandToggleFullscreen : public CWindowCommand
    {
    public:
        using CWindowCommand::CWindowCommand;
        std::string Execute() override;
    };

    /// A window of the defaults, not yet open.
    CTaskWindowD3D();
    /// The same, with a priority and a name (the task factory makes it with 1000, "window").
    CTaskWindowD3D( int priority, const std::string& name );
    /// Leaves the bridge's resize list; deletes the console and the commands.
    ~CTaskWindowD3D() override;

    /// Opens the window with the defaults, unless it is open already (then false).
    bool Start() override;
    /// Reads the parameters, opens the SDL-style video layer and the window, makes the console,
    /// goes to the front of the bridge's resize list and has every resize target learn the
    /// window's size. Returns false: the task has no work per pass.
    bool Start( CParameterList* params ) override;
    /// Does nothing.
    void Update() override;
    /// Leaves the resize list and closes the SDL-style video layer.
    void Stop() override;
    /// Runs the line on the task's console and returns true; false (nothing run) before Start.
    bool Execute( const std::string& line ) override;

    /// The window now measures w x h pixels (called by the event bridge on every resize).
    void Resize( int w, int h );
    /// Sets the window title.
    void SetWindowName( const std::string& name );
    /// Sets the window icon from an image file (a bundle name or a full path) of at most 32 x 32
    /// pixels; any other file is ignored with a "[WARNING]".
    void SetWindowIcon( const std::string& file );
    /// Switches between window and full screen and redraws the whole screen.
    void ToggleFullscreen();

private:
    void ParseParameters( CParameterList* params );
    void InitSdl();
    void MakeWindow();
    void InitConsole();
    void RefreshWindow();

    std::unique_ptr<CConsole> myConsole;
    CCommandSetName mySetName;
    CCommandResize myResize;
    CCommandSetIcon mySetIcon;
    CCommandToggleFullscreen myToggleFullscreen;
    SDL_Surface* mySurface;
    Uint32 myFlags;
    int myWidth;
    int myHeight;
    int myDepth;
    bool myFullscreen;
    bool myResizable;
    bool myFrame;
    std::string myTitle;
    std::string myIcon;
};

/// The task factory makes window tasks with priority 1000 and the name "window".
template <>
template <>
class CPlugFactory<std::string, CTask>::CTemplateMaker<CTaskWindowD3D> : public CPlugFactory<std::string, CTask>::CGenericMaker
{
public:
    CTask* GetObject() const override { return new CTaskWindowD3D( 1000, "window" ); }
};

} // namespace ceng

#endif
