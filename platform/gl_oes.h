#ifndef PLATFORM_GL_OES_H
#define PLATFORM_GL_OES_H

// OpenGL ES 1.1 with the framebuffer-object extension. The extension's functions are not
// exported by the GLES library, so they are looked up at run time.

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace platform {

/// The GL_OES_framebuffer_object entry points. A member is null when the driver lacks it.
struct COesFramebufferFunctions
{
    PFNGLGENFRAMEBUFFERSOESPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSOESPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFEROESPROC bindFramebuffer = nullptr;
    PFNGLISFRAMEBUFFEROESPROC isFramebuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSOESPROC checkFramebufferStatus = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFEROESPROC framebufferRenderbuffer = nullptr;
    PFNGLGENRENDERBUFFERSOESPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSOESPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFEROESPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEOESPROC renderbufferStorage = nullptr;

    /// True when every entry point was found.
    bool IsComplete() const;
};

/// The extension's entry points, looked up once per process (thread-safe).
const COesFramebufferFunctions& OesFramebuffer();

} // namespace platform

#endif
