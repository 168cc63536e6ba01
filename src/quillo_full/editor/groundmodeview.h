#ifndef QUILLO_GROUNDMODEVIEW_H
#define QUILLO_GROUNDMODEVIEW_H

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/smartptr/smartptr.h"

namespace quillo {

class CPhysicsTask;

/// What the level editor shows, while editing, of the kind of body a stroke becomes: while
/// strokes become fixed ground (the G key) the toolbar's pin button stands at the top of the
/// screen beside the colour button, and every stroke of fixed ground is drawn at
/// ground_stroke_alpha, so that ground is told from bodies that fall before the level is
/// tested. The test shows every stroke as a level does. Engine thread only.
class CGroundModeView
{
public:
    /// The alpha (of 255) of a fixed-ground stroke while editing.
    static constexpr unsigned char ground_stroke_alpha = 128;

    /// Loads the mark, hidden.
    CGroundModeView();

    /// One frame of editing: the mark shown while groundMode is on; each stroke of fixed
    /// ground in the task's world drawn at ground_stroke_alpha.
    void ShowEditing( bool groundMode, const CPhysicsTask& task );
    /// Leaving editing for a test: the mark hidden, the world's ground strokes opaque again.
    void ShowTesting( const CPhysicsTask& task );

    /// The mode mark (a sprite that may draw nothing when its file is missing).
    const ceng::CSmartPtr<ceng::CSprite>& GetMark() const { return myMark; }

private:
    ceng::CSmartPtr<ceng::CSprite> myMark;
};

} // namespace quillo

#endif
