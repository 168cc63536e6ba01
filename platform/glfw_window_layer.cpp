// The window GL layer: a GLFW window, landscape 480 x 320 times a whole scale (by default the
// largest that fits the primary monitor's work area, see FitWindowScale), whose
// OpenGL ES 1.1 context (made through EGL) is the device's context. The device renders into
// its own portrait framebuffer object; presenting draws that picture turned over the whole
// window with the shell's overlay (CLandscapeTurn puts back every piece of state it touches)
// and swaps. The window's pointer, keys, focus and closing go to the shell's listener.
#include <GLFW/glfw3.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <memory>
#include <utility>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "platform/gl_layer.h"
#include "platform/window_fit.h"

namespace platform {

namespace {

// The GLFW calls the window layer makes. GLFW (and the X libraries under it) is opened when
// the first window is made, so a headless run never loads it.
#define QUILLO_GLFW_CALLS( X )                                                                          \
    X( CreateWindow ) X( DefaultWindowHints ) X( DestroyWindow ) X( GetCurrentContext )                 \
    X( GetFramebufferSize ) X( GetMonitorWorkarea ) X( GetPrimaryMonitor ) X( GetTime )                 \
    X( GetWindowSize ) X( GetWindowUserPointer ) X( Init ) X( MakeContextCurrent ) X( PollEvents )      \
    X( SetCursorPosCallback ) X( SetErrorCallback ) X( SetKeyCallback ) X( SetMouseButtonCallback )     \
    X( SetScrollCallback ) X( SetWindowCloseCallback ) X( SetWindowFocusCallback )                      \
    X( SetWindowIconifyCallback ) X( SetWindowUserPointer ) X( SwapBuffers ) X( Terminate )             \
    X( WindowHint ) X( WindowShouldClose )

const char* const glfw_library = "libglfw.so.3";

struct CGlfwCalls
{
#define QUILLO_GLFW_POINTER( name ) decltype( &glfw##name ) name = nullptr;
    QUILLO_GLFW_CALLS( QUILLO_GLFW_POINTER )
#undef QUILLO_GLFW_POINTER
    /// False when the library or one of its calls could not be found (logged).
    bool loaded = false;
};

CGlfwCalls LoadGlfw()
{
    CGlfwCalls calls;
    // Never closed: windows come and go, the library stays for the process.
    void* library = dlopen( glfw_library, RTLD_NOW | RTLD_LOCAL );
    if( library == nullptr )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[WARNING] %s cannot be loaded (%s); no window\n",
                                              ceng::QuotedFileName( glfw_library ).c_str(), dlerror() );
        return calls;
    }
    const char* missing = nullptr;
#define QUILLO_GLFW_RESOLVE( name )                                                                  \
    calls.name = reinterpret_cast<decltype( calls.name )>( dlsym( library, "glfw" #name ) );           \
    if( calls.name == nullptr && missing == nullptr )                                                  \
        missing = "glfw" #name;
    QUILLO_GLFW_CALLS( QUILLO_GLFW_RESOLVE )
#undef QUILLO_GLFW_RESOLVE
    if( missing != nullptr )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[WARNING] %s has no %s; no window\n",
                                              ceng::QuotedFileName( glfw_library ).c_str(), missing );
        return calls;
    }
    calls.loaded = true;
    return calls;
}

// GLFW's calls, loaded on the first ask (the main thread's first window).
const CGlfwCalls& Glfw()
{
    static const CGlfwCalls calls = LoadGlfw();
    return calls;
}

void LogGlfwError( int code, const char* text )
{
    ceng::CLog::GetSingletonPtr()->Write( "[WARNING] GLFW error 0x%x: %s\n", static_cast<unsigned>( code ), text );
}

// Keeps Mesa's drivers (the "/dri/" libraries) in memory when GLFW lets go of them, as the
// headless layer keeps its display: an unloaded driver leaves its own allocations unreachable,
// and they would read as the program's leaks at exit.
int KeepDriver( dl_phdr_info* info, size_t, void* )
{
    if( info->dlpi_name != nullptr && std::strstr( info->dlpi_name, "/dri/" ) != nullptr )
        dlopen( info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE );
    return 0;
}

void KeepGraphicsDriversLoaded()
{
    dl_iterate_phdr( KeepDriver, nullptr );
}

// The scale that fits the primary monitor's work area; GLFW must be ready. Without a monitor
// the work area stays unknown (0 x 0).
int FitPrimaryMonitor()
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    if( GLFWmonitor* monitor = Glfw().GetPrimaryMonitor() )
        Glfw().GetMonitorWorkarea( monitor, &x, &y, &width, &height );
    return FitWindowScale( width, height );
}

