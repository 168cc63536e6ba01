/*
 * Runs the output window task. Start reads the positional parameters, starts the SDL video layer,
 * sets the flags, title and icon, and makes a console with four commands. It then puts the task at
 * the front of the event bridge's resize list and issues a WindowResize, which reaches Resize;
 * Resize stores the size and calls RefreshWindow, which sets the video mode and tells the
 * coordinate conversion the window size. The full-screen state is mirrored into the global D3D
 * record, where the graphics task reads it on gaining the focus. Each command holds a pointer back
 * to the task and calls its public methods.
 */
#include "ceng/tasks/task_d3d/taskwindowd3d.h"

#include "ceng/appbridges/eventbridge.h"
#include "ceng/applicationfactory.h"
#include "ceng/commands/commandargs.h"
#include "ceng/gfx/d3d/globald3d.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "mq/mq_paths.h"
#include "mySDL/sdl_video.h"

namespace ceng {

namespace {

const int default_width = 640;
const int default_height = 480;
const char* const default_title = "SDL Window";
// An icon larger than this in either dimension is refused.
const int max_icon_size = 32;

impl::CGlobalD3D* Global()
{
    return impl::CGlobalD3D::GetSingletonPtr();
}

// Marks the whole screen layer for drawing at the next frame.
void RedrawWholeScreen()
{
    CScreenLayer::GetSingletonPtr()->SetDrawAll();
}

} // namespace

std::string CTaskWindowD3D::CCommandSetName::Execute()
{
    // Without arguments the title becomes empty.
    myTask->SetWindowName( std::string() );
    return std::string();
}

std::string CTaskWindowD3D::CCommandSetName::Execute( CParameterList* params )
{
    // A missing first argument also gives an empty title.
    myTask->SetWindowName( params != nullptr && params->size() > 0 ? params->GetStr( 0 ) : std::string() );
    return std::string();
}

std::string CTaskWindowD3D::CCommandResize::Execute()
{
    return "[ERROR] You should give atleast two parameters";
}

std::string CTaskWindowD3D::CCommandResize::Execute( CParameterList* params )
{
    // An empty list gets the same error text as a call without arguments.
    if( params == nullptr || params->size() == 0 )
        return Execute();
    // A missing or non-number argument keeps the current size: "Resize( 800 )" on a 640 x 480
    // window gives 800 x 480.
    const int w = ArgIs( params, 0, CV_NUMBER ) ? TruncateToInt( params->GetNum( 0 ) ) : myTask->myWidth;
    const int h = ArgIs( params, 1, CV_NUMBER ) ? TruncateToInt( params->GetNum( 1 ) ) : myTask->myHeight;
    // The window is the first resize target: it takes the size before every other one.
    CEventBridge::GetSingletonPtr()->WindowResize( w, h );
    return std::string();
}

std::string CTaskWindowD3D::CCommandSetIcon::Execute()
{
    return "[ERROR] You have to give atleast one parameter";
}

std::string CTaskWindowD3D::CCommandSetIcon::Execute( CParameterList* params )
{
    if( params == nullptr || params->size() == 0 )
        return Execute();
    // Only the first parameter is used.
    myTask->SetWindowIcon( params->GetStr( 0 ) );
    return std::string();
}

std::string CTaskWindowD3D::CCommandToggleFullscreen::Execute()
{
    myTask->ToggleFullscreen();
    // ToggleFullscreen has already applied the mode; this passes the unchanged size to every
    // resize target so that they refresh after the mode change.
    CEventBridge::GetSingletonPtr()->WindowResize( myTask->myWidth, myTask->myHeight );
    RedrawWholeScreen();
    return std::string();
}

// The commands only store this pointer here; a null mySurface marks the window as not open.
CTaskWindowD3D::CTaskWindowD3D() :
    mySetName( this ),
    myResize( this ),
    mySetIcon( this ),
    myToggleFullscreen( this ),
    mySurface( nullptr ),
    myFlags( 0 ),
    myWidth( default_width ),
    myHeight( default_height ),
    myDepth( 0 ),
    myFullscreen( false ),
    myResizable( true ),
    myFrame( true ),
    myTitle( default_title )
{}

CTaskWindowD3D::CTaskWindowD3D( int priority, const std::string& name ) : CTaskWindowD3D()
{
    SetPriority( priority );
    SetName( name );
}

// Also out of the resize list, so a task destroyed without Stop leaves no entry behind.
CTaskWindowD3D::~CTaskWindowD3D()
{
    CEventBridge::GetSingletonPtr()->RemoveResize( this );
}

bool CTaskWindowD3D::Start()
{
    // mySurface is non-null only after a video mode was accepted, and Stop clears it.
    if( mySurface != nullptr )
        return false;
    return Start( nullptr );
}

bool CTaskWindowD3D::Start( CParameterList* params )
{
    // The flags are built from the parsed settings, and the mode is set last by WindowResize, so
    // every setting is in place before the window opens.
    ParseParameters( params );
    InitSdl();
    MakeWindow();
    InitConsole();
    CEventBridge* bridge = CEventBridge::GetSingletonPtr();
    // A second start must not leave a second entry behind.
    bridge->RemoveResize( this );
    bridge->AddResizeFront( this );
    bridge->WindowResize( myWidth, myHeight );
    // The graphics task's OnFocus reads this flag.
    Global()->myFullscreen = myFullscreen;
    return false;
}

void CTaskWindowD3D::Update() {}

void CTaskWindowD3D::Stop()
{
    CEventBridge::GetSingletonPtr()->RemoveResize( this );
    // SDL_Quit shuts down every SDL subsystem, the timer included; the cleared surface lets
    // Start() open the window again.
    SDL_Quit();
    mySurface = nullptr;
}

bool CTaskWindowD3D::Execute( const std::string& line )
{
    // The console exists only from the first Start on, and Stop does not delete it, so lines still
    // run after Stop.
    if( !myConsole )
        return false;
    myConsole->Execute( line, false );
    return true;
}

// Each slot is taken on its own: (800, "x") sets the width to 800 and keeps the height. Earlier
// values stay unless overwritten, and even the null branch keeps myResizable, myFrame and myIcon.
void CTaskWindowD3D::ParseParameters( CParameterList* params )
{
    if( params == nullptr )
    {
        myWidth = default_width;
        myHeight = default_height;
        myDepth = 0;
        myFullscreen = false;
        myFlags = 0;
        myTitle = default_title;
        return;
    }
    if( ArgIs( params, 0, CV_NUMBER ) )
        myWidth = TruncateToInt( params->GetNum( 0 ) );
    if( ArgIs( params, 1, CV_NUMBER ) )
        myHeight = TruncateToInt( params->GetNum( 1 ) );
    if( ArgIs( params, 2, CV_NUMBER ) )
        myDepth = TruncateToInt( params->GetNum( 2 ) );
    if( ArgIs( params, 3, CV_NUMBER ) )
        myFullscreen = params->GetNum( 3 ) != 0;
    if( ArgIs( params, 4, CV_NUMBER ) )
        myResizable = params->GetNum( 4 ) != 0;
    if( ArgIs( params, 5, CV_STRING ) )
        myTitle = params->GetStr( 5 );
    if( ArgIs( params, 6, CV_STRING ) )
        myIcon = params->GetStr( 6 );
    if( ArgIs( params, 7, CV_NUMBER ) )
        myFrame = params->GetNum( 7 ) != 0;
}

void CTaskWindowD3D::InitSdl()
{
    if( SDL_Init( SDL_INIT_TIMER | SDL_INIT_VIDEO ) < 0 )
        CLog::GetSingletonPtr()->Write( "[ERROR] Window: the video layer could not start: %s\n", SDL_GetError() );
}

void CTaskWindowD3D::MakeWindow()
{
    // Rebuilt on each call; a full-screen window never gets SDL_RESIZABLE, and SDL_FULLSCREEN is
    // added later by RefreshWindow, so toggling does not need this again.
    myFlags = 0;
    if( !myFullscreen && myResizable )
        myFlags |= SDL_RESIZABLE;
    if( myDepth == 0 && !myFullscreen )
        myFlags |= SDL_ANYFORMAT;
    if( !myFrame )
        myFlags |= SDL_NOFRAME;
    // An empty title leaves the caption as it is.
    if( !myTitle.empty() )
        SetWindowName( myTitle );
    if( !myIcon.empty() )
        SetWindowIcon( myIcon );
}

void CTaskWindowD3D::InitConsole()
{
    // Replaces the console from any earlier Start, then registers the four commands on the new
    // one.
    myConsole.reset( CApplicationFactory::GetSingletonPtr()->GetNewConsole() );
    myConsole->AddCommand( "SetName", &mySetName );
    myConsole->AddCommand( "Resize", &myResize );
    myConsole->AddCommand( "SetIcon", &mySetIcon );
    myConsole->AddCommand( "Fullscreen", &myToggleFullscreen );
}

void CTaskWindowD3D::RefreshWindow()
{
    const Uint32 flags = myFlags | ( myFullscreen ? SDL_FULLSCREEN : 0 );
    // SDL_VideoModeOK gives the closest available depth, or 0 when the mode is unavailable; with
    // depth 0, SDL_SetVideoMode uses the display's current depth.
    const int depth = SDL_VideoModeOK( myWidth, myHeight, myDepth, flags );
    mySurface = SDL_SetVideoMode( myWidth, myHeight, depth, flags );
    if( mySurface == nullptr )
        CLog::GetSingletonPtr()->Write( "[WARNING] Window: the display refuses %d x %d; pointer positions are scaled from that size\n",
                                        myWidth, myHeight );
    // Told even when the mode was refused: input still comes scaled to the asked size.
    Global()->myCoordinates.SetExternalCoordinates( myWidth, myHeight );
}

void CTaskWindowD3D::Resize( int w, int h )
{
    // The size is stored even when the display then refuses it.
    myWidth = w;
    myHeight = h;
    RefreshWindow();
}

void CTaskWindowD3D::SetWindowName( const std::string& name )
{
    myTitle = name;
    SDL_WM_SetCaption( myTitle.c_str(), nullptr );
}

void CTaskWindowD3D::SetWindowIcon( const std::string& file )
{
    // Like every other image, a bundle name ("data/gui/icon.png") or a full path. Copied at
    // once: the resolved name lives only as long as the device layer's string pool.
    const char* resolved = relativePathToFullResourcePath( file.c_str() );
    // A failed resolution becomes an empty path rather than a null pointer.
    const std::string path = resolved != nullptr ? resolved : "";
    SDL_Surface* icon = SDL_LoadBMP2( path.c_str() );
    if( icon == nullptr )
    {
        CLog::GetSingletonPtr()->Write( "[WARNING] Window icon %s not set: the image cannot be read\n",
                                        QuotedFileName( file ).c_str() );
        return;
    }
    // A 32 x 32 icon is accepted; 33 x 10 is refused.
    if( icon->w <= max_icon_size && icon->h <= max_icon_size )
        SDL_WM_SetIcon( icon, nullptr );
    else
        CLog::GetSingletonPtr()->Write( "[WARNING] Window icon %s not set: it is %d x %d pixels, more than %d x %d\n",
                                        QuotedFileName( file ).c_str(), icon->w, icon->h, max_icon_size,
                                        max_icon_size );
    // The window keeps its own copy of an icon.
    SDL_FreeSurface( icon );
}

void CTaskWindowD3D::ToggleFullscreen()
{
    myFullscreen = !myFullscreen;
    // RefreshWindow adds SDL_FULLSCREEN from myFullscreen, so the mode follows the new state.
    Global()->myFullscreen = myFullscreen;
    RefreshWindow();
    RedrawWholeScreen();
}

} // namespace ceng
