#ifndef QUILLO_WORLD_STARREACH_H
#define QUILLO_WORLD_STARREACH_H

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "ceng/utils/math/vector2.h"

namespace quillo {

class Collectable;

/// The balls of one physics step and the stars they reach. A ball reaches a star when the sum
/// of their radii, squared, is strictly above their centres' distance squared (in floats).
/// Each star not collected goes to the first ball, in the order the balls were added, that
/// reaches it. Beyond a few balls they are kept in a grid, so that a star looks only at the
/// balls near it: many bodies named as the ball beside many stars cost the sum of both, not
/// their product (a ball or star wider than a few cells is looked at by every star or ball).
class CStarReach
{
public:
    /// Forgets the balls of the last step.
    void Clear();
    /// Adds a ball centred at centre of the radius (metres). A ball whose centre or radius is
    /// not finite reaches nothing.
    void AddBall( const ceng::math::CVector2<float>& centre, float radius );
    bool HasBalls() const { return !myBalls.empty(); }
    /// The indices of the stars not collected that some ball reaches, in the order a walk over
    /// the balls, each over every star in list order, collects them: by their first ball, then
    /// by index.
    void FindReached( const std::vector<Collectable>& stars, std::vector<size_t>& reached );

private:
    struct CBall
    {
        ceng::math::CVector2<float> centre;
        float radius;
    };
    // Puts each ball in the cells its box covers, or among the wide balls.
    void FillGrid();
    // The first ball (by index) that reaches the star, looked for among all balls or, with
    // grid, among those near it; myBalls.size() for none.
    size_t FirstReaching( const Collectable& star, bool grid ) const;

    std::vector<CBall> myBalls;
    // (cell, ball) for each cell a ball's box covers, sorted.
    std::vector<std::pair<uint64_t, uint32_t>> myCells;
    // Balls covering too many cells to be kept in them: every star looks at these.
    std::vector<uint32_t> myWideBalls;
    // (first ball, star) of the stars reached.
    std::vector<std::pair<size_t, size_t>> myReached;
};

} // namespace quillo

#endif
