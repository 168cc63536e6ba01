// The star count in the corner panel drawn headless and read back, on the level map and over
// a level: it reads "x N / T" with T the stars the game's levels hold. A frame reads a text
// when the count's corner is the same, pixel for pixel, as when the count is set to that text
// and drawn again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "ceng/gfx/ctextsprite.h"
#include "ceng/gfx/sprites/screen_frame.h"
#include "ceng/utils/console/parameterlist.h"
#include "platform/frame_image.h"
#include "quillo_full/flow/cquillotask.h"
#include "quillo_full/ui/cblackfader.h"
#include "quillo_full/ui/levelmap/cquillolevelmap.h"
#include "quillo_full/ui/levelmap/cquillolevelmapimpl.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "quillo_full/world/collectable.h"
#include "support/engine_pass.h"
#include "support/fake_clock.h"
#include "support/fresh_options.h"
#include "support/headless_ui_run.h"

namespace {

using platform::CFrameImage;

// The game's levels hold 64 stars; the player of these tests has none yet.
const char* const fresh_count = "x 0 / 64";
// What the panel read before it counted the levels' stars.
const char* const typed_count = "x 0 / 54";

// Saves the frame where QUILLO_TEST_FRAMES names a folder, for a look by eye.
void Keep( const CFrameImage& frame, const char* name )
{
    if( const char* folder = std::getenv( "QUILLO_TEST_FRAMES" ) )
        frame.SaveAsPng( std::string( folder ) + "/" + name + ".png" );
}

// The player's progress starts empty and is forgotten again at the end.
struct CFreshProgress
{
    CFreshProgress() { ceng::CSingleton<quillo::CQuilloLevelList>::Delete(); }
    ~CFreshProgress() { ceng::CSingleton<quillo::CQuilloLevelList>::Delete(); }
};

// The pixels of the count's rectangle (and two about it) that differ between two frames.
int CountPixelsApart( const CFrameImage& a, const CFrameImage& b, const ceng::CRect<int>& count )
{
    int apart = 0;
    for( int y = std::max( 0, count.y - 2 ); y < std::min( a.GetHeight(), count.y + count.h + 2 ); ++y )
        for( int x = std::max( 0, count.x - 2 ); x < std::min( a.GetWidth(), count.x + count.w + 2 ); ++x )
        {
            const platform::CRgba p = a.GetPixel( x, y ), q = b.GetPixel( x, y );
            apart += p.r != q.r || p.g != q.g || p.b != q.b ? 1 : 0;
        }
    return apart;
}

// The bright pixels of the count's rectangle: its glyphs.
int Ink( const CFrameImage& frame, const ceng::CRect<int>& count )
{
    int ink = 0;
    for( int y = std::max( 0, count.y ); y < std::min( frame.GetHeight(), count.y + count.h ); ++y )
        for( int x = std::max( 0, count.x ); x < std::min( frame.GetWidth(), count.x + count.w ); ++x )
        {
            const platform::CRgba p = frame.GetPixel( x, y );
            ink += p.r + p.g + p.b > 600 ? 1 : 0;
        }
    return ink;
}

// Whether shown, the frame drawn of the count as the game set it, reads text: the count set
// to text and drawn again (draw) gives the same pixels. The game's text is put back.
bool Reads( const CFrameImage& shown, ceng::CSprite& count, const std::string& text,
            const std::function<CFrameImage()>& draw )
{
    ceng::CTextSprite& sprite = dynamic_cast<ceng::CTextSprite&>( count );
    const std::string game = sprite.GetText();
    sprite.SetText( text );
    const CFrameImage drawn = draw();
    sprite.SetText( game );
    return CountPixelsApart( shown, drawn, count.GetRect() ) == 0;
}

// The frame reads the levels' count, not the one typed in before: both texts tell apart.
void ExpectTheLevelsCount( const CFrameImage& shown, ceng::CSprite& count, const std::function<CFrameImage()>& draw )
{
    EXPECT_GT( Ink( shown, count.GetRect() ), 40 ) << "the count is drawn";
    ASSERT_EQ( CountPixelsApart( shown, draw(), count.GetRect() ), 0 ) << "the corner stands still from frame to frame";
    EXPECT_TRUE( Reads( shown, count, fresh_count, draw ) ) << "it reads \"" << fresh_count << "\"";
    EXPECT_FALSE( Reads( shown, count, typed_count, draw ) ) << "the frame tells the totals apart";
}

TEST( StarDisplayFrame, TheMapsCountReadsTheStarsOfTheGamesLevels )
{
    testsupport::CFreshOptions options;
    testsupport::CScopedEnv noService{ "QUILLO_NO_SCORES", "1" };
    CFreshProgress progress;
    testsupport::CHeadlessUiRun run;
    quillo::CQuilloLevelMap map;
    map.Show( false );
    CFrameImage frame( 1, 1 );
    // The panel fades in over a second.
    for( int pass = 0; pass < 90; ++pass )
    {
        map.Update();
        frame = run.Run( {}, 1 );
    }
    Keep( frame, "map_star_count" );
    ceng::CSprite* count = map.GetImpl()->GetStarDisplay().GetCountText().Get();
    ASSERT_NE( count, nullptr );
    ExpectTheLevelsCount( frame, *count, [&run] { return run.Run( {}, 1 ); } );
    map.Hide();
}

TEST( StarDisplayFrame, ALevelsCountReadsTheStarsOfTheGamesLevels )
{
    testsupport::CFakeClock clock{ 100000 };
    testsupport::CScreenFrame screen;
    testsupport::CFreshOptions options;
    CFreshProgress progress;
    {
        quillo::CQuilloTask task;
        ceng::CParameterList params;
        params.Add( std::string( "data/levels/level01.xml" ) );
        task.Start( &params );
        // The level's fade in and the panel's are over.
        for( int pass = 0; pass < 90; ++pass )
        {
            clock.Advance( 17 );
            task.Update();
            testsupport::RunEngineJobsAndThreads();
        }
        ASSERT_EQ( quillo::GetFadeSprite(), nullptr );
        const auto draw = [&screen] {
            ceng::CScreenLayer::GetSingletonPtr()->SetDrawAll();
            return screen.Draw();
        };
        const CFrameImage frame = draw();
        Keep( frame, "level_star_count" );
        // The level task's map hears of the level's stars; its panel is the level's.
        quillo::CQuilloLevelMap* map = dynamic_cast<quillo::CQuilloLevelMap*>( quillo::Collectable::mGlobalListener );
        ASSERT_NE( map, nullptr );
        ceng::CSprite* count = map->GetStarDisplay().GetCountText().Get();
        ASSERT_NE( count, nullptr );
        ExpectTheLevelsCount( frame, *count, draw );
        task.Stop();
    }
    // The fader's driver and the slow drawers end on the fake clock before the screen goes.
    for( int i = 0; i < 200; ++i )
    {
        clock.Advance( 17 );
        testsupport::RunEngineJobsAndThreads();
    }
}

} // namespace
