#ifndef CENG_GFX_ANIMATION_ANIMATIONSET_H
#define CENG_GFX_ANIMATION_ANIMATIONSET_H

#include <memory>
#include <string>
#include <vector>

namespace ceng {

class CAnimation;
class CXmlNode;

/// The animations one animated sprite's element defines, in the order read, found by name:
/// made once and then only read, shared by every sprite of the element (the copies the sprite
/// factory makes of a file's sprite, and the sprites read again from a file a load keeps).
/// Engine thread only.
class CAnimationSet
{
public:
    /// The animations of element's "Animation" children, in order, after those of before (null
    /// for none; reading into a sprite again appends). Where element is of the sprite file
    /// being read in an open load (ceng::CSpriteFactory::GetTreeBeingRead) and nothing comes
    /// before, the set the first read made is kept with the load and given back at each later
    /// read of the element while the load lives, nothing made nor charged again. Otherwise what
    /// is made (its animations and frames) is charged to the open load budget
    /// (ceng::LoadBudgetAllowsAnimations): null when it refuses (said once a load), the set
    /// made thrown away.
    static std::shared_ptr<const CAnimationSet> Read( CXmlNode* element, const std::shared_ptr<const CAnimationSet>& before );

    /// The number of animations.
    int GetCount() const { return static_cast<int>( myAnimations.size() ); }
    /// The animation at index (below GetCount()), in the order read.
    const CAnimation& Get( int index ) const { return *myAnimations[ static_cast<size_t>( index ) ]; }
    /// The first animation of that name in the order read, or null when none has it; a
    /// binary search of the names.
    const CAnimation* Find( const std::string& name ) const;
    /// What the set made when it was read: its animations and their frames (those of before
    /// not counted).
    size_t GetMadeParts() const { return myMadeParts; }

private:
    std::vector<std::shared_ptr<const CAnimation> > myAnimations;
    // Indexes into myAnimations ordered by name, then by index: the first of a name leads.
    std::vector<int> myByName;
    size_t myMadeParts = 0;
};

} // namespace ceng

#endif
