#ifndef QUILLO_WORLD_PHYSICS_SHAPEDEF_H
#define QUILLO_WORLD_PHYSICS_SHAPEDEF_H

#include <vector>

#include <box2d/b2_math.h>
#include <box2d/b2_settings.h>

namespace quillo {
namespace physics {

/// Most shapes one body takes; the rest of a definition is left out (with a warning).
const int max_shapes_per_body = 64;

/// One shape of a body to be made, as drawings and level files describe it. Lengths in
/// metres, relative to the body definition's position; angles in radians; density in kg/m².
/// The constructor sets every default (those of a shape read from a level file).
struct CShapeDef
{
    /// The level file's "shape_type". A box becomes a polygon once the body exists.
    enum Type : int { type_circle = 0, type_box = 1, type_polygon = 2 };

    CShapeDef() :
        type( type_box ),
        localPosition( 0.0f, 0.0f ),
        localAngle( 0.0f ),
        radius( 1.0f ),
        halfExtents( 1.0f, 1.0f ),
        vertexCount( 0 ),
        friction( 0.2f ),
        restitution( 0.0f ),
        density( 0.0f ),
        categoryBits( 0x0001 ),
        maskBits( 0xFFFF ),
        groupIndex( 0 )
    {
    }

    Type type;
    /// Circle: the centre. Box: the centre. Polygon: added to every vertex.
    b2Vec2 localPosition;
    /// Box and polygon: turns the shape about localPosition (radians).
    float localAngle;
    /// Circle: the radius (metres).
    float radius;
    /// Box: half the width and half the height (metres).
    b2Vec2 halfExtents;
    /// Polygon: 3 to 8 points in either winding; Box2D keeps their convex hull.
    b2Vec2 vertices[ b2_maxPolygonVertices ];
    int vertexCount;
    float friction;
    float restitution;
    /// 0 for a shape without mass; a body whose every shape has density 0 is static.
    float density;
    uint16 categoryBits;
    uint16 maskBits;
    int16 groupIndex;
};

/// A body to be made: where its shapes' frame lies and how it moves at first. After creation
/// the body's origin is its centre of mass (see CPhysicsWorld::CreateBody).
struct CBodyDef
{
    CBodyDef() :
        position( 0.0f, 0.0f ),
        angle( 0.0f ),
        linearVelocity( 0.0f, 0.0f ),
        angularVelocity( 0.0f ),
        linearDamping( 0.0f ),
        angularDamping( 0.0f ),
        allowSleep( true ),
        isSleeping( false ),
        fixedRotation( false )
    {
    }

    /// Where the shapes' origin lies in the world (metres) and how it is turned (radians).
    b2Vec2 position;
    float angle;
    /// Metres per second and radians per second.
    b2Vec2 linearVelocity;
    float angularVelocity;
    /// The fraction of the velocity lost per step, as level files write it; clamped to
    /// [0, 1] when the body is made.
    float linearDamping;
    float angularDamping;
    bool allowSleep;
    bool isSleeping;
    bool fixedRotation;
    /// At most max_shapes_per_body are used.
    std::vector<CShapeDef> shapes;
};

} // namespace physics
} // namespace quillo

#endif
