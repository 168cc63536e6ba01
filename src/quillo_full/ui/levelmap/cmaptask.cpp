/*
 * Runs the standalone "map" task, which owns a level map, a camera mover and a console, and
 * forwards each text line it receives to that console. The console handles two whole-line verbs
 * itself and passes every other line to an inner engine console. In that inner console,
 * CameraButtonDown and CameraButtonUp press or release buttons on the shared mover by name. Each
 * task update lets the map update first and then the mover, which shifts the camera's pan, angle
 * and scale from the held buttons at most once per 15 ms.
 */
#include "quillo_full/ui/levelmap/cmaptask.h"

#include <cctype>

#include "ceng/commands/commandargs.h"
#include "ceng/taskfactory.h"
#include "ceng/utils/console/console.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/ui/levelmap/cquillolevelmap.h"

namespace quillo {

namespace {

// Registers CMapTask with the task factory under the name "map".
const ceng::CTaskRegisterer<CMapTask> theRegisterer( "map" );

// Indexed by camera_button, so the order must match the enum; the last entry lets "camera_count"
// resolve to 10.
const char* const button_names[] = { "camera_up",          "camera_down",         "camera_left",
                                     "camera_right",       "camera_zoomin",       "camera_zoomout",
                                     "camera_rotateclock", "camera_rotatecounter", "camera_speed_things",
                                     "camera_slow_things", "camera_count" };
const unsigned int mover_period_ms = 15;
const float speed_step = 5.0f;
const float slow_step = 0.25f;
const float turn_per_step = 0.025f;
const float zoom_per_step = 0.01f;

// The name with every blank taken out, also those inside it.
std::string WithoutBlanks( const std::string& text )
{
    std::string out;
    for( char c : text )
        if( !std::isspace( static_cast<unsigned char>( c ) ) )
            out += c;
    return out;
}

} // namespace

int CameraButtonFromName( const std::string& name )
{
    // The bound includes camera_count because button_names has camera_count + 1 entries; the name
    // "camera_count" yields 10, which SetButtonStatus then ignores.
    for( int i = 0; i <= camera_count; ++i )
        if( name == button_names[ i ] )
            return i;
    return -1;
}

CCameraMover::CCameraMover() : myButtons( camera_count, false )
{
}

void CCameraMover::SetButtonStatus( int index, bool down )
{
    if( index >= 0 && index < camera_count )
        myButtons[ static_cast<size_t>( index ) ] = down;
}

bool CCameraMover::GetButtonStatus( int index ) const
{
    return index >= 0 && index < camera_count && myButtons[ static_cast<size_t>( index ) ];
}

void CCameraMover::Update()
{
    // The timer is reset only when a move is made, so a move happens on the first update after
    // more than 15 ms have passed.
    if( myTimer.GetTime() <= mover_period_ms )
        return;
    myTimer.Reset();
    // Slow overrides speed when both are held: the step becomes 0.25, not 5.
    float step = myButtons[ camera_speed_things ] ? speed_step : 1.0f;
    if( myButtons[ camera_slow_things ] )
        step = slow_step;
    // Opposite buttons cancel, so with up and down both held dy is 0; with only up and speed held
    // dy is +5.
    const float dy = ( myButtons[ camera_up ] ? step : 0.0f ) - ( myButtons[ camera_down ] ? step : 0.0f );
    const float dx = ( myButtons[ camera_left ] ? step : 0.0f ) - ( myButtons[ camera_right ] ? step : 0.0f );
    // Turning scales with the step as well: counter-clockwise at the normal step adds 0.025 per
    // move, and 0.125 with speed.
    const float turn = ( myButtons[ camera_rotatecounter ] ? turn_per_step * step : 0.0f ) -
                       ( myButtons[ camera_rotateclock ] ? turn_per_step * step : 0.0f );
    const float zoom = ( myButtons[ camera_zoomin ] ? zoom_per_step * step : 0.0f ) -
                       ( myButtons[ camera_zoomout ] ? zoom_per_step * step : 0.0f );
    CCamera* camera = CCamera::GetSingletonPtr();
    const ceng::math::CVector2<float> offset = camera->GetTransformOffset();
    camera->SetTransformOffset( ceng::math::CVector2<float>( offset.x + dx, offset.y + dy ) );
    camera->SetTransformAngle( camera->GetTransformAngle() + turn );
    camera->SetTransformScale( camera->GetTransformScale() + zoom );
}

CMapTaskConsole::CCameraButtonCommand::CCameraButtonCommand( CCameraMover& mover, bool down, const std::string& name ) :
    myMover( mover ),
    myDown( down ),
    myName( name )
{
}

std::string CMapTaskConsole::CCameraButtonCommand::Execute()
{
    return "Error, " + myName + " needs a parameter";
}

std::string CMapTaskConsole::CCameraButtonCommand::Execute( ceng::CParameterList* params )
{
    const std::string refused = "Error, " + myName + " Couldn't figure out the given parameter.";
    if( !ceng::ArgIs( params, 0, ceng::CV_STRING ) )
        return refused;
    // Blanks are removed first, so " camera_up " and "camera _up" both name button 0.
    const int button = CameraButtonFromName( WithoutBlanks( params->GetStr( 0 ) ) );
    if( button == -1 )
        return refused;
    myMover.SetButtonStatus( button, myDown );
    // An empty answer signals success.
    return std::string();
}

CMapTaskConsole::CMapTaskConsole( CCameraMover& mover ) :
    myLevelMap( nullptr ),
    myConsole( new ceng::CConsole ),
    myButtonDown( mover, true, "CameraButtonDown" ),
    myButtonUp( mover, false, "CameraButtonUp" )
{
    // The commands are members of this object, so the inner console receives pointers into it.
    myConsole->AddCommand( "CameraButtonDown", &myButtonDown );
    myConsole->AddCommand( "CameraButtonUp", &myButtonUp );
}

CMapTaskConsole::~CMapTaskConsole() = default;

void CMapTaskConsole::Execute( const std::string& line )
{
    // Whole-line verbs are matched exactly before the inner console sees the line;
    // "RemovePathAtMousePos()" does nothing while no level map is set.
    if( line == "RemovePathAtMousePos()" )
    {
        if( myLevelMap != nullptr )
            myLevelMap->RemovePathAt();
        return;
    }
    // The camera data would go to the engine's discarding debug log: nothing to do.
    if( line == "DumpCameraData()" )
        return;
    myConsole->Execute( line, false );
}

CMapTask::CMapTask() : myCameraMover( new CCameraMover )
{
}

CMapTask::~CMapTask()
{
    // Stop only resets the two pointers, and resetting empty pointers does nothing, so Stop and
    // the destructor may both run.
    Stop();
}

bool CMapTask::Start()
{
    return Start( nullptr );
}

bool CMapTask::Start( ceng::CParameterList* )
{
    // The console is built before the map, so its level map is briefly null; the map pointer is
    // handed over only once the map exists.
    myConsole.reset( new CMapTaskConsole( *myCameraMover ) );
    myLevelMap.reset( new CQuilloLevelMap );
    myLevelMap->Show( false );
    myConsole->SetLevelMap( myLevelMap.get() );
    return true;
}

void CMapTask::Update()
{
    if( myLevelMap )
        myLevelMap->Update();
    myCameraMover->Update();
}

void CMapTask::Stop()
{
    // The console goes first because it keeps a raw pointer to the map; the map is deleted only
    // after nothing refers to it.
    myConsole.reset();
    myLevelMap.reset();
}

void CMapTask::OnSuspend()
{
}

void CMapTask::OnResume()
{
}

bool CMapTask::Execute( const std::string& line )
{
    // Before Start or after Stop the line is dropped, yet true is still returned.
    if( myConsole )
        myConsole->Execute( line );
    return true;
}

bool CMapTask::SuspendIfAppLosesFocus() const
{
    return true;
}

} // namespace quillo
