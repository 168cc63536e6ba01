#ifndef QUILLO_FULL_CSHAPE_H
#define QUILLO_FULL_CSHAPE_H

#include <vector>

#include "ceng/utils/math/vector2.h"
#include "quillo_full/utils/hack_aabb.h"

namespace quillo {

/// A recognised stroke, in physics units: what kind of object it is, where it lies, how large
/// it is and, for polygons, lines and ropes, its outline. A plain value. The screen-pixel
/// constructor and setters convert through the camera's fixed physics-to-screen mapping; every
/// getter returns metres and radians.
class CShape
{
public:
    /// The kinds of shape (GetType). Recognition makes the first four; the mouse controller
    /// turns a line between two pins into a rope.
    enum ShapeType { type_box = 0, type_circle = 1, type_polygon = 2, type_line = 3, type_rope = 4 };

    /// The empty result: a box of size 0 at the physics origin, score 0, weight 0.91, no
    /// vertices, inverted bounds (max -10000, min 10000) that the first added point replaces.
    CShape();
    /// A box centred at screen pixel (x, y) of size w x h pixels, turned by angle radians.
    /// Position and size are truncated to whole pixels first, then converted; weight 1.0;
    /// bounds are position -+ size / 2 (the angle is not taken into account).
    CShape( float x, float y, float angle, float w, float h );

    /// The kind of shape (ShapeType).
    int GetType() const { return myType; }
    void SetType( int type ) { myType = type; }

    /// Centre of a box or circle, or the reference point of a polygon or line, in metres.
    const ceng::math::CVector2<float>& GetPosition() const { return myPosition; }
    /// Sets the position from a screen point in pixels, converted without rounding.
    void SetPosition( const ceng::math::CVector2<float>& screenPoint );

    /// Rotation in radians.
    float GetAngle() const { return myAngle; }
    /// Width and height of a box, or a circle's diameter in both, in metres.
    const ceng::math::CVector2<float>& GetSize() const { return mySize; }

    /// Recognition score (0 until scored) and the factor applied to it.
    float GetScore() const { return myScore; }
    void SetScore( float score ) { myScore = score; }
    float GetWeight() const { return myWeight; }
    void SetWeight( float weight ) { myWeight = weight; }

    /// Sets the outline from screen-pixel offsets relative to the position, each scaled to
    /// metres, and adds every vertex (plus the position) to the bounds, which are not reset:
    /// set the position first.
    void SetVertices( const std::vector<ceng::math::CVector2<float> >& screenOffsets );
    /// The outline (metres), each vertex turned by angle radians and moved by at, in order.
    std::vector<ceng::math::CVector2<float> > GetVertices( const ceng::math::CVector2<float>& at, float angle ) const;
    /// The four box corners (-w/2, -h/2), (w/2, -h/2), (w/2, h/2), (-w/2, h/2) of the size,
    /// each turned by angle radians and moved by at (metres).
    std::vector<ceng::math::CVector2<float> > GetPoints( const ceng::math::CVector2<float>& at, float angle ) const;

    /// Absolute bounding box in metres.
    const types::hack_AABB& GetBounds() const { return myBounds; }

private:
    int myType;
    ceng::math::CVector2<float> myPosition;
    float myAngle;
    ceng::math::CVector2<float> mySize;
    float myScore;
    float myWeight;
    std::vector<ceng::math::CVector2<float> > myVertices;
    types::hack_AABB myBounds;
};

} // namespace quillo

#endif
