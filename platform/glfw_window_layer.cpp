// The window GL layer: a GLFW window, landscape 480 x 320 times an integer scale, whose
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
#include "platform/gl_layer.h"

namespace platform {

namespace {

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

/// GLFW itself: initialised on construction, terminated (closing every window) on destruction.
class CGlfwLibrary
{
public:
    CGlfwLibrary()
    {
        glfwSetErrorCallback( LogGlfwError );
        myReady = glfwInit() == GLFW_TRUE;
    }
    ~CGlfwLibrary()
    {
        if( myReady )
        {
            KeepGraphicsDriversLoaded();
            glfwTerminate();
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
        glfwGetFramebufferSize( myWindow, &myFramebufferWidth, &myFramebufferHeight );
        glfwSetWindowUserPointer( myWindow, this );
        glfwSetCursorPosCallback( myWindow, OnCursor );
        glfwSetMouseButtonCallback( myWindow, OnButton );
        glfwSetScrollCallback( myWindow, OnScroll );
        glfwSetKeyCallback( myWindow, OnKey );
        glfwSetWindowCloseCallback( myWindow, OnClose );
        glfwSetWindowFocusCallback( myWindow, OnFocus );
        glfwSetWindowIconifyCallback( myWindow, OnIconify );
    }

    ~CWindowLayer() override
    {
        ReleasePresentObjects();
        ReleaseCurrent();
        glfwDestroyWindow( myWindow );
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
            glfwMakeContextCurrent( myWindow );
        return IsCurrent();
    }

    bool IsCurrent() const override { return glfwGetCurrentContext() == myWindow; }

    void ReleaseCurrent() override
    {
        if( IsCurrent() )
            glfwMakeContextCurrent( nullptr );
    }

    bool IsWindow() const override { return true; }
    double GetWindowScale() const override { return myScale; }
    void SetListener( IWindowListener* listener ) override { myListener = listener; }
    void PollEvents() override { glfwPollEvents(); }
    void WaitEvents( double timeoutSeconds ) override
    {
        // Not glfwWaitEventsTimeout: the engine thread presents over this window's X
        // connection, and a wait on it wakes for every reply meant for that thread, thousands
        // of times a second while a frame goes out. The shell's ticks come at the frame rate,
        // so input waits at most one tick, as it waits for the next engine pass anyway.
        CGLLayer::WaitEvents( timeoutSeconds );
        glfwPollEvents();
    }
    bool IsCloseRequested() const override { return glfwWindowShouldClose( myWindow ) == GLFW_TRUE; }

protected:
    void ShowFrame( CLandscapeTurn& turn, ILayerOverlay* overlay ) override
    {
        turn.DrawToWindow( myFramebufferWidth, myFramebufferHeight, overlay );
        glfwSwapBuffers( myWindow );
    }

private:
    // Window coordinates per screen pixel: the window is the landscape screen scaled.
    static double WindowScale( GLFWwindow* window )
    {
        int width = 0;
        int height = 0;
        glfwGetWindowSize( window, &width, &height );
        return width > 0 ? width / static_cast<double>( height_points ) : 1.0;
    }

    // The input callbacks run inside glfwPollEvents, on the main thread.
    static IWindowListener* Listener( GLFWwindow* window )
    {
        return static_cast<CWindowLayer*>( glfwGetWindowUserPointer( window ) )->myListener;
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
        const unsigned int timeMs = static_cast<unsigned int>( glfwGetTime() * 1000.0 );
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
    const int scale = windowScale >= 1 ? windowScale : 1;
    glfwDefaultWindowHints();
    glfwWindowHint( GLFW_CLIENT_API, GLFW_OPENGL_ES_API );
    glfwWindowHint( GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API );
    glfwWindowHint( GLFW_CONTEXT_VERSION_MAJOR, 1 );
    glfwWindowHint( GLFW_CONTEXT_VERSION_MINOR, 1 );
    glfwWindowHint( GLFW_RESIZABLE, GLFW_FALSE );
    GLFWwindow* window = glfwCreateWindow( CGLLayer::height_points * scale, CGLLayer::width_points * scale,
                                           title.c_str(), nullptr, nullptr );
    if( window == nullptr )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[WARNING] Could not open a %dx%d window with OpenGL ES 1.1\n",
                                              CGLLayer::height_points * scale, CGLLayer::width_points * scale );
        return nullptr;
    }
    // Black until the first frame is presented.
    glfwMakeContextCurrent( window );
    glClearColor( 0.0f, 0.0f, 0.0f, 1.0f );
    glClear( GL_COLOR_BUFFER_BIT );
    glfwSwapBuffers( window );
    glfwMakeContextCurrent( nullptr );
    return std::unique_ptr<CGLLayer>( new CWindowLayer( std::move( library ), window ) );
}

} // namespace platform
