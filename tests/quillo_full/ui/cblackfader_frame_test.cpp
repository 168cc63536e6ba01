// The fader on the headless device: its darkest frame hides the whole picture behind it.
#include <gtest/gtest.h>

#include <algorithm>

#include "ceng/gfx/sprites/screen_frame.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/tasks/fakethread.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "quillo_full/ui/cblackfader.h"
#include "support/fake_clock.h"

namespace {

// The brightest channel of any pixel of the frame.
int Brightest( const platform::CFrameImage& frame )
{
    int brightest = 0;
    // Scans just the 480 x 320 area the white sprite fills.
    for( int y = 0; y < 320; ++y )
        for( int x = 0; x < 480; ++x )
        {
            const platform::CRgba pixel = frame.GetPixel( x, y );
            brightest = std::max( { brightest, static_cast<int>( pixel.r ), static_cast<int>( pixel.g ),
                                    static_cast<int>( pixel.b ) } );
        }
    return brightest;
}

TEST( BlackFaderFrame, TheDarkestFrameCoversAWhiteScreenCompletely )
{
    testsupport::CFakeClock clock( 1000 );
    testsupport::CScreenFrame screen;
    {
        // The sprite is released when this block ends, before the passes below run the fader's
        // driver out.
        const ceng::CSmartPtr<ceng::CSprite> white( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite(
            screen.SolidPng( "white.png", 480, 320, platform::CRgba{ 255, 255, 255, 255 } ) ) );
        ASSERT_EQ( Brightest( screen.Draw() ), 255 );

        // A fade of no time shows the darkest frame at full alpha at once, so no channel of any
        // pixel should keep any white.
        quillo::FadeToBlack( 0 );
        EXPECT_EQ( Brightest( screen.Draw() ), 0 );
    }
    // 30 passes of 17 ms take 510 ms, past the quarter second that a fade of no time keeps its
    // cover.
    for( int i = 0; i < 30; ++i )
    {
        clock.Advance( 17 );
        ceng::CFakeThread::RunThreads( 0 );
    }
}

} // namespace
