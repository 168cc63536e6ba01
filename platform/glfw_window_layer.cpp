// The window GL layer: a GLFW window, landscape 480 x 320 times an integer scale, whose
// OpenGL ES 1.1 context (made through EGL) is the device's context. The device renders into
// its own portrait framebuffer object; presenting copies the landscape frame into a texture
// and draws it over the whole window, then puts every piece of state it touched back. The
// window's pointer and keys reach the event queue as the handheld's touches and shakes.
#include <GLFW/glfw3.h>

#include <memory>
#include <utility>
#include <vector>

#include "ceng/utils/logger/logger.h"
#include "platform/desktop_touch.h"
#include "platform/gl_layer.h"
#include "platform/gl_oes.h"

namespace platform {

namespace {

void LogGlfwError( int code, const char* text )
{
    ceng::CLog::GetSingletonPtr()->Write( "[WARNING] GLFW error 0x%x: %s\n", static_cast<unsigned>( code ), text );
}

int NextPowerOfTwo( int n )
{
    int p = 1;
    while( p < n )
        p *= 2;
    return p;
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
            glfwTerminate();
    }
    CGlfwLibrary( const CGlfwLibrary& ) = delete;
    CGlfwLibrary& operator=( const CGlfwLibrary& ) = delete;

    bool IsReady() const { return myReady; }

private:
    bool myReady = false;
};

/// Puts back the GL state the window's drawing changes, when it goes out of scope.
class CGLStateKeeper
{
public:
    CGLStateKeeper()
    {
        glGetIntegerv( GL_FRAMEBUFFER_BINDING_OES, &myFramebuffer );
        glGetIntegerv( GL_TEXTURE_BINDING_2D, &myTexture );
        glGetIntegerv( GL_VIEWPORT, myViewport );
        glGetIntegerv( GL_MATRIX_MODE, &myMatrixMode );
        glGetFloatv( GL_COLOR_CLEAR_VALUE, myClearColour );
        myBlend = glIsEnabled( GL_BLEND );
        myAlphaTest = glIsEnabled( GL_ALPHA_TEST );
        myColourArray = glIsEnabled( GL_COLOR_ARRAY );
        glMatrixMode( GL_PROJECTION );
        glPushMatrix();
        glMatrixMode( GL_MODELVIEW );
        glPushMatrix();
    }
    ~CGLStateKeeper()
    {
        glMatrixMode( GL_PROJECTION );
        glPopMatrix();
        glMatrixMode( GL_MODELVIEW );
        glPopMatrix();
        glMatrixMode( static_cast<GLenum>( myMatrixMode ) );
        Enable( GL_BLEND, myBlend );
        Enable( GL_ALPHA_TEST, myAlphaTest );
        if( myColourArray )
            glEnableClientState( GL_COLOR_ARRAY );
        glClearColor( myClearColour[ 0 ], myClearColour[ 1 ], myClearColour[ 2 ], myClearColour[ 3 ] );
        glViewport( myViewport[ 0 ], myViewport[ 1 ], myViewport[ 2 ], myViewport[ 3 ] );
        glBindTexture( GL_TEXTURE_2D, static_cast<GLuint>( myTexture ) );
        OesFramebuffer().bindFramebuffer( GL_FRAMEBUFFER_OES, static_cast<GLuint>( myFramebuffer ) );
    }
    CGLStateKeeper( const CGLStateKeeper& ) = delete;
    CGLStateKeeper& operator=( const CGLStateKeeper& ) = delete;

private:
    static void Enable( GLenum what, GLboolean on )
    {
        if( on )
            glEnable( what );
        else
            glDisable( what );
    }

    GLint myFramebuffer = 0;
    GLint myTexture = 0;
    GLint myViewport[ 4 ] = { 0, 0, 0, 0 };
    GLint myMatrixMode = GL_MODELVIEW;
    GLfloat myClearColour[ 4 ] = { 0, 0, 0, 0 };
    GLboolean myBlend = GL_FALSE;
    GLboolean myAlphaTest = GL_FALSE;
    GLboolean myColourArray = GL_FALSE;
};

class CWindowLayer : public CGLLayer
{
public:
    CWindowLayer( std::shared_ptr<CGlfwLibrary> library, GLFWwindow* window )
        : myLibrary( std::move( library ) ), myWindow( window ), myTouch( WindowScale( window ) )
    {
        // Asked here, on the main thread, as GLFW requires; the window cannot be resized.
        glfwGetFramebufferSize( myWindow, &myFramebufferWidth, &myFramebufferHeight );
        glfwSetWindowUserPointer( myWindow, this );
        glfwSetCursorPosCallback( myWindow, OnCursor );
        glfwSetMouseButtonCallback( myWindow, OnButton );
        glfwSetScrollCallback( myWindow, OnScroll );
        glfwSetKeyCallback( myWindow, OnKey );
        glfwSetWindowCloseCallback( myWindow, OnClose );
    }

