#ifndef VO_VO_MOVINGBOXES_H
#define VO_VO_MOVINGBOXES_H

#include <vector>

#include "ceng/utils/rect/rect.h"

namespace quillo {
class CPhysicsTask;
}

/// One shape's rectangle, and whether it is the ball's.
struct VoMovingBox
{
    ceng::CRect<int> rect;
    bool ball = false;
};

/// Where the level's moving things stand on the screen now: one rectangle (screen pixels of
/// the unzoomed 480 x 320 level picture, as the lessons' plates are placed) around each shape
/// of every body that is not static (the ball, loose pieces, lifts, ferries, ropes and the
/// player's drawings), widened to whole pixels, so that it covers the shape wherever it lies
/// between them. A level's lesson plate keeps clear of these over the whole of its solution.
std::vector<VoMovingBox> VoMovingBoxes( const quillo::CPhysicsTask& task );

#endif
