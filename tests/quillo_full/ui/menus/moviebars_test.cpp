#include "quillo_full/ui/menus/moviebars.h"

#include <gtest/gtest.h>

#include "ceng/gfx/animation/animationupdator.h"
#include "support/memory_surface.h"

namespace {

// The top-left corners of the bars.
std::vector<ceng::CPoint<int> > Corners( const quillo::MovieBars& bars )
{
    std::vector<ceng::CPoint<int> > corners;
    for( const auto& bar : bars )
        corners.emplace_back( bar->GetX(), bar->GetY() );
    return corners;
}

void ExpectNear( const std::vector<ceng::CPoint<int> >& corners, const std::vector<ceng::CPoint<int> >& expected )
{
    ASSERT_EQ( corners.size(), expected.size() );
    for( size_t i = 0; i < corners.size(); ++i )
    {
        EXPECT_EQ( corners[ i ].x, expected[ i ].x ) << i;
        EXPECT_NEAR( corners[ i ].y, expected[ i ].y, 1 ) << i;
    }
}

TEST( MovieBars, TheBarsSlideInOverTwoSecondsAndOutAgain )
{
    testsupport::CFakeGfxFactory graphics;
    graphics.AddImage( "data/gfx/movie_bar.png", 486, 37, testsupport::CMemorySurface::Color( 0, 0, 0, 255 ) );
    ceng::CAnimationUpdator* updater = ceng::CAnimationUpdator::GetSingletonPtr();
    updater->Update( 1000 );
    quillo::MovieBars bars;
    quillo::CloseMovieBars( bars ); // nothing to close

    quillo::OpenMovieBars( bars );
    ASSERT_EQ( bars.size(), 2u );
    EXPECT_EQ( bars[ 0 ]->GetRect(), ceng::CRect<int>( -3, -37, 486, 37 ) );
    EXPECT_EQ( bars[ 1 ]->GetRect(), ceng::CRect<int>( -3, 320, 486, 37 ) );
    updater->Update( 2000 );
    // Easing out: sin(0.5 * 1.57) is about 0.71 of the way at half time.
    EXPECT_EQ( Corners( bars )[ 0 ].y, -37 + static_cast<int>( 34 * 0.7068f ) );
    // sin(1.57) falls a hair short of 1, and the mover truncates: the bars stop within a
    // pixel of their places.
    updater->Update( 3000 );
    ExpectNear( Corners( bars ), { { -3, -3 }, { -3, 289 } } );

    quillo::CloseMovieBars( bars );
    updater->Update( 5000 );
    ExpectNear( Corners( bars ), { { -3, -42 }, { -3, 331 } } );

    const ceng::CSprite* old = bars[ 0 ].Get();
    quillo::OpenMovieBars( bars );
    EXPECT_EQ( bars.size(), 2u ) << "a second opening replaces the bars";
    EXPECT_NE( bars[ 0 ].Get(), old );
    bars.clear();
    updater->Update( 9000 );
}

TEST( MovieBars, ClosingAgainWhileTheBarsSlideKeepsOneSlideABar )
{
    testsupport::CFakeGfxFactory graphics;
    graphics.AddImage( "data/gfx/movie_bar.png", 486, 37, testsupport::CMemorySurface::Color( 0, 0, 0, 255 ) );
    ceng::CAnimationUpdator* updater = ceng::CAnimationUpdator::GetSingletonPtr();
    updater->Update( 1000 );
    const int slides = updater->GetExternalCount();
    quillo::MovieBars bars;
    quillo::OpenMovieBars( bars );
    for( int call = 0; call < 50; ++call )
        quillo::CloseMovieBars( bars );
    EXPECT_EQ( updater->GetExternalCount(), slides + 2 ) << "the slide in gave way to one slide out a bar";
    updater->Update( 4000 );
    ExpectNear( Corners( bars ), { { -3, -42 }, { -3, 331 } } );
    bars.clear();
    EXPECT_EQ( updater->GetExternalCount(), slides );
}

} // namespace
