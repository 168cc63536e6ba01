#ifndef VO_VO_LEVELSTAGE_H
#define VO_VO_LEVELSTAGE_H

// What a headless level run plays on, shared by the level runner (levelrun, quillo --replay)
// and the level audit's runner, so that both play a level alike: a clock moved by hand, fixed
// random seeds, stand-ins for the tasks a level's scripts address, the pointer and scripted
// input handed to one gameplay, and a headless screen. One frame is one 17 ms gameplay step.

#include <memory>
#include <string>

#include "ceng/inputdevice/imouseable.h"
#include "ceng/tasks/task_d3d/taskeventd3d.h"
#include "ceng/tasks/task_d3d/taskgfxd3d.h"
#include "ceng/utils/timer/globaltimer.h"
#include "mySDL/input_script.h"
#include "platform/gl_layer.h"

namespace quillo {
class CQuilloGameplay;
}

/// One frame of play in milliseconds of the clock: one physics step of the gameplay.
const unsigned int vo_stage_frame_ms = 17;

/// The engine's clock during runs, moved on by hand.
class VoStageClock : public ceng::IGlobalTimerImpl
{
public:
    /// Makes the clock the engine's (which owns it from then on), starts the application
    /// clock on it and makes the first call of the random numbers, which seeds them from the
    /// clock, so that StartRun's seeds are the ones that count. Once per process.
    static VoStageClock* Install();

    /// Sets the clock and the random seeds as every run starts: the game has run for a while
    /// when a level starts (launch pads, switches and the kick's cool-down time their shots
    /// by the application clock, so they act at their first contact).
    void StartRun();
    /// Moves the clock on by ms milliseconds.
    void Advance( unsigned int ms ) { myNowMs += ms; }

    unsigned int GetTime() const override { return myNowMs; }

private:
    VoStageClock() = default;
    unsigned int myNowMs = 0;
};

/// Starts the stand-ins of the tasks "Game" (its lines go to the gameplay given to
/// VoStageSetGameplay, as the level task passes them on in the game) and "Audio" (a run plays
/// no sound: the effects a level asks for are taken and dropped). Once per process.
void VoStageStartTasks();
/// The gameplay the "Game" stand-in hands its lines to; null for none (the lines are refused).
void VoStageSetGameplay( quillo::CQuilloGameplay* gameplay );

/// Hands every pointer event of the engine's mouse to one gameplay while it lives.
class VoStagePointer : public ceng::CMouseableImpl
{
public:
    explicit VoStagePointer( quillo::CQuilloGameplay& gameplay );
    ~VoStagePointer() override;
    VoStagePointer( const VoStagePointer& ) = delete;
    VoStagePointer& operator=( const VoStagePointer& ) = delete;

    void MouseMove( int x, int y ) override;
    void MouseButtonDown( unsigned int button ) override;
    void MouseButtonUp( unsigned int button ) override;
    void MouseScroll( int dx, int dy ) override;
    void MouseZoom( int first, int amount ) override;
    void MouseZoom( unsigned short x, unsigned short y, int amount ) override;

private:
    quillo::CQuilloGameplay& myGameplay;
};

/// The input records of an events file, delivered through the event queue and the engine's
/// event task before each frame.
class VoStageInput
{
public:
    VoStageInput() = default;
    ~VoStageInput();
    VoStageInput( const VoStageInput& ) = delete;
    VoStageInput& operator=( const VoStageInput& ) = delete;

    /// Reads the events file ("" for no input). False when it cannot be read.
    bool Load( const std::string& file );
    /// Pushes the records due at frame (from 1) and lets the event task deliver them.
    void BeforeFrame( long frame );

private:
    platform::CInputScript myScript;
    ceng::CTaskEventD3D myEvents;
    bool myStarted = false;
};

/// The headless screen: the device on which sprites and brushes are made, as in the game.
/// Make it before any level, as sprites are made on its device. A screen that draws renders
/// into a headless GL layer; one that does not (a run that saves no pictures) makes no GL
/// context at all and keeps its textures in memory.
class VoStageScreen
{
public:
    explicit VoStageScreen( bool draws );
    ~VoStageScreen();
    VoStageScreen( const VoStageScreen& ) = delete;
    VoStageScreen& operator=( const VoStageScreen& ) = delete;

    /// Draws one frame through the graphics task; nothing reaches a screen that does not draw.
    void Draw() { myGfx.Update(); }
    /// The GL layer it draws on (for a frame capture); never presented to when it does not draw.
    platform::CGLLayer& Layer() { return *myLayer; }

private:
    std::unique_ptr<platform::CGLLayer> myLayer;
    ceng::CTaskGfxD3D myGfx;
};

#endif
