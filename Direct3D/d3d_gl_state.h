#ifndef DIRECT3D_D3D_GL_STATE_H
#define DIRECT3D_D3D_GL_STATE_H

// The one GL state behind every Direct3D-style handle: the platform's GL layer, its
// OpenGL ES 1.1 context, the framebuffer object the frames are drawn into, and the record of
// the texture bound for drawing. Internal to the device layer.

#include <GLES/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Direct3D/d3d_types.h"

namespace platform {
class CGLLayer;
}

namespace d3dimpl {

/// Bytes of one vertex of the device's draw contract: x, y, z floats, colour bytes R, G, B, A,
/// then u, v floats.
const size_t quad_vertex_bytes = 24;

/// The process-wide GL state; created on first use and never destroyed.
class CGLState
{
public:
    static CGLState& Get();

    /// Stores the GL layer (not owned) the device draws on.
    void SetLayer( platform::CGLLayer* layer ) { myLayer = layer; }
    platform::CGLLayer* GetLayer() const { return myLayer; }

    /// Drawless: no GL at all (setD3DDrawless).
    void SetDrawless( bool drawless ) { myDrawless = drawless; }
    bool IsDrawless() const { return myDrawless; }

    /// Runs the GL set-up once. False when it failed: without a context it is tried again
    /// next time; an incomplete framebuffer is final. Logs what failed. True at once while
    /// drawless, setting nothing up.
    bool Initialise();
    bool IsReady() const { return myInitialised && mySucceeded; }

    /// Makes the context current on the calling thread when it is not. False when there is no
    /// context, another thread holds it, or the state is drawless.
    bool MakeCurrent();

    /// Binds the frame's framebuffer object (context current).
    void BindFramebuffer();
    /// Binds the colour renderbuffer and hands it to the layer to present (context current).
    bool PresentRenderbuffer();
    /// Loads the orthographic projection for a screen direction; the projection stays selected.
    void LoadProjection( int direction );

    /// The stored world (256), view (2) or projection (3) matrix; null for other states.
    D3DMATRIX* GetMatrix( D3DTRANSFORMSTATETYPE state );

    /// Identity of the texture last bound for drawing (0: none). Identities are never reused.
    uint64_t GetBoundTexture() const { return myBoundTexture; }
    void SetBoundTexture( uint64_t identity ) { myBoundTexture = identity; }

    /// Keeps a quad (four vertices of quad_vertex_bytes each, a triangle strip) to be
    /// drawn with the texture bound now. Quads kept one after another go in one draw call.
    void QueueQuad( const uint8_t* vertices );
    /// Draws the kept quads in one call and forgets them; nothing when none are kept or no
    /// context can be made current. Called before anything changes the binding, a bound
    /// texture's pixels or the frame, so the picture is the one the quads were asked for.
    void FlushQuads();
    /// Counts one texture bound for drawing or uploading.
    void CountTextureBind() { ++myCounts.textureBinds; }
    const D3DDrawCounts& GetCounts() const { return myCounts; }

private:
    CGLState() = default;
    bool CreateFramebuffer();

    platform::CGLLayer* myLayer = nullptr;
    bool myDrawless = false;
    bool myInitialised = false;
    bool mySucceeded = false;
    // Names in the layer's context; they live as long as the context, i.e. the process.
    GLuint myFramebuffer = 0;
    GLuint myRenderbuffer = 0;
    D3DMATRIX myWorld{};
    D3DMATRIX myView{};
    D3DMATRIX myProjection{};
    uint64_t myBoundTexture = 0;
    /// Kept quads as triangles: six vertices of 24 bytes each.
    std::vector<uint8_t> myQuads;
    D3DDrawCounts myCounts;
};

} // namespace d3dimpl

#endif
