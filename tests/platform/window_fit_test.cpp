/*
 * Checks platform::FitWindowScale, which picks the largest whole scale whose window and frame fit
 * the work area. It falls back to 1 when nothing fits, and to 2 when a side is zero or negative.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/window_fit.h"

namespace {

TEST( WindowFit, TheLargestWholeScaleWhoseWindowAndFrameFitTheWorkArea )
{
    // A scale s needs 480 s + 8 across and 320 s + 32 down.
    struct Case { const char* what; int width; int height; int scale; };
    // 1920 x 1080 gives (1920 - 8) / 480 = 3 across and (1080 - 32) / 320 = 3 down, so 3. At
    // height 990, (990 - 32) / 320 is 2.99, so 2. With INT_MAX on both sides, the width gives the
    // smaller scale and decides.
    const Case cases[] = {
        { "a full HD monitor: 1440 x 960", 1920, 1080, 3 },
        { "full HD less a panel below", 1920, 1040, 3 },
        { "full HD less a tall panel: 960 + 32 no longer fits", 1920, 990, 2 },
        { "a 4K monitor: its height decides", 3840, 2160, 6 },
        { "a portrait monitor: its width decides", 1080, 1920, 2 },
        { "exactly room for twice", 968, 672, 2 },
        { "a pixel too narrow for twice", 967, 672, 1 },
        { "a pixel too low for twice", 968, 671, 1 },
        { "800 x 600: once", 800, 600, 1 },
        { "too small even for once: still once", 300, 200, 1 },
        { "a single pixel", 1, 1, 1 },
        { "as large as can be told: no overflow", INT_MAX, INT_MAX, ( INT_MAX - 8 ) / 480 },
        { "unknown: twice", 0, 0, 2 },
        { "one side unknown: twice", 1920, 0, 2 },
        { "nonsense: twice", -1920, -1080, 2 },
    };
    for( const Case& c : cases )
    {
        SCOPED_TRACE( c.what );
        EXPECT_EQ( platform::FitWindowScale( c.width, c.height ), c.scale );
    }
}

} // namespace
