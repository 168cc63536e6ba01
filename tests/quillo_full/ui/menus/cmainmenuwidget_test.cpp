/*
 * Tests the main menu panel: which buttons each menu builder makes, with what captions,
 * rectangles, names and sprites, and how the title menu's leaderboard items depend on the score
 * service's state. Further tests cover the pointer move the title menu queues, button placement
 * under a camera zoom, fade timing, and select type and animation set on every button at once. The
 * fixture swaps in a screen-layer implementation that records each shown sprite in `shown` and
 * clears pending SDL events. Make then sets the service state and builds the panel. Teardown
 * deletes the desktop and both service singletons and runs pending engine jobs before it removes
 * the layer implementation.
 */
#include "quillo_full/ui/menus/cmainmenuwidget.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ceng/gfx/animation/animationupdator.h"
#include "ceng/gfx/ctextsprite.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/uiconfig.h"
#include "ceng/ui/widget_probe.h"
#include "mySDL/sdl_events.h"
#include "quillo_full/camera/ccamera.h"
#include "support/engine_pass.h"
#include "support/fresh_options.h"
#include "support/memory_surface.h"
#include "support/shown_sprites.h"
#include "support/temp_folder.h"
#include "vo/services/local_game_service.h"
#include "vo/services/quillogamecentermanager.h"

namespace {

using ceng::CRect;
using ceng::ui::CButtonWidget;
using quillo::CMainMenuWidget;
// A pointer to one of the panel's CButtonWidget* members, so that a single table can name every
// button slot and a test can read it from any panel with panel->*member.
typedef CButtonWidget* CMainMenuWidget::*Member;

// The service states the menus depend on.
enum service_state
{
    service_absent,      // the platform has no leaderboards
    service_signed_out,  // present, the player not signed in
    service_signed_in    // present and usable
};

// Fresh options and service store, fake graphics, a layer that knows what is shown, and a
// panel over the whole 480 x 320 screen (made by Make once the service is set up).
class MainMenuWidgetTest : public ::testing::Test
{
protected:
    // The recorder is installed before any panel exists, so every sprite a panel shows is caught
    // in `shown`. Events left over from earlier tests are dropped so they cannot reach the new
    // panel.
    MainMenuWidgetTest()
    {
        ceng::CScreenLayer::GetSingletonPtr()->SetImpl( std::make_unique<testsupport::CShownSprites>( shown ) );
        mySDL_ClearAllEvent();
    }
    // Order matters here: the desktop and both service singletons go first. Pending engine jobs
    // and threads then run while the layer implementation is still in place, and only after that
    // is the implementation removed. The event queue is emptied so that nothing leaks into the
    // next test.
    ~MainMenuWidgetTest() override
    {
        delete ceng::ui::CDesktopWidget::GetSingletonPtr();
        ceng::CSingletonPtr<CQuilloGameCenterManager>::Delete();
        ceng::CSingletonPtr<platform::CLocalGameService>::Delete();
        testsupport::RunEngineJobsAndThreads();
        ceng::CScreenLayer::GetSingletonPtr()->SetImpl( nullptr );
        mySDL_ClearAllEvent();
    }

    CMainMenuWidget* Make( service_state service )
    {
        serviceOff.reset(); // the previous setting comes back first
        // Only service_absent sets QUILLO_NO_SCORES, to "1"; the other states pass nullptr. The
        // scoped object keeps the setting until the next Make or the fixture's end.
        serviceOff = std::make_unique<testsupport::CScopedEnv>( "QUILLO_NO_SCORES", service == service_absent ? "1" : nullptr );
        // Signing in runs the engine's jobs and threads straight away, so the signed-in state is
        // settled before the panel's constructor and menu builders read it.
        if( service == service_signed_in )
        {
            CQuilloGameCenterManager::GetSingletonPtr()->AuthenticateLocalUser();
            testsupport::RunEngineJobsAndThreads();
        }
        // The panel covers the full 480 x 320 screen under the test desktop; the caller owns it.
        return new CMainMenuWidget( testsupport::Desktop(), CRect<int>( 0, 0, 480, 320 ), "mainmenu Window" );
    }

    // True only when the sprite's raw pointer is among those the layer recorder saw shown.
    bool Shown( const ceng::CSmartPtr<ceng::CSprite>& sprite ) const { return shown.count( sprite.Get() ) == 1; }

