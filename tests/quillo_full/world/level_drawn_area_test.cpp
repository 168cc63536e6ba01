// The game's own levels against the drawn-area bound: each loaded on the headless device with
// every background element shown at once (more than any of them ever shows), its sprites
// cover well under what a level may draw, so the bound refuses only what no level of the game
// comes near. The frame still shows the level: its picture and its ball are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "ceng/gfx/sprites/screen_frame.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/cbackgroundimage.h"
#include "quillo_full/world/clevelwork.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "support/fake_clock.h"

namespace {

const int level_count = 50;

TEST( LevelDrawnArea, EveryLevelOfTheGameCoversLessThanHalfTheBound )
{
    testsupport::CFakeClock clock( 1000 );
    testsupport::CScreenFrame screen;
    size_t worst = 0;
    std::string worstLevel;
    for( int level = 1; level <= level_count; ++level )
    {
        char file[ 64 ];
        std::snprintf( file, sizeof( file ), "data/levels/level%02d.xml", level );
        quillo::CPhysicsTask task;
        ASSERT_TRUE( task.LoadFromFile( file, false ) ) << file;
        for( const auto& element : task.GetBackgroundHandler()->GetImpl()->myElements )
            element->Show();
        task.Update( 0.0f );
        const size_t covered = quillo::CLevelWork::GetSingletonPtr()->GetDrawnArea()->GetCovered();
        if( covered > worst )
        {
            worst = covered;
            worstLevel = file;
        }
        EXPECT_LE( 2 * covered, quillo::max_level_drawn_px ) << file << " covers " << covered << " pixels";
    }
    RecordProperty( "worst_level", worstLevel );
    RecordProperty( "worst_covered_px", static_cast<int>( worst ) );
    std::printf( "The game's levels cover at most %zu pixels (%s), %.2f screens.\n", worst, worstLevel.c_str(),
                 static_cast<double>( worst ) / ( 480.0 * 320.0 ) );
}

} // namespace
