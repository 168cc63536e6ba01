/*
 * Checks the level map's top object against the fixture's levels and fake clock. Each test lays
 * out nodes and then builds a new map with Show: it sets the recording callback, reports the
 * finished level and shows the map. Time is then driven with RunFor or RunUntil, where each step
 * moves the clock 17 ms and then makes one Update. Assertions reach the implementation through
 * Impl, Widget and Ball, and they read what was handed on from callback.levels. The destructor
 * drops the map before it puts the UI camera back to fixed.
 */
#include "quillo_full/ui/levelmap/cquillolevelmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ceng/inputdevice/mouse.h"
#include "ceng/ui/uiconfig.h"
#include "quillo_full/drawing/cmousecursor.h"
#include "quillo_full/ui/cblackfader.h"
#include "quillo_full/ui/levelmap/ccheapui.h"
#include "quillo_full/ui/levelmap/cquillolevelmapimpl.h"
#include "quillo_full/ui/levelmap/levelmap_fixture.h"
#include "quillo_full/world/collectable.h"

namespace {

using quillo::CQuilloLevelMap;

class LevelMap : public testsupport::LevelMapFixture
{
protected:
    ~LevelMap() override
    {
        // The map goes first, so the restored camera setting is the last thing done.
        map.reset();
        // A map made in map-editing mode frees the UI camera for good.
        ceng::ui::config::SetIsFixedCamera( true );
    }

    // A map (new caches) told that level was finished, shown.
    void Show( const std::string& level, bool justFinished )
    {
        // The old map is destroyed before the new one is built. A single reset(new ...) constructs
        // the new map first and only then deletes the old one. That old map's teardown could clear
        // the Collectable global listener the new map had just taken, since the first test shows
        // the listener follows the map's lifetime.
        map.reset();
        map.reset( new CQuilloLevelMap );
        map->SetLevelCallback( &callback );
        // FinishedLevel comes before Show, so the map opens on that level's node and island. An
        // empty name opens on the first level of the list, and a name matching no node leaves no
        // ball.
        map->FinishedLevel( level );
        map->Show( justFinished );
    }

    CQuilloLevelMap::CQuilloLevelMapImpl& Impl() { return *map->GetImpl(); }
    quillo::CLevelMapWidget& Widget() { return *Impl().GetWidget(); }
    // The roller is null when no node matches the finished level, so Ball must not be called in
    // that case.
    quillo::CBallRoller& Ball() { return *Impl().GetBallRoller().Get(); }

    // Updates every 17 ms for ms.
    void RunFor( unsigned int ms )
    {
        // Steps start at 0 and run while below ms, so the total rounds up to a whole step. For
        // example, RunFor(1700) makes 100 updates, exactly 1700 ms, but RunFor(100) makes six
        // updates, 102 ms.
        for( unsigned int t = 0; t < ms; t += 17 )
        {
            clock.Advance( 17 );
            map->Update();
        }
    }

    // Updates until done() or ms have passed; true when done.
    template <class Done>
    bool RunUntil( Done done, unsigned int ms = 20000 )
    {
        // done is tested before each step and once more after the last step. A condition that
        // already holds costs no update, and one met by the final step still counts.
        for( unsigned int t = 0; t < ms; t += 17 )
        {
            if( done() )
                return true;
            clock.Advance( 17 );
            map->Update();
        }
        return done();
    }

