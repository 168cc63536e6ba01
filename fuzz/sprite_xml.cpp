// Sprite XML through the sprite factory, read from a file of the bundle ("fuzz.xml", which it
// may name itself), then drawn, moved, resized, faded and written back.
#include <memory>
#include <string>

#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "fuzz_support.h"
#include "graphics_stand_in.h"

void fuzz::Prepare()
{
    fuzz::CGraphicsStandIn::Get();
}

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    const fuzz::CGraphicsStandIn& graphics = fuzz::CGraphicsStandIn::Get();
    fuzz::WriteScratch( "fuzz.xml", data, size );
    const std::unique_ptr<ceng::CSprite> sprite( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( "fuzz.xml" ) );
    sprite->DrawTo( graphics.Screen() );
    sprite->MoveTo( 100, 50 );
    sprite->SetAlpha( 128 );
    sprite->Resize( 64, 32 );
    sprite->PlayAnimation( "walk" );
    sprite->DrawTo( graphics.Screen() );
    std::string written;
    ceng::XmlSaveToMemory( *sprite, written, "Sprite" );
}
