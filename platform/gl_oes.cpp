/*
 * Looks up the GL_OES_framebuffer_object entry points through eglGetProcAddress and keeps them in
 * one process-wide table, so callers such as RenderbufferStorage check IsComplete before calling
 * any of them.
 */
#include "platform/gl_oes.h"

#include <EGL/egl.h>

namespace platform {

namespace {

template <class F>
void Find( F& function, const char* name )
{
    // The member's own pointer type, taken from F, lets this one template fill every entry point.
    function = reinterpret_cast<F>( eglGetProcAddress( name ) );
}

COesFramebufferFunctions LookUp()
{
    COesFramebufferFunctions f;
    Find( f.genFramebuffers, "glGenFramebuffersOES" );
    Find( f.deleteFramebuffers, "glDeleteFramebuffersOES" );
    Find( f.bindFramebuffer, "glBindFramebufferOES" );
    Find( f.isFramebuffer, "glIsFramebufferOES" );
    Find( f.checkFramebufferStatus, "glCheckFramebufferStatusOES" );
    Find( f.framebufferRenderbuffer, "glFramebufferRenderbufferOES" );
    Find( f.genRenderbuffers, "glGenRenderbuffersOES" );
    Find( f.deleteRenderbuffers, "glDeleteRenderbuffersOES" );
    Find( f.bindRenderbuffer, "glBindRenderbufferOES" );
    Find( f.renderbufferStorage, "glRenderbufferStorageOES" );
    return f;
}

} // namespace

bool COesFramebufferFunctions::IsComplete() const
{
    // A single null member makes the whole table unusable.
    return genFramebuffers && deleteFramebuffers && bindFramebuffer && isFramebuffer &&
           checkFramebufferStatus && framebufferRenderbuffer && genRenderbuffers &&
           deleteRenderbuffers && bindRenderbuffer && renderbufferStorage;
}

const COesFramebufferFunctions& OesFramebuffer()
{
    // Looked up on the first call only; C++ makes this static's initialisation thread-safe.
    static const COesFramebufferFunctions functions = LookUp();
    return functions;
}

} // namespace platform
