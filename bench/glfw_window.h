#ifndef QUILLO_BENCH_GLFW_WINDOW_H
#define QUILLO_BENCH_GLFW_WINDOW_H

#include <GLFW/glfw3.h>

namespace benchsupport {

/// Starts GLFW and opens a fixed-size window of width x height pixels with the game's kind of
/// context (OpenGL ES 1.1 through EGL), made current. Null when either step fails; GLFW is
/// terminated again then. The caller ends with glfwTerminate().
inline GLFWwindow* OpenGlesWindow( int width, int height )
{
    if( !glfwInit() )
        return nullptr;
    glfwWindowHint( GLFW_CLIENT_API, GLFW_OPENGL_ES_API );
    glfwWindowHint( GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API );
    glfwWindowHint( GLFW_CONTEXT_VERSION_MAJOR, 1 );
    glfwWindowHint( GLFW_CONTEXT_VERSION_MINOR, 1 );
    glfwWindowHint( GLFW_RESIZABLE, GLFW_FALSE );
    GLFWwindow* window = glfwCreateWindow( width, height, "reference", nullptr, nullptr );
    if( !window )
    {
        glfwTerminate();
        return nullptr;
    }
    glfwMakeContextCurrent( window );
    return window;
}

} // namespace benchsupport

#endif
