#ifndef HGRD_SRC_IMPL_HLINK_H
#define HGRD_SRC_IMPL_HLINK_H

/// A link between mesh objects: the object itself, or nothing. Mesh objects live in slots of
/// the mesh that never move, so a link stays good until its object is deleted.
template <typename T>
class HLink
{
public:
    /// An invalid link.
    HLink() : myObject( nullptr ) {}
    /// A link to the object (invalid for null).
    explicit HLink( T* object ) : myObject( object ) {}

    /// False for a link to nothing.
    bool IsValid() const { return myObject != nullptr; }

    /// The linked object, or null for an invalid link.
    T* operator*() const { return myObject; }
    /// Member access on the linked object (which must exist).
    T* operator->() const { return myObject; }

    /// Equal when both are invalid or both link the same object.
    bool operator==( const HLink& o ) const { return myObject == o.myObject; }
    bool operator!=( const HLink& o ) const { return myObject != o.myObject; }

private:
    T* myObject;
};

#endif
