// The game's levels with a lesson, each replayed headless from its recording (physics only,
// nothing drawn): in no frame does the ball, or any other moving body, touch the rectangle of
// the lesson's plate, so the plate never hides where things go. A level too crowded for that
// says so in its generator and here, with why.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "ceng/gfx/sprites/sprite.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/cbackgroundimage.h"
#include "quillo_full/world/cphysicstask.h"
#include "support/own_process.h"
#include "vo/vo_levelrun.h"
#include "vo/vo_movingboxes.h"

namespace {

// What the plate of a level keeps clear of over the whole replay.
enum class EClearOf
{
    everything, // the ball and every other moving body
    ball,       // the ball only
    nothing     // no place keeps clear of the ball either
};

struct CLessonLevel
{
    int level;
    EClearOf clearOf;
    const char* why;
};

void PrintTo( const CLessonLevel& c, std::ostream* out )
{
    *out << "level" << c.level;
}

bool Overlap( const ceng::CRect<int>& a, const ceng::CRect<int>& b )
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class LevelLessonPath : public ::testing::TestWithParam<CLessonLevel>
{
};

TEST_P( LevelLessonPath, NothingThatMovesCrossesThePlate )
{
    const CLessonLevel& c = GetParam();
    if( c.clearOf == EClearOf::nothing )
        GTEST_SKIP() << c.why;
    if( testsupport::RanInOwnProcess() )
        return;
    char recording[ 64 ];
    std::snprintf( recording, sizeof( recording ), "data/recordings/level%02d.xml", c.level );
    VoLevelRunOptions options;
    options.replay = recording;
    options.frames = 3000;
    ceng::CRect<int> plate;
    bool found = false;
    long frames = 0;
    int crossings = 0;
    std::ostringstream first;
    options.afterFrame = [ & ]( long frame, const quillo::CPhysicsTask& level ) {
        frames = frame;
        if( !found )
        {
            const quillo::CBackgroundDrawingDataImage* lesson = level.GetBackgroundHandler()->GetImpl()->GetElementId( "lesson" );
            if( lesson == nullptr || lesson->GetFileSprite().Get() == nullptr )
                return;
            plate = lesson->GetFileSprite()->GetRect();
            found = true;
        }
        for( const VoMovingBox& box : VoMovingBoxes( level ) )
            if( ( box.ball || c.clearOf == EClearOf::everything ) && Overlap( box.rect, plate ) && crossings++ == 0 )
                first << "frame " << frame << ": the " << ( box.ball ? "ball" : "body" ) << " at " << box.rect;
    };
    EXPECT_EQ( VoRunLevel( options ), 0 ) << recording << " replays to its finish";
    ASSERT_TRUE( found ) << "the level shows its lesson";
    EXPECT_GT( frames, 100 );
    EXPECT_EQ( crossings, 0 ) << "the plate " << plate << " is crossed " << crossings << " times, first in "
                              << first.str();
}

// Every level with a lesson (the frame test's table names them all).
const CLessonLevel lesson_levels[] = {
    { 1, EClearOf::everything, "" },
    { 2, EClearOf::everything, "" },
    { 3, EClearOf::everything, "" },
    { 4, EClearOf::everything, "" },
    { 5, EClearOf::everything, "" },
    { 6, EClearOf::everything, "" },
    { 7, EClearOf::everything, "" },
    { 8, EClearOf::everything, "" },
    { 9, EClearOf::everything, "" },
    { 10, EClearOf::ball, "the dropped weight falls through the sky right of the ball's arc, which fills the rest" },
    { 12, EClearOf::everything, "" },
    { 13, EClearOf::everything, "" },
    { 19, EClearOf::everything, "" },
    { 21, EClearOf::nothing,
      "no place in the sky misses the ball: it rolls down the left half and is thrown over the right one" },
    { 22, EClearOf::everything, "" },
    { 23, EClearOf::everything, "" },
    { 24, EClearOf::everything, "" },
    { 31, EClearOf::everything, "" },
    { 32, EClearOf::everything, "" },
    { 36, EClearOf::everything, "" },
    { 37, EClearOf::nothing, "no place in the sky misses the ball's arc, the dropped weight and the caught ball's rise" },
    { 39, EClearOf::everything, "" },
    { 45, EClearOf::everything, "" },
};

INSTANTIATE_TEST_SUITE_P( GamesLevels, LevelLessonPath, ::testing::ValuesIn( lesson_levels ),
                          []( const ::testing::TestParamInfo<CLessonLevel>& info ) {
                              return "level" + std::to_string( info.param.level );
                          } );

} // namespace
