// The headless GL layer: Mesa's surfaceless EGL platform, which needs neither a display nor
// a GPU (llvmpipe renders). The device draws into its own framebuffer object, so the
// pbuffer only gives the context something to be current with.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <atomic>

#include "ceng/utils/logger/logger.h"
#include "platform/gl_layer.h"

namespace platform {

namespace {

void LogEglFailure( const char* what )
{
    ceng::CLog::GetSingletonPtr()->Write( "[ERROR] EGL: %s failed (0x%x)\n", what,
                                          static_cast<unsigned>( eglGetError() ) );
}

// The surfaceless display, initialised on first use and never terminated: EGL hands every
// caller the same display, so terminating it for one layer would pull it from under any
// other, and Mesa unloads its driver on termination.
EGLDisplay SurfacelessDisplay()
{
    static const EGLDisplay display = [] {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress( "eglGetPlatformDisplayEXT" ) );
        if( getPlatformDisplay == nullptr )
        {
            LogEglFailure( "eglGetPlatformDisplayEXT lookup" );
            return EGL_NO_DISPLAY;
        }
        EGLDisplay opened = getPlatformDisplay( EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr );
        if( opened == EGL_NO_DISPLAY )
        {
            LogEglFailure( "opening the surfaceless display" );
            return EGL_NO_DISPLAY;
        }
        if( !eglInitialize( opened, nullptr, nullptr ) )
        {
            LogEglFailure( "eglInitialize" );
            return EGL_NO_DISPLAY;
        }
        return opened;
    }();
    return display;
}

/// An EGL surface or context, destroyed on destruction (before its display).
template <class Handle, EGLBoolean ( *Destroy )( EGLDisplay, Handle )>
class CEglObject
{
public:
    CEglObject() = default;
    ~CEglObject() { Reset(); }
    CEglObject( const CEglObject& ) = delete;
    CEglObject& operator=( const CEglObject& ) = delete;

    void Adopt( EGLDisplay display, Handle handle )
    {
        Reset();
        myDisplay = display;
        myHandle = handle;
    }
    void Reset()
    {
        if( myHandle != nullptr )
            Destroy( myDisplay, myHandle );
        myHandle = nullptr;
    }
    Handle Get() const { return myHandle; }

private:
    EGLDisplay myDisplay = EGL_NO_DISPLAY;
    Handle myHandle = nullptr;
};

// The number of the layer whose context this thread made current, or 0. Contexts are only made
// current through the layers, so this answers IsCurrent without asking EGL, which checks for a
// fork with a system call on every query: the device asks before every quad. Numbers, unlike
// addresses, are never reused by a later layer.
std::atomic<unsigned> theLayersMade{ 0 };
thread_local unsigned theCurrentLayer = 0;

class CHeadlessLayer : public CGLLayer
{
public:
    ~CHeadlessLayer() override
    {
        ReleasePresentObjects();
        // The context may not be destroyed while current; let go of it on this thread.
        if( IsCurrent() )
            ReleaseCurrent();
    }

    bool CreateContext() override
    {
        if( HasContext() )
            return true;
        const EGLDisplay display = SurfacelessDisplay();
        if( display == EGL_NO_DISPLAY )
            return false;
        if( !eglBindAPI( EGL_OPENGL_ES_API ) )
        {
            LogEglFailure( "eglBindAPI" );
            return false;
        }
        const EGLint configAttributes[] = {
            EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
            EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
            EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
            EGL_NONE };
        EGLConfig config = nullptr;
        EGLint count = 0;
        if( !eglChooseConfig( display, configAttributes, &config, 1, &count ) || count < 1 )
        {
            LogEglFailure( "choosing an OpenGL ES 1 pbuffer configuration" );
            return false;
        }
        const EGLint surfaceAttributes[] = { EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE };
        EGLSurface surface = eglCreatePbufferSurface( display, config, surfaceAttributes );
        if( surface == EGL_NO_SURFACE )
        {
            LogEglFailure( "eglCreatePbufferSurface" );
            return false;
        }
        mySurface.Adopt( display, surface );
        const EGLint contextAttributes[] = { EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE };
        EGLContext context = eglCreateContext( display, config, EGL_NO_CONTEXT, contextAttributes );
        if( context == EGL_NO_CONTEXT )
        {
            LogEglFailure( "eglCreateContext (OpenGL ES 1.1)" );
            mySurface.Reset();
            return false;
        }
        myContext.Adopt( display, context );
        CountContext();
        return true;
    }

    bool HasContext() const override { return myContext.Get() != nullptr; }

    bool MakeCurrent() override
    {
        if( !HasContext() )
            return false;
        if( IsCurrent() )
            return true;
        if( !eglMakeCurrent( SurfacelessDisplay(), mySurface.Get(), mySurface.Get(), myContext.Get() ) )
        {
            LogEglFailure( "eglMakeCurrent" );
            return false;
        }
        theCurrentLayer = myNumber;
        return true;
    }

    bool IsCurrent() const override { return HasContext() && theCurrentLayer == myNumber; }

    void ReleaseCurrent() override
    {
        if( !IsCurrent() )
            return;
        eglMakeCurrent( SurfacelessDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT );
        theCurrentLayer = 0;
    }

private:
    const unsigned myNumber = ++theLayersMade;
    // Declared in creation order, so the context goes before its surface.
    CEglObject<EGLSurface, eglDestroySurface> mySurface;
    CEglObject<EGLContext, eglDestroyContext> myContext;
};

} // namespace

std::unique_ptr<CGLLayer> CreateHeadlessLayer()
{
    return std::unique_ptr<CGLLayer>( new CHeadlessLayer );
}

} // namespace platform
