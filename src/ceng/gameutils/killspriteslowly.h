#ifndef CENG_GAMEUTILS_KILLSPRITESLOWLY_H
#define CENG_GAMEUTILS_KILLSPRITESLOWLY_H

#include "ceng/utils/smartptr/smartptr.h"

namespace ceng {

class CSprite;

/// Keeps one reference to the sprite for ms milliseconds, so that a fade started on it can
/// finish after its owner has let it go. A cooperative thread holds the reference and ends
/// itself once its own time reaches ms (at its first run for 0); the kernel then deletes it,
/// which destroys the sprite when nobody else holds it. While content's work meter is open
/// the wait costs the content one EWork::animator, and none is kept when the meter refuses it.
void KillSpriteSlowly( const CSmartPtr<CSprite>& sprite, unsigned int ms );

} // namespace ceng

#endif
