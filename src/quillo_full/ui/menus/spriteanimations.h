#ifndef QUILLO_UI_MENUS_SPRITEANIMATIONS_H
#define QUILLO_UI_MENUS_SPRITEANIMATIONS_H

#include <string>

#include "ceng/utils/rect/point.h"

namespace ceng {
class CSprite;
}

namespace quillo {

/// Fades the sprite's alpha from its value now to target (0 to 255) over ms, linearly in
/// time, applying the value on every everyNth update and always at the end. The animation
/// lives with the engine's animation updater and ends with the sprite.
void StartAlphaFade( ceng::CSprite* sprite, unsigned char target, unsigned int ms, int everyNth = 1 );
/// Makes the sprite transparent at once, then fades it to opaque over ms.
void StartFadeIn( ceng::CSprite* sprite, unsigned int ms );
/// Slides the sprite's top-left corner from where it is to target (pixels) over ms, along the
/// formula of t (0 to 1), such as "t" or "sin(t*1.57)".
void StartSlide( ceng::CSprite* sprite, const ceng::CPoint<int>& target, unsigned int ms, const std::string& formula );

} // namespace quillo

#endif
