// The reference of the drawn-bodies window benchmark (bench/bodies_window_bench.py): a raw GLFW
// loop with the game's kind of context (OpenGL ES 1.1 through EGL) and window (960 x 640, the
// 480 x 320 screen at scale 2) that steps the scene's Box2D world as the game does and draws
// every body's picture as a quad of its size from one shared texture, 60 times a second.
// After every MARK_EVERY-th frame it makes an empty file MARK_DIR/frame_NNNN.mark, so that the
// script sees when a frame was presented; it ends after FRAMES frames.
// Usage: quillo_bodies_window_reference SCENE FRAMES MARK_DIR MARK_EVERY
#include <GLFW/glfw3.h>
#include <GLES/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <box2d/b2_body.h>

#include "glfw_window.h"
#include "reference_scene.h"

namespace {

const int window_width_px = 960;
const int window_height_px = 640;
const float screen_width_px = 480.0f;
const float screen_height_px = 320.0f;
const int texture_px = 32;
const auto frame_period = std::chrono::microseconds( 16667 );

// One picture for every body: a box outline of a stroke's width on a clear ground.
void MakeSharedTexture()
{
    std::vector<unsigned char> texels( texture_px * texture_px * 4, 0 );
    for( int y = 0; y < texture_px; ++y )
        for( int x = 0; x < texture_px; ++x )
        {
            const int edge = std::min( std::min( x, y ), std::min( texture_px - 1 - x, texture_px - 1 - y ) );
            unsigned char* texel = &texels[ 4 * ( y * texture_px + x ) ];
            texel[ 0 ] = 55, texel[ 1 ] = 68, texel[ 2 ] = 223;
            texel[ 3 ] = edge >= 3 && edge <= 6 ? 255 : 0;
        }
    GLuint texture = 0;
    glGenTextures( 1, &texture );
    glBindTexture( GL_TEXTURE_2D, texture );
    glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR );
    glTexParameteri( GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR );
    glTexImage2D( GL_TEXTURE_2D, 0, GL_RGBA, texture_px, texture_px, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data() );
}

void SetUpDrawing()
{
    glViewport( 0, 0, window_width_px, window_height_px );
    glMatrixMode( GL_PROJECTION );
    glLoadIdentity();
    glOrthof( 0.0f, screen_width_px, screen_height_px, 0.0f, -1.0f, 1.0f );
    glMatrixMode( GL_MODELVIEW );
    glLoadIdentity();
    glClearColor( 0.9f, 0.88f, 0.8f, 1.0f );
    glEnable( GL_TEXTURE_2D );
    glEnable( GL_BLEND );
    glBlendFunc( GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA );
    glEnableClientState( GL_VERTEX_ARRAY );
    glEnableClientState( GL_TEXTURE_COORD_ARRAY );
    MakeSharedTexture();
}

void DrawBodies( const benchsupport::CReferenceScene& scene )
{
    static const GLfloat uvs[] = { 0, 0, 1, 0, 0, 1, 1, 1 };
    glClear( GL_COLOR_BUFFER_BIT );
    glTexCoordPointer( 2, GL_FLOAT, 0, uvs );
    for( const benchsupport::CSceneBody& body : scene.Bodies() )
    {
        if( body.picture < 0 )
            continue;
        const benchsupport::CScenePicture& picture = scene.Pictures()[ static_cast<size_t>( body.picture ) ];
        GLfloat corners[ 8 ];
        benchsupport::PictureCorners( *body.body, picture.width, picture.height, corners );
        glVertexPointer( 2, GL_FLOAT, 0, corners );
        glDrawArrays( GL_TRIANGLE_STRIP, 0, 4 );
    }
}

void Mark( const std::string& folder, long frame )
{
    char name[ 32 ];
    std::snprintf( name, sizeof( name ), "/frame_%04ld.mark", frame );
    if( FILE* file = std::fopen( ( folder + name ).c_str(), "w" ) )
        std::fclose( file );
}

} // namespace

int main( int argc, char** argv )
{
    if( argc != 5 )
    {
        std::fprintf( stderr, "usage: quillo_bodies_window_reference SCENE FRAMES MARK_DIR MARK_EVERY\n" );
        return 2;
    }
    const long frames = std::atol( argv[ 2 ] );
    const std::string markFolder = argv[ 3 ];
    const long markEvery = std::atol( argv[ 4 ] );
    benchsupport::CReferenceScene scene;
    if( frames < 1 || markEvery < 1 || !scene.Load( argv[ 1 ] ) )
        return 2;
    GLFWwindow* window = benchsupport::OpenGlesWindow( window_width_px, window_height_px );
    if( !window )
        return 1;
    SetUpDrawing();
    auto next = std::chrono::steady_clock::now();
    for( long frame = 1; frame <= frames && !glfwWindowShouldClose( window ); ++frame )
    {
        scene.Step();
        DrawBodies( scene );
        glfwSwapBuffers( window );
        glfwPollEvents();
        if( frame % markEvery == 0 )
            Mark( markFolder, frame );
        next += frame_period;
        std::this_thread::sleep_until( next );
    }
    glfwTerminate();
    return 0;
}
