#ifndef QUILLO_WORLD_PHYSICS_PHYSICSBROKE_H
#define QUILLO_WORLD_PHYSICS_PHYSICSBROKE_H

// The one switch the game adds to the rigid-body library: once the world holds more contact
// pairs than the pair storage the levels were tuned for, the world stops stepping for good.
// Making a new world (quillo::physics::CPhysicsWorld) clears it. Engine thread only.

/// True while the physics is broken: CPhysicsWorld::Step does nothing.
bool b2GetPhysicsBroke();
/// Sets or clears the process-wide broken flag.
void b2SetPhysicsBroke( bool broke );

#endif