/// GLFW itself: initialised on construction, terminated (closing every window) on destruction.
class CGlfwLibrary
{
public:
    CGlfwLibrary()
    {
        Glfw().SetErrorCallback( LogGlfwError );
        myReady = Glfw().Init() == GLFW_TRUE;
    }
    ~CGlfwLibrary()
    {
        if( myReady )
        {
            KeepGraphicsDriversLoaded();
            Glfw().Terminate();
        }
    }
    CGlfwLibrary( const CGlfwLibrary& ) = delete;
    CGlfwLibrary& operator=( const CGlfwLibrary& ) = delete;

    bool IsReady() const { return myReady; }

private:
    bool myReady = false;
};

class CWindowLayer : public CGLLayer
{
public:
    CWindowLayer( std::shared_ptr<CGlfwLibrary> library, GLFWwindow* window )
        : myLibrary( std::move( library ) ), myWindow( window ), myScale( WindowScale( window ) )
    {
        // Asked here, on the main thread, as GLFW requires; the window cannot be resized.
        Glfw().GetFramebufferSize( myWindow, &myFramebufferWidth, &myFramebufferHeight );
        Glfw().SetWindowUserPointer( myWindow, this );
        Glfw().SetCursorPosCallback( myWindow, OnCursor );
        Glfw().SetMouseButtonCallback( myWindow, OnButton );
        Glfw().SetScrollCallback( myWindow, OnScroll );
        Glfw().SetKeyCallback( myWindow, OnKey );
        Glfw().SetWindowCloseCallback( myWindow, OnClose );
        Glfw().SetWindowFocusCallback( myWindow, OnFocus );
        Glfw().SetWindowIconifyCallback( myWindow, OnIconify );
    }

    ~CWindowLayer() override
    {
        ReleasePresentObjects();
        ReleaseCurrent();
        Glfw().DestroyWindow( myWindow );
    }

    bool CreateContext() override
    {
        // GLFW made the context with the window; it is counted when the device asks for it.
        if( !myContextTaken )
        {
            myContextTaken = true;
            CountContext();
        }
        return true;
    }

    bool HasContext() const override { return myContextTaken; }

    bool MakeCurrent() override
    {
        if( !HasContext() )
            return false;
        if( !IsCurrent() )
            Glfw().MakeContextCurrent( myWindow );
        return IsCurrent();
    }

    bool IsCurrent() const override { return Glfw().GetCurrentContext() == myWindow; }

    void ReleaseCurrent() override
    {
        if( IsCurrent() )
            Glfw().MakeContextCurrent( nullptr );
    }

    bool IsWindow() const override { return true; }
    double GetWindowScale() const override { return myScale; }
    void SetListener( IWindowListener* listener ) override { myListener = listener; }
    void PollEvents() override { Glfw().PollEvents(); }
    void WaitEvents( double timeoutSeconds ) override
    {
        // Not glfwWaitEventsTimeout: the engine thread presents over this window's X
        // connection, and a wait on it wakes for every reply meant for that thread, thousands
        // of times a second while a frame goes out. The shell's ticks come at the frame rate,
        // so input waits at most one tick, as it waits for the next engine pass anyway.
        CGLLayer::WaitEvents( timeoutSeconds );
        Glfw().PollEvents();
    }
    bool IsCloseRequested() const override { return Glfw().WindowShouldClose( myWindow ) == GLFW_TRUE; }

protected:
    void ShowFrame( CLandscapeTurn& turn, ILayerOverlay* overlay ) override
    {
        turn.DrawToWindow( myFramebufferWidth, myFramebufferHeight, overlay );
        Glfw().SwapBuffers( myWindow );
    }

private:
    // Window coordinates per screen pixel: the window is the landscape screen scaled.
    static double WindowScale( GLFWwindow* window )
    {
        int width = 0;
        int height = 0;
        Glfw().GetWindowSize( window, &width, &height );
        return width > 0 ? width / static_cast<double>( height_points ) : 1.0;
    }

