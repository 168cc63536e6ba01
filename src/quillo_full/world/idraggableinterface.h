#ifndef QUILLO_WORLD_IDRAGGABLEINTERFACE_H
#define QUILLO_WORLD_IDRAGGABLEINTERFACE_H

#include "ceng/utils/rect/point.h"
#include "ceng/utils/smartptr/smartptr.h"

namespace ceng {
class CSprite;
class CXmlFileSys;
}

namespace quillo {

/// What the level editor holds of the object under its pointer: a wall pin, a star or a body
/// of the physics task. The wrapper never owns the object; the object must stay in the level
/// while the wrapper is used (from the press that picked it to the release that ends the
/// drag). Made by CPhysicsTask::GetDraggableObjectAtPosition or LoadDraggableObject, given
/// back with ReleaseDraggableObject. Screen points in pixels, angles in radians.
///
/// XML (a "Draggable" file): the root's attribute "type" (GetType) and one child with the
/// object: "WallPin", "Collectable" or "Body", each in its level-file form.
class IDraggableInterface
{
public:
    virtual ~IDraggableInterface() = default;

    /// 1 wall pin, 2 star, 3 body.
    virtual int GetType() const = 0;
    /// Where the object lies on the screen.
    virtual ceng::CPoint<int> GetScreenPosition() const = 0;
    /// Moves the object's centre to the screen point; its picture comes to the front (Z -10)
    /// for the drag.
    virtual void DragTo( const ceng::CPoint<int>& screenPoint ) = 0;
    /// Ends the drag: the picture goes back to the depth it had.
    virtual void EndDragging() = 0;
    /// Turns the object's screen position about centre by angle, then drags it there (the
    /// point cut to whole pixels); a body also turns by angle about its own centre.
    virtual void RotateAround( const ceng::CPoint<int>& centre, float angle ) = 0;
    /// Writes the object into a "Draggable" root, or reads one into it.
    virtual void Serialize( ceng::CXmlFileSys* fs ) = 0;
    /// The object's picture; empty when it has none.
    virtual ceng::CSmartPtr<ceng::CSprite> GetSprite() const = 0;
};

} // namespace quillo

#endif
