#include <gtest/gtest.h>

#include "ceng/utils/containers/staticarray.h"

using ceng::CStaticArray;

namespace {

// Counts its live instances.
struct CCounted
{
    CCounted() { ++live; }
    CCounted( const CCounted& ) { ++live; }
    ~CCounted() { --live; }
    static int live;
};
int CCounted::live = 0;

} // namespace

TEST( StaticArray, StartsZeroed )
{
    const CStaticArray<float, 4> floats;
    EXPECT_EQ( floats.Size(), 4 );
    for( int i = 0; i < 4; ++i )
        EXPECT_EQ( floats[ i ], 0.0f );
}

TEST( StaticArray, CopiesCopyEveryElement )
{
    CStaticArray<int, 5> first;
    for( int i = 0; i < 5; ++i )
        first[ i ] = i;
    CStaticArray<int, 5> second( first );
    const CStaticArray<int, 5> third( second );
    second[ 0 ] = 42;
    for( int i = 0; i < 5; ++i )
    {
        EXPECT_EQ( first[ i ], i );
        EXPECT_EQ( third[ i ], i );
    }
    EXPECT_EQ( second[ 0 ], 42 );
}

TEST( StaticArray, ConstructsAndDestroysEachElementOnce )
{
    const int before = CCounted::live;
    {
        CStaticArray<CCounted, 5> array;
        EXPECT_EQ( CCounted::live, before + 5 );
        {
            const CStaticArray<CCounted, 5> copy( array );
            EXPECT_EQ( CCounted::live, before + 10 );
        }
        EXPECT_EQ( CCounted::live, before + 5 );
    }
    EXPECT_EQ( CCounted::live, before );
}