    // Records every level the map hands over, so a test can count the handovers as well as name
    // them.
    testsupport::CRecordingCallback callback{ clock };
    // Empty until Show or a test builds a map.
    std::unique_ptr<CQuilloLevelMap> map;
};

// With no finished level, the map opens on node 0 of a three-node line, on island 1, with one
// button per node. The map is the global collectable listener only while it lives.
TEST_F( LevelMap, WithoutAFinishedLevelItOpensOnTheFirstLevelOfTheList )
{
    Map( "cuu", testsupport::Line( 3 ) );
    Show( "", false );
    EXPECT_EQ( Impl().GetLevelName(), Level( 0 ) );
    EXPECT_EQ( Ball().GetCurrentNode(), 0 );
    EXPECT_EQ( Widget().GetIsland(), 1 );
    EXPECT_EQ( Widget().GetCheapUi().GetWidgets().size(), 3u );
    EXPECT_EQ( quillo::Collectable::mGlobalListener, map.get() );
    map.reset();
    EXPECT_EQ( quillo::Collectable::mGlobalListener, nullptr );
}

// A finished level that names no node gives no ball roller, and the widget stays on island 0.
TEST_F( LevelMap, ALevelMatchingNoNodeLeavesTheMapWithoutABallOnIslandZero )
{
    Map( "cu", testsupport::Line( 2 ) );
    Show( "data/levels/elsewhere.xml", false );
    EXPECT_EQ( Impl().GetBallRoller().Get(), nullptr );
    EXPECT_EQ( Widget().GetIsland(), 0 );
}

// The tap only marks the node, and the fade starts in the next Update. The level goes to the
// callback in the first update more than 1400 ms after that, here at 1401 ms. Three more seconds
// of updates must not send it again.
TEST_F( LevelMap, ATapOnTheBallsNodeFadesOutAndHandsTheLevelOverOnceJustAfter1400Ms )
{
    Map( "cu", testsupport::Line( 2 ) );
    Show( Level( 1 ), false );
    Widget().PrivateSignalCaller( 1 );
    EXPECT_FALSE( Widget().IsDying() );
    clock.Advance( 17 );
    map->Update();
    ASSERT_TRUE( Widget().IsDying() ) << "the fade starts in the next update";
    EXPECT_NE( quillo::GetFadeSprite(), nullptr ) << "the screen fades to black";

    clock.Advance( 1400 );
    map->Update();
    EXPECT_TRUE( callback.levels.empty() ) << "not at 1400 ms";
    clock.Advance( 1 );
    map->Update();
    ASSERT_EQ( callback.levels, std::vector<std::string>{ Level( 1 ) } );
    RunFor( 3000 );
    EXPECT_EQ( callback.levels.size(), 1u ) << "exactly once";
}

// All three nodes are completed, so a tap two edges away rolls the ball with Enter unset. The fade
// waits until the ball is within 3.5 units of node 2, and only then is level 2 handed over.
TEST_F( LevelMap, ACompletedNodeTwoEdgesAwayIsEnteredWhenTheBallArrives )
{
    Map( "ccc", testsupport::Line( 3 ) );
    Show( Level( 0 ), false );
    Widget().PrivateSignalCaller( 2 );
    EXPECT_TRUE( Ball().IsMoving() );
    EXPECT_FALSE( Ball().GetEnter() ) << "a completed target is entered on arrival";
    ASSERT_TRUE( RunUntil( [this] { return Widget().IsDying(); } ) );
    EXPECT_EQ( Ball().GetCurrentNode(), 2 );
    EXPECT_LT( ( Ball().GetPosition() - quillo::CBallRoller::Vec( 500.0f, 300.0f ) ).Length(), 3.5f )
        << "the fade starts only once the ball is there";
    ASSERT_TRUE( RunUntil( [this] { return !callback.levels.empty(); } ) );
    EXPECT_EQ( callback.levels, std::vector<std::string>{ Level( 2 ) } );
}

// In "cuu" node 2 has no completed neighbour, so a tap on it neither moves the ball nor sets
// Enter. Node 1 is uncompleted but next to completed node 0, so the ball rolls there with Enter
// set.
TEST_F( LevelMap, AnUncompletedTargetIsEnteredAtOnceAndNoPathMovesNothing )
{
    Map( "cuu", testsupport::Line( 3 ) );
    Show( Level( 0 ), false );
    Widget().PrivateSignalCaller( 2 );
    EXPECT_FALSE( Ball().IsMoving() ) << "node 2 has no completed neighbour: no path";
    EXPECT_FALSE( Ball().GetEnter() );
    Widget().PrivateSignalCaller( 1 );
    EXPECT_TRUE( Ball().IsMoving() );
    EXPECT_TRUE( Ball().GetEnter() );
}

TEST_F( LevelMap, InMapEditingModeNothingIsEverEntered )
{
    // Map-editing mode shows island -1, meaning every island at once, and a tap there never starts
    // a fade or a handover.
    Debug().mapDeveloperMode = true;
    Map( "cu", testsupport::Line( 2 ) );
    Show( Level( 0 ), false );
    EXPECT_EQ( Widget().GetIsland(), -1 ) << "every island at once";
    Widget().PrivateSignalCaller( 0 );
    RunFor( 3000 );
    EXPECT_FALSE( Widget().IsDying() );
    EXPECT_TRUE( callback.levels.empty() );
}

// The islands open at 0 and 3 stars, and the player has exactly 3. Finishing a level opens the sea
// map straight away, with the second island's lock animating and no big star. After 1700 ms the
// island view is still hidden, and the next 102 ms bring it back with the ball where it was.
TEST_F( LevelMap, AtAnExactStarThresholdTheIslandOpensOnTheSeaMapAndTheMapReturns )
{
    Islands( { 0, 3 } );
    Map( "cu", testsupport::Line( 2 ) );
    Stars( 3 );
    Show( Level( 0 ), true );
    quillo::CIslandSelector& sea = *Impl().GetIslandSelector();
    EXPECT_FALSE( sea.IsHidden() ) << "the sea map at once";
    EXPECT_TRUE( sea.IsLockAnimation() );
    EXPECT_TRUE( sea.GetIslandButtons()[ 1 ].opening ) << "island 2's lock opens";
    EXPECT_TRUE( Widget().IsHidden() );
    EXPECT_EQ( Impl().GetBigStar().Get(), nullptr ) << "no big star this time";

    RunFor( 1700 );
    EXPECT_TRUE( Widget().IsHidden() );
    RunFor( 100 );
    EXPECT_FALSE( Widget().IsHidden() ) << "back on the island after 1750 ms";
    EXPECT_TRUE( sea.IsHidden() );
    EXPECT_FALSE( sea.IsLockAnimation() );
    EXPECT_EQ( Widget().GetIsland(), 1 );
    EXPECT_EQ( Ball().GetCurrentNode(), 0 ) << "the ball stays where it was";
    EXPECT_TRUE( callback.levels.empty() );
}

// At 2 stars no threshold is reached, so the sea map stays hidden and the big star plays. 95
// updates, 1615 ms in all, leave its alpha at 0.
TEST_F( LevelMap, WithoutAThresholdAFinishedLevelPlaysTheBigStar )
{
    Islands( { 0, 3 } );
    Map( "cu", testsupport::Line( 2 ) );
    Stars( 2 );
    Show( Level( 0 ), true );
    EXPECT_TRUE( Impl().GetIslandSelector()->IsHidden() );
    ASSERT_NE( Impl().GetBigStar().Get(), nullptr );
    RunFor( 1600 );
    EXPECT_EQ( Impl().GetBigStar()->GetAlpha(), 0 );
}

TEST_F( LevelMap, ANewStarIsCountedAndAnOldOneOnlyFloatsAway )
{
    Map( "cu", testsupport::Line( 2 ) );
    // This map is never shown: SetCurrentLevel alone names the level that CollectableKilled
    // credits.
    map.reset( new CQuilloLevelMap );
    map->SetCurrentLevel( Level( 1 ) );
    quillo::CStarManager& stars = ceng::CSingleton<quillo::CQuilloLevelList>::GetSingletonPtr()->stars;
    const int before = stars.GetStarCount();
    map->CollectableKilled( 0, ceng::math::CVector2<float>( 100.0f, 100.0f ) );
    EXPECT_TRUE( stars.IsCollected( Level( 1 ), 0 ) );
    EXPECT_EQ( stars.GetStarCount(), before + 1 );
    EXPECT_TRUE( map->IsSmallDisplayOpen() );
    // Collectable 0 of level 1 is already collected, so the star count stays at before + 1.
    map->CollectableKilled( 0, ceng::math::CVector2<float>( 100.0f, 100.0f ) );
    EXPECT_EQ( stars.GetStarCount(), before + 1 ) << "the old star is not counted again";
}

TEST_F( LevelMap, APressOnANodeButtonNeverStartsADoodle )
{
    // Drawing on the zoomed-out map must be allowed, or neither press could start a doodle.
    quillo::CGlobalOptions::GetSingletonPtr()->gameplay->mapCanWeDrawOnZoomOut = true;
    Map( "cu", testsupport::Line( 2 ) );
    Show( Level( 0 ), false );
    // The camera shows map units as screen pixels: node 0 sits at (200, 300).
    quillo::CCamera::GetSingletonPtr()->SetTransformOffset( ceng::math::CVector2<float>( 240.0f, 160.0f ) );
    Impl().MouseMove( 200, 300 );
    // A press on node 0's button keeps the mouse controller enabled and leaves at most one drawing
    // sprite.
    Impl().MouseButtonDown( 1 );
    EXPECT_TRUE( Widget().GetMouseController()->IsEnabled() ) << "no doodle: the buttons stay live";
    Impl().MouseButtonUp( 1 );
    EXPECT_TRUE( Widget().GetIslandDrawingSprites().size() <= 1u );

    Impl().MouseMove( 600, 100 );
    // A press on open map starts a doodle, which disables the buttons until the button is
    // released.
    Impl().MouseButtonDown( 1 );
    EXPECT_FALSE( Widget().GetMouseController()->IsEnabled() ) << "a doodle holds the buttons back";
    Impl().MouseMove( 640, 120 );
    Impl().MouseButtonUp( 1 );
    EXPECT_TRUE( Widget().GetMouseController()->IsEnabled() );
}

// The level task lays its menus over the map (SetMouseDrawingEnabled false while one is
// open): a level's card hovered as it opens goes, and no finger under it brings one back.
TEST_F( LevelMap, NoLevelsCardShowsUnderAMenu )
{
    Map( "cu", testsupport::Line( 2 ) );
    Show( Level( 0 ), false );
    // The finger in map units, wherever the map's camera goes: node 0 sits at (200, 300).
    Widget().GetMouseController()->SetConvertThroughCamera( false );
    ceng::CMouse* mouse = ceng::CMouse::GetSingletonPtr();
    // Node 0's button; it shows its card exactly while hovered (CCheapWidget::SetMouseOver).
    const auto button = [this]() -> const quillo::CCheapWidget* {
        for( const auto& b : Widget().GetCheapUi().GetWidgets() )
            if( b->GetId() == 0 )
                return b.get();
        return nullptr;
    };
    ASSERT_NE( button(), nullptr );
    ASSERT_NE( button()->GetAltSprite().Get(), nullptr ) << "a completed level has a card";
    // The card shows exactly while the button is in its mouse-over state.
    const auto cardShown = [&button]() { return button()->IsMouseOverState(); };
    mouse->MouseMove( 200, 300 );
    // Two updates of 17 ms let the widgets see the hover.
    RunFor( 34 );
    ASSERT_TRUE( cardShown() ) << "the hovered level shows its card";

    // Closing drawing, as a menu does, must drop a card that is already shown, not only stop new
    // ones.
    map->SetMouseDrawingEnabled( false );
    EXPECT_FALSE( cardShown() ) << "gone as the menu opens";
    // The finger moves to a new position under the menu, so a card here could only come from this
    // move or this tap.
    mouse->MouseMove( 201, 300 );
    mouse->MouseButtonDown( 1 );
    mouse->MouseButtonUp( 1 );
    RunFor( 100 );
    EXPECT_FALSE( cardShown() ) << "the finger on the menu shows none";
    EXPECT_TRUE( Widget().GetSelectedLevel().empty() ) << "nor does its tap pick the level under it";

    map->SetMouseDrawingEnabled( true );
    // After the menu, a fresh move brings the card back within two updates.
    mouse->MouseMove( 200, 301 );
    RunFor( 34 );
    EXPECT_TRUE( cardShown() ) << "once the menu has gone, the finger shows it again";
}

// Show pushes the drawing cursor onto the cursor's saved states, and Hide pops it. The cursor from
// before returns and the count of saved states is restored.
TEST_F( LevelMap, WhileShownTheMapHoldsTheDrawingCursor )
{
    Map( "cu", testsupport::Line( 2 ) );
    quillo::CMouseCursor* cursor = quillo::CMouseCursor::GetSingletonPtr();
    cursor->PushCursorState( quillo::CMouseCursor::cursor_kickball_icon );
    const int saved = cursor->GetSavedStateCount();
    Show( Level( 0 ), false );
    EXPECT_EQ( cursor->GetCursorType(), quillo::CMouseCursor::cursor_draw_icon );
    EXPECT_EQ( cursor->GetSavedStateCount(), saved + 1 );
    map->Hide();
    EXPECT_EQ( cursor->GetCursorType(), quillo::CMouseCursor::cursor_kickball_icon ) << "the cursor from before comes back";
    EXPECT_EQ( cursor->GetSavedStateCount(), saved );
    // Empties the cursor singleton's saved states, so later tests start without this one's
    // kickball state.
    cursor->Clear();
}

// Outside editing mode no camera notes file is written and no island is checked. In editing mode,
// node 2's island 12 is warned about as outside 0 .. 8 and is left out of the notes, while island
// 1 is written.
TEST_F( LevelMap, CameraNotesAreWrittenOnlyInMapEditingModeAndRefuseStrayIslands )
{
    Map( "cuu", testsupport::Line( 3 ), { 1, 1, 12 } );
    Show( Level( 0 ), false );
    EXPECT_FALSE( std::filesystem::exists( folders.Saved( quillo::map_camera_notes_file ) ) );
    EXPECT_FALSE( folders.log.Contains( "outside 0 .. 8" ) );

    Debug().mapDeveloperMode = true;
    // Show builds a new map, and this one reads the editing flag set above.
    Show( Level( 0 ), false );
    EXPECT_TRUE( folders.log.Contains( "[WARNING] Level map: node 2 has island 12, outside 0 .. 8" ) );
    const std::string notes = folders.ReadSaved( quillo::map_camera_notes_file );
    EXPECT_NE( notes.find( "island: 1" ), std::string::npos ) << notes;
    EXPECT_EQ( notes.find( "island: 12" ), std::string::npos ) << notes;
}

TEST_F( LevelMap, ReverseEngineeredCameraPositionsAreRelativeToTheMapViewsMiddle )
{
    // A camera offset of (100, -50) maps to (412, 434).
    const auto p = CQuilloLevelMap::CQuilloLevelMapImpl::ReverseEngineerCameraPos( { 100.0f, -50.0f } );
    EXPECT_EQ( p, ceng::math::CVector2<float>( 412.0f, 434.0f ) );
}

} // namespace
