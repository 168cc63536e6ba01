// The text font reader: a font file ("fuzz.ogf" in the bundle) over one of the bundle's
// pictures as its glyph sheet (resized and tinted as the file says), then text measured and
// written with each alignment, and once more by a copy of the font (CFont::Clone).
#include <memory>
#include <string>

#include "ceng/gfx/cfont.h"
#include "ceng/gfx/font/cogffontloader.h"
#include "ceng/gfx/font/ifontalign.h"
#include "fuzz_support.h"
#include "graphics_stand_in.h"

void fuzz::Prepare()
{
    fuzz::CGraphicsStandIn::Get();
}

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    const fuzz::CGraphicsStandIn& graphics = fuzz::CGraphicsStandIn::Get();
    fuzz::WriteScratch( "fuzz.ogf", data, size );
    ceng::CFont font;
    ceng::COgfFontLoader( &font, "fuzz.ogf" );
    const std::string text = "Quillo draws; \"shapes\" & {ropes}\n\tfall 0123456789!";
    font.GetWidth( text );
    ceng::IPixel* screen = graphics.Screen().GetPixelData( &graphics.Screen() );
    for( int alignment = ceng::IFontAlign::align_left; alignment <= ceng::IFontAlign::align_justify; ++alignment )
    {
        font.SetAlign( static_cast<ceng::IFontAlign::font_alignment>( alignment ) );
        font.WriteTo( screen, text, ceng::CRect<int>( 10, 10, 200, 100 ) );
    }
    const std::unique_ptr<ceng::CFont> copy( font.Clone() );
    copy->WriteTo( screen, text, ceng::CRect<int>( 10, 10, 200, 100 ) );
}
