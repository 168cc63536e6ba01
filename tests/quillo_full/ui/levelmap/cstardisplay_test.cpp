/*
 * Tests the star panel against fake graphics, a bundle of its own and a fake clock. The fixture
 * writes text sprite files and a two-level list. The levels hold 2 and 3 stars, the player has 3
 * stars, level b is current and the run time is 75 s. The tests open and close the panel, move the
 * clock with At, and read back the texts, alphas, shown pieces and animator counts. FilterWaitTill
 * is checked on its own.
 */
#include "quillo_full/ui/levelmap/cstardisplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ceng/gfx/cfont.h"
#include "ceng/gfx/ctextsprite.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/utils/timer/globalapptimer.h"
#include "quillo_full/ui/levelmap/map_fixture.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "support/fake_clock.h"
#include "support/memory_surface.h"
#include "support/shown_sprites.h"

namespace {

using quillo::CFilterWaitTill;
using quillo::CStarDisplay;
typedef ceng::math::CVector2<float> Vec;

// Written for each of the panel's text files, so each text piece is a CTextSprite that TextOf can
// read.
const char* const text_sprite = "<Sprite type=\"sprite_text\">\n<FontFile>\nnothing\n</FontFile>\n</Sprite>\n";

// A level file of count stars.
std::string LevelOfStars( int count )
{
    std::string text = "<Level version=\"1.6.1\">\n<Collectables>\n";
    // Each collectable is one star, so LevelOfStars(3) holds three.
    for( int i = 0; i < count; ++i )
        text += "<Collectable gfx_file=\"data/gfx/collectable.xml\">\n<Position x=\"0\" y=\"0\"/>\n<Radius>1</Radius>\n"
                "</Collectable>\n";
    return text + "</Collectables>\n</Level>\n";
}

std::string TextOf( const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    const ceng::CTextSprite* text = dynamic_cast<const ceng::CTextSprite*>( sprite.Get() );
    // A non-text or null sprite gives a readable text that fails a comparison, instead of a crash.
    return text != nullptr ? text->GetText() : "(no text sprite)";
}

// A display over fake graphics and a bundle of its own, on a fake clock from which the
// application timer reads 0 at the start. The level list has two levels holding 2 and 3
// stars; the player has 3 stars.
class StarDisplay : public ::testing::Test
{
protected:
    StarDisplay()
    {
        for( const char* file : { "data/gfx/ui/small_display_text.xml", "data/gfx/ui/display_stage_text.xml",
                                  "data/gfx/ui/display_record_text.xml", "data/gfx/ui/display_time_text.xml" } )
            folders.WriteBundle( file, text_sprite );
        folders.WriteBundle( "data/level_list.xml", "<LevelList>\n"
                                                    "<Level filename=\"data/levels/a.xml\" position=\"1\" >\n</Level>\n"
                                                    "<Level filename=\"data/levels/b.xml\" position=\"2\" >\n</Level>\n"
                                                    "</LevelList>\n" );
        folders.WriteBundle( "data/levels/a.xml", LevelOfStars( 2 ) );
        folders.WriteBundle( "data/levels/b.xml", LevelOfStars( 3 ) );
        // Deleted first, so GetSingletonPtr loads the list from the bundle just written, not one
        // left by another test.
        ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
        quillo::CQuilloLevelList* list = ceng::CSingleton<quillo::CQuilloLevelList>::GetSingletonPtr();
        // The three stars are marked on level a even though a holds two: the count shows the
        // player's stars against the levels' total, giving "x 3 / 5".
        for( int star = 0; star < 3; ++star )
            list->stars.SetCollected( "data/levels/a.xml", star );
        // Makes b the current level, giving the texts "level 2" and "--:--".
        list->LoadedThisFile( "data/levels/b.xml" );
        // 75 seconds reads "01:15".
        list->runClearTime = 75.0f;
        // The timer reads 0 while the fake clock stands at 1000, which is why At(ms) sets the
        // clock to 1000 + ms.
        ceng::CGlobalAppTimer::GetSingletonPtr()->SetTime( 0 );
        // Built last, once the list, the stars and the timer are in place.
        display.reset( new CStarDisplay );
    }
    ~StarDisplay() override
    {
        // The display goes before the list it reads is deleted.
        display.reset();
        ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
    }

