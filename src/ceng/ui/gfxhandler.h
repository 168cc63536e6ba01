#ifndef CENG_UI_GFXHANDLER_H
#define CENG_UI_GFXHANDLER_H

#include <string>

#include "ceng/designpatterns/singleton.h"
#include "ceng/gfx/cfont.h"
#include "ceng/gfx/ctextsprite.h"
#include "ceng/ui/uiconfig.h"

namespace ceng {
namespace ui {

/// How widgets get their sprites: SpritePtr is the holder a widget keeps (a smart pointer to a
/// sprite), Factory the sprite factory. Engine thread only.
template <class SpritePtr, class Factory>
class CGfxHandler : public CStaticSingleton<CGfxHandler<SpritePtr, Factory> >
{
public:
    /// The factory's sprite for the file (a sprite that draws nothing when the file is
    /// missing). While the camera is fixed the sprite ignores the camera's zoom.
    SpritePtr LoadSprite( const std::string& file )
    {
        SpritePtr sprite( Factory::GetSingletonPtr()->GetSprite( file ) );
        if( config::IsFixedCamera() && sprite.Get() != nullptr )
            sprite->SetZoomability( false );
        return sprite;
    }

    /// The width in pixels the font of a text sprite gives text; 0 for any other sprite and
    /// for a text sprite without a font.
    int GetTextLength( const SpritePtr& sprite, const std::string& text )
    {
        if( sprite.Get() == nullptr || sprite->GetType() != CSprite::sprite_text )
            return 0;
        const CTextSprite* textSprite = dynamic_cast<const CTextSprite*>( sprite.Get() );
        CFont* font = textSprite != nullptr ? textSprite->GetFont() : nullptr;
        return font != nullptr ? font->GetWidth( text ) : 0;
    }
};

} // namespace ui
} // namespace ceng

#endif
