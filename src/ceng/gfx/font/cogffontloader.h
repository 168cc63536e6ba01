#ifndef CENG_GFX_FONT_COGFFONTLOADER_H
#define CENG_GFX_FONT_COGFFONTLOADER_H

#include "ceng/gfx/font/ifontloader.h"

namespace ceng {

/// Loads text font files: one line "OGF;columns;rows;cell w;cell h;count;tint;characters;
/// widths;image" (see COgfFontDescription) naming a glyph sheet of columns x rows cells.
class COgfFontLoader : public IFontLoader
{
public:
    /// Loads file into font at once (see LoadFont); the loader keeps nothing.
    COgfFontLoader( CFont* font, const std::string& file );

    /// "ogf".
    std::string GetExtension() const override;
    /// Sets the font's file name, then reads the first line of the file (a bundle resource
    /// path) and loads the sheet it names (its "_retina" variant at contents scale 2 on a
    /// double-resolution screen), resized to the stated size when it differs. A tint other
    /// than 8, 8, 8 gives a tinted copy of the sheet (Gfx::LoadRecolouredImage), made once for
    /// every font of that picture and tint and charged to the font file in a load budget's
    /// scope; the picture itself is never written. In a load the file is read and its sheet
    /// made for the first font of the load that names it, shared by every later one
    /// (COgfFontFace). Fills the glyph rectangles, line height =
    /// cell height, letter spacing 0, space width = the width of the space's glyph (0 without one) and
    /// the contents scale. A file, line or sheet that cannot be read is logged as a
    /// "[WARNING]" and leaves the font as it was apart from its file name. Null font: nothing.
    void LoadFont( CFont* font, const std::string& file ) override;
};

} // namespace ceng

#endif
