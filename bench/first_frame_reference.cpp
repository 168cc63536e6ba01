// The reference of the start-up benchmark (bench/startup_bench.py): the least a program must do
// to show a first frame headless as the game does. It opens Mesa's surfaceless EGL display, makes
// an OpenGL ES 1.1 context on a 480 x 320 pbuffer, draws one textured quad, waits for GL to
// finish and reads one pixel back. Exit status 0 when the pixel is the quad's colour.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>

#include <cstdio>

namespace {

const EGLint width_px = 480;
const EGLint height_px = 320;

bool MakeContext()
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
    const EGLint surfaceAttributes[] = { EGL_WIDTH, width_px, EGL_HEIGHT, height_px, EGL_NONE };
    const EGLSurface surface = eglCreatePbufferSurface( display, config, surfaceAttributes );
    const EGLint contextAttributes[] = { EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE };
    const EGLContext context = eglCreateContext( display, config, EGL_NO_CONTEXT, contextAttributes );
    return surface != EGL_NO_SURFACE && context != EGL_NO_CONTEXT &&
           eglMakeCurrent( display, surface, surface, context );
}

// One 2 x 2 texture of one colour over the middle of the frame.
void DrawQuad()
{
    const GLubyte texels[ 16 ] = { 200, 60, 30, 255, 200, 60, 30, 255, 200, 60, 30, 255, 200, 60, 30, 255 };
    GLuint texture = 0;
    glGenTextures( 1, &texture );
    glBindTexture( GL_TEXTURE_2D, texture );
    glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST );
    glTexImage2D( GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels );
    glViewport( 0, 0, width_px, height_px );
    glMatrixMode( GL_PROJECTION );
    glLoadIdentity();
    glOrthof( 0.0f, float( width_px ), 0.0f, float( height_px ), -1.0f, 1.0f );
    glClearColor( 0.0f, 0.0f, 0.0f, 1.0f );
    glClear( GL_COLOR_BUFFER_BIT );
    glEnable( GL_TEXTURE_2D );
    const GLfloat corners[] = { 140, 60, 340, 60, 140, 260, 340, 260 };
    const GLfloat uvs[] = { 0, 0, 1, 0, 0, 1, 1, 1 };
    glEnableClientState( GL_VERTEX_ARRAY );
    glEnableClientState( GL_TEXTURE_COORD_ARRAY );
    glVertexPointer( 2, GL_FLOAT, 0, corners );
    glTexCoordPointer( 2, GL_FLOAT, 0, uvs );
    glDrawArrays( GL_TRIANGLE_STRIP, 0, 4 );
    glFinish();
}

} // namespace

int main()
{
    if( !MakeContext() )
    {
        std::fprintf( stderr, "first_frame_reference: no OpenGL ES 1.1 context\n" );
        return 1;
    }
    DrawQuad();
    GLubyte pixel[ 4 ] = {};
    glReadPixels( width_px / 2, height_px / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel );
    return pixel[ 0 ] == 200 && pixel[ 1 ] == 60 && pixel[ 2 ] == 30 ? 0 : 1;
}
