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

} // namespace testsupport

#endif
