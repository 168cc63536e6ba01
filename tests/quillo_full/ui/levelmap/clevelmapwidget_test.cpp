/*
 * Tests CLevelMapWidget, the map of one island where graph nodes become buttons joined by drawn
 * paths and a ball rolls between levels. The LevelMapFixture supplies caches, a test clock, save
 * folders, camera zooms and debug flags, and Make builds a widget on island 2 from a graph,
 * setting the finished level first and then building buttons and connections over the same edges.
 * The cases cover button sprites by node state, previews, the opening camera, and whether paths
 * are open, denied or newly opened. They also cover the wobbly path generators, and what taps do:
 * rolling the ball or showing a locked or no-path notice that fades. Further cases cover how a
 * level's card follows hover, notices and a covering menu, and which island thumbnail wins.
 */
#include "quillo_full/ui/levelmap/clevelmapwidget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ceng/ui/desktopwidget.h"
#include "ceng/utils/random/random.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/ui/levelmap/cballroller.h"
#include "quillo_full/ui/levelmap/ccheapmousecontroller.h"
#include "quillo_full/ui/levelmap/ccheapui.h"
#include "quillo_full/ui/levelmap/graph_fixture.h"
#include "quillo_full/ui/levelmap/levelmap_fixture.h"
#include "quillo_full/ui/levelmap/mappaths.h"
#include "quillo_full/ui/menus/cownedwidget.h"

namespace {

using quillo::CLevelMapWidget;
typedef ceng::math::CVector2<float> Vec;
typedef ceng::CColor<unsigned char> Color;

bool EndsWith( const std::string& text, const std::string& tail )
{
    // False whenever the tail is longer than the text, before compare is called.
    return text.size() >= tail.size() && text.compare( text.size() - tail.size(), tail.size(), tail ) == 0;
}

// Squared distance of p from the line through a and b.
float LineDistance( const Vec& p, const Vec& a, const Vec& b )
{
    // Crossing the offset from a with the unit direction gives the perpendicular distance,
    // unsigned; for p = (0, 5) on a line along x it is 5.
    const Vec d = ( b - a ).Normalise();
    const Vec r = p - a;
    return std::fabs( r.x * d.y - r.y * d.x );
}

class LevelMapWidget : public testsupport::LevelMapFixture
{
protected:
    // The widget is released before the fixture's members are torn down.
    ~LevelMapWidget() override { widget.Reset( nullptr ); }

    // A widget on island 2 over the graph (see graph_fixture.h), the level just finished named.
    CLevelMapWidget& Make( const testsupport::CGraph& graph, const std::string& finished = "" )
    {
        widget.Reset( new CLevelMapWidget( ceng::ui::CDesktopWidget::GetSingletonPtr(), Caches() ) );
        // The finished level decides which paths count as newly opened.
        widget->SetFinishedLevel( finished );
        widget->SetIsland( 2 );
        widget->CreateButtons( graph.nodes, graph.edges );
        widget->CreateConnections( graph.edges );
        return *widget.Get();
    }

    // The button sprite file of node i, without its folder.
    std::string ButtonFile( int i )
    {
        for( const auto& button : widget->GetCheapUi().GetWidgets() )
            if( button->GetId() == i )
            {
                const std::string file = button->GetSprite()->GetFilename();
                // With no slash, rfind gives npos, npos + 1 wraps to 0 and the whole name is kept.
                return file.substr( file.rfind( '/' ) + 1 );
            }
        return "(no button)";
    }

    // The strokes of a path drawing in the colour.
    static int Strokes( const ceng::CSmartPtr<quillo::CQuilloDrawingDataCollection>& drawing, const Color& colour )
    {
        // Colours must match exactly, alpha included, so a stroke of one kind never counts as the
        // other.
        int count = 0;
        for( const auto& stroke : drawing->myDrawings )
            if( stroke->myColor == colour )
                ++count;
        return count;
    }

