#include "ceng/gfx/font/glyphrects.h"

namespace ceng {

namespace {

using Table = std::array<CRect<int>, CGlyphRects::glyph_count>;

// Held here for the whole run, so that no font ever holds it alone and writes it.
const std::shared_ptr<Table>& BlankTable()
{
    static const std::shared_ptr<Table> blank = [] {
        auto table = std::make_shared<Table>();
        table->fill( CRect<int>( 0, 0, 0, 0 ) );
        return table;
    }();
    return blank;
}

} // namespace

CGlyphRects::CGlyphRects() : myTable( BlankTable() ) {}

void CGlyphRects::Set( size_t byte, const CRect<int>& rect )
{
    // A table another holder shares is never written: this one takes a copy of its own.
    if( myTable.use_count() != 1 )
        myTable = std::make_shared<Table>( *myTable );
    ( *myTable )[ byte ] = rect;
}

bool CGlyphRects::IsBlank() const
{
    return myTable == BlankTable();
}

bool CGlyphRects::operator==( const CGlyphRects& other ) const
{
    return myTable == other.myTable || *myTable == *other.myTable;
}

} // namespace ceng