    // The input callbacks run inside glfwPollEvents, on the main thread.
    static IWindowListener* Listener( GLFWwindow* window )
    {
        return static_cast<CWindowLayer*>( Glfw().GetWindowUserPointer( window ) )->myListener;
    }
    static void OnCursor( GLFWwindow* window, double x, double y )
    {
        if( IWindowListener* listener = Listener( window ) )
            listener->CursorMoved( x, y );
    }
    static void OnButton( GLFWwindow* window, int button, int action, int )
    {
        IWindowListener* listener = Listener( window );
        if( listener == nullptr || ( action != GLFW_PRESS && action != GLFW_RELEASE ) )
            return;
        const unsigned int timeMs = static_cast<unsigned int>( Glfw().GetTime() * 1000.0 );
        if( button == GLFW_MOUSE_BUTTON_LEFT )
            listener->MouseButton( 1, action == GLFW_PRESS, timeMs );
        else if( button == GLFW_MOUSE_BUTTON_RIGHT )
            listener->MouseButton( 2, action == GLFW_PRESS, timeMs );
    }
    static void OnScroll( GLFWwindow* window, double, double steps )
    {
        if( IWindowListener* listener = Listener( window ) )
            listener->Wheel( steps );
    }
    static void OnKey( GLFWwindow* window, int key, int, int action, int )
    {
        IWindowListener* listener = Listener( window );
        if( listener == nullptr || action != GLFW_PRESS )
            return;
        switch( key )
        {
        case GLFW_KEY_S: listener->KeyPressed( EWindowKey::shake ); break;
        case GLFW_KEY_LEFT: listener->KeyPressed( EWindowKey::tilt_left ); break;
        case GLFW_KEY_RIGHT: listener->KeyPressed( EWindowKey::tilt_right ); break;
        case GLFW_KEY_Y:
        case GLFW_KEY_ENTER: listener->KeyPressed( EWindowKey::yes ); break;
        case GLFW_KEY_N: listener->KeyPressed( EWindowKey::no ); break;
        case GLFW_KEY_ESCAPE: listener->KeyPressed( EWindowKey::escape ); break;
        case GLFW_KEY_SPACE: listener->KeyPressed( EWindowKey::space ); break;
        case GLFW_KEY_G: listener->KeyPressed( EWindowKey::g ); break;
        default: break;
        }
    }
    static void OnFocus( GLFWwindow* window, int focused )
    {
        if( IWindowListener* listener = Listener( window ) )
            listener->FocusChanged( focused == GLFW_TRUE );
    }
    static void OnIconify( GLFWwindow* window, int iconified )
    {
        if( IWindowListener* listener = Listener( window ) )
            listener->Iconified( iconified == GLFW_TRUE );
    }
    static void OnClose( GLFWwindow* window )
    {
        if( IWindowListener* listener = Listener( window ) )
            listener->CloseRequested();
    }

    // Declared first: GLFW ends only after the window is gone.
    std::shared_ptr<CGlfwLibrary> myLibrary;
    GLFWwindow* myWindow;
    double myScale;
    IWindowListener* myListener = nullptr;
    bool myContextTaken = false;
    int myFramebufferWidth = 0;
    int myFramebufferHeight = 0;
};

} // namespace

std::unique_ptr<CGLLayer> CreateWindowLayer( int windowScale, const std::string& title )
{
    if( !HasDisplay() )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[WARNING] No display to open a window on\n" );
        return nullptr;
    }
    if( !Glfw().loaded )
        return nullptr;
    // GLFW lives while some window layer does; the last one to go terminates it.
    static std::weak_ptr<CGlfwLibrary> shared;
    std::shared_ptr<CGlfwLibrary> library = shared.lock();
    if( !library )
    {
        library = std::make_shared<CGlfwLibrary>();
        shared = library;
    }
    if( !library->IsReady() )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[WARNING] GLFW could not start; no window\n" );
        return nullptr;
    }
    const int scale = windowScale >= 1 ? windowScale : FitPrimaryMonitor();
    Glfw().DefaultWindowHints();
    Glfw().WindowHint( GLFW_CLIENT_API, GLFW_OPENGL_ES_API );
    Glfw().WindowHint( GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API );
    Glfw().WindowHint( GLFW_CONTEXT_VERSION_MAJOR, 1 );
    Glfw().WindowHint( GLFW_CONTEXT_VERSION_MINOR, 1 );
    Glfw().WindowHint( GLFW_RESIZABLE, GLFW_FALSE );
    GLFWwindow* window = Glfw().CreateWindow( CGLLayer::height_points * scale, CGLLayer::width_points * scale,
                                           title.c_str(), nullptr, nullptr );
    if( window == nullptr )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[WARNING] Could not open a %dx%d window with OpenGL ES 1.1\n",
                                              CGLLayer::height_points * scale, CGLLayer::width_points * scale );
        return nullptr;
    }
    // Black until the first frame is presented.
    Glfw().MakeContextCurrent( window );
    glClearColor( 0.0f, 0.0f, 0.0f, 1.0f );
    glClear( GL_COLOR_BUFFER_BIT );
    Glfw().SwapBuffers( window );
    Glfw().MakeContextCurrent( nullptr );
    return std::unique_ptr<CGLLayer>( new CWindowLayer( std::move( library ), window ) );
}

} // namespace platform
