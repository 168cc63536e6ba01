#ifndef CENG_TASKS_TASK_D3D_TASKGFXD3D_H
#define CENG_TASKS_TASK_D3D_TASKGFXD3D_H

#include <memory>

#include "ceng/appbridges/eventlisteners.h"
#include "ceng/tasks/task_d3d/taskgfx.h"

class IDirect3D9;
class IDirect3DDevice9;
class ID3DXSprite;

namespace ceng {

class CPixelScreenD3D;

/// The task type "gfx" of the Direct3D-style graphics: it installs the graphics factory, the
/// screen surface, the device and the immediate-mode screen layer, then draws a frame at most
/// every 16 ms of its frame timer (the first pass at least 16 ms after the last frame).
///
/// While it runs, the application console has the variable "d3d_use_sprite_device" (bool),
/// bound to the graphics-device record's flag: while it is 1 (the default) no blit reaches
/// the screen, so start-up scripts set it to 0 after starting this task.
///
/// Stop releases what Start installed. Sprites may outlive it: the screen layer is emptied,
/// not destroyed, and texture records stay with the surfaces that use them.
class CTaskGfxD3D : public CTaskGfx, public IWindowListener
{
public:
    /// Nothing installed yet; 480 x 320 screen, 16 ms between frames.
    CTaskGfxD3D();
    /// Releases what a Start left installed when the task was never stopped.
    ~CTaskGfxD3D() override;

    /// Installs the factory and the screen, listens to window events, makes the device,
    /// installs the screen layer and the console variable, starts the frame timer. Returns
    /// true, also when the device could not be made (the screen then draws nothing); false,
    /// with an "[ERROR]" line and nothing installed, while another graphics task runs.
    bool Start() override;
    /// Draws a frame (animations, screen layer, present) when at least 16 ms have passed on
    /// the frame timer since the last one; otherwise does nothing.
    void Update() override;
    /// Ms until the next frame may be drawn (0: now), from the frame time the last update
    /// read (asking reads no clock); no_own_timing while nothing is drawn.
    int GetMsUntilDue() const override;
    /// Removes the console variable, empties the screen layer, stops listening, uninstalls
    /// and deletes the factory and the screen, releases the textures and the device.
    void Stop() override;

    /// Makes the device on the first call, resets it on later ones, and hands it to the
    /// screen. The size is not used: the screen is always 480 x 320.
    void Resize( int w, int h ) override;
    /// On gaining the focus in full screen, resets the device.
    void OnFocus( bool focus ) override;

private:
    // The device objects; all null until the device is made.
    struct CDeviceRecord
    {
        IDirect3D9* myD3D = nullptr;
        IDirect3DDevice9* myDevice = nullptr;
        ID3DXSprite* mySprite = nullptr;
    };

    // Makes the device and the sprite object; false (record left empty) when the device
    // cannot be made.
    bool InitializeDirect3D();
    // Rebuilds the device around a reset, keeping the textures' contents.
    void ResetDirect3D();
    // Hands the device and the sprite object to the screen.
    void HandDeviceToScreen();
    void ReleaseDevice();
    // Stop's work; nothing when nothing is installed.
    void Release();

    CDeviceRecord myDeviceRecord;
    // The graphics factory belongs to Gfx once installed; Gfx::ShutDown deletes it.
    std::unique_ptr<CPixelScreenD3D> myScreen;
    int myMinimumFrameMs;
    unsigned int myLastFrameMs;
    // The frame timer's reading (ms) at the last update.
    unsigned int myLastSeenMs = 0;
    int myScreenWidth;
    int myScreenHeight;
};

} // namespace ceng

#endif