    quillo::COwnedWidget<CLevelMapWidget> widget;
};

// The stroke colours of an open path (access) and of a denied one, as the path tests count them.
const Color access( 65, 65, 65, 225 );
const Color deny( 125, 125, 125, 200 );

TEST_F( LevelMapWidget, EachNodeShowsTheButtonOfItsState )
{
    // 0 completed - 1 open - 2 two edges away; 3 landing, 4 sea; 5 touches only the sea node;
    // 6 lies on another island and gets no button.
    testsupport::CGraph graph = testsupport::Graph( "cuuLSuu", { { 0, 1 }, { 1, 2 }, { 0, 3 }, { 4, 5 }, { 0, 6 } } );
    // Moving node 6 to island 3 keeps it off this island-2 map, so it gets no button.
    graph.nodes[ 6 ].island_id = 3;
    Make( graph );
    const struct
    {
        int node;
        const char* file;
    } cases[] = {
        { 0, "map_select_empty.xml" },       { 1, "map_select_filled.xml" },
        { 2, "map_select_unreachable.xml" }, { 3, "map_select_seastuff.xml" },
        { 4, "map_select_seastuff.xml" },    { 5, "map_select_unreachable.xml" },
        { 6, "(no button)" },
    };
    for( const auto& c : cases )
        EXPECT_EQ( ButtonFile( c.node ), c.file ) << "node " << c.node;
    // Node 0 sits at x 0, and its button is centred on it, so the sprite's left edge is at -29.
    EXPECT_EQ( widget->GetCheapUi().GetWidgets()[ 0 ]->GetSprite()->GetRect().x, 0 - 29 ) << "centred on the node";
}

TEST_F( LevelMapWidget, OnlyANodeThatNamesALevelPreviewsItsPicture )
{
    // 0 completed and 1 open name levels; 2 (landing) and 3 (sea) name none; 4 is out of reach.
    testsupport::CGraph graph = testsupport::Graph( "cuLSu", { { 0, 1 }, { 0, 2 }, { 1, 3 } } );
    // Only nodes 0, 1 and 4 name levels; node 4 names one but is out of reach, so it gets no
    // preview either.
    for( int i : { 0, 1, 4 } )
        graph.nodes[ static_cast<size_t>( i ) ].LevelFilename = Level( i );
    Make( graph );
    const bool previews[] = { true, true, false, false, false };
    // previews is indexed by button id, which is the node index.
    for( const auto& button : widget->GetCheapUi().GetWidgets() )
        EXPECT_EQ( button->GetAltSprite().Get() != nullptr, previews[ button->GetId() ] ) << "node " << button->GetId();
}

TEST_F( LevelMapWidget, TheViewOpensAtTheIslandsZoomCentredOnTheBall )
{
    // One zoom per island, so the third entry, 0.5, is island 2's.
    Cameras( { 1.0f, 1.0f, 0.5f } );
    quillo::CCamera* view = quillo::CCamera::GetSingletonPtr();
    view->SetTransformScale( 1.0f ); // as a level leaves it
    testsupport::CGraph graph = testsupport::Graph( "cu", { { 0, 1 } } );
    Make( graph );
    ceng::CSmartPtr<quillo::CBallRoller> roller( new quillo::CBallRoller( graph.nodes, graph.edges ) );
    roller->SetWhereWeAre( 1 );
    widget->SetBallRoller( roller );
    widget->InitCamera();
    EXPECT_EQ( view->GetTransformScale(), 0.5f ) << "island 2's zoom from the first frame";
    const quillo::CMouseMoveCamera& camera = widget->GetCameraManager()->GetMouseMoveCamera();
    // The offset is what the mouse camera computes to centre (100, 0), the position of node 1
    // where the ball sits.
    EXPECT_EQ( view->GetTransformOffset(), camera.CenterCameraTo( Vec( 100.0f, 0.0f ) ) ) << "on the ball's node";
}

TEST_F( LevelMapWidget, PathsAreOpenDeniedOrNewByTheirEnds )
{
    const struct
    {
        const char* kinds;
        int island;  // of every node
        const char* finished;
        int open, denied, fresh;
        const char* why;
    } cases[] = {
        { "cu", 2, "", 1, 0, 0, "a completed end opens the path" },
        { "uu", 2, "", 0, 1, 0, "two uncompleted ends deny it" },
        { "Su", 2, "", 0, 1, 0, "a sea node opens nothing" },
        { "Lu", 1, "", 0, 1, 0, "the landing of island 1 opens nothing uncompleted" },
        { "Lc", 1, "", 1, 0, 0, "... but leads to a completed level" },
        { "cu", 2, "data/levels/l0.xml", 0, 1, 1, "just opened: grey now, the dark one drawn over it later" },
        { "cc", 2, "data/levels/l0.xml", 1, 0, 0, "a completed neighbour is no news" },
    };
    for( const auto& c : cases )
    {
        testsupport::CGraph graph = testsupport::Graph( c.kinds, { { 0, 1 } } );
        for( size_t i = 0; i < graph.nodes.size(); ++i )
        {
            graph.nodes[ i ].island_id = c.island;
            graph.nodes[ i ].LevelFilename = Level( static_cast<int>( i ) );
            // Nodes 300 apart, so every edge gets a path of real length.
            graph.nodes[ i ].GfxPosition = ceng::CPoint<int>( 300 * static_cast<int>( i ), 0 );
        }
        // Each case replaces the previous widget with one built for that case's island and
        // finished level.
        widget.Reset( new CLevelMapWidget( ceng::ui::CDesktopWidget::GetSingletonPtr(), Caches() ) );
        widget->SetFinishedLevel( c.finished );
        widget->SetIsland( c.island );
        widget->CreateButtons( graph.nodes, graph.edges );
        widget->CreateConnections( graph.edges );
        EXPECT_EQ( Strokes( widget->GetPathDrawing(), access ), c.open ) << c.why;
        EXPECT_EQ( Strokes( widget->GetPathDrawing(), deny ), c.denied ) << c.why;
        EXPECT_EQ( Strokes( widget->GetNewPathDrawing(), access ), c.fresh ) << c.why;
        ASSERT_NE( widget->GetPathSprite().Get(), nullptr ) << c.why;
        // The old paths are drawn into one sprite at half alpha, 128.
        EXPECT_EQ( widget->GetPathSprite()->GetAlpha(), 128 );
        EXPECT_EQ( widget->GetNewPathSprite().Get(), nullptr ) << "new paths wait for the widget's update";
    }
}

TEST_F( LevelMapWidget, ANewPathIsDrawnHalfASecondAfterTheWidgetCame )
{
    testsupport::CGraph graph = testsupport::Graph( "cu", { { 0, 1 } } );
    graph.nodes[ 0 ].LevelFilename = Level( 0 );
    graph.nodes[ 1 ].GfxPosition = ceng::CPoint<int>( 300, 0 );
    for( auto& node : graph.nodes )
        node.island_id = 2;
    Make( graph, Level( 0 ) );
    // Half a second is not enough: the new path appears only on the first update after 500 ms.
    clock.Advance( 500 );
    widget->Update();
    EXPECT_EQ( widget->GetNewPathSprite().Get(), nullptr ) << "not at 500 ms";
    clock.Advance( 1 );
    widget->Update();
    ASSERT_NE( widget->GetNewPathSprite().Get(), nullptr );
    // The new path sprite is drawn at z 58.
    EXPECT_EQ( widget->GetNewPathSprite()->GetZ(), 58 );
}

TEST( MapPaths, AWobblyLineStopsShortOfBothNodesStaysNearTheLineAndRepeatsWithItsSeed )
{
    const ceng::CPoint<int> a( 0, 0 );
    const ceng::CPoint<int> b( 300, 400 );
    // The same seed gives the same path point for point.
    ceng::LGMRandom::SetSeed( 12345 );
    const std::vector<Vec> first = quillo::GeneratePath( a, b );
    ceng::LGMRandom::SetSeed( 12345 );
    const std::vector<Vec> again = quillo::GeneratePath( a, b );
    ASSERT_EQ( first.size(), again.size() );
    for( size_t i = 0; i < first.size(); ++i )
        EXPECT_EQ( first[ i ], again[ i ] ) << i;

    // 500 units less 2 x 32.5: 435 units, a point every 2 units or so, start and end added.
    EXPECT_EQ( first.size(), 217u + 2u );
    EXPECT_NEAR( first.front().x, 19.5f, 1e-3f );
    EXPECT_NEAR( first.front().y, 26.0f, 1e-3f );
    EXPECT_NEAR( first.back().x, 280.5f, 1e-3f );
    EXPECT_NEAR( first.back().y, 374.0f, 1e-3f );
    for( const Vec& p : first )
        EXPECT_LT( LineDistance( p, Vec( 0, 0 ), Vec( 300, 400 ) ), 5.0f + 2.1f );

    ceng::LGMRandom::SetSeed( 999 );
    const std::vector<Vec> other = quillo::GeneratePath( a, b );
    EXPECT_NE( other[ 100 ], first[ 100 ] ) << "another seed, another wobble";
}

TEST( MapPaths, ALineShorterThanTwoUnitsIsItsStartAndEnd )
{
    // 66 long, less 32.5 at each end, leaves 1 unit, under one step, so only the start (32.5) and
    // the end (33.5) remain.
    const std::vector<Vec> path = quillo::GeneratePath( ceng::CPoint<int>( 0, 0 ), ceng::CPoint<int>( 66, 0 ) );
    ASSERT_EQ( path.size(), 2u );
    EXPECT_NEAR( path[ 0 ].x, 32.5f, 1e-3f );
    EXPECT_NEAR( path[ 1 ].x, 33.5f, 1e-3f );
    const std::vector<Vec> same = quillo::GeneratePath( ceng::CPoint<int>( 5, 5 ), ceng::CPoint<int>( 5, 5 ) );
    EXPECT_EQ( same.size(), 2u ) << "one node twice: no steps, no division by zero";
}

TEST( MapPaths, AThickPathScribblesToBothSidesWithinItsBand )
{
    ceng::LGMRandom::SetSeed( 777 );
    // A thick path along the x axis: every point stays within 25 of it, and more than 40 fall on
    // each side.
    const std::vector<Vec> band = quillo::GeneratePathThick( ceng::CPoint<int>( 0, 0 ), ceng::CPoint<int>( 400, 0 ) );
    ASSERT_GT( band.size(), 100u );
    int above = 0;
    int below = 0;
    for( const Vec& p : band )
    {
        EXPECT_LT( std::fabs( p.y ), 18.0f + 5.0f + 2.0f );
        ( p.y < 0.0f ? above : below ) += 1;
    }
    EXPECT_GT( above, 40 );
    EXPECT_GT( below, 40 );
}

TEST_F( LevelMapWidget, ATapOnAnInertNodeChangesNothing )
{
    testsupport::CGraph graph = testsupport::Graph( "cu", { { 0, 1 } } );
    // An inert node names a level, yet a tap on it must do nothing.
    graph.nodes[ 1 ].type = quillo::LevelMapEntity::type_inert;
    graph.nodes[ 1 ].LevelFilename = Level( 1 );
    Make( graph );
    ceng::CSmartPtr<quillo::CBallRoller> roller( new quillo::CBallRoller( graph.nodes, graph.edges ) );
    roller->SetWhereWeAre( 0 );
    widget->SetBallRoller( roller );
    widget->PrivateSignalCaller( 1 );
    // Node 7 does not exist, and a tap on it is ignored as well.
    widget->PrivateSignalCaller( 7 );
    EXPECT_EQ( widget->GetSelectedLevel(), "" );
    EXPECT_FALSE( roller->IsMoving() );
    EXPECT_FALSE( roller->GetEnter() );
}

TEST_F( LevelMapWidget, ATapOnALevelNotYetOpenSaysSoForAWhileAndTheBallStays )
{
    // 0 completed, 1 open next to it, 2 locked (next only to 1).
    testsupport::CGraph graph = testsupport::Graph( "cuu", { { 0, 1 }, { 1, 2 } } );
    Make( graph );
    ceng::CSmartPtr<quillo::CBallRoller> roller( new quillo::CBallRoller( graph.nodes, graph.edges ) );
    roller->SetWhereWeAre( 0 );
    widget->SetBallRoller( roller );

    // The tap on the ball's own level shows no notice; the enter flag is then cleared, so the
    // checks below see only what the next tap does.
    widget->PrivateSignalCaller( 0 );
    EXPECT_EQ( widget->GetNotice().Get(), nullptr ) << "the ball's own level: no notice";
    roller->SetEnter( false );

    // Node 2 lies next only to the open node 1, so it is locked: the ball stays and the locked
    // notice shows at full alpha.
    widget->PrivateSignalCaller( 2 );
    EXPECT_FALSE( roller->IsMoving() );
    EXPECT_FALSE( roller->GetEnter() );
    const ceng::CSmartPtr<ceng::CSprite>& notice = widget->GetNotice();
    ASSERT_NE( notice.Get(), nullptr );
    EXPECT_TRUE( EndsWith( notice->GetFilename(), "/map_locked_notice.xml" ) ) << notice->GetFilename();
    EXPECT_EQ( notice->GetAlpha(), 255 );

    // Read at the widget's steps (16 ms of animation each, at least 17 ms apart): whole
    // until 1.7 s, gone by 2.7 s.
    const auto alphaAt = [ this, &notice ]( unsigned int ms ) {
        // Steps of 17 ms until the widget's own time reaches ms, so the alpha is read as the game
        // would see it.
        while( widget->GetTime() < ms )
        {
            clock.Advance( 17 );
            widget->Update();
        }
        return static_cast<int>( notice->GetAlpha() );
    };
    EXPECT_EQ( alphaAt( 1700 ), 255 );
    EXPECT_LT( alphaAt( 2100 ), 255 );
    EXPECT_EQ( alphaAt( 2700 ), 0 );

    // Another tap brings it back whole.
    widget->PrivateSignalCaller( 2 );
    EXPECT_EQ( notice->GetAlpha(), 255 );
}

// Taps on the nodes of a chain the ball cannot walk all of, the ball on node 0: completed (c)
// and not (u) along 0 - 1 - 2 - 3 - 4 - 5.
TEST_F( LevelMapWidget, ATapOnAnOpenLevelTheBallCannotReachSaysThatNoPathLeadsThere )
{
    struct CCase
    {
        int tapped;
        bool rolls;
        const char* notice; // the notice's file, or "" for none
        const char* why;
    };
    // Node 1 is next to the ball and rolls it; nodes 2, 3 and 4 touch the completed node 3, which
    // the ball cannot reach across the open 1 and 2, so they get the no-path notice; node 5
    // touches no completed node, so it is locked.
    const CCase cases[] = {
        { 1, true, "", "open next to the ball's level: the ball rolls there" },
        { 2, false, "/map_no_path_notice.xml", "open next to a completed level the ball cannot reach" },
        { 3, false, "/map_no_path_notice.xml", "completed, no completed levels between" },
        { 4, false, "/map_no_path_notice.xml", "open next to that completed level" },
        { 5, false, "/map_locked_notice.xml", "next to no completed level" },
    };
    for( const CCase& c : cases )
    {
        // Labels any failure below with the case's reason.
        SCOPED_TRACE( c.why );
        const testsupport::CGraph graph = testsupport::Graph( "cuucuu", { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 5 } } );
        Make( graph );
        ceng::CSmartPtr<quillo::CBallRoller> roller( new quillo::CBallRoller( graph.nodes, graph.edges ) );
        roller->SetWhereWeAre( 0 );
        widget->SetBallRoller( roller );
        widget->PrivateSignalCaller( c.tapped );
        EXPECT_EQ( roller->IsMoving(), c.rolls );
        EXPECT_EQ( roller->GetEnter(), c.rolls ) << "an uncompleted level is entered as the ball sets off";
        const ceng::CSmartPtr<ceng::CSprite>& notice = widget->GetNotice();
        // An empty notice name means the tap must show no notice.
        if( *c.notice == '\0' )
            EXPECT_EQ( notice.Get(), nullptr );
        else
        {
            ASSERT_NE( notice.Get(), nullptr );
            EXPECT_TRUE( EndsWith( notice->GetFilename(), c.notice ) ) << notice->GetFilename();
            EXPECT_EQ( notice->GetAlpha(), 255 );
        }
    }
}

