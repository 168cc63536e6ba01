// The reference of the title benchmark (bench/title_cpu_bench.py): a plain GLFW loop showing one
// picture (PNG, the game's 480 x 320 title frame) in a window of the game's size with the game's
// kind of context (OpenGL ES 1.1 through EGL), 60 times a second, until the window is closed or
// the process is asked to end. The picture is scaled as the game scales its screen: each pixel
// doubled (nearest samples). Usage: quillo_title_window_reference PICTURE.png
#include <GLFW/glfw3.h>
#include <GLES/gl.h>
#include <stb/stb_image.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "glfw_window.h"

namespace {

const int window_width_px = 960;
const int window_height_px = 640;
const auto frame_period = std::chrono::microseconds( 16667 );

volatile std::sig_atomic_t theEndAsked = 0;

void AskEnd( int )
{
    theEndAsked = 1;
}

// The picture as one texture, sampled nearest; its size need not be a power of two in this context.
bool LoadPicture( const char* path )
{
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load( path, &width, &height, &channels, 4 );
    if( !pixels )
        return false;
    GLuint texture = 0;
    glGenTextures( 1, &texture );
    glBindTexture( GL_TEXTURE_2D, texture );
    glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST );
    glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST );
    glTexImage2D( GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels );
    stbi_image_free( pixels );
    return true;
}

void DrawPicture()
{
    const GLfloat corners[] = { -1, -1, 1, -1, -1, 1, 1, 1 };
    const GLfloat uvs[] = { 0, 1, 1, 1, 0, 0, 1, 0 }; // the PNG's rows run top to bottom
    glClear( GL_COLOR_BUFFER_BIT );
    glVertexPointer( 2, GL_FLOAT, 0, corners );
    glTexCoordPointer( 2, GL_FLOAT, 0, uvs );
    glDrawArrays( GL_TRIANGLE_STRIP, 0, 4 );
}

} // namespace

int main( int argc, char** argv )
{
    if( argc != 2 )
    {
        std::fprintf( stderr, "usage: quillo_title_window_reference PICTURE.png\n" );
        return 2;
    }
    std::signal( SIGTERM, AskEnd );
    std::signal( SIGINT, AskEnd );
    GLFWwindow* window = benchsupport::OpenGlesWindow( window_width_px, window_height_px );
    if( !window )
        return 1;
    if( !LoadPicture( argv[ 1 ] ) )
    {
        std::fprintf( stderr, "quillo_title_window_reference: cannot read %s\n", argv[ 1 ] );
        glfwTerminate();
        return 1;
    }
    glViewport( 0, 0, window_width_px, window_height_px );
    glEnable( GL_TEXTURE_2D );
    glEnableClientState( GL_VERTEX_ARRAY );
    glEnableClientState( GL_TEXTURE_COORD_ARRAY );
    auto next = std::chrono::steady_clock::now();
    while( !theEndAsked && !glfwWindowShouldClose( window ) )
    {
        DrawPicture();
        glfwSwapBuffers( window );
        glfwPollEvents();
        next += frame_period;
        std::this_thread::sleep_until( next );
    }
    glfwTerminate();
    return 0;
}
