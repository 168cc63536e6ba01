#ifndef CENG_GFX_CFONT_H
#define CENG_GFX_CFONT_H

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "ceng/gfx/font/glyphrects.h"
#include "ceng/gfx/font/ifontalign.h"
#include "ceng/utils/rect/point.h"
#include "ceng/utils/rect/rect.h"

namespace ceng {

class COgfFontFace;
class IPixel;

/// A bitmap font: one glyph sheet plus a source rectangle per byte value. Text is bytes;
/// each byte picks its glyph by its unsigned value. Drawn into a rectangle through the
/// alignment (wrapped, placed left, centred, right or justified) or from a point (only
/// newlines break lines). All sizes are glyph-sheet pixels times the scale; conversions to
/// int truncate toward zero. The loaders fill the public metrics directly.
class CFont
{
public:
    /// An empty font: no sheet, no glyphs, no alignment, scale 1.
    CFont();
    /// Gives the sheet back through Gfx::FreeImage.
    virtual ~CFont();

    /// A new font (owned by the caller) with a sheet of its own (a new surface on its font
    /// file's shared sheet, else a copy: Gfx::CopyImage), the same glyphs, metrics, scale,
    /// wobble setting, file name and alignment. The copy has its
    /// own wobble seed and is proportional (fixed width off).
    virtual CFont* Clone() const;
    /// A new font (owned by the caller) alike in all but its wobble seed, drawing from sheet,
    /// which it takes (a second surface on this font's sheet; null: none).
    CFont* CopyOnSheet( IPixel* sheet ) const;

    /// WriteTo(dst, text, 0, 0).
    virtual CPoint<int> WriteTo( IPixel* dst, const std::string& text );
    /// Draws one run of text with its first glyph's top-left at (x, y): a space advances the
    /// space width, a tab four of them, a newline goes down a line and back to x. Returns the
    /// pen position after the last byte, or (0, 0) for an empty text.
    virtual CPoint<int> WriteTo( IPixel* dst, const std::string& text, int x, int y );
    /// WriteTo(dst, text, rect, (rect.x, rect.y)).
    virtual CPoint<int> WriteTo( IPixel* dst, const std::string& text, const CRect<int>& rect );
    /// With an alignment, the text wrapped into rect by the alignment (start is not used);
    /// without one, WriteTo(dst, text, start.x, start.y).
    virtual CPoint<int> WriteTo( IPixel* dst, const std::string& text, const CRect<int>& rect,
                                 const CPoint<int>& start );

    /// Receives the rectangle of each glyph a layout places, in the target's pixels.
    using GlyphSink = std::function<void( const CRect<int>& glyph )>;
    /// Lays text out as WriteTo(dst, text, rect, start) draws it, drawing nothing: each glyph's
    /// destination rectangle (without the wobble's jitter) goes to sink instead, in the order
    /// drawing would place them. Measures what the text covers with the drawing's own rules.
    void LayOut( const std::string& text, const CRect<int>& rect, const CPoint<int>& start, const GlyphSink& sink );

    /// Takes the alignment of that type (IFontAlign::GetAlign); none for a value outside 0..3.
    virtual void SetAlign( IFontAlign::font_alignment alignment );
    /// The alignment (shared, not owned), or null.
    virtual const IFontAlign* GetAlign() const;

    /// Draws the glyph of byte c with its top-left at (x, y), bottom-aligned to the line
    /// height; with the wobble on it is jittered and tilted. Returns the advance in pixels
    /// (0 for a byte without a glyph). dst may be null: nothing is drawn, the advance stays.
    virtual int DrawChar( IPixel* dst, unsigned char c, int x, int y );
    /// Width in pixels of a text as drawing would advance, tabs and newlines measured as
    /// glyphs.
    virtual int GetWidth( const std::string& text );
    /// Width in pixels of one glyph; a byte without a glyph counts as a space.
    virtual int GetWidth( char c );

    /// Takes the glyph sheet (owned from now on), giving the previous one back through
    /// Gfx::FreeImage; the font has no face (SetFace) until it is given one again.
    void SetPixelData( IPixel* sheet );
    /// The glyph sheet, or null.
    IPixel* GetPixelData() const { return myGlyphSheet; }
    /// What the font shares with every font of its font file (its loader sets it), or null.
    void SetFace( std::shared_ptr<const COgfFontFace> face ) { myFace = std::move( face ); }
    const std::shared_ptr<const COgfFontFace>& GetFace() const { return myFace; }
    /// Sets the drawing scale (1 is natural size); the sheet is told half of it.
    void SetScale( float scale );
    /// The drawing scale.
    float GetScale() const { return myScale; }
    /// Sets the pixel density of the sheet (2.0 for a double-resolution sheet).
    void SetContentsScale( float contentsScale ) { myContentsScale = contentsScale; }
    /// The pixel density of the sheet.
    float GetContentsScale() const { return myContentsScale; }
    /// Turns the per-glyph jitter (up to 2 pixels) and tilt (up to 170 degrees) on or off.
    void SetWobble( bool wobble ) { myWobble = wobble; }
    /// True while the wobble is on.
    bool GetWobble() const { return myWobble; }

    /// Source rectangle of each byte value on the sheet (256 of them); w = h = 0: no glyph.
    /// Shared with the fonts it was copied from or to until one of them sets a rectangle.
    CGlyphRects myCharRects;
    /// Height of a line in sheet pixels; glyphs are bottom-aligned to it.
    int myLineHeight;
    /// Extra advance after every glyph, in sheet pixels.
    int myLetterSpacing;
    /// Advance of a space in sheet pixels; also the width of a byte without a glyph.
    int mySpaceWidth;
    /// The file the font was loaded from.
    std::string myFilename;
    /// When set, every glyph takes the same cell (space width + letter spacing + 2).
    bool myFixedWidth;

private:
    CFont( const CFont& ) = delete;
    CFont& operator=( const CFont& ) = delete;

    IPixel* myGlyphSheet;
    std::shared_ptr<const COgfFontFace> myFace;
    const IFontAlign* myAlignment;
    float myScale;
    bool myWobble;
    int myWobbleSeed;
    // Application time (ms) of the last seed change, and how often it may change.
    unsigned int myWobbleTime;
    unsigned int myWobbleInterval;
    float myContentsScale;
    // While LayOut runs: where DrawChar reports each glyph instead of drawing it.
    const GlyphSink* myGlyphSink;
};

} // namespace ceng

#endif
