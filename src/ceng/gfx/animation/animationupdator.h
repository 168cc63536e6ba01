#ifndef CENG_GFX_ANIMATION_ANIMATIONUPDATOR_H
#define CENG_GFX_ANIMATION_ANIMATIONUPDATOR_H

#include <list>
#include <unordered_map>

#include "ceng/designpatterns/singleton.h"

namespace ceng {

class CAnimatedSprite;
class CSprite;
class IExternalAnimator;

/// The one place where time-driven sprite changes happen. The graphics task calls Update once
/// per drawn frame with its own timer's reading; the updater then runs every external
/// animator and updates the playing animated sprites that are due.
///
/// Animated sprites are listed (not owned) and sorted by GetNextUpdate() as each pass starts;
/// external animators are owned, in registration order, and deleted when they are dead or
/// their sprite dies (one that comes dead is deleted without an update) (the updater installs the sprites' release listener for that). A sprite or animator removed
/// while it is being updated ends that part of the pass, so nothing removed is touched.
/// Engine thread only.
class CAnimationUpdator : public CStaticSingleton<CAnimationUpdator>
{
public:
    /// Uninstalls the release listener and deletes the animators.
    ~CAnimationUpdator() override;
    CAnimationUpdator( const CAnimationUpdator& ) = delete;
    CAnimationUpdator& operator=( const CAnimationUpdator& ) = delete;

    /// One pass at the time now (ms): every external animator, then the sprites are sorted by
    /// their next update and the due ones updated, earliest first.
    void Update( unsigned int now );
    /// Lists the sprite (again), in O(1): the next pass puts it after every sprite due no
    /// later than it. A sprite listed during a pass is met by that pass only when every
    /// sprite before it is due. A sprite not listed yet is a new animation, which costs an
    /// open work meter's content one EWork::animator: false, nothing listed, when it refuses.
    bool AddSprite( CAnimatedSprite* sprite );
    /// Takes the sprite off the list in O(1); nothing when it is not listed.
    void RemoveSprite( CAnimatedSprite* sprite );
    /// Takes the animator over, appended to the animators; sprite is the one it works on.
    void AddExternal( IExternalAnimator* animator, CSprite* sprite );
    /// Lets the animator go without deleting it, in O(1); nothing when it is not listed.
    void RemoveExternal( IExternalAnimator* animator );
    /// Deletes every animator that works on the sprite, in time of their number, not of all
    /// the animators listed.
    void RemoveExternal( CSprite* sprite );

    /// The time of the last Update (ms); 0 before the first.
    unsigned int GetLastUpdateTime() const;
    /// True when the sprite is listed (O(1)).
    bool IsListed( const CAnimatedSprite* sprite ) const;
    /// The number of external animators.
    int GetExternalCount() const;

private:
    friend class CStaticSingleton<CAnimationUpdator>;
    /// Installs the sprites' release listener.
    CAnimationUpdator();

    void UpdateExternals( unsigned int now );
    void UpdateSprites( unsigned int now );

    unsigned int myLastUpdateTime;
    std::list<CAnimatedSprite*> mySprites;
    // Each listed sprite's entry: a sprite leaves without a walk through the list. Sorting
    // the list keeps its entries valid.
    std::unordered_map<const CAnimatedSprite*, std::list<CAnimatedSprite*>::iterator> myEntries;
    CAnimatedSprite* myCurrentSprite;
    // Unlists an animator's entry, from the list and from its sprite's; answers the next.
    std::list<IExternalAnimator*>::iterator EraseExternal( std::list<IExternalAnimator*>::iterator entry );

    std::list<IExternalAnimator*> myExternals;
    // Each listed animator's entry and the sprite it works on, and each sprite's animators:
    // an animator or a sprite's animators leave without a walk through the list.
    struct CExternalPlace
    {
        std::list<IExternalAnimator*>::iterator entry;
        CSprite* sprite;
    };
    std::unordered_map<const IExternalAnimator*, CExternalPlace> myExternalPlaces;
    std::unordered_multimap<const CSprite*, IExternalAnimator*> myExternalsBySprite;
    IExternalAnimator* myCurrentExternal;
};

} // namespace ceng

#endif