// A finger that taps a level and rests there keeps the level hovered: its card (the level's
// picture on a plate) must not outstay the notice that says the level cannot be reached, nor
// show through a menu laid over the map.
TEST_F( LevelMapWidget, ATappedLevelsCardGoesWithItsNoticeAndUnderAMenu )
{
    testsupport::CGraph graph = testsupport::Graph( "cuucuu", { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 5 } } );
    for( size_t i = 0; i < graph.nodes.size(); ++i )
        graph.nodes[ i ].LevelFilename = Level( static_cast<int>( i ) );
    Make( graph );
    ceng::CSmartPtr<quillo::CBallRoller> roller( new quillo::CBallRoller( graph.nodes, graph.edges ) );
    roller->SetWhereWeAre( 0 );
    widget->SetBallRoller( roller );
    quillo::CCheapUi& ui = widget->GetCheapUi();
    // Node positions in the map coordinates the cheap UI is fed.
    const auto at = [&graph]( int node ) {
        return Vec( static_cast<float>( graph.nodes[ node ].GfxPosition.x ), static_cast<float>( graph.nodes[ node ].GfxPosition.y ) );
    };
    // A button shows its card exactly while it is hovered (CCheapWidget::SetMouseOver).
    const auto cardShown = [&ui]( int node ) {
        // Only buttons with an alt sprite have a card to show.
        for( const auto& button : ui.GetWidgets() )
            if( button->GetId() == node && button->GetAltSprite().Get() != nullptr )
                return button->IsMouseOverState();
        return false;
    };
    const auto stepTo = [this]( unsigned int ms ) {
        while( widget->GetTime() < ms )
        {
            clock.Advance( 17 );
            widget->Update();
        }
    };

    // Node 3 is completed, but the ball cannot get there: the notice says so.
    ui.MouseMoved( at( 3 ) );
    ui.MouseDown();
    ui.MouseUp();
    const ceng::CSmartPtr<ceng::CSprite> notice = widget->GetNotice();
    ASSERT_NE( notice.Get(), nullptr );
    EXPECT_TRUE( cardShown( 3 ) ) << "the tapped level's card shows with its notice";
    // gone records the widget time of the pass in which the notice reached alpha 0; the loop stops
    // by 4000 ms in any case.
    unsigned int gone = 0;
    while( notice->GetAlpha() > 0 && widget->GetTime() < 4000 )
    {
        EXPECT_TRUE( cardShown( 3 ) ) << "while the notice shows, at " << widget->GetTime() << " ms";
        clock.Advance( 17 );
        widget->Update();
        gone = widget->GetTime();
    }
    ASSERT_EQ( notice->GetAlpha(), 0 ) << "the notice fades out";
    EXPECT_FALSE( cardShown( 3 ) ) << "the card is gone in the pass the notice is, at " << gone << " ms";
    // Half a second later the card is still hidden, though the resting finger keeps the button
    // under it.
    stepTo( gone + 500 );
    EXPECT_FALSE( cardShown( 3 ) ) << "and stays gone under the finger resting there";
    // A one-pixel move makes the UI test the position again and hover the button anew.
    ui.MouseMoved( at( 3 ) + Vec( 1.0f, 0.0f ) );
    EXPECT_TRUE( cardShown( 3 ) ) << "a finger that moves shows it again";

    // A menu over the map takes a hovered card down at once and keeps the buttons from the
    // finger until it goes.
    widget->SetCovered( true );
    EXPECT_FALSE( cardShown( 3 ) ) << "the card does not show under the menu";
    EXPECT_EQ( ui.GetHovered(), nullptr );
    ASSERT_NE( widget->GetMouseController(), nullptr );
    EXPECT_FALSE( widget->GetMouseController()->IsEnabled() ) << "no finger reaches the buttons under the menu";
    // Ending a doodle re-enables the controller in uncovered use, but not while a menu covers the
    // map.
    widget->WeAreCurrentlyDrawing( false );
    EXPECT_FALSE( widget->GetMouseController()->IsEnabled() ) << "the end of a doodle does not uncover the map";
    widget->SetCovered( false );
    EXPECT_TRUE( widget->GetMouseController()->IsEnabled() );
}

