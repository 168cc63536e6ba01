#ifndef PLATFORM_GL_LANDSCAPE_TURN_H
#define PLATFORM_GL_LANDSCAPE_TURN_H

#include <GLES/gl.h>

#include "platform/frame_image.h"
#include "platform/layer_overlay.h"

namespace platform {

/// Turns the portrait picture the device draws into the landscape screen, on the GPU. Take
/// copies the bound framebuffer's picture into a texture of its own; the draws show it turned
/// by a quarter (the portrait's top right corner becomes the landscape's top left) in a window
/// or in a landscape framebuffer that is read back. Its GL objects are made on first use and
/// kept; a new picture size remakes them. Every call needs the owning layer's context current
/// and puts back every GL state it changes; so does the destructor, unless Forget came first.
class CLandscapeTurn
{
public:
    CLandscapeTurn() = default;
    ~CLandscapeTurn();
    CLandscapeTurn( const CLandscapeTurn& ) = delete;
    CLandscapeTurn& operator=( const CLandscapeTurn& ) = delete;

    /// Copies the bound framebuffer's portrait picture of widthPx x heightPx. False when GL
    /// refuses.
    bool Take( int widthPx, int heightPx );
    /// Draws the taken picture turned over the whole default framebuffer (a window of
    /// windowWidthPx x windowHeightPx), the landscape's top at the window's top, then the
    /// overlay, if any. Before anything was taken the picture is black.
    void DrawToWindow( int windowWidthPx, int windowHeightPx, ILayerOverlay* overlay );
    /// Draws the taken picture turned, then the overlay, if any, into a landscape framebuffer
    /// of its own and reads it into frame, rows top to bottom (frame is made heightPx x
    /// widthPx of the taken picture when its size differs). False when GL refuses or nothing
    /// was taken.
    bool ReadBack( CFrameImage& frame, ILayerOverlay* overlay );
    /// Reads the bound framebuffer's portrait picture of the size last taken into frame,
    /// turned as the draws show it (frame is made heightPx x widthPx when its size differs),
    /// on the CPU: nothing is drawn and no framebuffer of its own is made. Right after Take,
    /// while the bound framebuffer still holds the picture, it gives what ReadBack gives
    /// without an overlay. False when GL refuses or nothing was taken.
    bool ReadTakenFromBound( CFrameImage& frame ) const;
    /// True once a picture was taken.
    bool HasPicture() const { return myTexture != 0; }
    /// Forgets its GL names without deleting them, for a context that is not current here;
    /// they go with that context.
    void Forget() { myTexture = myReadFramebuffer = myReadRenderbuffer = 0; }

private:
    // Draws the taken picture over the viewport of the bound framebuffer; topRowFirst puts the
    // landscape's top row at GL row 0 (as glReadPixels returns rows first).
    void DrawTurned( bool topRowFirst ) const;
    // Draws the overlay over the viewport in its landscape units, rows as DrawTurned lays them.
    static void DrawOverlay( ILayerOverlay* overlay, bool topRowFirst );
    // Makes the landscape framebuffer for the taken size; false when it is not complete.
    bool MakeReadFramebuffer();

    GLuint myTexture = 0;
    int myTextureWidth = 0;
    int myTextureHeight = 0;
    int myWidth = 0;
    int myHeight = 0;
    GLuint myReadFramebuffer = 0;
    GLuint myReadRenderbuffer = 0;
    int myReadWidth = 0;
    int myReadHeight = 0;
};

} // namespace platform

#endif
