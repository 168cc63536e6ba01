#ifndef CENG_GFX_FONT_OGFFONTDESCRIPTION_H
#define CENG_GFX_FONT_OGFFONTDESCRIPTION_H

#include <string>
#include <vector>

#include "ceng/gfx/font/glyphrects.h"
#include "ceng/utils/math/color.h"
#include "ceng/utils/rect/rect.h"

namespace ceng {

/// The first line of a text font file, read into its fields:
/// "OGF;columns;rows;cell width;cell height;count;tint;characters...;widths;image file".
/// The line is cut at every ";" with empty pieces dropped; the characters may contain ";"
/// themselves, so pieces are joined again until the count is reached.
class COgfFontDescription
{
public:
    /// Largest number of cells across, down, or pixels in a cell that a file may state.
    static constexpr int max_field_value = 4096;

    /// Reads the line. Returns false, with the reason in problem, when the magic is not
    /// exactly "OGF", a number is outside 1 .. max_field_value, the glyph sheet (columns x
    /// cell width by rows x cell height) is larger than max_field_value a side, the tint has
    /// fewer than three
    /// characters, the fields run out, the joined characters are not exactly count bytes or
    /// the widths are not exactly 2 x count digits; the description is then incomplete.
    bool Parse( const std::string& line, std::string& problem );

    /// Sets the rectangle of every listed character in rects (indexed by byte) in cell order: cells pitchX x pitchY sheet pixels apart, columns to a row; the
    /// width is the character's 64ths of the cell width, rounded, the height the cell height.
    /// A character listed twice keeps its last cell; other bytes keep their rectangles.
    void SetGlyphRects( int pitchX, int pitchY, CGlyphRects& rects ) const;

    /// False when the tint is 8, 8, 8, which leaves the sheet as it is.
    bool IsTinted() const;
    /// The colour with each of red, green and blue multiplied by its tint factor in eighths,
    /// kept within 0 .. 255 (digits above 8 would overflow); alpha is unchanged.
    CColor<unsigned char> Tint( const CColor<unsigned char>& colour ) const;

    /// Cells across and down the sheet.
    int myColumns = 0;
    int myRows = 0;
    /// Cell size in font pixels; the cell height is also the line height.
    int myCellWidth = 0;
    int myCellHeight = 0;
    /// Number of characters the sheet holds.
    int myCount = 0;
    /// Red, green, blue factors in eighths (the tint characters minus '0').
    int myTint[ 3 ] = { 8, 8, 8 };
    /// The characters of the cells, in cell order (row by row).
    std::string myCharacters;
    /// Two decimal digits per character: its width in 64ths of the cell width.
    std::string myWidths;
    /// The widths read from them, one a character (a pair that holds no number repeats the
    /// one before it).
    std::vector<int> mySixtyFourths;
    /// The glyph sheet's image file, as an image path.
    std::string myImageFile;
};

} // namespace ceng

#endif
