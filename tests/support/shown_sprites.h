#ifndef QUILLO_TESTS_SUPPORT_SHOWN_SPRITES_H
#define QUILLO_TESTS_SUPPORT_SHOWN_SPRITES_H

#include <set>

#include "ceng/gfx/sprites/screenlayer.h"

namespace testsupport {

/// A screen layer that knows which sprites it would draw: those put on it or shown, less
/// those taken off or hidden. Install it with CScreenLayer::SetImpl.
class CShownSprites : public ceng::CScreenLayerNull
{
public:
    explicit CShownSprites( std::set<const ceng::CSprite*>& shown ) : myShown( shown ) {}

    void AddSprite( ceng::CSprite* s ) override { myShown.insert( s ); }
    void RemoveSprite( ceng::CSprite* s ) override { myShown.erase( s ); }
    void ShowSprite( ceng::CSprite* s ) override { myShown.insert( s ); }
    void HideSprite( ceng::CSprite* s ) override { myShown.erase( s ); }

private:
    std::set<const ceng::CSprite*>& myShown;
};

} // namespace testsupport

#endif
