#ifndef DIRECT3D_TEXTURE_SHELVES_H
#define DIRECT3D_TEXTURE_SHELVES_H

// Places rectangles on a square page in shelves: rows of rectangles, each row as high as the
// first rectangle that opened it. Every rectangle keeps a clear border to its right and below
// it, and the page keeps one along its left and top edges, so no two rectangles are ever
// closer than the border. Freed places are reused; pure bookkeeping, no pixels.

#include <cstdint>
#include <vector>

namespace d3dimpl {

class CTextureShelves
{
public:
    /// A page of side x side pixels with the given clear border (pixels).
    CTextureShelves( uint32_t side, uint32_t border );

    /// Finds a free place for a w x h rectangle (pixels) and gives its top-left corner in x, y.
    /// False (x, y untouched) when it does not fit anywhere on the page, or for an empty size.
    bool Place( uint32_t w, uint32_t h, uint32_t& x, uint32_t& y );
    /// Frees the w x h rectangle Place put at x, y, so its place can be used again. A place
    /// that was not given out is ignored.
    void Free( uint32_t x, uint32_t y, uint32_t w, uint32_t h );
    /// True when no rectangle is placed.
    bool IsEmpty() const { return myShelves.empty(); }
    /// The largest w or h Place can take (pixels).
    uint32_t GetLargestSide() const { return mySide - 2 * myBorder; }

private:
    struct CSpan
    {
        uint32_t x;
        uint32_t width;
    };
    struct CShelf
    {
        uint32_t y;
        uint32_t height;
        /// Free runs of the shelf, left to right, none touching another.
        std::vector<CSpan> free;
        int placed;
    };

    bool TakeSpan( CShelf& shelf, uint32_t width, uint32_t& x ) const;
    void DropEmptyLastShelves();

    uint32_t mySide;
    uint32_t myBorder;
    /// Shelves from the top of the page down; the next shelf opens at myTop.
    std::vector<CShelf> myShelves;
    uint32_t myTop;
};

} // namespace d3dimpl

#endif
