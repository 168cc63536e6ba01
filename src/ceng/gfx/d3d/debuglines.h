#ifndef CENG_GFX_D3D_DEBUGLINES_H
#define CENG_GFX_D3D_DEBUGLINES_H

#include <memory>
#include <vector>

#include "ceng/utils/math/color.h"
#include "ceng/utils/rect/point.h"

namespace ceng {
namespace impl {

/// Polylines drawn over each frame for debugging (body outlines, boxes). A set of drawings
/// stays on screen until a drawing is added after it was shown, or for about 30 frames.
class CDirect3DDebugLines
{
public:
    /// One polyline: screen points (480 x 320 pixels) joined in order, in one colour.
    struct DebugDrawing
    {
        std::vector<CPoint<int> > myPoints;
        /// Opaque black by default.
        CColor<unsigned char> myColor;
    };

    /// The most points of one drawing that are drawn; the rest are dropped.
    static const int max_points = 256;
    /// Frames a shown set stays after its first frame when nothing new is added.
    static const int frames_shown = 30;

    CDirect3DDebugLines();
    ~CDirect3DDebugLines();
    CDirect3DDebugLines( const CDirect3DDebugLines& ) = delete;
    CDirect3DDebugLines& operator=( const CDirect3DDebugLines& ) = delete;

    /// Queues a polyline; a set already shown is dropped first, so each frame's drawings
    /// replace the last frame's.
    void AddDebugLineDrawing( const DebugDrawing& drawing );
    /// True when nothing is queued.
    bool IsEmpty() const;
    /// Draws every queued polyline with line, an ID3DXLine* between its Begin and End, passing
    /// each point through the front end's camera when it has one; then counts the frame and
    /// empties the queue once it has been shown for more than 30 frames. Null draws nothing
    /// but still counts the frame.
    void RenderTo( void* line );

private:
    struct Impl;
    std::unique_ptr<Impl> myImpl;
};

} // namespace impl
} // namespace ceng

#endif
