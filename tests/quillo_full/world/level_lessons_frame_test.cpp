// The game's levels with a lesson, each loaded and drawn on the headless device: the lesson's
// plate fills its text's rectangle, holds its whole text with room at both ends, and stands
// over open sky, with nothing of the level (ground, walls, pieces, the ball) under it where
// the level starts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "ceng/gfx/sprites/screen_frame.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/utils/random/random.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/cbackgroundimage.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/physics/cphysicsworld.h"
#include "support/fake_clock.h"

namespace {

using platform::CFrameImage;

// Pixels between the plate's ends and its text's first and last ink, at the least.
const int margin_px = 8;

// The lesson's white text on its dark plate.
bool Ink( const platform::CRgba& p )
{
    return p.r > 200 && p.g > 200 && p.b > 200;
}

// The first and the last column inside the plate's light rim (rect less 3 pixels all round)
// that hold ink ({ -1, -1 } for none).
std::pair<int, int> InkColumns( const CFrameImage& frame, const ceng::CRect<int>& rect )
{
    const int rim = 3;
    std::pair<int, int> columns( -1, -1 );
    for( int x = rect.x + rim; x < rect.x + rect.w - rim; ++x )
        for( int y = rect.y + rim; y < rect.y + rect.h - rim; ++y )
            if( Ink( frame.GetPixel( x, y ) ) )
            {
                if( columns.first < 0 )
                    columns.first = x;
                columns.second = x;
                break;
            }
    return columns;
}

// True when the two frames show about the same colour at (x, y).
bool Same( const CFrameImage& a, const CFrameImage& b, int x, int y )
{
    const platform::CRgba p = a.GetPixel( x, y );
    const platform::CRgba q = b.GetPixel( x, y );
    return std::abs( p.r - q.r ) + std::abs( p.g - q.g ) + std::abs( p.b - q.b ) <= 12;
}

// The screen pixels of rect (every other one) that lie inside a shape of a body of world.
std::vector<std::pair<int, int> > Covered( b2World& world, const ceng::CRect<int>& rect )
{
    std::vector<std::pair<int, int> > covered;
    const quillo::CCamera& camera = *quillo::CCamera::GetSingletonPtr();
    for( int y = rect.y; y < rect.y + rect.h; y += 2 )
        for( int x = rect.x; x < rect.x + rect.w; x += 2 )
        {
            const ceng::math::CVector2<float> m = camera.ConvertScreenToPhysics( ceng::CPoint<int>( x, y ) );
            bool hit = false;
            for( b2Body* body = world.GetBodyList(); body != nullptr && !hit; body = body->GetNext() )
                for( b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr && !hit; fixture = fixture->GetNext() )
                    hit = fixture->TestPoint( b2Vec2( m.x, m.y ) );
            if( hit )
                covered.emplace_back( x, y );
        }
    return covered;
}

class LevelLessonFrame : public ::testing::TestWithParam<int>
{
protected:
    LevelLessonFrame()
    {
        ceng::Random( 0, 1 );
        ceng::LGMRandom::SetSeed( 7 );
    }

    testsupport::CFakeClock clock{ 1000 };
    testsupport::CScreenFrame screen;
};

TEST_P( LevelLessonFrame, ThePlateHoldsItsTextWithAMarginOverSky )
{
    char file[ 64 ];
    std::snprintf( file, sizeof( file ), "data/levels/level%02d.xml", GetParam() );
    quillo::CPhysicsTask task;
    ASSERT_TRUE( task.LoadFromFile( file, false ) ) << file;
    task.Update( 0.0f );
    quillo::CBackgroundDrawingDataImage* lesson = task.GetBackgroundHandler()->GetImpl()->GetElementId( "lesson" );
    ASSERT_NE( lesson, nullptr ) << file << " has a lesson";
    ASSERT_NE( lesson->GetFileSprite().Get(), nullptr );
    const ceng::CRect<int> plate = lesson->GetFileSprite()->GetRect();
    ceng::CScreenLayer::GetSingletonPtr()->SetDrawAll();
    const CFrameImage frame = screen.Draw();

    // The plate covers the whole rectangle of its text and no more: 2 pixels in from the
    // middle of each edge the lesson changes the frame, 2 pixels out it does not.
    lesson->GetFileSprite()->SetAlpha( 0 );
    ceng::CScreenLayer::GetSingletonPtr()->SetDrawAll();
    const CFrameImage without = screen.Draw();
    const int midX = plate.x + plate.w / 2, midY = plate.y + plate.h / 2;
    const struct
    {
        int x, y;
        const char* where;
    } edges[] = { { midX, plate.y, "top" }, { midX, plate.y + plate.h - 1, "bottom" }, { plate.x, midY, "left" },
                  { plate.x + plate.w - 1, midY, "right" } };
    for( const auto& edge : edges )
    {
        const int dx = edge.x == plate.x ? 1 : edge.x == plate.x + plate.w - 1 ? -1 : 0;
        const int dy = edge.y == plate.y ? 1 : edge.y == plate.y + plate.h - 1 ? -1 : 0;
        EXPECT_FALSE( Same( frame, without, edge.x + 2 * dx, edge.y + 2 * dy ) ) << "the plate at its " << edge.where;
        const int outX = edge.x - 2 * dx, outY = edge.y - 2 * dy;
        if( outX >= 0 && outX < 480 && outY >= 0 && outY < 320 )
        {
            EXPECT_TRUE( Same( frame, without, outX, outY ) ) << "nothing of the plate past its " << edge.where;
        }
    }

    const std::pair<int, int> ink = InkColumns( frame, plate );
    ASSERT_GE( ink.first, 0 ) << "the text shows on the plate " << plate.x << ", " << plate.y;
    EXPECT_GE( ink.first - plate.x, margin_px ) << "room before the text";
    EXPECT_GE( plate.x + plate.w - 1 - ink.second, margin_px ) << "room after the text";

    const std::vector<std::pair<int, int> > covered = Covered( *task.GetImpl()->GetWorld()->GetB2World(), plate );
    EXPECT_TRUE( covered.empty() ) << covered.size() << " pixels of the plate " << plate.x << ", " << plate.y << ", "
                                   << plate.w << " x " << plate.h << " lie over the level, the first at "
                                   << ( covered.empty() ? 0 : covered[ 0 ].first ) << ", "
                                   << ( covered.empty() ? 0 : covered[ 0 ].second );
}

// Every level of the game that teaches something on a plate.
const std::vector<int> lesson_levels = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 19, 21, 22, 23, 24, 31, 32, 36, 37, 39, 45 };

INSTANTIATE_TEST_SUITE_P( GamesLevels, LevelLessonFrame, ::testing::ValuesIn( lesson_levels ),
                          []( const ::testing::TestParamInfo<int>& info ) {
                              return "level" + std::to_string( info.param );
                          } );

// The table above names every lesson the game has, so a level that gains one is checked too.
TEST( LevelLessons, TheTableNamesEveryLevelWithALesson )
{
    const std::filesystem::path gfx = std::filesystem::path( __FILE__ ).parent_path() / "../../../bundle/data/gfx";
    std::set<int> found;
    for( const auto& entry : std::filesystem::directory_iterator( gfx ) )
    {
        int level = 0;
        if( std::sscanf( entry.path().filename().string().c_str(), "lesson_level%d.xml", &level ) == 1 )
            found.insert( level );
    }
    EXPECT_EQ( found, std::set<int>( lesson_levels.begin(), lesson_levels.end() ) );
}

} // namespace
