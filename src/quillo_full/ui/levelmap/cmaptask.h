#ifndef QUILLO_UI_LEVELMAP_CMAPTASK_H
#define QUILLO_UI_LEVELMAP_CMAPTASK_H

#include <memory>
#include <string>
#include <vector>

#include "ceng/commands/consolecommand.h"
#include "ceng/tasks/task.h"
#include "ceng/utils/timer/timer.h"

namespace ceng {
class CConsole;
}

namespace quillo {

class CQuilloLevelMap;

/// The held camera buttons of the map task, by index.
enum camera_button
{
    camera_up = 0,
    camera_down,
    camera_left,
    camera_right,
    camera_zoomin,
    camera_zoomout,
    camera_rotateclock,
    camera_rotatecounter,
    camera_speed_things,
    camera_slow_things,
    camera_count
};

/// The button of a name ("camera_up" .. "camera_slow_things", "camera_count" for 10); -1 for
/// any other name. Blanks are not taken out here.
int CameraButtonFromName( const std::string& name );

/// Steers the game camera with ten held buttons, once more than 15 ms have passed: a step of
/// 1 (5 with speed, 0.25 with slow, which wins) moves the pan (up +y, left +x), turns by 0.025
/// radians per step and zooms by 0.01 per step. Engine thread only.
class CCameraMover
{
public:
    /// All buttons up.
    CCameraMover();
    /// Presses (down) or lets go of the button index; an index outside 0 .. 9 is ignored.
    void SetButtonStatus( int index, bool down );
    bool GetButtonStatus( int index ) const;
    /// Moves the camera by the held buttons when more than 15 ms passed since the last move.
    void Update();

private:
    std::vector<bool> myButtons;
    ceng::CTimer myTimer;
};

/// The map task's console: "RemovePathAtMousePos()" and "DumpCameraData()" as whole lines,
/// and the commands "CameraButtonDown( name )" and "CameraButtonUp( name )".
class CMapTaskConsole
{
public:
    /// A console command that presses or lets go of a camera button by its name.
    class CCameraButtonCommand : public ceng::CConsoleCommand
    {
    public:
        CCameraButtonCommand( CCameraMover& mover, bool down, const std::string& name );
        /// "Error, <name> needs a parameter".
        std::string Execute() override;
        /// The first argument, every blank removed, names the button: "". Not a string, or
        /// no such button: "Error, <name> Couldn't figure out the given parameter.".
        std::string Execute( ceng::CParameterList* params ) override;

    private:
        CCameraMover& myMover;
        bool myDown;
        std::string myName;
    };

    /// Registers "CameraButtonDown" and "CameraButtonUp" for mover (which outlives it).
    explicit CMapTaskConsole( CCameraMover& mover );
    ~CMapTaskConsole();
    CMapTaskConsole( const CMapTaskConsole& ) = delete;
    CMapTaskConsole& operator=( const CMapTaskConsole& ) = delete;

    /// The level map the verbs act on (not owned; may be null).
    void SetLevelMap( CQuilloLevelMap* map ) { myLevelMap = map; }
    /// Runs one line; the answer of the inner console is dropped.
    void Execute( const std::string& line );

private:
    CQuilloLevelMap* myLevelMap;
    std::unique_ptr<ceng::CConsole> myConsole;
    CCameraButtonCommand myButtonDown;
    CCameraButtonCommand myButtonUp;
};

/// The kernel task "map": the level map on its own, with the camera steered from the console.
/// The map is shown on the first level and hands no level over. Engine thread only.
class CMapTask : public ceng::CTask
{
public:
    /// No map or console yet; the camera mover with all buttons up.
    CMapTask();
    ~CMapTask() override;

    bool Start() override;
    /// Arguments are ignored: the console, the map shown (Show( false )).
    bool Start( ceng::CParameterList* params ) override;
    /// The map, then the camera mover.
    void Update() override;
    /// Deletes the console, then the map.
    void Stop() override;
    void OnSuspend() override;
    void OnResume() override;
    /// The line goes to the map console; always handled.
    bool Execute( const std::string& line ) override;
    /// True.
    bool SuspendIfAppLosesFocus() const override;

    CQuilloLevelMap* GetLevelMap() const { return myLevelMap.get(); }
    CCameraMover& GetCameraMover() { return *myCameraMover; }

private:
    std::unique_ptr<CQuilloLevelMap> myLevelMap;
    std::unique_ptr<CCameraMover> myCameraMover;
    std::unique_ptr<CMapTaskConsole> myConsole;
};

} // namespace quillo

#endif
