#ifndef QUILLO_FUZZ_GRAPHICS_STAND_IN_H
#define QUILLO_FUZZ_GRAPHICS_STAND_IN_H

#include "ceng/gfx/sprites/sprite.h"
#include "support/memory_surface.h"

namespace fuzz {

/// Graphics in memory for the readers that load pictures and draw: the bundle's pictures (and
/// "fuzz.png") as surfaces of their sizes, and a 480 x 320 screen to draw on. Installed while
/// it lives; everything it made goes with it.
class CGraphicsStandIn
{
public:
    CGraphicsStandIn() : myScreen( 480, 320 ), myScreenSprite( &myScreen )
    {
        const testsupport::CMemorySurface::Color white( 255, 255, 255, 255 );
        myFactory.AddImage( "data/fonts/quillo_sans.png", 256, 120, white );
        myFactory.AddImage( "data/dev/rotation_tester.png", 96, 200, white );
        myFactory.AddImage( "data/gui/background.png", 32, 32, white );
        myFactory.AddImage( "data/gui/close.png", 40, 40, white );
        myFactory.AddImage( "data/gui/text_cursor.png", 2, 16, white );
        myFactory.AddImage( "fuzz.png", 16, 16, white );
    }

    /// The sprite of the screen, to draw onto.
    const ceng::CSprite& Screen() const { return myScreenSprite; }

private:
    testsupport::CFakeGfxFactory myFactory;
    testsupport::CMemorySurface myScreen;
    ceng::CSprite myScreenSprite;
};

} // namespace fuzz

#endif
