/*
 * Builds the built-in system font with no file. An embedded run-length packed bitmap is unpacked
 * into a white-on-transparent buffer. Character codes 33 through 254 each get a fixed 8-pixel cell
 * along a single 15-pixel-high strip.
 */
#include "ceng/gfx/font/csystemfontloader.h"

#include <vector>

#include "ceng/gfx/cfont.h"
#include "ceng/gfx/font/runlengthsheet.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/ipixel.h"

namespace ceng {

namespace {

#include "ceng/gfx/font/systemfontdata.inc"

const std::string system_font_data( system_font_packed );

const int sheet_width = 1789;
const int sheet_height = 15;
const int first_glyph = 33;
const int last_glyph = 254;
const int glyph_width = 8;
// The blank columns before the first glyph.
const int sheet_margin = 6;

} // namespace

CSystemFontLoader::CSystemFontLoader( CFont* font, const std::string& name )
{
    LoadFont( font, name );
}

std::string CSystemFontLoader::GetExtension() const
{
    return "system";
}

// The name is ignored, so every font loaded this way gets the same sheet.
void CSystemFontLoader::LoadFont( CFont* font, const std::string& )
{
    if( font == nullptr )
        return;

    // The pixels are row-major, at index y * sheet_width + x; a true value becomes opaque white.
    const std::vector<bool> pixels = UnpackRunLengthSheet( system_font_data, sheet_width, sheet_height );
    IPixel* sheet = Gfx::NewBuffer( sheet_width, sheet_height );
    const CColor<unsigned char> white( 255, 255, 255, 255 );
    const CColor<unsigned char> transparent( 0, 0, 0, 0 );
    for( int y = 0; y < sheet_height; ++y )
        for( int x = 0; x < sheet_width; ++x )
            sheet->PutPixel( x, y, pixels[ static_cast<size_t>( y * sheet_width + x ) ] ? white : transparent );

    // For example, code 65 gets x = 6 + 8 * 32 = 262. The last code, 254, ends at 6 + 8 * 221 + 8
    // = 1782, within the 1789-pixel width.
    for( int c = first_glyph; c <= last_glyph; ++c )
        font->myCharRects.Set( static_cast<size_t>( c ),
                               CRect<int>( sheet_margin + glyph_width * ( c - first_glyph ), 0, glyph_width, sheet_height ) );
    font->SetPixelData( sheet );
    font->myLetterSpacing = 0;
    font->myLineHeight = sheet_height;
    // This loader sets no rectangle for the space character; a space advances the pen by one cell
    // width.
    font->mySpaceWidth = glyph_width;
}

} // namespace ceng
