#ifndef QUILLO_TESTS_VO_VIRTUAL_DISPLAY_H
#define QUILLO_TESTS_VO_VIRTUAL_DISPLAY_H

// A virtual X display (Xvfb) of a test's own, on which the game opens a real window that the
// test finds, looks at and drives through the X test extension.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

/// Polls done every 10 ms until it holds (true) or seconds have passed (false).
inline bool WaitFor( const std::function<bool()>& done, int seconds = 60 )
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds( seconds );
    while( !done() )
    {
        if( std::chrono::steady_clock::now() > deadline )
            return false;
        std::this_thread::sleep_for( std::chrono::milliseconds( 10 ) );
    }
    return true;
}

/// X errors (a window not yet shown when its pixels are read) fail that request only.
inline int IgnoreXError( Display*, XErrorEvent* )
{
    return 0;
}

/// An Xvfb server on a display of its own for the test's life; Get() is null when none could be
/// started.
class CVirtualDisplay
{
public:
    /// screen: the screen's size and depth, as Xvfb takes it ("WIDTHxHEIGHTxDEPTH").
    explicit CVirtualDisplay( const std::string& screen = "1280x800x24" )
    {
        const char* candidates[] = { "/usr/bin/Xvfb", "/usr/local/bin/Xvfb" };
        std::string server;
        for( const char* path : candidates )
            if( access( path, X_OK ) == 0 )
                server = path;
        if( server.empty() )
            return;
        XSetErrorHandler( IgnoreXError );
        for( int attempt = 0; attempt < 20 && myDisplay == nullptr; ++attempt )
        {
            const int number = 100 + ( getpid() + attempt * 37 ) % 800;
            if( std::filesystem::exists( "/tmp/.X" + std::to_string( number ) + "-lock" ) )
                continue;
            myName = ":" + std::to_string( number );
            std::vector<std::string> args = { server, myName, "-screen", "0", screen, "-nolisten", "tcp" };
            std::vector<char*> argv;
            for( std::string& arg : args )
                argv.push_back( arg.data() );
            argv.push_back( nullptr );
            if( posix_spawn( &myServer, server.c_str(), nullptr, nullptr, argv.data(), environ ) != 0 )
                return;
            WaitFor( [ this ] { return ( myDisplay = XOpenDisplay( myName.c_str() ) ) != nullptr || Exited(); }, 10 );
            if( myDisplay == nullptr )
                Stop();
        }
    }
    ~CVirtualDisplay()
    {
        if( myDisplay != nullptr )
            XCloseDisplay( myDisplay );
        Stop();
    }

    Display* Get() const { return myDisplay; }
    const std::string& Name() const { return myName; }

    /// The top-level window titled "Quillo", or 0.
    Window FindGameWindow() const
    {
        Window root = DefaultRootWindow( myDisplay ), parent = 0, *children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        if( XQueryTree( myDisplay, root, &root, &parent, &children, &count ) )
            for( unsigned int i = 0; i < count && found == 0; ++i )
            {
                char* name = nullptr;
                if( XFetchName( myDisplay, children[ i ], &name ) && name != nullptr )
                {
                    if( std::string( name ) == "Quillo" )
                        found = children[ i ];
                    XFree( name );
                }
            }
        if( children != nullptr )
            XFree( children );
        return found;
    }

    /// The colour at window pixel (x, y) as 0xRRGGBB.
    unsigned long PixelAt( Window window, int x, int y ) const
    {
        XWindowAttributes attributes{};
        if( !XGetWindowAttributes( myDisplay, window, &attributes ) || attributes.map_state != IsViewable )
            return 0;
        XImage* image = XGetImage( myDisplay, window, x, y, 1, 1, AllPlanes, ZPixmap );
        if( image == nullptr )
            return 0;
        const unsigned long pixel = XGetPixel( image, 0, 0 ) & 0xFFFFFF;
        XDestroyImage( image );
        return pixel;
    }

    /// Moves the pointer to window pixel (x, y) and presses or lifts the left button there.
    void Pointer( Window window, int x, int y ) const
    {
        int rootX = 0, rootY = 0;
        Window child = 0;
        XTranslateCoordinates( myDisplay, window, DefaultRootWindow( myDisplay ), x, y, &rootX, &rootY, &child );
        XTestFakeMotionEvent( myDisplay, DefaultScreen( myDisplay ), rootX, rootY, CurrentTime );
        XFlush( myDisplay );
    }
    void Button( bool down, unsigned int button = 1 ) const
    {
        XTestFakeButtonEvent( myDisplay, button, down ? True : False, CurrentTime );
        XFlush( myDisplay );
    }
    /// Presses and lets go of the key of keysym.
    void Key( KeySym keysym ) const
    {
        const KeyCode code = XKeysymToKeycode( myDisplay, keysym );
        XTestFakeKeyEvent( myDisplay, code, True, CurrentTime );
        XTestFakeKeyEvent( myDisplay, code, False, CurrentTime );
        XFlush( myDisplay );
    }
    /// Gives window the input focus (None: no window has it).
    void Focus( Window window ) const
    {
        XSetInputFocus( myDisplay, window, RevertToNone, CurrentTime );
        XFlush( myDisplay );
    }
    /// Asks the window to close, as a window manager's close button does.
    void Close( Window window ) const
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom( myDisplay, "WM_PROTOCOLS", False );
        event.xclient.format = 32;
        event.xclient.data.l[ 0 ] = static_cast<long>( XInternAtom( myDisplay, "WM_DELETE_WINDOW", False ) );
        event.xclient.data.l[ 1 ] = CurrentTime;
        XSendEvent( myDisplay, window, False, NoEventMask, &event );
        XFlush( myDisplay );
    }

private:
    bool Exited()
    {
        int status = 0;
        if( myServer > 0 && waitpid( myServer, &status, WNOHANG ) == myServer )
            myServer = 0;
        return myServer == 0;
    }
    void Stop()
    {
        if( myServer > 0 )
        {
            kill( myServer, SIGTERM );
            waitpid( myServer, nullptr, 0 );
        }
        myServer = 0;
    }

    pid_t myServer = 0;
    std::string myName;
    Display* myDisplay = nullptr;
};

} // namespace testsupport

#endif
