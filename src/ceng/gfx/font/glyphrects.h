#ifndef CENG_GFX_FONT_GLYPHRECTS_H
#define CENG_GFX_FONT_GLYPHRECTS_H

#include <array>
#include <cstddef>
#include <memory>

#include "ceng/utils/rect/rect.h"

namespace ceng {

/// A font's source rectangle on its glyph sheet for each of the 256 byte values, in sheet
/// pixels; w = h = 0: no glyph. A copy shares the table with its original until either is
/// changed (Set), so that the many fonts loaded from one file hold one table between them.
class CGlyphRects
{
public:
    /// Number of rectangles: one per byte value.
    static constexpr size_t glyph_count = 256;

    /// Every rectangle empty (one table shared by every such font).
    CGlyphRects();

    /// The rectangle of a byte value (below glyph_count).
    const CRect<int>& operator[]( size_t byte ) const { return ( *myTable )[ byte ]; }
    /// glyph_count.
    size_t size() const { return glyph_count; }
    /// Sets the rectangle of a byte value (below glyph_count), first copying the table when it
    /// is shared; the other holders keep theirs.
    void Set( size_t byte, const CRect<int>& rect );

    /// True while every rectangle is still the empty one the table was made with.
    bool IsBlank() const;
    /// True when both hold the one same table (no copy made between them).
    bool SharesTableWith( const CGlyphRects& other ) const { return myTable == other.myTable; }

    /// Rectangle by rectangle.
    bool operator==( const CGlyphRects& other ) const;
    bool operator!=( const CGlyphRects& other ) const { return !( *this == other ); }

private:
    using Table = std::array<CRect<int>, glyph_count>;
    // Written only while this is its one holder.
    std::shared_ptr<Table> myTable;
};

} // namespace ceng

#endif
