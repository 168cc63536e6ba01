#ifndef QUILLO_DRAWING_CSLOWDRAWER_H
#define QUILLO_DRAWING_CSLOWDRAWER_H

#include <vector>

#include "ceng/gfx/brush/cbrush.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/tasks/fakethread.h"
#include "ceng/utils/math/vector2.h"
#include "ceng/utils/rect/point.h"
#include "ceng/utils/smartptr/smartptr.h"

namespace quillo {

class CQuilloDrawingData;

/// Replays one stored stroke into a sprite's surface a little at a time, as if it were drawn
/// again by hand: a cooperative thread that, after a random start delay of 0 to 650 ms, paints
/// one step length of the stroke every 25 ms while drawing is allowed (can_we_draw_already).
/// When the stroke's end is reached, or its drawing is destroyed, the rest is painted at once
/// and the drawer stops; the scheduler then deletes it. Made with new by CreateASlowDrawing
/// and CreateASlowDrawingImpl, never deleted by its maker. Engine thread only.
class CSlowDrawer : public ceng::CFakeThread
{
public:
    /// Registers the drawer and starts it. drawing: not owned, identifies the drawer (null:
    /// nothing is ever painted); path: the stroke relative to the target's top-left (pixels);
    /// brush: copied, with its drawing colour set; stepLength: pixels of path per run, above 0.
    CSlowDrawer( CQuilloDrawingData* drawing, const std::vector<ceng::math::CVector2<float> >& path,
                 const ceng::CSmartPtr<ceng::CSprite>& target, const ceng::CBrush& brush, float stepLength );
    /// Leaves the list of drawers.
    ~CSlowDrawer() override;

    /// One step of painting: once the delay has passed and drawing is allowed, paints the
    /// next step length of the path; after the last point, stops.
    void Run() override;
    /// Paints whatever is left of the path at once, lets go of the target and ends the thread.
    void Stop() override;

    /// Ms after the start before the first painting run; drawn from Random(0, 650).
    unsigned int GetStartDelay() const { return myStartDelay; }
    /// Pixels of path painted per run.
    float GetStepLength() const { return myStepLength; }
    /// Where painting has got to, relative to the target's top-left (pixels).
    const ceng::math::CVector2<float>& GetPen() const { return myPen; }
    /// Index of the next path point to reach; the path's size once finished.
    int GetNextIndex() const { return myNextIndex; }
    /// The drawing being replayed (not owned).
    CQuilloDrawingData* GetDrawing() const { return myDrawing; }
    /// The surface being painted; empty once finished.
    const ceng::CSmartPtr<ceng::CSprite>& GetTarget() const { return myTarget; }

    /// Every drawer alive, in no particular order.
    static inline std::vector<CSlowDrawer*> mySlowDrawers;

private:
    // Paints the segment between two pen positions (relative to the target) into the target.
    void PaintSegment( const ceng::math::CVector2<float>& from, const ceng::math::CVector2<float>& to );

    unsigned int myStartDelay;
    CQuilloDrawingData* myDrawing;
    std::vector<ceng::math::CVector2<float> > myPath;
    ceng::CSmartPtr<ceng::CSprite> myTarget;
    int myNextIndex;
    ceng::math::CVector2<float> myPen;
    float myStepLength;
    ceng::CBrush myBrush;
};

/// A new empty sprite for a single drawing (null without points) and a slow drawer that
/// paints the drawing into it over about timeMs ms. Loads the drawing's brush when empty.
ceng::CSmartPtr<ceng::CSprite> CreateASlowDrawing( CQuilloDrawingData* data, unsigned int timeMs );

/// Starts a slow drawer for one drawing, moved by offset (screen pixels), on the given
/// sprite, whose centre point becomes the drawing's (moved) centre. The step length is the
/// path's length over 20 steps a second of timeMs, times a random 0.85 to 1.15, at least 25
/// pixels below 1500 ms. A drawing the eraser has reached is painted at once from its stamps.
/// Nothing without a target.
void CreateASlowDrawingImpl( CQuilloDrawingData* data, unsigned int timeMs, ceng::CSmartPtr<ceng::CSprite>& target,
                             const ceng::CPoint<int>& offset = ceng::CPoint<int>( 0, 0 ) );

/// Stops (finishing their strokes at once) every drawer replaying data.
void RemoveDrawingDataFromTheSlowDrawers( CQuilloDrawingData* data );

/// Stops every drawer, each finishing its stroke at once: the drawings are whole.
void FinishAllSlowDrawings();

} // namespace quillo

#endif