TEST_F( LevelMapWidget, ANoticeTakesThePlaceOfTheOtherOne )
{
    const testsupport::CGraph graph = testsupport::Graph( "cuucuu", { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 5 } } );
    Make( graph );
    ceng::CSmartPtr<quillo::CBallRoller> roller( new quillo::CBallRoller( graph.nodes, graph.edges ) );
    roller->SetWhereWeAre( 0 );
    widget->SetBallRoller( roller );
    // Node 5 shows the locked notice, then a tap on node 3 replaces it with the no-path notice.
    widget->PrivateSignalCaller( 5 );
    const ceng::CSmartPtr<ceng::CSprite> locked = widget->GetNotice();
    ASSERT_NE( locked.Get(), nullptr );
    widget->PrivateSignalCaller( 3 );
    const ceng::CSmartPtr<ceng::CSprite> noPath = widget->GetNotice();
    ASSERT_NE( noPath.Get(), nullptr );
    EXPECT_TRUE( EndsWith( noPath->GetFilename(), "/map_no_path_notice.xml" ) ) << noPath->GetFilename();
    clock.Advance( 17 );
    // One update clears the first notice and leaves the second whole.
    widget->Update();
    EXPECT_EQ( locked->GetAlpha(), 0 ) << "the first notice is gone";
    EXPECT_EQ( noPath->GetAlpha(), 255 ) << "the second shows whole";
}

} // namespace

