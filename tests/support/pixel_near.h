#ifndef QUILLO_TESTS_SUPPORT_PIXEL_NEAR_H
#define QUILLO_TESTS_SUPPORT_PIXEL_NEAR_H

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>

#include "platform/frame_image.h"

namespace testsupport {

/// True when every colour channel of a pixel is within tolerance of what is expected (alpha
/// is not looked at); the failure message shows both colours.
inline ::testing::AssertionResult Near( const platform::CRgba& actual, int r, int g, int b, int tolerance = 2 )
{
    if( std::abs( actual.r - r ) <= tolerance && std::abs( actual.g - g ) <= tolerance &&
        std::abs( actual.b - b ) <= tolerance )
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel is (" << int( actual.r ) << ", " << int( actual.g ) << ", "
                                         << int( actual.b ) << "), expected about (" << r << ", " << g << ", " << b
                                         << ")";
}

/// One pixel a frame should show: where (frame pixels), about which colour, and why.
struct CPixelCase
{
    int x, y;
    int r, g, b;
    const char* why;
};

/// Expects each case's pixel of picture to be Near its colour.
template <std::size_t N>
void ExpectPixels( const platform::CFrameImage& picture, const CPixelCase ( &cases )[ N ] )
{
    for( const CPixelCase& c : cases )
        EXPECT_TRUE( Near( picture.GetPixel( c.x, c.y ), c.r, c.g, c.b ) ) << c.why;
}

/// Success when the two frames have the same size and every pixel (alpha too) alike; the
/// failure counts the differing pixels and shows the first.
inline ::testing::AssertionResult SameFrames( const platform::CFrameImage& a, const platform::CFrameImage& b )
{
    if( a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() )
        return ::testing::AssertionFailure() << "the frames differ in size";
    int differing = 0;
    int firstX = 0;
    int firstY = 0;
    for( int y = 0; y < a.GetHeight(); ++y )
        for( int x = 0; x < a.GetWidth(); ++x )
            if( !( a.GetPixel( x, y ) == b.GetPixel( x, y ) ) && differing++ == 0 )
            {
                firstX = x;
                firstY = y;
            }
    if( differing == 0 )
        return ::testing::AssertionSuccess();
    const platform::CRgba p = a.GetPixel( firstX, firstY );
    const platform::CRgba q = b.GetPixel( firstX, firstY );
    return ::testing::AssertionFailure() << differing << " pixels differ, the first at " << firstX << ", " << firstY
                                         << ": (" << int( p.r ) << ", " << int( p.g ) << ", " << int( p.b ) << ", "
                                         << int( p.a ) << ") against (" << int( q.r ) << ", " << int( q.g ) << ", "
                                         << int( q.b ) << ", " << int( q.a ) << ")";
}

} // namespace testsupport

#endif
