// The game's own level map on the headless device: a doodle on the map is painted in front
// of the map's backgrounds while it is drawn and once it is finished; a tap on a finished
// level the ball has no path to says so at the bottom of the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "mySDL/input_records.h"
#include "platform/frame_image.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/ui/levelmap/cquillolevelmap.h"
#include "quillo_full/ui/levelmap/cquillolevelmapimpl.h"
#include "quillo_full/ui/levelmap/clevelmapwidget.h"
#include "quillo_full/utils/cquillolevellist.h"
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

// Columns between x0 and x1 with ink within 3 pixels of the row y: the map's pen paints a
// rough, broken line about the stroke, so a single row would count its pixels by chance.
int InkOnRow( const CFrameImage& frame, int y, int x0, int x1 )
{
    int count = 0;
    for( int x = x0; x < x1; ++x )
    {
        bool inked = false;
        for( int dy = -3; dy <= 3 && !inked; ++dy )
            inked = Ink( frame.GetPixel( x, y + dy ) );
        count += inked ? 1 : 0;
    }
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

// White text in the band across the bottom of the screen where the map's notices stand.
int BottomLineText( const CFrameImage& frame )
{
    int count = 0;
    for( int y = 282; y < 312; ++y )
        for( int x = 0; x < 480; ++x )
        {
            const platform::CRgba p = frame.GetPixel( x, y );
            count += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
        }
    return count;
}

// The player's progress starts empty and is forgotten again at the end.
struct CFreshProgress
{
    CFreshProgress() { ceng::CSingleton<quillo::CQuilloLevelList>::Delete(); }
    ~CFreshProgress() { ceng::CSingleton<quillo::CQuilloLevelList>::Delete(); }
};

// Levels 41 and 48 finished from the level strip, none between them: the ball stands on 48,
// and a tap on 41 neither rolls the ball nor starts the level, so the map says why.
TEST_F( LevelMapFrame, ATapOnAFinishedLevelTheBallCannotReachSaysWhyOnTheBottomLine )
{
    CFreshProgress progress;
    quillo::CQuilloLevelList* list = quillo::CQuilloLevelList::GetSingletonPtr();
    for( int level = 0; level < list->GetNumberOfLevels(); ++level )
        if( list->GetLevelFile( level ) == "data/levels/level41.xml" || list->GetLevelFile( level ) == "data/levels/level48.xml" )
            list->SetLevelHasCompletedIfNever( level, true );
    map.FinishedLevel( "data/levels/level48.xml" );
    map.Show( false );
    CFrameImage frame = Run( 120 );
    Keep( frame, "map_no_path_before" );
    const int before = BottomLineText( frame );

    // Where level 41's button shows on the screen.
    quillo::CLevelMapWidget& widget = *map.GetImpl()->GetWidget();
    const quillo::CCheapWidget* button = nullptr;
    for( const auto& candidate : widget.GetCheapUi().GetWidgets() )
        if( widget.GetNodes()[ static_cast<size_t>( candidate->GetId() ) ].LevelFilename == "data/levels/level41.xml" )
            button = candidate.get();
    ASSERT_NE( button, nullptr );
    int sumX = 0, sumY = 0, hits = 0;
    for( int y = 0; y < 320; y += 2 )
        for( int x = 0; x < 480; x += 2 )
            if( button->IsMouseOver( quillo::CCamera::GetSingletonPtr()->ConvertMousePosition( ceng::CPoint<int>( x, y ) ) ) )
            {
                sumX += x;
                sumY += y;
                ++hits;
            }
    ASSERT_GT( hits, 0 ) << "level 41 shows on the screen";
    const int tapX = sumX / hits, tapY = sumY / hits;
    const int ballNode = map.GetImpl()->GetBallRoller()->GetCurrentNode();

    run.Run( { platform::MotionRecord( tapX, tapY ), platform::ButtonRecord( true, 1, tapX ),
               platform::ButtonRecord( false, 1, tapX ) },
             1 );
    frame = Run( 10 );
    Keep( frame, "map_no_path_after" );
    EXPECT_GT( BottomLineText( frame ), before + 150 ) << "a line of text across the bottom";
    ASSERT_NE( widget.GetNotice().Get(), nullptr );
    EXPECT_NE( widget.GetNotice()->GetFilename().find( "map_no_path_notice" ), std::string::npos );
    EXPECT_EQ( map.GetImpl()->GetBallRoller()->GetCurrentNode(), ballNode ) << "the ball stays";
    EXPECT_FALSE( widget.IsDying() ) << "no level starts";
    map.Hide();
}

} // namespace
