// The game's own level map on the headless device: a doodle on the map is painted in front
// of the map's backgrounds while it is drawn and once it is finished.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/frame_image.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/ui/levelmap/cquillolevelmap.h"
#include "quillo_full/ui/levelmap/cquillolevelmapimpl.h"
#include "support/fresh_options.h"
#include "support/headless_ui_run.h"
#include "support/temp_folder.h"

namespace {

using platform::CFrameImage;

// Saves the frame where QUILLO_TEST_FRAMES names a folder, for a look by eye.
void Keep( const CFrameImage& frame, const char* name )
{
    if( const char* folder = std::getenv( "QUILLO_TEST_FRAMES" ) )
        frame.SaveAsPng( std::string( folder ) + "/" + name + ".png" );
}

// The pen's magenta, over land or sea: nothing on the map shows it.
bool Ink( const platform::CRgba& pixel )
{
    return pixel.r > pixel.g + 60 && pixel.b > pixel.g + 60;
}

// Inked pixels on the row y between x0 and x1.
int InkOnRow( const CFrameImage& frame, int y, int x0, int x1 )
{
    int count = 0;
    for( int x = x0; x < x1; ++x )
        count += Ink( frame.GetPixel( x, y ) ) ? 1 : 0;
    return count;
}

class LevelMapFrame : public ::testing::Test
{
protected:
    LevelMapFrame() { quillo::CGlobalOptions::GetSingletonPtr()->gameplay->mapCanWeDrawOnZoomOut = true; }

    // passes frames of the map, each one map update and one pass of the tasks.
    CFrameImage Run( int passes )
    {
        CFrameImage frame( 1, 1 );
        for( int i = 0; i < passes; ++i )
        {
            map.Update();
            frame = run.Run( {}, 1 );
        }
        return frame;
    }

    testsupport::CFreshOptions options;
    testsupport::CScopedEnv noService{ "QUILLO_NO_SCORES", "1" };
    testsupport::CHeadlessUiRun run;
    quillo::CQuilloLevelMap map;
};

TEST_F( LevelMapFrame, AStrokeOnTheMapShowsInFrontOfTheMapsBackgrounds )
{
    map.Show( false );
    CFrameImage frame = Run( 120 );
    Keep( frame, "map_before_stroke" );
    const int y = 290;
    ASSERT_EQ( InkOnRow( frame, y, 0, 480 ), 0 ) << "nothing of the pen's colour before the stroke";

    quillo::CQuilloLevelMap::CQuilloLevelMapImpl& impl = *map.GetImpl();
    impl.SetDrawingColor( ceng::CColor<unsigned char>( 230, 30, 220, 255 ) );
    impl.MouseMove( 60, y );
    impl.MouseButtonDown( 1 );
    for( int x = 64; x <= 200; x += 4 )
        impl.MouseMove( x, y );
    frame = Run( 2 );
    Keep( frame, "map_live_stroke" );
    EXPECT_GT( InkOnRow( frame, y, 70, 190 ), 60 ) << "the live stroke lies in front of the backgrounds";

    impl.MouseButtonUp( 1 );
    frame = Run( 4 );
    Keep( frame, "map_finished_stroke" );
    EXPECT_GT( InkOnRow( frame, y, 70, 190 ), 60 ) << "so does the finished doodle";
    map.Hide();
}

} // namespace
