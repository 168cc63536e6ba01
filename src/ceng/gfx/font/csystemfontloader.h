#ifndef CENG_GFX_FONT_CSYSTEMFONTLOADER_H
#define CENG_GFX_FONT_CSYSTEMFONTLOADER_H

#include "ceng/gfx/font/ifontloader.h"

namespace ceng {

/// The font built into the program, for developer text and for text sprites whose font file
/// is "nothing": white 8 x 15 glyphs for the bytes 33 to 254 on a 1789 x 15 sheet, unpacked
/// from compiled-in run-length data on every load.
class CSystemFontLoader : public IFontLoader
{
public:
    /// Fills font at once (see LoadFont); name is not used.
    CSystemFontLoader( CFont* font, const std::string& name );

    /// "system".
    std::string GetExtension() const override;
    /// Gives the font a new sheet (Gfx::NewBuffer) drawn pixel by pixel, the glyph of byte c
    /// at (6 + 8 (c - 33), 0, 8, 15) for c from 33 to 254, line height 15, space width 8 and
    /// letter spacing 0. Scale, contents scale, alignment and file name are left alone.
    /// Nothing happens for a null font.
    void LoadFont( CFont* font, const std::string& name ) override;
};

} // namespace ceng

#endif
