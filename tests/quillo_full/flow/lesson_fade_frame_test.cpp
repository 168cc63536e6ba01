// A level's lesson plate stands on the screen in front of the level, so the level task fades
// it with the level: drawn headless in each frame of a restarted level's fade-in, the plate
// and its text show as much of themselves as the cover lets through of the level, no more.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ceng/gfx/sprites/screen_frame.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/console/parameterlist.h"
#include "ceng/utils/random/random.h"
#include "quillo_full/flow/cquillotask.h"
#include "quillo_full/flow/cquillotaskimpl.h"
#include "quillo_full/ui/cblackfader.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/cbackgroundimage.h"
#include "quillo_full/world/cphysicstask.h"
#include "support/engine_pass.h"
#include "support/fake_clock.h"
#include "support/fresh_options.h"

namespace {

using platform::CFrameImage;
using platform::CRgba;

int Sum( const CRgba& p )
{
    return p.r + p.g + p.b;
}

// One frame of the fade-in: how much the cover let through, and the frame drawn without it.
struct CFadeFrame
{
    int uncovered;
    CFrameImage image;
};

class LessonFade : public ::testing::Test
{
protected:
    LessonFade()
    {
        ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
        ceng::Random( 0, 1 );
        ceng::LGMRandom::SetSeed( 7 );
    }

    ~LessonFade() override
    {
        task.Stop();
        // The fader's driver and the slow drawers end on the fake clock before the screen goes.
        for( int i = 0; i < 200; ++i )
        {
            clock.Advance( 17 );
            testsupport::RunEngineJobsAndThreads();
        }
        ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
    }

    void Pass()
    {
        clock.Advance( 17 );
        task.Update();
        testsupport::RunEngineJobsAndThreads();
    }

    // The frame as the level and its plate show it, the cover left out, so that what is
    // read back is the plate's own alpha.
    CFrameImage DrawUnderTheCover()
    {
        ceng::CSprite* cover = const_cast<ceng::CSprite*>( quillo::GetFadeSprite() );
        if( cover )
            cover->SetVisibility( false );
        ceng::CScreenLayer::GetSingletonPtr()->SetDrawAll();
        CFrameImage image = screen.Draw();
        if( cover )
            cover->SetVisibility( true );
        return image;
    }

    // The lesson's picture, or null.
    ceng::CSprite* Lesson() const
    {
        quillo::CPhysicsTask* level = task.GetImpl()->GetPhysicsTask();
        const quillo::CBackgroundDrawingDataImage* lesson = level->GetBackgroundHandler()->GetImpl()->GetElementId( "lesson" );
        return lesson ? lesson->GetFileSprite().Get() : nullptr;
    }

    testsupport::CFakeClock clock{ 100000 };
    testsupport::CScreenFrame screen;
    testsupport::CFreshOptions options;
    quillo::CQuilloTask task;
};

TEST_F( LessonFade, ThePlateAndItsTextFollowTheLevelsFadeInFrameByFrame )
{
    ceng::CParameterList params;
    params.Add( std::string( "data/levels/level03.xml" ) );
    task.Start( &params );
    Pass();
    task.GetImpl()->RestartLevel();

    std::vector<CFadeFrame> frames;
    for( int i = 0; i < 100 && quillo::GetFadeSprite() != nullptr; ++i )
    {
        Pass();
        frames.push_back( { quillo::GetUncoveredAlpha(), DrawUnderTheCover() } );
    }
    ASSERT_GT( frames.size(), 40u ) << "the fade-in lasts a second";
    ASSERT_EQ( quillo::GetFadeSprite(), nullptr ) << "and ends";
    ASSERT_LE( frames.front().uncovered, 10 ) << "it starts dark";
    ceng::CSprite* lesson = Lesson();
    ASSERT_NE( lesson, nullptr ) << "level 3 shows its lesson";
    const ceng::CRect<int> plate = lesson->GetRect();
    const CFrameImage shown = DrawUnderTheCover();
    lesson->SetAlpha( 0 );
    const CFrameImage bare = DrawUnderTheCover();

    // The brightest pixel of the text.
    int inkX = -1, inkY = -1;
    for( int y = plate.y + 3; y < plate.y + plate.h - 3; ++y )
        for( int x = plate.x + 3; x < plate.x + plate.w - 3; ++x )
            if( inkX < 0 || Sum( shown.GetPixel( x, y ) ) > Sum( shown.GetPixel( inkX, inkY ) ) )
            {
                inkX = x;
                inkY = y;
            }
    const int plateX = plate.x + 5, plateY = plate.y + plate.h / 2;
    // The plate beside the first letter fades over the level; the text fades over the
    // fading plate, both at the same alpha.
    const int plateLevel = Sum( bare.GetPixel( plateX, plateY ) );
    const int plateWhole = Sum( shown.GetPixel( plateX, plateY ) );
    const int inkLevel = Sum( bare.GetPixel( inkX, inkY ) );
    const int inkWhole = Sum( shown.GetPixel( inkX, inkY ) );
    ASSERT_GT( std::abs( plateWhole - plateLevel ), 40 ) << "the plate stands out from the level";
    ASSERT_GT( inkWhole - plateWhole, 300 ) << "the text stands out from the plate";
    const auto blend = []( int under, int over, int alpha ) { return under + ( over - under ) * alpha / 255; };
    for( size_t i = 0; i < frames.size(); ++i )
    {
        const int a = frames[ i ].uncovered;
        const int plateNow = blend( plateLevel, plateWhole, a );
        const struct
        {
            int x, y, expected;
            const char* what;
        } probes[] = { { plateX, plateY, plateNow, "the plate" },
                       { inkX, inkY, blend( blend( inkLevel, plateWhole, a ), inkWhole, a ), "the text" } };
        for( const auto& probe : probes )
            EXPECT_NEAR( Sum( frames[ i ].image.GetPixel( probe.x, probe.y ) ), probe.expected, 15 )
                << probe.what << " in frame " << i << " of the fade-in, the cover letting through " << a << " of 255";
    }
}

} // namespace
