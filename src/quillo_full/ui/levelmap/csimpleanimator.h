#ifndef QUILLO_UI_LEVELMAP_CSIMPLEANIMATOR_H
#define QUILLO_UI_LEVELMAP_CSIMPLEANIMATOR_H

#include <memory>
#include <vector>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/smartptr/smartptr.h"

namespace quillo {

class ISimpleAnimation;

/// One running animation of one sprite: its time runs forward (or backward when reversed)
/// by the steps it is given, and each step applies the animation at the progress reached.
/// It keeps its sprite alive. Times in milliseconds.
class CSimpleUpdatable
{
public:
    /// Runs forward from 0 over durationMs for sprite, without an animation or follow-up.
    CSimpleUpdatable( unsigned int durationMs, const ceng::CSmartPtr<ceng::CSprite>& sprite );
    ~CSimpleUpdatable();
    CSimpleUpdatable( const CSimpleUpdatable& ) = delete;
    CSimpleUpdatable& operator=( const CSimpleUpdatable& ) = delete;

    /// Starts anew with animation (owned from now on; null for none) over durationMs: time 0,
    /// forward, not finished; the old animation and any follow-up are deleted.
    void ResetAnimation( ISimpleAnimation* animation, unsigned int durationMs );
    /// Moves the time by dtMs (back when reversed); it is finished once the time passes the
    /// duration (or goes below 0). Then applies the animation at t = time / duration, limited
    /// to 0 .. 1, so the step that finishes applies exactly 1 (0 when reversed). A duration
    /// of 0 applies 1 forward and 0 reversed.
    void Update( unsigned int dtMs );

    /// The animation that starts when this one is finished (owned from now on; null none).
    void SetFollowUp( std::unique_ptr<CSimpleUpdatable> followUp );
    /// Takes the follow-up out (null when none).
    std::unique_ptr<CSimpleUpdatable> TakeFollowUp();

    /// Turns the time round, so an animation runs back from where it stands.
    void SetReversed( bool reversed ) { myReversed = reversed; }
    bool IsReversed() const { return myReversed; }
    bool IsFinished() const { return myFinished; }
    bool HasAnimation() const { return myAnimation != nullptr; }
    /// The time reached, in ms (may lie outside 0 .. duration once finished).
    int GetElapsed() const { return myElapsed; }
    const ceng::CSmartPtr<ceng::CSprite>& GetSprite() const { return mySprite; }

private:
    bool myFinished;
    bool myReversed;
    ceng::CSmartPtr<ceng::CSprite> mySprite;
    unsigned int myDuration;
    int myElapsed;
    std::unique_ptr<CSimpleUpdatable> myFollowUp;
    std::unique_ptr<ISimpleAnimation> myAnimation;
};

/// The map's own small animator: an ordered list of running animations, stepped together
/// by the map's frame update. A finished animation is dropped on the next step (releasing
/// its sprite), and its follow-up joins the end of the list and is stepped in that same
/// step. Several animations may drive one sprite; for one property the last in the list
/// wins. Engine thread only.
class CSimpleAnimator
{
public:
    CSimpleAnimator();
    /// Clear().
    ~CSimpleAnimator();
    CSimpleAnimator( const CSimpleAnimator& ) = delete;
    CSimpleAnimator& operator=( const CSimpleAnimator& ) = delete;

    /// Appends a new animation of durationMs for sprite, without an animation yet: give it
    /// one with ResetAnimation before the next step. The animator owns it.
    CSimpleUpdatable* CreateNewAnimation( const ceng::CSmartPtr<ceng::CSprite>& sprite, unsigned int durationMs );
    /// The first animation in the list that drives the same sprite object, or a new one of
    /// duration 0 (as CreateNewAnimation) when none does.
    CSimpleUpdatable* GetAnimationForSprite( const ceng::CSmartPtr<ceng::CSprite>& sprite );
    /// One step of dtMs, in list order (see the class comment).
    void Update( unsigned int dtMs );
    /// Deletes every animation.
    void Clear();

    /// The number of animations in the list.
    int GetCount() const { return static_cast<int>( myUpdatables.size() ); }

private:
    std::vector<std::unique_ptr<CSimpleUpdatable> > myUpdatables;
};

} // namespace quillo

#endif
