#ifndef QUILLO_UI_LEVELMAP_CMOUSEDRAWER_H
#define QUILLO_UI_LEVELMAP_CMOUSEDRAWER_H

#include <memory>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/math/vector2.h"
#include "ceng/utils/rect/point.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "quillo_full/drawing/cmousepath.h"
#include "quillo_full/ui/levelmap/cmouseeraser.h"

namespace quillo {

class CDrawingInterface;

/// The player's doodling on the level map: a stroke is painted live while the finger moves
/// and handed back as a sprite when it lifts; an erase rubs strokes out with the eraser. The
/// level map decides which a press starts, routes the finger's moves here, and keeps the
/// finished strokes. Nothing happens while the drawer is disabled. Screen positions are
/// pixels of the 480 x 320 screen; world positions are the map's units. Engine thread only.
class CMouseDrawer
{
public:
    typedef ceng::math::CVector2<float> Vec;

    /// Disabled, idle; the live stroke uses the default brush and is not zoomed.
    CMouseDrawer();
    ~CMouseDrawer();
    CMouseDrawer( const CMouseDrawer& ) = delete;
    CMouseDrawer& operator=( const CMouseDrawer& ) = delete;

    /// Starts a stroke at the point, unless one is under way.
    void OnMouseDown( const ceng::CPoint<int>& screen, const Vec& world );
    /// During a stroke: paints on to the screen point and records the world point.
    void OnMouseMove( const ceng::CPoint<int>& screen, const Vec& world );
    /// Ends the stroke: its points are forgotten and its painted sprite returned (empty when
    /// no stroke was under way or nothing was painted). Read GetPath() before, for its points.
    ceng::CSmartPtr<ceng::CSprite> OnMouseUp();

    /// Starts an erase at the world point, unless one is under way: the rubbed path starts
    /// anew from the point.
    void EraserDown( const Vec& world );
    /// During an erase: rubs on to the world point (CMouseEraser::EraseTo).
    void EraserMove( const Vec& world );
    /// Ends the erase: the drawing data under the rubbed path goes (CMouseEraser::EndErasing).
    void EraserUp();

    /// The level map enables the drawer while doodling is allowed.
    void SetEnabled( bool enabled ) { myEnabled = enabled; }
    bool IsEnabled() const { return myEnabled; }
    bool IsDrawing() const { return myDrawing; }
    bool IsErasing() const { return myErasing; }

    /// The world points of the stroke under way.
    const CMousePath& GetPath() const { return myPath; }
    /// The live stroke's painter (colour, Z of the live and the finished strokes).
    CDrawingInterface& GetDrawingInterface() { return *myDrawingInterface; }
    /// The eraser (its sprites and drawing are set by the level map).
    CMouseEraser& GetEraser() { return myEraser; }

private:
    CMousePath myPath;
    std::unique_ptr<CDrawingInterface> myDrawingInterface;
    bool myDrawing;
    bool myErasing;
    CMouseEraser myEraser;
    bool myEnabled;
};

} // namespace quillo

#endif