namespace {

TEST_F( LevelMapWidget, APictureMadeInTheGameIsShownBeforeTheBundlesOne )
{
    testsupport::CGraph graph = testsupport::Graph( "cc", { { 0, 1 } } );
    graph.nodes[ 0 ].LevelFilename = Level( 0 );
    graph.nodes[ 1 ].LevelFilename = Level( 1 );
    // The path of a thumbnail the game made, in the save folder.
    const std::string made = folders.Saved( "cache/l0_small_thumb.png" ).string();
    folders.WriteSaved( "cache/l0_small_thumb.png", "made in the game" );
    // The file is written and its image registered under the same path, so the widget can load it.
    bed.factory.AddImage( made, 256, 192, testsupport::CMemorySurface::Color( 9, 9, 9, 255 ) );
    Debug().mapDeveloperMode = true;
    Make( graph );
    ASSERT_GE( widget->GetIslandBackgrounds().size(), 2u );
    // Node 0's background is the game-made picture, while node 1, with none saved, falls back to
    // the bundle's thumbnail.
    EXPECT_EQ( widget->GetIslandBackgrounds()[ 0 ]->GetFilename(), made );
    EXPECT_TRUE( EndsWith( widget->GetIslandBackgrounds()[ 1 ]->GetFilename(), "cache/l1_small_thumb.png" ) )
        << "the bundle's picture when the player has none: " << widget->GetIslandBackgrounds()[ 1 ]->GetFilename();
}

} // namespace
