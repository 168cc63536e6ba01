#ifndef QUILLO_UI_LEVELMAP_CMOUSEERASER_H
#define QUILLO_UI_LEVELMAP_CMOUSEERASER_H

#include <vector>

#include "ceng/gfx/brush/cbrush.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/math/vector2.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "quillo_full/drawing/cquillodrawingdata.h"

namespace quillo {

/// The eraser's brush file.
constexpr const char* eraser_brush_file = "data/gfx/eraser_brush.xml";

/// Rubs doodles out of the map: while the finger moves, the eraser brush is drawn over the
/// stroke sprites the finger passes, so the rubbing shows at once; when the finger lifts, the
/// drawing data under the whole rubbed path is removed. Positions are world units (the map's
/// coordinates). The level map hands it the sprites and the drawing of the current island.
/// Engine thread only.
class CMouseEraser
{
public:
    typedef ceng::math::CVector2<float> Vec;

    /// Radius 5, no sprites, points or drawing; loads the eraser brush.
    CMouseEraser();

    /// Loads the brush from "data/gfx/eraser_brush.xml" (a missing file is logged and leaves
    /// the brush empty: it then rubs nothing on the sprites).
    void InitBrush();

    /// Extends the rubbed path to p: a point within 2 units of the last point is dropped;
    /// otherwise the brush draws the segment from the last point (p + (1, 1) on an empty
    /// path) to p, truncated to whole units, on every sprite CheckCollision finds on it, and
    /// p is appended.
    void EraseTo( const Vec& p );
    /// True when the segment from-to touches the sprite's rectangle (its size scaled by the
    /// sprite's scale, truncated) grown by the radius on every side; false for no sprite.
    bool CheckCollision( const Vec& from, const Vec& to, const ceng::CSmartPtr<ceng::CSprite>& sprite ) const;
    /// With a drawing set: removes its data within the radius of the rubbed path, sampled
    /// every 2 units along longer segments, then forgets the drawing and the points. Without
    /// one, nothing changes.
    void EndErasing();

    /// The stroke sprites that can be rubbed (shared with the map).
    void SetSprites( const std::vector<ceng::CSmartPtr<ceng::CSprite> >& sprites ) { mySprites = sprites; }
    /// The drawing EndErasing erases from; null for none.
    void SetCollection( const ceng::CSmartPtr<CQuilloDrawingDataCollection>& collection ) { myCollection = collection; }
    /// Forgets the rubbed path.
    void ClearPoints() { myPoints.clear(); }
    /// The rubbed path, in order.
    const std::vector<Vec>& GetPoints() const { return myPoints; }
    /// The erase radius in world units (5).
    float GetRadius() const { return myRadius; }

private:
    std::vector<ceng::CSmartPtr<ceng::CSprite> > mySprites;
    std::vector<Vec> myPoints;
    ceng::CSmartPtr<CQuilloDrawingDataCollection> myCollection;
    float myRadius;
    ceng::CBrush myBrush;
};

} // namespace quillo

#endif
