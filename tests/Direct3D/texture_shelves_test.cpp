#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Direct3D/texture_shelves.h"

using d3dimpl::CTextureShelves;

namespace {

struct CPlaced
{
    uint32_t x, y, w, h;
};

// True when the two rectangles, each grown by the border to its right and below, overlap,
// i.e. when fewer than border clear pixels lie between them.
bool TooClose( const CPlaced& a, const CPlaced& b, uint32_t border )
{
    return a.x < b.x + b.w + border && b.x < a.x + a.w + border && a.y < b.y + b.h + border &&
           b.y < a.y + a.h + border;
}

TEST( TextureShelves, PlacesKeepTheBorderToEachOtherAndToThePageEdges )
{
    const uint32_t side = 256;
    const uint32_t border = 2;
    CTextureShelves shelves( side, border );
    // Mixed sizes, so shelves of several heights fill and new ones open below them.
    const uint32_t sizes[][ 2 ] = { { 30, 20 }, { 50, 20 }, { 17, 9 }, { 80, 40 }, { 60, 39 }, { 5, 5 }, { 100, 18 } };
    std::vector<CPlaced> placed;
    for( int round = 0; round < 8; ++round )
        for( const auto& size : sizes )
        {
            CPlaced p{ 0, 0, size[ 0 ], size[ 1 ] };
            if( shelves.Place( p.w, p.h, p.x, p.y ) )
                placed.push_back( p );
        }
    ASSERT_GT( placed.size(), 20u );
    ASSERT_LT( placed.size(), 56u ) << "the page must have filled up";
    for( size_t i = 0; i < placed.size(); ++i )
    {
        const CPlaced& p = placed[ i ];
        EXPECT_GE( p.x, border );
        EXPECT_GE( p.y, border );
        EXPECT_LE( p.x + p.w + border, side ) << i;
        EXPECT_LE( p.y + p.h + border, side ) << i;
        for( size_t j = i + 1; j < placed.size(); ++j )
            EXPECT_FALSE( TooClose( p, placed[ j ], border ) ) << i << " and " << j;
    }
}

TEST( TextureShelves, FreedPlacesAreUsedAgainAndAnEmptiedPageIsEmpty )
{
    CTextureShelves shelves( 128, 2 );
    EXPECT_TRUE( shelves.IsEmpty() );
    CPlaced a{ 0, 0, 40, 30 };
    CPlaced b{ 0, 0, 40, 30 };
    CPlaced c{ 0, 0, 40, 30 };
    ASSERT_TRUE( shelves.Place( a.w, a.h, a.x, a.y ) );
    ASSERT_TRUE( shelves.Place( b.w, b.h, b.x, b.y ) );
    ASSERT_TRUE( shelves.Place( c.w, c.h, c.x, c.y ) );
    EXPECT_FALSE( shelves.IsEmpty() );

    // The middle place comes back and is the first taken by a picture that fits it.
    shelves.Free( b.x, b.y, b.w, b.h );
    CPlaced d{ 0, 0, 36, 28 };
    ASSERT_TRUE( shelves.Place( d.w, d.h, d.x, d.y ) );
    EXPECT_EQ( d.x, b.x );
    EXPECT_EQ( d.y, b.y );

    // Two freed neighbours join into one run wide enough for a wider picture.
    shelves.Free( d.x, d.y, d.w, d.h );
    shelves.Free( a.x, a.y, a.w, a.h );
    CPlaced e{ 0, 0, 80, 30 };
    ASSERT_TRUE( shelves.Place( e.w, e.h, e.x, e.y ) );
    EXPECT_EQ( e.x, a.x );
    EXPECT_EQ( e.y, a.y );

    shelves.Free( e.x, e.y, e.w, e.h );
    shelves.Free( c.x, c.y, c.w, c.h );
    EXPECT_TRUE( shelves.IsEmpty() );
    // An empty page takes a picture as large as the page allows.
    CPlaced whole{ 0, 0, shelves.GetLargestSide(), shelves.GetLargestSide() };
    EXPECT_TRUE( shelves.Place( whole.w, whole.h, whole.x, whole.y ) );
}

TEST( TextureShelves, RefusesWhatCannotBePlacedAndIgnoresPlacesNeverGiven )
{
    CTextureShelves shelves( 64, 2 );
    uint32_t x = 7;
    uint32_t y = 9;
    EXPECT_FALSE( shelves.Place( 0, 10, x, y ) ) << "no width";
    EXPECT_FALSE( shelves.Place( 10, 0, x, y ) ) << "no height";
    EXPECT_FALSE( shelves.Place( 61, 10, x, y ) ) << "wider than the page within its borders";
    EXPECT_FALSE( shelves.Place( 10, 61, x, y ) ) << "higher than the page within its borders";
    EXPECT_EQ( x, 7u );
    EXPECT_EQ( y, 9u );

    ASSERT_TRUE( shelves.Place( 20, 20, x, y ) );
    shelves.Free( x + 30, y, 5, 5 ) ;
    shelves.Free( x, y + 100, 20, 20 );
    EXPECT_FALSE( shelves.IsEmpty() ) << "frees of places never given change nothing";
    // The run right of the picture is still free, and no larger than it was.
    uint32_t x2 = 0;
    uint32_t y2 = 0;
    ASSERT_TRUE( shelves.Place( 20, 20, x2, y2 ) );
    EXPECT_EQ( y2, y );
    EXPECT_EQ( x2, x + 22 );
}

} // namespace
