#ifndef QUILLO_FUZZ_GRAPHICS_STAND_IN_H
#define QUILLO_FUZZ_GRAPHICS_STAND_IN_H

#include <map>
#include <memory>
#include <set>
#include <string>

#include "ceng/gfx/gfx.h"
#include "ceng/gfx/sprites/sprite.h"
#include "support/memory_surface.h"

namespace fuzz {

/// Graphics in memory for the readers that load pictures and draw, installed for the whole
/// run: the bundle's pictures (and "fuzz.png") load as surfaces (a quarter of their sizes,
/// which is all the readers need to lay out glyphs and frames, and quick to make), buffers
/// are new surfaces, and every surface is deleted when given back, so nothing piles up from
/// one input to the next. The screen to draw on is small: blits are only recorded.
class CGraphicsStandIn : public ceng::CGfxFactory
{
public:
    typedef ceng::CColor<unsigned char> Color;

    /// The stand-in, installed as the graphics factory on first use.
    static CGraphicsStandIn& Get()
    {
        static CGraphicsStandIn standIn;
        return standIn;
    }

    /// The sprite of the screen, to draw onto.
    const ceng::CSprite& Screen() const { return *myScreenSprite; }

    ceng::IPixel* NewImage( int w, int h, Color ) override { return NewBuffer( w, h ); }
    ceng::IPixel* NewBuffer( int w, int h ) override { return Made( new testsupport::CMemorySurface( w, h ) ); }
    ceng::IPixel* LoadImage( const std::string& file, Color ) override
    {
        const auto found = mySizes.find( file );
        if( found == mySizes.end() )
            return ceng::IPixel::CreateNull();
        return Made( new testsupport::CMemorySurface( found->second.first, found->second.second, file ) );
    }
    ceng::IPixel* CopyImage( ceng::IPixel* image ) override
    {
        return Made( new testsupport::CMemorySurface( image->GetWidth(), image->GetHeight(), image->GetFilename() ) );
    }
    ceng::CFont* LoadFont( const std::string& ) override { return nullptr; }
    void PreloadImage( const std::string& ) override {}
    void UnloadImage( const std::string& ) override {}
    void FreeImage( ceng::IPixel* image ) override
    {
        if( myMade.erase( image ) > 0 )
            delete image;
    }
    void FreeFont( ceng::CFont* ) override {}

private:
    CGraphicsStandIn() :
        myScreen( std::make_unique<testsupport::CMemorySurface>( 48, 32 ) ),
        myScreenSprite( std::make_unique<ceng::CSprite>( myScreen.get() ) )
    {
        mySizes = { { "data/fonts/quillo_sans.png", { 64, 30 } }, { "data/dev/rotation_tester.png", { 24, 50 } },
                    { "data/gui/background.png", { 8, 8 } },      { "data/gui/close.png", { 10, 10 } },
                    { "data/gui/text_cursor.png", { 1, 4 } },     { "fuzz.png", { 4, 4 } } };
        ceng::Gfx::SetFactory( this );
    }
    ~CGraphicsStandIn() override
    {
        // The screen sprite gives the screen back to this factory, which keeps it.
        myScreenSprite.reset();
        myScreen.reset();
        ceng::Gfx::SetFactory( nullptr );
    }

    ceng::IPixel* Made( ceng::IPixel* surface )
    {
        myMade.insert( surface );
        return surface;
    }

    std::map<std::string, std::pair<int, int> > mySizes;
    std::set<ceng::IPixel*> myMade;
    std::unique_ptr<testsupport::CMemorySurface> myScreen;
    std::unique_ptr<ceng::CSprite> myScreenSprite;
};

} // namespace fuzz

#endif
