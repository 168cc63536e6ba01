#ifndef QUILLO_BENCH_EGL_PBUFFER_H
#define QUILLO_BENCH_EGL_PBUFFER_H

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace benchsupport {

/// Makes an OpenGL ES 1.1 context on a pbuffer of width x height pixels of Mesa's surfaceless
/// EGL display current, as the game's headless layer does; false when any step fails. The
/// context lives until the process ends.
inline bool MakePbufferContext( EGLint width, EGLint height )
{
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>( eglGetProcAddress( "eglGetPlatformDisplayEXT" ) );
    if( !getPlatformDisplay )
        return false;
    const EGLDisplay display = getPlatformDisplay( EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr );
    if( display == EGL_NO_DISPLAY || !eglInitialize( display, nullptr, nullptr ) )
        return false;
    const EGLint configAttributes[] = { EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT,
                                        EGL_RED_SIZE,     8,               EGL_GREEN_SIZE,      8,
                                        EGL_BLUE_SIZE,    8,               EGL_ALPHA_SIZE,      8,
                                        EGL_NONE };
    EGLConfig config = nullptr;
    EGLint configs = 0;
    if( !eglChooseConfig( display, configAttributes, &config, 1, &configs ) || configs < 1 )
        return false;
    const EGLint surfaceAttributes[] = { EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE };
    const EGLSurface surface = eglCreatePbufferSurface( display, config, surfaceAttributes );
    const EGLint contextAttributes[] = { EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE };
    const EGLContext context = eglCreateContext( display, config, EGL_NO_CONTEXT, contextAttributes );
    return surface != EGL_NO_SURFACE && context != EGL_NO_CONTEXT &&
           eglMakeCurrent( display, surface, surface, context );
}

} // namespace benchsupport

#endif
