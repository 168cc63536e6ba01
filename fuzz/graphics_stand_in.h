#ifndef QUILLO_FUZZ_GRAPHICS_STAND_IN_H
#define QUILLO_FUZZ_GRAPHICS_STAND_IN_H

#include <memory>

#include "ceng/gfx/sprites/sprite.h"

class IDirect3D9;
class IDirect3DDevice9;
class ID3DXSprite;

namespace ceng {
class CPixelScreenD3D;
}

namespace fuzz {

/// The game's own graphics for the readers that load pictures and draw, installed for the
/// whole run: the Direct3D-style device without GL (drawless), its factory and a screen on
/// it. Pictures load as the game loads them (texture cache, decoder, surfaces whose pixels
/// live in memory), so brushes stamp into real buffers and glyph sheets are resized and
/// tinted by the game's code. Before the first input every PNG picture of the scratch bundle
/// is made a quarter of its size (at least 1 pixel a side) by the same surfaces' scaled save:
/// the readers need only the pictures' content and proportions, and small ones are quick to
/// load at every input. JPEG pictures, which that save cannot write, keep their size.
class CGraphicsStandIn
{
public:
    /// The graphics, installed on first use; a target calls it from fuzz::Prepare so that
    /// the pictures are made small before its first input.
    static CGraphicsStandIn& Get();

    /// The sprite of the screen, to draw onto.
    const ceng::CSprite& Screen() const { return *myScreenSprite; }

private:
    CGraphicsStandIn();
    ~CGraphicsStandIn();
    CGraphicsStandIn( const CGraphicsStandIn& ) = delete;
    CGraphicsStandIn& operator=( const CGraphicsStandIn& ) = delete;

    IDirect3D9* myD3D = nullptr;
    IDirect3DDevice9* myDevice = nullptr;
    ID3DXSprite* mySprite = nullptr;
    std::unique_ptr<ceng::CPixelScreenD3D> myScreen;
    std::unique_ptr<ceng::CSprite> myScreenSprite;
};

} // namespace fuzz

#endif