    // Moves the clock to ms after the start and updates.
    void At( unsigned int ms )
    {
        clock.Set( 1000 + ms );
        display->Update();
    }

    // The count text exists only after the panel has been opened or refreshed.
    int CountAlpha() const { return display->GetCountText()->GetAlpha(); }

    // Declared before the display, so they are destroyed after it.
    testsupport::CMapFolders folders;
    testsupport::CFakeGfxFactory graphics;
    testsupport::CFakeClock clock{ 1000 };
    std::unique_ptr<CStarDisplay> display;
};

TEST( FilterWaitTill, HoldsBackThenRunsOverTheRest )
{
    // With a wait of 0.9, the output is 0 up to 0.9 and (t - 0.9) / 0.1 after it. For example,
    // 0.95 gives 0.5 and an unclamped 1.5 gives 6. Clamping caps the output at 1.
    CFilterWaitTill wait( 0.9f );
    struct Case { float t; bool clamp; float f; };
    const Case cases[] = {
        { 0.0f, true, 0.0f }, { 0.5f, true, 0.0f }, { 0.9f, true, 0.0f }, { 0.95f, true, 0.5f },
        { 1.0f, true, 1.0f }, { 1.5f, true, 1.0f }, { 1.5f, false, 6.0f },
    };
    for( const Case& c : cases )
        EXPECT_NEAR( wait.Filter( c.t, c.clamp ), c.f, 1e-5f ) << c.t;
    EXPECT_EQ( wait.GetType(), -1 );
    wait.SetWait( 1.0f );
    // With the wait at 1.0 nothing is left to run over, and 1.0 comes out as 1.0.
    EXPECT_EQ( wait.Filter( 1.0f, false ), 1.0f ) << "nothing left to run over";
}

TEST_F( StarDisplay, OpensWithAFadeAndClosesFiveSecondsAfterTheLastOpening )
{
    display->OpenDisplay();
    EXPECT_EQ( TextOf( display->GetCountText() ), "x 3 / 5" );
    EXPECT_EQ( CountAlpha(), 0 );
    At( 500 );
    // 255 × 0.5 = 127.5, truncated to 127.
    EXPECT_EQ( CountAlpha(), 127 ) << "halfway through the 1000 ms fade in";
    At( 1017 );
    EXPECT_EQ( CountAlpha(), 255 );

    At( 4000 );
    // A second open while already open starts no new fade and moves the close to 5000 ms after it,
    // so to 9000.
    display->OpenDisplay(); // open already: no new fade, the close moves to 9000
    At( 5017 );
    EXPECT_TRUE( display->IsOpen() );
    EXPECT_EQ( CountAlpha(), 255 );
    At( 9000 );
    EXPECT_TRUE( display->IsOpen() ) << "closes once the time has passed";
    // The close happens at the first update past 9000. The fade out runs 1000 ms from there: about
    // 127 after 500 ms and 0 by 10034.
    At( 9017 );
    EXPECT_FALSE( display->IsOpen() );
    At( 9517 );
    EXPECT_NEAR( CountAlpha(), 127, 1 );
    At( 10034 );
    EXPECT_EQ( CountAlpha(), 0 );
}

TEST_F( StarDisplay, ClosingDuringTheFadeInTurnsItBack )
{
    display->OpenDisplay();
    At( 300 );
    const int reached = CountAlpha();
    EXPECT_GT( reached, 0 );
    EXPECT_LT( reached, 127 );
    // Closing reverses the fade from the alpha it reached at 300 ms, so going back takes 300 ms.
    // The first update past that is at 617.
    display->CloseDisplay();
    At( 400 );
    EXPECT_LT( CountAlpha(), reached ) << "down from where it was, not from 255";
    At( 617 );
    EXPECT_EQ( CountAlpha(), 0 ) << "back at the start after as long as it ran";
    display->CloseDisplay(); // closed already: nothing
    EXPECT_EQ( display->GetOpenState(), CStarDisplay::state_closed );
}

TEST_F( StarDisplay, TheMapsPanelShowsTheStarCountOnlyAndAHiddenPanelShowsNothingUntilShownAgain )
{
    std::set<const ceng::CSprite*> shown;
    // CShownSprites collects the sprites drawn, so pieces can tell which parts are on screen.
    ceng::CScreenLayer::GetSingletonPtr()->SetImpl( std::make_unique<testsupport::CShownSprites>( shown ) );
    // Whether each piece is on the screen: count, icon, level line, record, time.
    const auto pieces = [&shown]( const CStarDisplay& panel ) {
        std::vector<bool> on;
        for( const ceng::CSprite* sprite : { panel.GetCountText().Get(), panel.GetStarIcon().Get(), panel.GetStageText().Get(),
                                             panel.GetRecordText().Get(), panel.GetTimeText().Get() } )
            on.push_back( sprite != nullptr && shown.count( sprite ) == 1 );
        return on;
    };
    const std::vector<bool> all( 5, true ), none( 5, false ), count_only{ true, true, false, false, false };

    display->OpenDisplay();
    EXPECT_EQ( pieces( *display ), all ) << "a level's panel";
    display->SetHidden( true );
    EXPECT_EQ( pieces( *display ), none ) << "hidden under the map";
    display->IncreaseStarCount();
    At( 2000 );
    EXPECT_EQ( pieces( *display ), none ) << "a refresh keeps it hidden";
    display->SetHidden( false );
    EXPECT_EQ( pieces( *display ), all ) << "back with the level";

    CStarDisplay map;
    // The map's panel shows the count and the icon only, and it keeps them after time passes.
    map.OpenPermanently();
    EXPECT_EQ( pieces( map ), count_only ) << "the map's own panel: no level is played there";
    At( 9000 );
    map.Update();
    EXPECT_EQ( pieces( map ), count_only );
    ceng::CScreenLayer::GetSingletonPtr()->SetImpl( nullptr );
}

TEST_F( StarDisplay, WhoOpenedThePanelDecidesWhoClosesIt )
{
    // A panel the player opened, the player closes.
    display->MouseOpenDisplay();
    EXPECT_EQ( display->GetOpenState(), CStarDisplay::state_open_by_player );
    display->MouseCloseDisplay();
    EXPECT_EQ( display->GetOpenState(), CStarDisplay::state_closed );

    display->OpenPermanently();
    EXPECT_EQ( display->GetStarIcon()->GetZ(), 1 );
    display->MouseOpenDisplay();
    display->MouseCloseDisplay();
    // The player's open and close leave a permanently opened panel open.
    EXPECT_EQ( display->GetOpenState(), CStarDisplay::state_open ) << "the player does not close the game's panel";
    At( 60000 );
    EXPECT_TRUE( display->IsOpen() ) << "never closes by time";
}

TEST_F( StarDisplay, TheNewCountShowsWhenTheFlyingStarLands )
{
    display->OpenDisplay();
    EXPECT_EQ( display->GetStarCount(), 3 );
    At( 100 );
    // The count is raised at once, but its text changes only after more than 1000 ms. At 1100 ms
    // it still reads the old count, and at 1117 it reads the new one.
    display->IncreaseStarCount();
    EXPECT_EQ( display->GetStarCount(), 4 );
    At( 1100 );
    EXPECT_EQ( TextOf( display->GetCountText() ), "x 3 / 5" ) << "held back until 1000 ms have passed";
    display->OpenDisplay(); // a refresh in between keeps it held back too
    EXPECT_EQ( TextOf( display->GetCountText() ), "x 3 / 5" );
    At( 1117 );
    EXPECT_EQ( TextOf( display->GetCountText() ), "x 4 / 5" );
}

TEST_F( StarDisplay, TheOtherTextsComeFromTheLevelListAndTheTimeFollowsTheRun )
{
    // An update before any refresh makes no sprites.
    display->Update();
    EXPECT_EQ( display->GetTimeText().Get(), nullptr ) << "no sprites before the first refresh";
    display->Refresh();
    EXPECT_EQ( TextOf( display->GetStageText() ), "level 2" );
    EXPECT_EQ( TextOf( display->GetRecordText() ), "--:--" ) << "level 2 was never finished";
    // Record and stage come from the level list, and the time text comes from runClearTime.
    EXPECT_EQ( TextOf( display->GetTimeText() ), "01:15" );
    ceng::CSingleton<quillo::CQuilloLevelList>::GetSingletonPtr()->runClearTime = 83.0f;
    At( 5 ); // no animation step yet, but the time text follows every update
    EXPECT_EQ( TextOf( display->GetTimeText() ), "01:23" );
}

TEST_F( StarDisplay, ItsTextsStayInTheScreensCornerWhereverTheMapCameraLooks )
{
    display->OpenPermanently();
    const struct
    {
        const ceng::CSmartPtr<ceng::CSprite>& sprite;
        const char* name;
    } texts[] = {
        { display->GetCountText(), "count" },
        { display->GetStageText(), "level line" },
        { display->GetRecordText(), "record" },
        { display->GetTimeText(), "time" },
    };
    for( const auto& text : texts )
    {
        const ceng::CTextSprite* sprite = dynamic_cast<const ceng::CTextSprite*>( text.sprite.Get() );
        ASSERT_NE( sprite, nullptr ) << text.name;
        const auto* sheet = dynamic_cast<const testsupport::CMemorySurface*>( sprite->GetFont()->GetPixelData() );
        ASSERT_NE( sheet, nullptr ) << text.name;
        const auto state = sheet->myStates.find( ceng::IPixel::state_zoomability );
        ASSERT_NE( state, sheet->myStates.end() ) << text.name << " keeps the camera's zoom and pan";
        // The zoomability state is set false on each text's font pixels, so the map camera's zoom
        // and pan leave the texts in the screen's corner.
        EXPECT_FALSE( ceng::CAnyContainerCast<bool>( state->second ) ) << text.name;
    }
}

TEST_F( StarDisplay, StarEffectsPlayForTheirTimeAndLeaveNothingBehind )
{
    display->OpenPermanently();
    At( 1017 ); // the fade in is over
    At( 1034 );
    const int resting = display->GetAnimator().GetCount();

    display->CollectedAStar( Vec( 200.0f, 150.0f ) );
    // A new star adds six animations and shows for 2075 ms. The later updates let the animator
    // drop the finished ones.
    EXPECT_EQ( display->GetAnimator().GetCount(), resting + 6 );
    EXPECT_TRUE( display->IsShowingAnimation() );
    At( 1034 + 2074 );
    EXPECT_TRUE( display->IsShowingAnimation() );
    At( 1034 + 2075 );
    EXPECT_FALSE( display->IsShowingAnimation() );
    At( 1034 + 2100 );
    EXPECT_EQ( display->GetAnimator().GetCount(), resting );

    display->CollectedAnOldStar( Vec( 200.0f, 150.0f ) );
    // An old star adds three animations and shows for 1500 ms. Two more updates are needed before
    // all of them are dropped.
    EXPECT_EQ( display->GetAnimator().GetCount(), resting + 3 );
    At( 1034 + 2100 + 1499 );
    EXPECT_TRUE( display->IsShowingAnimation() );
    At( 1034 + 2100 + 1500 );
    EXPECT_FALSE( display->IsShowingAnimation() );
    At( 1034 + 2100 + 1517 );
    At( 1034 + 2100 + 1534 );
    EXPECT_EQ( display->GetAnimator().GetCount(), resting );
}

TEST_F( StarDisplay, TheCountIsOutOfTheStarsTheLevelsOfTheListHold )
{
    display->Refresh();
    // 2 + 3 stars in the list's levels.
    EXPECT_EQ( display->GetStarTotal(), 5 );
    EXPECT_EQ( TextOf( display->GetCountText() ), "x 3 / 5" );

    // The levels change: one gains a star where the editor saved it, the list a level.
    folders.WriteSaved( "data/levels/b.xml", LevelOfStars( 4 ) );
    folders.WriteBundle( "data/levels/c.xml", LevelOfStars( 1 ) );
    ceng::CSingleton<quillo::CQuilloLevelList>::GetSingletonPtr()->AddNewLevel( "data/levels/c.xml" );
    CStarDisplay next;
    next.Refresh();
    // The saved b holds 4 stars and takes b's place, and c adds 1, so the total is 2 + 4 + 1 = 7.
    EXPECT_EQ( TextOf( next.GetCountText() ), "x 3 / 7" );
}

// A level may give hundreds of stars in one step: each is counted, a few fly at a time (new
// and old ones together, each flight three animations) and one flash plays (three more).
TEST_F( StarDisplay, ManyStarsAtOnceAreAllCountedAFewFlyingAndOneFlashing )
{
    display->OpenPermanently();
    At( 1017 ); // the fade in is over
    At( 1034 );
    const int resting = display->GetAnimator().GetCount();
    const int flights = static_cast<int>( CStarDisplay::most_flights );

    // Every star is counted, so the text will read 3 + 499 = 502. Only most_flights flights start,
    // each with three animations, and one flash adds three more.
    for( int star = 0; star < 499; ++star )
    {
        display->CollectedAStar( Vec( 200.0f, 150.0f ) );
        display->IncreaseStarCount();
    }
    EXPECT_EQ( display->GetFlightCount(), CStarDisplay::most_flights );
    EXPECT_TRUE( display->IsFlashing() );
    EXPECT_EQ( display->GetAnimator().GetCount(), resting + 3 * flights + 3 );
    At( 1534 );
    // Every flight is busy at 1534, so the old star gets no flight.
    display->CollectedAnOldStar( Vec( 200.0f, 150.0f ) );
    EXPECT_EQ( display->GetFlightCount(), CStarDisplay::most_flights ) << "old stars wait for a free flight too";
    At( 2100 );
    EXPECT_EQ( TextOf( display->GetCountText() ), "x 502 / 5" ) << "every star counted";

    // The flights have landed; the flash plays on until 1034 + 1925 ms.
    At( 2534 );
    EXPECT_EQ( display->GetFlightCount(), 0u );
    const int landed = display->GetAnimator().GetCount();
    display->CollectedAStar( Vec( 200.0f, 150.0f ) );
    EXPECT_EQ( display->GetAnimator().GetCount(), landed + 3 ) << "a flight without a second flash";
    for( int star = 0; star < 5; ++star )
        display->CollectedAnOldStar( Vec( 200.0f, 150.0f ) );
    EXPECT_EQ( display->GetFlightCount(), CStarDisplay::most_flights );
    EXPECT_EQ( display->GetAnimator().GetCount(), landed + 3 * flights );
    // The flash is over at 1034 + 1925. With no flight free, a new star neither flies nor flashes.
    At( 2959 );
    EXPECT_FALSE( display->IsFlashing() );
    const int flying = display->GetAnimator().GetCount();
    display->CollectedAStar( Vec( 200.0f, 150.0f ) );
    EXPECT_EQ( display->GetAnimator().GetCount(), flying ) << "no flight free: no flash either";
    EXPECT_FALSE( display->IsFlashing() );
    EXPECT_TRUE( display->IsShowingAnimation() );
    // The flights started at 2534 have landed 1500 ms later, so nothing is shown.
    At( 4034 );
    EXPECT_FALSE( display->IsShowingAnimation() );
}

} // namespace
