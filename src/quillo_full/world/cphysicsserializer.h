#ifndef QUILLO_WORLD_CPHYSICSSERIALIZER_H
#define QUILLO_WORLD_CPHYSICSSERIALIZER_H

#include <cstddef>
#include <memory>
#include <string>

#include "quillo_full/world/clevelwork.h"

class b2Body;

namespace ceng {
class CXmlFileSys;
class CXmlNode;
namespace physics {
class IGraphicsBridge;
class IGraphicsBridgeFactory;
}
}

namespace quillo {

namespace physics {
class CPhysicsWorld;
struct CBodyDef;
}

// The "World" element of a level file and its body records, in metres and radians:
//
//   World / Bodies / Body (attributes "angularDamping", "linearDamping")
//     Position (x, y), Rotation (text), Shapes / Shape ("shape_type": 0 circle, 1 box,
//     2 polygon): LocalPosition (x, y), LocalRotation, Friction, Restitution, Density, then
//     Radius (circle) or Vertices / Vertex (x, y) (polygon, at most 8 kept, with a warning
//     when there are more); Gfx (the graphics bridge's element).
//
// Every number is checked before a body is made: a body whose own numbers are not finite is
// left out, and so is every shape the physics world could not take (NaN, a radius not above
// 0, fewer than 3 usable points, ...), each with one "[WARNING]" line; the rest of the level
// loads. A missing item keeps its default (friction 0.2, restitution 0, density the option
// physicsDefaultDensity, radius 1, box half sizes 1). A body whose position lies outside the
// world's bounds box would only fall out of it, so it is left out with a warning too, and so
// is one whose drawing the level's budget refuses (see level_stroke_px; said once).

/// Most bodies the "World" element of one level makes; later ones are left out with one
/// warning. Far above any level of the game, and a bound on what a hostile file can cost.
const int max_level_bodies = 500;
/// Most shapes, all bodies together, the "World" element of one level makes; a body that
/// would pass it is left out with the rest, with one warning.
const int max_level_shapes = 1000;

/// The "World" element: writes every body of the world that has a graphics bridge wanting to
/// be saved, newest body first; reads every "Body" into a new body, in document order (so a
/// saved and reloaded level lists its bodies the other way round).
class CPhysicsWorldSerializer
{
public:
    /// world: written from or read into (not owned). factory: makes the bridges of bodies
    /// read (not owned; null when writing). source: names the level in warnings. kept: the
    /// live sprites kept for the ball and the ground since before the level's first record was
    /// read (as many as CountPlayersBodies gives; not owned; null when writing).
    CPhysicsWorldSerializer( physics::CPhysicsWorld* world, ceng::physics::IGraphicsBridgeFactory* factory,
                             const std::string& source, CLevelWork::CKeptSprites* kept );

    /// How many "Body" records of a "World" element (null: none) show the ball or the ground.
    static size_t CountPlayersBodies( const ceng::CXmlNode* world );

    /// Writes or reads the "Bodies" child of the current element.
    void Serialize( ceng::CXmlFileSys* fs );

private:
    physics::CPhysicsWorld* myWorld;
    ceng::physics::IGraphicsBridgeFactory* myFactory;
    std::string mySource;
    CLevelWork::CKeptSprites* myKept;
};

class CBodySerializerImpl;

/// One "Body" record. Writing takes a live body; reading fills a body definition and a
/// graphics bridge from which the caller makes the body (the level reader, and the editor's
/// draggable files).
class CBodySerializer
{
public:
    /// Writing: body and its world (not owned), no factory. Reading: no body, the factory
    /// that makes the bridge (not owned), and a label naming the record in warnings
    /// ("level \"x.xml\", body 3").
    CBodySerializer( const physics::CPhysicsWorld* world, b2Body* body, ceng::physics::IGraphicsBridgeFactory* factory,
                     const std::string& label = "" );
    /// Deletes a bridge that was read and not released.
    ~CBodySerializer();
    CBodySerializer( const CBodySerializer& ) = delete;
    CBodySerializer& operator=( const CBodySerializer& ) = delete;

    /// Writes the body into the current element, or reads the current element. Reading
    /// checks the numbers first and reads the "Gfx" element only into a usable record.
    void Serialize( ceng::CXmlFileSys* fs );

    /// After a read: true when a body may be made from GetBodyDef (its numbers are finite and
    /// it kept a shape, or had none to begin with).
    bool IsUsable() const;
    /// After a read: the body definition with the shapes that passed the checks.
    const physics::CBodyDef& GetBodyDef() const;
    /// After a read of a usable record with a factory: the bridge, still owned by the
    /// serialiser; null otherwise.
    ceng::physics::IGraphicsBridge* GetGraphicsBridge() const;
    /// The bridge, now owned by the caller (null when none was made).
    ceng::physics::IGraphicsBridge* ReleaseGraphicsBridge();
    /// After a read of a usable record with a factory: makes the body in world (not owned)
    /// from GetBodyDef, hands it the bridge (its user data, linked both ways) and moves the
    /// bridge's picture to the body's pose. Null when the record is not usable or the world
    /// refuses the body; a body without a bridge is never left in the world.
    b2Body* CreateBody( physics::CPhysicsWorld* world );

private:
    std::unique_ptr<CBodySerializerImpl> myImpl;
};

} // namespace quillo

#endif
