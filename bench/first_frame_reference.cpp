// The reference of the start-up benchmark (bench/startup_bench.py): the least a program must do
// to show a first frame headless as the game does. It opens Mesa's surfaceless EGL display, makes
// an OpenGL ES 1.1 context on a 480 x 320 pbuffer, draws one textured quad, waits for GL to
// finish and reads one pixel back. Exit status 0 when the pixel is the quad's colour.
#include <GLES/gl.h>

#include <cstdio>

#include "egl_pbuffer.h"

namespace {

const EGLint width_px = 480;
const EGLint height_px = 320;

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
    if( !benchsupport::MakePbufferContext( width_px, height_px ) )
    {
        std::fprintf( stderr, "first_frame_reference: no OpenGL ES 1.1 context\n" );
        return 1;
    }
    DrawQuad();
    GLubyte pixel[ 4 ] = {};
    glReadPixels( width_px / 2, height_px / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel );
    return pixel[ 0 ] == 200 && pixel[ 1 ] == 60 && pixel[ 2 ] == 30 ? 0 : 1;
}
