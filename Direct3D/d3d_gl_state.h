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
    /// Starts a frame (context current). On a window layer the frame's quads are kept, not
    /// drawn, until PresentFrame knows whether the frame differs from the one shown last;
    /// elsewhere the frame is bound, its projection for the screen direction loaded and it is
    /// cleared to (0, 0, 0, 0) at once.
    void BeginFrame( int direction );
    /// Ends the frame (context current): a kept frame the same as the one shown last (the same
    /// quads on the same textures, no pixels changed) is shown again without drawing it;
    /// otherwise the frame is drawn and handed to the layer to present. False when the layer
    /// refused it.
    bool PresentFrame();
    /// Draws the quads kept so far, and the rest of the frame as it comes: called before a
    /// texture's pixels change or a texture goes, so that every quad shows the pixels it was
    /// asked for.
    void BeforeTextureChange();
    /// Loads the orthographic projection for a screen direction; the projection stays selected.
    void LoadProjection( int direction );

    /// The stored world (256), view (2) or projection (3) matrix; null for other states.
    D3DMATRIX* GetMatrix( D3DTRANSFORMSTATETYPE state );

    /// Identity of the texture last bound for drawing (0: none). Identities are never reused.
    uint64_t GetBoundTexture() const { return myBoundTexture; }
    /// Records the texture just bound: its identity and GL name.
    void SetBoundTexture( uint64_t identity, GLuint name )
    {
        myBoundTexture = identity;
        myBoundName = name;
    }

    /// Keeps a quad (four vertices of quad_vertex_bytes each, a triangle strip) to be
    /// drawn with the texture bound now. Quads kept one after another go in one draw call.
    void QueueQuad( const uint8_t* vertices );
    /// Draws the kept quads in one call and forgets them (while a frame is kept, adds them to
    /// it as one run on the bound texture); nothing when none are kept or no context can be
    /// made current. Called before anything changes the binding, a bound texture's pixels or
    /// the frame, so the picture is the one the quads were asked for.
    void FlushQuads();
    /// Counts one texture bound for drawing or uploading.
    void CountTextureBind() { ++myCounts.textureBinds; }
    const D3DDrawCounts& GetCounts() const { return myCounts; }

private:
    /// A run of a kept frame: quads of one texture, as triangles.
    struct CRun
    {
        uint64_t identity;
        GLuint name;
        size_t bytes;
        bool operator==( const CRun& other ) const { return identity == other.identity && bytes == other.bytes; }
    };

    CGLState() = default;
    bool CreateFramebuffer();
    // Binds and clears the frame with the projection of its direction.
    void ClearFrame();
    // Draws triangles (bytes of quad_vertex_bytes vertices) with the bound texture.
    void DrawTriangles( const uint8_t* vertices, size_t bytes );
    // Clears the frame and draws the kept runs; the frame is drawn as it comes from now on.
    void DrawKeptFrame();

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
    GLuint myBoundName = 0;
    /// Kept quads as triangles: six vertices of 24 bytes each.
    std::vector<uint8_t> myQuads;
    /// The frame being kept (myKeeping) and the frame shown last (valid while myShownKept):
    /// their direction, runs and triangles.
    bool myKeeping = false;
    int myFrameDirection = 0;
    std::vector<CRun> myFrameRuns;
    std::vector<uint8_t> myFrameBytes;
    bool myShownKept = false;
    int myShownDirection = 0;
    std::vector<CRun> myShownRuns;
    std::vector<uint8_t> myShownBytes;
    D3DDrawCounts myCounts;
};

} // namespace d3dimpl

#endif