    // A sprite that is not text yields a caption that matches no expected label, so the failure
    // message still names what went wrong.
    static std::string Label( const CButtonWidget* button )
    {
        const auto* text = dynamic_cast<const ceng::CTextSprite*>( button->GetSprite().Get() );
        return text != nullptr ? text->GetText() : "(not a text sprite)";
    }

    testsupport::CFreshOptions options;
    testsupport::CFakeGfxFactory graphics;
    std::set<const ceng::CSprite*> shown;
    // Reset at the start of Make, so the earlier environment setting is restored before the new
    // one is applied.
    std::unique_ptr<testsupport::CScopedEnv> serviceOff;
};

// Every button member, with its name for messages.
const struct
{
    // Lists all sixteen button members, so a test can check that every member a menu does not list
    // stays null.
    Member member;
    const char* name;
} all_buttons[] = {
    { &CMainMenuWidget::myContinueButton, "continue" },       { &CMainMenuWidget::myNewGameButton, "new game" },
    { &CMainMenuWidget::mySelectLevelButton, "select level" }, { &CMainMenuWidget::myEditorButton, "editor" },
    { &CMainMenuWidget::myQuitButton, "quit" },               { &CMainMenuWidget::myRestartButton, "restart" },
    { &CMainMenuWidget::mySaveButton, "save" },               { &CMainMenuWidget::myFile1Button, "file 1" },
    { &CMainMenuWidget::myFile2Button, "file 2" },            { &CMainMenuWidget::myFile3Button, "file 3" },
    { &CMainMenuWidget::myWebButton, "web" },                 { &CMainMenuWidget::myHowToPlayButton, "how to play" },
    { &CMainMenuWidget::myOptionButton, "option" },           { &CMainMenuWidget::myLeaderboardButton, "leaderboard" },
    { &CMainMenuWidget::myAchievementsButton, "achievements" }, { &CMainMenuWidget::myMapButton, "map" },
};

// One row that a menu should make: the member it fills, its caption and its rectangle.
struct CExpectedButton
{
    Member member;
    const char* label;
    CRect<int> rect;
};

// For each builder and service state, every listed member must exist with its rectangle and
// caption, every other member must be null, and the panel must have no further children. Rows step
// 24 pixels: in the game menu they run 126, 150 and so on to 246, the Leaderboard row appearing
// only when signed in.
TEST_F( MainMenuWidgetTest, TextMenusMakeTheirButtonsWithLabelsAndRectanglesPerServiceState )
{
    const struct
    {
        // A menu builder, called on the panel with ->*.
        void ( CMainMenuWidget::*create )();
        service_state service;
        std::vector<CExpectedButton> buttons;
        const char* why;
    } cases[] = {
        { &CMainMenuWidget::CreateGameMenu,
          service_signed_in,
          { { &CMainMenuWidget::myContinueButton, "Resume Game", { 140, 126, 197, 28 } },
            { &CMainMenuWidget::myRestartButton, "Restart Game", { 140, 150, 197, 28 } },
            { &CMainMenuWidget::mySelectLevelButton, "Select Level", { 140, 174, 197, 28 } },
            { &CMainMenuWidget::myMapButton, "To the Map", { 140, 198, 197, 28 } },
            { &CMainMenuWidget::myQuitButton, "Quit to Title", { 140, 222, 197, 28 } },
            { &CMainMenuWidget::myLeaderboardButton, "Leaderboard", { 140, 246, 197, 28 } } },
          "game menu, leaderboards usable" },
        { &CMainMenuWidget::CreateGameMenu,
          service_signed_out,
          { { &CMainMenuWidget::myContinueButton, "Resume Game", { 140, 126, 197, 28 } },
            { &CMainMenuWidget::myRestartButton, "Restart Game", { 140, 150, 197, 28 } },
            { &CMainMenuWidget::mySelectLevelButton, "Select Level", { 140, 174, 197, 28 } },
            { &CMainMenuWidget::myMapButton, "To the Map", { 140, 198, 197, 28 } },
            { &CMainMenuWidget::myQuitButton, "Quit to Title", { 140, 222, 197, 28 } } },
          "game menu, not signed in: no Leaderboard row" },
        { &CMainMenuWidget::CreateGameMenu,
          service_absent,
          { { &CMainMenuWidget::myContinueButton, "Resume Game", { 140, 126, 197, 28 } },
            { &CMainMenuWidget::myRestartButton, "Restart Game", { 140, 150, 197, 28 } },
            { &CMainMenuWidget::mySelectLevelButton, "Select Level", { 140, 174, 197, 28 } },
            { &CMainMenuWidget::myMapButton, "To the Map", { 140, 198, 197, 28 } },
            { &CMainMenuWidget::myQuitButton, "Quit to Title", { 140, 222, 197, 28 } } },
          "game menu, no service" },
        { &CMainMenuWidget::CreateMapMenu,
          service_signed_in,
          { { &CMainMenuWidget::mySelectLevelButton, "To the Map", { 140, 126, 197, 28 } },
            { &CMainMenuWidget::myQuitButton, "Quit to Title", { 140, 150, 197, 28 } } },
          "map menu: on the screen, where the pause menu's first rows lie" },
        { &CMainMenuWidget::CreateEditorMenu,
          service_signed_in,
          { { &CMainMenuWidget::myContinueButton, "Resume Editor", { 20, 26, 197, 28 } },
            { &CMainMenuWidget::myRestartButton, "Clear File", { 20, 50, 197, 28 } },
            { &CMainMenuWidget::mySelectLevelButton, "Load File", { 20, 74, 197, 28 } },
            { &CMainMenuWidget::mySaveButton, "Save File", { 20, 98, 197, 28 } },
            { &CMainMenuWidget::myQuitButton, "Quit to Title", { 20, 122, 197, 28 } } },
          "editor menu" },
        { &CMainMenuWidget::CreateTestMenu,
          service_signed_in,
          { { &CMainMenuWidget::myContinueButton, "Resume Menu", { 20, 26, 197, 28 } },
            { &CMainMenuWidget::myFile1Button, "File 1", { 20, 50, 197, 28 } },
            { &CMainMenuWidget::myFile2Button, "File 2", { 20, 74, 197, 28 } },
            { &CMainMenuWidget::myFile3Button, "File 3", { 20, 98, 197, 28 } } },
          "test menu" },
    };
    for( const auto& c : cases )
    {
        CMainMenuWidget* panel = Make( c.service );
        ( panel->*c.create )();
        for( const auto& button : all_buttons )
        {
            // The inner loop keeps the last matching entry, so expected is null exactly when the
            // case leaves this member out.
            const CButtonWidget* made = panel->*button.member;
            const CExpectedButton* expected = nullptr;
            for( const CExpectedButton& e : c.buttons )
                expected = e.member == button.member ? &e : expected;
            // ASSERT rather than EXPECT, because `made` is dereferenced below and must not be null
            // when a button is expected.
            ASSERT_EQ( made != nullptr, expected != nullptr ) << c.why << ": " << button.name;
            if( expected == nullptr )
                continue;
            EXPECT_EQ( made->GetRect(), expected->rect ) << c.why << ": " << button.name;
            EXPECT_EQ( Label( made ), expected->label ) << c.why << ": " << button.name;
            // Every text-menu button carries this name and a sprite loaded from the game-menu text
            // button description.
            EXPECT_EQ( made->GetName(), "budget_button" );
            EXPECT_NE( made->GetSprite()->GetFilename().find( "data/gfx/ui/gamemenu_text_button.xml" ), std::string::npos );
        }
        // The child count equals the listed buttons, so a builder adds no widget beyond them.
        EXPECT_EQ( panel->GetChildren().size(), c.buttons.size() ) << c.why;
        delete panel;
        // The singletons are deleted on each pass, so the next case's Make builds them anew under
        // its own service state.
        ceng::CSingletonPtr<CQuilloGameCenterManager>::Delete();
        ceng::CSingletonPtr<platform::CLocalGameService>::Delete();
    }
}

// With no service the leaderboard and achievements items are not made at all. Signed out, they
// exist but none of their sprites is shown; signed in, all four are shown.
TEST_F( MainMenuWidgetTest, TheTitleMenuShowsServiceItemsOnlyWithTheServiceAndHidesThemUntilSignedIn )
{
    const struct
    {
        service_state service;
        bool exist;
        bool visible;
    } cases[] = {
        { service_absent, false, false },
        { service_signed_out, true, false },
        { service_signed_in, true, true },
    };
    for( const auto& c : cases )
    {
        CMainMenuWidget* panel = Make( c.service );
        panel->CreateMainMenu( true );
        // Checked with ASSERT before the buttons' sprites are read below.
        ASSERT_EQ( panel->myLeaderboardButton != nullptr, c.exist ) << c.service;
        // When the buttons do not exist, empty smart pointers take their place, so the loop also
        // checks that nothing was made for them.
        const ceng::CSmartPtr<ceng::CSprite> items[] = {
            panel->myLeaderboardButterfly, panel->myAchievementsButterfly,
            c.exist ? panel->myLeaderboardButton->GetSprite() : ceng::CSmartPtr<ceng::CSprite>(),
            c.exist ? panel->myAchievementsButton->GetSprite() : ceng::CSmartPtr<ceng::CSprite>()
        };
        EXPECT_EQ( panel->myLeaderboardButton != nullptr, c.exist ) << c.service;
        EXPECT_EQ( panel->myAchievementsButton != nullptr, c.exist ) << c.service;
        for( const auto& item : items )
        {
            EXPECT_EQ( item.Get() != nullptr, c.exist ) << c.service;
            if( item.Get() != nullptr )
            {
                EXPECT_EQ( Shown( item ), c.visible ) << c.service << " " << item->GetFilename();
            }
        }
        if( c.exist )
        {
            // These rectangles and positions are the same whenever the items exist, whether or not
            // they are shown.
            EXPECT_EQ( panel->myLeaderboardButton->GetRect(), CRect<int>( 83, 65, 115, 22 ) );
            EXPECT_EQ( panel->myAchievementsButton->GetRect(), CRect<int>( 44, 95, 115, 22 ) );
            EXPECT_EQ( panel->myLeaderboardButterfly->GetRect().x, 67 );
            EXPECT_EQ( panel->myAchievementsButterfly->GetRect().y, 80 );
            EXPECT_EQ( panel->myAchievementsButterfly->GetZ(), 24 );
        }
        delete panel;
        ceng::CSingletonPtr<CQuilloGameCenterManager>::Delete();
        ceng::CSingletonPtr<platform::CLocalGameService>::Delete();
    }
}

// The same rectangles and label positions are expected with and without Continue, so dropping
// Continue shifts no other item.
TEST_F( MainMenuWidgetTest, TheTitleMenuWithoutContinueKeepsEveryOtherItemInPlace )
{
    for( bool withContinue : { false, true } )
    {
        CMainMenuWidget* panel = Make( service_absent );
        panel->CreateMainMenu( withContinue );
        EXPECT_EQ( panel->myContinueButton != nullptr, withContinue );
        // Continue's caption sprite exists exactly when its button does.
        EXPECT_EQ( panel->myTitleSprites[ CMainMenuWidget::title_continue ].Get() != nullptr, withContinue );
        if( withContinue )
        {
            EXPECT_EQ( panel->myContinueButton->GetRect(), CRect<int>( 363, 71, 86, 23 ) );
            // Continue's caption, its apple included, starts right of New Game's.
            const CRect<int> caption = panel->myTitleSprites[ CMainMenuWidget::title_continue ]->GetRect();
            const CRect<int> newGame = panel->myTitleSprites[ CMainMenuWidget::title_new_game ]->GetRect();
            EXPECT_EQ( caption.x, 376 );
            // For example, at x 376 the caption starts past New Game's right edge.
            EXPECT_GE( caption.x, newGame.x + newGame.w ) << "Continue lies clear of New Game";
        }
        const struct
        {
            Member member;
            CRect<int> rect;
        } buttons[] = {
            { &CMainMenuWidget::myNewGameButton, { 268, 54, 90, 23 } },
            { &CMainMenuWidget::mySelectLevelButton, { 234, 92, 121, 22 } },
            { &CMainMenuWidget::myEditorButton, { 348, 127, 121, 23 } },
            { &CMainMenuWidget::myOptionButton, { 239, 142, 61, 21 } },
            { &CMainMenuWidget::myWebButton, { 371, 235, 100, 75 } },
            { &CMainMenuWidget::myHowToPlayButton, { 275, 176, 120, 26 } },
        };
        for( const auto& b : buttons )
        {
            ASSERT_NE( panel->*b.member, nullptr );
            EXPECT_EQ( ( panel->*b.member )->GetRect(), b.rect ) << withContinue;
        }
        const struct
        {
            int slot;
            int x;
            int y;
        } labels[] = { { CMainMenuWidget::title_new_game, 254, 37 },     { CMainMenuWidget::title_select_level, 225, 74 },
                       { CMainMenuWidget::title_level_editor, 335, 120 }, { CMainMenuWidget::title_option, 231, 130 },
                       { CMainMenuWidget::title_how_to_play, 264, 170 } };
        for( const auto& l : labels )
        {
            const ceng::CSmartPtr<ceng::CSprite>& label = panel->myTitleSprites[ l.slot ];
            ASSERT_NE( label.Get(), nullptr );
            EXPECT_EQ( label->GetX(), l.x ) << l.slot;
            EXPECT_EQ( label->GetY(), l.y ) << l.slot;
            EXPECT_EQ( label->GetZ(), 24 );
        }
        // The title_unused slot stays empty in both layouts.
        EXPECT_EQ( panel->myTitleSprites[ CMainMenuWidget::title_unused ].Get(), nullptr );
        EXPECT_EQ( panel->myFlowerSprite->GetX(), 376 );
        EXPECT_EQ( panel->myFlowerSprite->GetY(), 234 );
        delete panel;
    }
}

// A button press is already waiting when the title menu is built. Polling must return that press
// first and then a motion to (0, 0), so the menu's move goes behind waiting input, not ahead of
// it.
TEST_F( MainMenuWidgetTest, TheTitleMenuQueuesAPointerMoveToTheCornerBehindWaitingInput )
{
    SDL_Event waiting{};
    waiting.type = SDL_MOUSEBUTTONDOWN;
    mySDL_PushEventAt( waiting, 1 );
    Make( service_absent )->CreateMainMenu( false );
    SDL_Event first{};
    SDL_Event second{};
    ASSERT_EQ( SDL_PollEvent( &first ), 1 );
    ASSERT_EQ( SDL_PollEvent( &second ), 1 );
    EXPECT_EQ( first.type, SDL_MOUSEBUTTONDOWN );
    EXPECT_EQ( second.type, SDL_MOUSEMOTION );
    EXPECT_EQ( second.motion.x, 0 );
    EXPECT_EQ( second.motion.y, 0 );
}

TEST_F( MainMenuWidgetTest, PauseMenuButtonsKeepTheirScreenRectangleWhileTheCameraZooms )
{
    // Drawn without the camera: the table rectangles exactly.
    CMainMenuWidget* fixed = Make( service_signed_in );
    // The zoom is set before this fixed-camera panel is built, so the panel shows that fixed menus
    // ignore it.
    quillo::CCamera::GetSingletonPtr()->SetTransformScale( 2.0f );
    fixed->CreateGameMenu();
    EXPECT_EQ( fixed->myQuitButton->GetRect(), CRect<int>( 140, 222, 197, 28 ) );
    EXPECT_EQ( fixed->myQuitButton->GetSprite()->GetRect().w, 197 );
    delete fixed;

    // Drawn through the camera at zoom 2: each button stands where its table corner is seen,
    // at half the size, so that the zoom draws it at the table's size; its sprite likewise.
    ceng::ui::config::SetIsFixedCamera( false );
    // Built without Make, so the sign-in from the first panel still holds and the Leaderboard row
    // is made: six rows in all.
    CMainMenuWidget* zoomed = new CMainMenuWidget( ceng::ui::CDesktopWidget::GetSingletonPtr(),
                                                   CRect<int>( 0, 0, 480, 320 ), "mainmenu Window" );
    zoomed->CreateGameMenu();
    const int rows[] = { 126, 150, 174, 198, 222, 246 };
    const Member members[] = { &CMainMenuWidget::myContinueButton, &CMainMenuWidget::myRestartButton,
                               &CMainMenuWidget::mySelectLevelButton, &CMainMenuWidget::myMapButton,
                               &CMainMenuWidget::myQuitButton,     &CMainMenuWidget::myLeaderboardButton };
    for( int i = 0; i < 6; ++i )
    {
        // The screen corner is mapped through the zoomed camera. At scale 2 the 197 x 28 table
        // size becomes 98 x 14, since 197 / 2 = 98.5 is truncated.
        const ceng::math::CVector2<float> corner =
            quillo::CCamera::GetSingletonPtr()->ConvertMousePosition( ceng::CPoint<int>( 140, rows[ i ] ) );
        const CButtonWidget* button = zoomed->*members[ i ];
        EXPECT_EQ( button->GetRect(), CRect<int>( static_cast<int>( corner.x ), static_cast<int>( corner.y ), 98, 14 ) ) << i;
        EXPECT_EQ( button->GetSprite()->GetRect().w, 98 ) << i;
        EXPECT_EQ( button->GetSprite()->GetRect().h, 14 ) << i;
    }
    delete zoomed;
    // Global camera settings are restored so that later tests see a fixed camera at scale 1.
    ceng::ui::config::SetIsFixedCamera( true );
    quillo::CCamera::GetSingletonPtr()->SetTransformScale( 1.0f );
}

TEST_F( MainMenuWidgetTest, FadesStartFromTransparentAndRunTheirTime )
{
    ceng::CAnimationUpdator* updater = ceng::CAnimationUpdator::GetSingletonPtr();
    // The updater's clock stands at 10000 before the panel exists, so its fades start from that
    // time.
    updater->Update( 10000 );
    CMainMenuWidget* panel = Make( service_absent );
    panel->CreateMainMenu( true );
    const ceng::CSmartPtr<ceng::CSprite> label = panel->myTitleSprites[ CMainMenuWidget::title_option ];
    EXPECT_EQ( label->GetAlpha(), 0 );
    updater->Update( 12500 );
    // At 12500, 2500 of the 5000 ms have passed: 255 * 0.5 = 127.5, truncated to 127.
    EXPECT_EQ( label->GetAlpha(), 127 ) << "half way through 5000 ms";
    updater->Update( 15000 );
    // One millisecond past the fade's end brings the alpha to a full 255.
    updater->Update( 15001 );
    EXPECT_EQ( label->GetAlpha(), 255 );

    // A fade-in always starts from 0, whatever the alpha was.
    panel->FadeIn( label );
    EXPECT_EQ( label->GetAlpha(), 0 );
    updater->Update( 20000 );
    // Lets the new fade-in finish, so the fade-out below starts from 255 at 20001.
    updater->Update( 20001 );

    panel->CreateFadeOut();
    // 600 ms into the 1200 ms fade-out.
    updater->Update( 20601 );
    // Half way through 1200 ms: 255 less half of 255, the step truncated.
    EXPECT_EQ( label->GetAlpha(), 128 );
    EXPECT_EQ( panel->myNewGameButton->GetSprite()->GetAlpha(), 128 );
    // The full 1200 ms have passed: every faded sprite, the flower included, is at 0.
    updater->Update( 21201 );
    EXPECT_EQ( label->GetAlpha(), 0 );
    EXPECT_EQ( panel->myFlowerSprite->GetAlpha(), 0 );
    delete panel;
    updater->Update( 30000 ); // animators of deleted sprites go
    EXPECT_EQ( updater->GetExternalCount(), 0 );
}

// Select type 0 makes a press on the Leaderboard button do nothing; type 1 lets it reach the
// connected counter.
TEST_F( MainMenuWidgetTest, SelectTypeAndAnimationReachEveryButton )
{
    CMainMenuWidget* panel = Make( service_signed_in );
    panel->CreateGameMenu();
    int clicks = 0;
    struct CCounter
    {
        int* count;
        ceng::CMyIncomingSignals myIncomingSignals;
        void Count() { ++*count; }
    } counter{ &clicks, {} };
    panel->myLeaderboardButton->myClickSignal.Connect( new ceng::CSlot( &counter, &CCounter::Count ) );

    panel->SetSelectTipeAll( 0 );
    // (150, 254) lies inside the Leaderboard row's rectangle, 140, 246, 197, 28.
    testsupport::Click( 150, 254 );
    EXPECT_EQ( clicks, 0 ) << "select type 0: presses are ignored";
    panel->SetSelectTipeAll( 1 );
    testsupport::Click( 150, 254 );
    EXPECT_EQ( clicks, 1 );
    panel->SetAnimationAll( "mouse_out" ); // text buttons hand it to their backdrop; nothing breaks
    delete panel;
}

} // namespace
