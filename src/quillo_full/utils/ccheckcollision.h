#ifndef QUILLO_UTILS_CCHECKCOLLISION_H
#define QUILLO_UTILS_CCHECKCOLLISION_H

#include <cstddef>
#include <utility>

#include "quillo_full/utils/bodypairs.h"

class b2Body;
class b2World;

namespace quillo {

/// Most pairs of bodies kept apart at once, by pins and a level's scripts together: a script
/// that would keep one more pair apart (PhysicsSetCollisionBetween) is refused past it. Its
/// repeating lines could otherwise pair every two of a level's bodies, a quarter of a million
/// pairs held and looked up at every contact.
constexpr size_t max_collision_pairs = 10000;

/// Counts, for each pair of bodies, the reasons why the two must not touch (a user pin joins
/// them, a script switched their contact off). The world's contact filter asks it first. Only
/// pairs with a reason are held, found by either body (CBodyPairs). Bodies are identities
/// only; nothing here reads them. Engine thread only.
class CCheckCollision
{
public:
    /// The unordered pair of two bodies: the lower address first.
    typedef std::pair<const void*, const void*> Key;

    /// True when the pair has no entry or a count below 1.
    bool DoCollide( const void* a, const void* b ) const;
    /// One more reason (an absent pair starts at 0); the count stops at SHRT_MAX.
    void AddCollision( const void* a, const void* b );
    /// One reason less, never below 0; the pair's entry goes with its last reason.
    void DecCollision( const void* a, const void* b );
    /// collide true: the count becomes 0 (the entry goes) whatever it was; false: one more reason.
    void SetCollide( const void* a, const void* b, bool collide );
    /// Removes every entry that names the body, at the cost of its own entries.
    void BodyDied( const void* body );
    /// Removes every entry.
    void Clear();
    /// How many pairs have a reason.
    size_t GetPairCount() const { return myCounts.Size(); }
    /// True when the pair has an entry (a reason).
    bool HasPair( const void* a, const void* b ) const { return myCounts.Find( a, b ) != nullptr; }

    /// The key of a pair; (a, b) and (b, a) give the same.
    Key CreateHash( const void* a, const void* b ) const { return CBodyPairs<short>::KeyOf( a, b ); }

private:
    CBodyPairs<short> myCounts;
};

} // namespace quillo

namespace ceng {
namespace physics {

/// The process-wide collision map; the physics task empties it with each new world. Made at
/// its first use: a physics task made while the program's statics are still being made (a
/// task registered at start-up) finds it ready.
quillo::CCheckCollision& CollisionMap();

/// The token of one tracked reason: deleting it takes the reason away again.
class CollisionHelper
{
public:
    CollisionHelper( b2Body* first, b2Body* second ) : first( first ), second( second ) {}
    ~CollisionHelper();
    CollisionHelper( const CollisionHelper& ) = delete;
    CollisionHelper& operator=( const CollisionHelper& ) = delete;

    b2Body* first;
    b2Body* second;
};

/// Makes Box2D ask the contact filter again about every fixture of the body: touching pairs
/// that may no longer touch separate at the next step. Nothing when either is null.
void ResetProxies( b2World* world, b2Body* body );
/// Adds one reason for the pair and re-asks the filter about both bodies; the caller owns
/// the returned token.
CollisionHelper* RemoveCollisionWithTracker( b2World* world, b2Body* a, b2Body* b );
/// Adds one reason for the pair (untracked) and re-asks the filter about both bodies.
void RemoveCollisionBetweenBodies( b2World* world, b2Body* a, b2Body* b );
/// Lets the pair touch again, whatever reasons were counted; overlapping fixtures touch
/// again once Box2D next pairs them.
void RemoveCollisionRemover( b2World* world, b2Body* a, b2Body* b );

} // namespace physics
} // namespace ceng

#endif
