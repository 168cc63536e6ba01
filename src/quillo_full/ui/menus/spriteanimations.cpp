#include "quillo_full/ui/menus/spriteanimations.h"

#include "ceng/gfx/animation/externalanimator.h"
#include "ceng/gfx/sprites/sprite.h"

namespace quillo {

void StartAlphaFade( ceng::CSprite* sprite, unsigned char target, unsigned int ms, int everyNth )
{
    // The animator registers itself with the updater, which deletes it when it is done.
    new ceng::CExternalAnimator( new ceng::CSpriteSetAlphaUpdator( sprite, target, everyNth ), ms, "t", true );
}

void StartFadeIn( ceng::CSprite* sprite, unsigned int ms )
{
    sprite->SetAlpha( 0 );
    StartAlphaFade( sprite, 255, ms );
}

void StartSlide( ceng::CSprite* sprite, const ceng::CPoint<int>& target, unsigned int ms, const std::string& formula )
{
    new ceng::CExternalAnimator( new ceng::CSpriteMoveToUpdator( sprite, target ), ms, formula, true );
}

} // namespace quillo
