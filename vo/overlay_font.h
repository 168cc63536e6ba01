#ifndef VO_OVERLAY_FONT_H
#define VO_OVERLAY_FONT_H

#include <string>
#include <vector>

#include "ceng/gfx/font/glyphrects.h"
#include "platform/image_decoder.h"
#include "platform/overlay_gl.h"

/// A text font of the bundle (an "OGF" description and its glyph sheet) drawn by the shell's
/// overlay, outside the engine. Load reads the files at any time; the sheet becomes a texture
/// at the first Draw, with the GL layer's context current.
class COverlayFont
{
public:
    /// Reads the font file (a bundle name such as "data/fonts/quillo_sans.ogf") and its sheet.
    /// False, with a "[WARNING]" in the log, when either cannot be read; Draw then draws
    /// nothing and Width is 0.
    bool Load( const std::string& file );

    /// Width in points of text drawn height points high.
    float Width( const std::string& text, float height ) const;
    /// Draws text height points high with its top left corner at (x, y), tinted by colour.
    /// Bytes the font lacks are left out (a space advances).
    void Draw( const std::string& text, float x, float y, float height, platform::COverlayColour colour );
    /// Deletes the texture (the context must be current).
    void Release() { myTexture.Release(); }

private:
    // Advance of a byte in font pixels; 0 for a byte the font lacks.
    int Advance( unsigned char c ) const;

    int myCellHeight = 0;
    ceng::CGlyphRects myGlyphs;
    std::vector<bool> myHasGlyph;
    platform::CDecodedImage mySheet;
    platform::COverlayTexture myTexture;
};

#endif