    ~CWindowLayer() override
    {
        if( myTexture != 0 && MakeCurrent() )
            glDeleteTextures( 1, &myTexture );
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
    void PollEvents() override { glfwPollEvents(); }
    bool IsCloseRequested() const override { return glfwWindowShouldClose( myWindow ) == GLFW_TRUE; }

protected:
    void ShowFrame( const CFrameImage& frame ) override
    {
        if( frame.IsEmpty() || !OesFramebuffer().IsComplete() )
            return;
        {
            CGLStateKeeper keeper;
            OesFramebuffer().bindFramebuffer( GL_FRAMEBUFFER_OES, 0 );
            glViewport( 0, 0, myFramebufferWidth, myFramebufferHeight );
            glClearColor( 0.0f, 0.0f, 0.0f, 1.0f );
            glClear( GL_COLOR_BUFFER_BIT );
            if( !Upload( frame ) )
                return;
            glMatrixMode( GL_PROJECTION );
            glLoadIdentity();
            glOrthof( 0.0f, 1.0f, 1.0f, 0.0f, -1.0f, 1.0f );
            glMatrixMode( GL_MODELVIEW );
            glLoadIdentity();
            glDisable( GL_BLEND );
            glDisable( GL_ALPHA_TEST );
            glDisableClientState( GL_COLOR_ARRAY );
            glColor4f( 1.0f, 1.0f, 1.0f, 1.0f );
            const GLfloat u = static_cast<GLfloat>( frame.GetWidth() ) / myTextureWidth;
            const GLfloat v = static_cast<GLfloat>( frame.GetHeight() ) / myTextureHeight;
            const GLfloat corners[] = { 0, 0, 0, 1, 1, 0, 1, 1 };
            const GLfloat texCoords[] = { 0, 0, 0, v, u, 0, u, v };
            glVertexPointer( 2, GL_FLOAT, 0, corners );
            glTexCoordPointer( 2, GL_FLOAT, 0, texCoords );
            glDrawArrays( GL_TRIANGLE_STRIP, 0, 4 );
        }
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
    static CDesktopTouch& Touch( GLFWwindow* window )
    {
        return static_cast<CWindowLayer*>( glfwGetWindowUserPointer( window ) )->myTouch;
    }
    static void OnCursor( GLFWwindow* window, double x, double y ) { Touch( window ).CursorMoved( x, y ); }
    static void OnButton( GLFWwindow* window, int button, int action, int )
    {
        if( action != GLFW_PRESS && action != GLFW_RELEASE )
            return;
        if( button == GLFW_MOUSE_BUTTON_LEFT )
            Touch( window ).LeftButton( action == GLFW_PRESS, static_cast<unsigned int>( glfwGetTime() * 1000.0 ) );
        else if( button == GLFW_MOUSE_BUTTON_RIGHT )
            Touch( window ).RightButton( action == GLFW_PRESS );
    }
    static void OnScroll( GLFWwindow* window, double, double steps ) { Touch( window ).Wheel( steps ); }
    static void OnKey( GLFWwindow* window, int key, int, int action, int )
    {
        if( key == GLFW_KEY_S && action == GLFW_PRESS )
            Touch( window ).Shake();
    }
    static void OnClose( GLFWwindow* window ) { Touch( window ).Close(); }

    // Copies the frame into the window's own texture, made (power-of-two sized) on first use.
    bool Upload( const CFrameImage& frame )
    {
        const int width = NextPowerOfTwo( frame.GetWidth() );
        const int height = NextPowerOfTwo( frame.GetHeight() );
        if( myTexture == 0 || width != myTextureWidth || height != myTextureHeight )
        {
            if( myTexture == 0 )
                glGenTextures( 1, &myTexture );
            glBindTexture( GL_TEXTURE_2D, myTexture );
            glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST );
            glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST );
            glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE );
            glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE );
            glTexImage2D( GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr );
            myTextureWidth = width;
            myTextureHeight = height;
        }
        glBindTexture( GL_TEXTURE_2D, myTexture );
        glPixelStorei( GL_UNPACK_ALIGNMENT, 1 );
        glTexSubImage2D( GL_TEXTURE_2D, 0, 0, 0, frame.GetWidth(), frame.GetHeight(), GL_RGBA, GL_UNSIGNED_BYTE,
                         frame.GetBytes().data() );
        return glGetError() == GL_NO_ERROR;
    }

    // Declared first: GLFW ends only after the window is gone.
    std::shared_ptr<CGlfwLibrary> myLibrary;
    GLFWwindow* myWindow;
    CDesktopTouch myTouch;
    bool myContextTaken = false;
    int myFramebufferWidth = 0;
    int myFramebufferHeight = 0;
    GLuint myTexture = 0;
    int myTextureWidth = 0;
    int myTextureHeight = 0;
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
