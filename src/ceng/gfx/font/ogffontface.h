#ifndef CENG_GFX_FONT_OGFFONTFACE_H
#define CENG_GFX_FONT_OGFFONTFACE_H

#include <memory>
#include <string>

#include "ceng/gfx/font/glyphrects.h"

namespace ceng {

class COgfFontDescription;
class COgfFontFile;
class IPixel;

/// What every font loaded from one text font file shares: the file's description, its glyph
/// sheet (a tinted copy for a tinted font) at the size the file states, and its glyph
/// rectangles at the sheet's cell pitch. Made once a load for each name of a font file and kept
/// by the load (ceng::XmlLoadKeep): the file is looked up and read, the sheet loaded and charged,
/// for the first font of the load that names it; every later one takes a surface of its own on
/// the same sheet (Gfx::CloneImage) and the same rectangles, and nothing is looked at again.
/// Outside a load a face serves the one font it is made for (and that font's copies). Never
/// changed once made.
class COgfFontFace
{
public:
    /// The face of the font file (a name of the game's data or the player's folder), the one
    /// the open load keeps or one made now (and kept by the open load), and in sheet a new
    /// surface on its glyph sheet for one font (owned by the caller). Null, with the reason in
    /// problem, when the file cannot be read or parsed (COgfFontCache::Get); null with problem
    /// empty when its glyph sheet cannot be loaded, which WarnSheetNotLoaded has told (sheet
    /// then null). A failure is not kept, so each naming tries again.
    static std::shared_ptr<const COgfFontFace> Of( const std::string& file, IPixel*& sheet, std::string& problem );
    /// Tells that the fonts on the glyph sheet imageFile are not loaded, by the sheet's name
    /// alone: a load's many font files on one sheet that cannot be loaded (past the level's
    /// budget, say) fold into one line of its log, not a line each.
    static void WarnSheetNotLoaded( const std::string& imageFile );

    /// Gives the sheet back.
    ~COgfFontFace();
    COgfFontFace( const COgfFontFace& ) = delete;
    COgfFontFace& operator=( const COgfFontFace& ) = delete;

    /// A new surface on the glyph sheet for one font (owned by the caller), at the size the
    /// file states; the sheet loaded again when the face holds none to share (outside a load)
    /// or the graphics cannot share it. Null when neither gives one.
    IPixel* NewSheet() const;
    /// The file's description.
    const COgfFontDescription& GetDescription() const;
    /// The glyph sheet's picture file, as loaded.
    const std::string& GetImageFile() const { return myImageFile; }
    /// The glyph rectangles at the sheet's cell pitch: one table every font of the face shares.
    const CGlyphRects& GetGlyphRects() const { return myGlyphRects; }
    /// Cell pitch on the sheet, in logical pixels.
    int GetPitchX() const { return myPitchX; }
    int GetPitchY() const { return myPitchY; }
    /// The sheet's pixel density (2 for a double-resolution sheet).
    float GetContentsScale() const { return myContentsScale; }

private:
    // Keeps sheet, sized, and measures the pitch on it.
    COgfFontFace( std::shared_ptr<const COgfFontFile> file, const std::string& fontFile, const std::string& imageFile,
                  float contentsScale, IPixel* sheet );

    const std::shared_ptr<const COgfFontFile> myFile;
    // The font file as named, to which a tinted sheet is charged, and the sheet's picture.
    const std::string myFontFile;
    const std::string myImageFile;
    const float myContentsScale;
    // The sheet every font's surface shows; null for a face no load keeps.
    IPixel* mySheet;
    int myPitchX = 0;
    int myPitchY = 0;
    CGlyphRects myGlyphRects;
};

} // namespace ceng

#endif
