#ifndef QUILLO_WORLD_ROPECUT_H
#define QUILLO_WORLD_ROPECUT_H

#include <cstddef>
#include <vector>

#include "ceng/utils/math/vector2.h"

namespace quillo {

/// One piece of a rope: from start to end (metres, relative to the rope's position).
struct CRopePiece
{
    ceng::math::CVector2<float> start;
    ceng::math::CVector2<float> end;
};

/// Cuts a stroke into a rope's pieces of one length as its points come, so that a reader can
/// stop a stroke's text at the first point that makes the rope too long. Each piece is a chord
/// of the piece length from the last piece's end towards the stroke point where the stroke's
/// length since then reaches it; what is left after the last whole piece makes none.
class CRopeCut
{
public:
    /// Pieces of lengthM metres (any number: one that is not above 0 cuts at every point);
    /// maxPieces is the most a rope may have.
    CRopeCut( float lengthM, size_t maxPieces );

    /// Adds the stroke's next point (metres). False once more than maxPieces pieces were cut:
    /// the rope is too long, and points added after change nothing. Each call cuts at most
    /// maxPieces + 1 pieces, whatever the numbers.
    bool Add( const ceng::math::CVector2<float>& p );

    /// Whether no more than maxPieces pieces were cut.
    bool IsWithinBound() const { return myPieces.size() <= myMaxPieces; }
    /// The pieces cut so far (maxPieces + 1 once past the bound).
    const std::vector<CRopePiece>& GetPieces() const { return myPieces; }

private:
    float myLength;
    size_t myMaxPieces;
    bool myStarted = false;
    ceng::math::CVector2<float> myCursor;
    ceng::math::CVector2<float> myLast;
    // The stroke's length left before the next cut.
    float myRest;
    std::vector<CRopePiece> myPieces;
};

} // namespace quillo

#endif
