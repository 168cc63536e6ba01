/*
 * Runs the title screen: an optional timed intro logo, then the main menu. Each menu button either
 * ends the screen with a console command or asks for one of four overlay windows. Construction
 * registers the object as the live screen, so the web prompt's answer, which arrives on another
 * thread, can post work back through the engine job queue. Destruction unregisters it under the
 * same mutex. Each frame, Update either advances the intro until it calls InitThings, or moves
 * each window through request, fade to black, creation after the wait, and deletion once it is
 * closed.
 */
#include "quillo_full/flow/cquillomainmenutaskimpl.h"

#include <atomic>
#include <ctime>
#include <mutex>

#include "ceng/gameutils/killspriteslowly.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/random/random.h"
#include "ceng/utils/string/string_utils.h"
#include "mq/mq_paths.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/flow/cquillotask.h"
#include "quillo_full/ui/cblackfader.h"
#include "quillo_full/ui/menus/chelpwidget.h"
#include "quillo_full/ui/menus/cleaderboardwidget.h"
#include "quillo_full/ui/menus/cloadlevelwidget.h"
#include "quillo_full/ui/menus/cmainmenuwidget.h"
#include "quillo_full/ui/menus/coptionwidget.h"
#include "quillo_full/ui/menus/spriteanimations.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "vo/services/cquilloutil.h"
#include "vo/services/eaglview_hooks.h"
#include "vo/services/quillogamecenterdelegate.h"
#include "vo/services/quillogamecentermanager.h"

namespace quillo {

namespace {

typedef CQuilloMainMenuTask::CQuilloMainMenuTaskImpl Impl;

// Marker file created once, when the intro runs its full course; an Esc that ends the intro skips
// the write.
const char* const intro_marker = "havePrintedINTRO";
// Fade lengths in ms. The request fade (1400) is shorter than window_wait_ms (1450), so the screen
// is already black when the window is built.
const unsigned int window_fade_in_ms = 1500;
const unsigned int window_request_fade_ms = 1400;
const unsigned int final_fade_ms = 1000;
// Rectangle of 480 by 320 used for the menu and every window it opens.
const ceng::CRect<int> full_screen( 0, 0, 480, 320 );

// Set from any thread through SetNeedsUpdateMainMenuItems; Update consumes it with exchange, so
// each set causes one refresh.
std::atomic<bool> needsUpdateMainMenuItems( false );

// The screen alive now, for the web prompt's answer from the main thread.
std::mutex theLiveScreenMutex;
// Not owned. It is cleared in the destructor only while it still points at that instance, so a
// newer screen keeps its registration when an older one dies.
Impl* theLiveScreen = nullptr;

// Buttons that are null or have no sprite are skipped; the whole menu's select tip is reset
// afterwards in every case.
void RestoreMenuButtons( CMainMenuWidget* menu, std::initializer_list<ceng::ui::CButtonWidget*> buttons )
{
    for( ceng::ui::CButtonWidget* button : buttons )
        if( button != nullptr && button->GetSprite().Get() != nullptr )
            button->GetSprite()->PlayAnimation( "mouse_out" );
    menu->SetSelectTipeAll( 1 );
}

// The title screen's delegate for the achievement and leaderboard screens of the service:
// when one closes, the menu's service buttons come back. The service calls it on the engine
// thread; the screen makes it forget the menu when it goes.
class CMainMenuGameCenterDelegate : public CQuilloGameCenterDelegateAdapter
{
public:
    // Both completions share one path, so closing either service screen restores the same three
    // buttons.
    void LeaderboardViewControllerDidFinish() override { restartMainMenu(); }
    void AchievementViewControllerDidFinish() override { restartMainMenu(); }

    // Set by Command_Achivements just before the achievement screen opens; null means there is no
    // menu to restore.
    CMainMenuWidget* myMenu = nullptr;

private:
    void restartMainMenu()
    {
        // The pointer is cleared after use, so a second completion, or one after the screen is
        // destroyed, does nothing.
        if( myMenu == nullptr )
            return;
        RestoreMenuButtons( myMenu, { myMenu->myWebButton, myMenu->myLeaderboardButton, myMenu->myAchievementsButton } );
        myMenu = nullptr;
    }
};

CMainMenuGameCenterDelegate mainMenuGameCenterDelegate;

// A level file name that can stand between double quotes in a console line without ending
// it or the command.
bool IsSafeInLine( const std::string& file )
{
    // Example: "level3.xml" passes; "a;b.xml" fails on ';'; an empty name fails. Each of the
    // listed characters could end the quoted argument, the call or the statement of the line
    // FinishWithLevel builds.
    return !file.empty() && file.find_first_of( "\";)" ) == std::string::npos;
}

} // namespace

void SetNeedsUpdateMainMenuItems( bool value )
{
    needsUpdateMainMenuItems = value;
}

/// The intro logo: a background over the whole screen and the logo text fading in and out.
class Impl::CQuilloIntro
{
public:
    // The text starts fully transparent, so UpdateIntro's fade-in is the first time it is seen.
    CQuilloIntro() :
        myIsDone( false ),
        myClockStarted( false ),
        myFadeInStarted( false ),
        myBackground( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( "data/gfx/logo_background.xml" ) ),
        myText( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( "data/gfx/logo_text.xml" ) )
    {
        myBackground->Resize( 480, 320 );
        myBackground->MoveTo( 0, 0 );
        myBackground->SetZ( 0 );
        myText->SetAlpha( 0 );
    }

    bool myIsDone;
    // The clock is reset on the first update rather than here, so time between construction and
    // the first frame is not counted.
    bool myClockStarted;
    ceng::CTimer myClock;
    bool myFadeInStarted;
    ceng::CSmartPtr<ceng::CSprite> myBackground;
    ceng::CSmartPtr<ceng::CSprite> myText;
};

// Both load-level flags take openLoadLevel, so the window is requested and opens on the first menu
// frame without waiting window_wait_ms.
Impl::CQuilloMainMenuTaskImpl( bool showIntro, bool openLoadLevel ) :
    myIsDying( false ),
    myCommandTime( 0 ),
    myLoadLevelRequested( openLoadLevel ),
    myLoadLevelAtStart( openLoadLevel ),
    myHelpRequested( false ),
    myOptionRequested( false ),
    myLeaderboardRequested( false ),
    mySlowDrawingSet( false )
{
    ceng::LGMRandom::SetSeed( static_cast<double>( std::time( nullptr ) ) );
    {
        // Locked because WebToCallback reads theLiveScreen from the shell's main thread.
        std::lock_guard<std::mutex> lock( theLiveScreenMutex );
        theLiveScreen = this;
    }
    // With the intro, InitThings runs later from UpdateIntro.
    if( showIntro )
        myIntro.reset( new CQuilloIntro );
    else
        InitThings();
}

Impl::~CQuilloMainMenuTaskImpl()
{
    {
        std::lock_guard<std::mutex> lock( theLiveScreenMutex );
        if( theLiveScreen == this )
            theLiveScreen = nullptr;
    }
    // The service delegate outlives this screen; clearing its menu keeps a late completion
    // callback from touching the deleted menu.
    mainMenuGameCenterDelegate.myMenu = nullptr;
    CQuilloGameCenterManager::ForgetViewDelegate( &mainMenuGameCenterDelegate );
    // After "Quit()" the menu stays on the screen while the program ends.
    if( myPendingCommand == "Quit()" )
        myMenu.Release();
    else
        myMenu.Reset( nullptr );
    myIntro.reset();
    myLeaderboardWindow.Reset( nullptr );
    myOptionWindow.Reset( nullptr );
    myHelpWindow.Reset( nullptr );
    myLoadLevelWindow.Reset( nullptr );
}

ceng::CSmartPtr<ceng::CSprite> Impl::GetIntroText() const
{
    // Empty once the intro is gone, and also after the text was handed to KillSpriteSlowly at 4000
    // ms.
    return myIntro ? myIntro->myText : ceng::CSmartPtr<ceng::CSprite>();
}

void Impl::InitThings()
{
    CQuilloGameCenterManager::GetSingletonPtr()->AuthenticateLocalUser();
    myIntro.reset();

    const bool withContinue = CQuilloLevelList::GetSingletonPtr()->IsLevelCompleted( 1 );
    // Any earlier menu is dropped before the new one is built, so two menus never exist at once.
    myMenu.Reset( nullptr );
    myMenu.Reset( new CMainMenuWidget( ceng::ui::CDesktopWidget::GetSingletonPtr(), full_screen, "mainmenu Window" ) );
    CMainMenuWidget* menu = myMenu.Get();
    menu->CreateMainMenu( withContinue );

    // Pairs each menu button with its command. Buttons that CreateMainMenu left null are skipped.
    const struct
    {
        ceng::ui::CButtonWidget* button;
        void ( Impl::*command )();
    } connections[] = {
        { menu->myContinueButton, &Impl::Command_Continue },
        { menu->myNewGameButton, &Impl::Command_NewGame },
        { menu->mySelectLevelButton, &Impl::Command_LoadLevel },
        { menu->myEditorButton, &Impl::Command_LevelEditor },
        { menu->myQuitButton, &Impl::Command_Quit },
        { menu->myWebButton, &Impl::Command_WebTo },
        { menu->myHowToPlayButton, &Impl::Command_Help },
        { menu->myOptionButton, &Impl::Command_Option },
        { menu->myLeaderboardButton, &Impl::Command_Leaderboard },
        { menu->myAchievementsButton, &Impl::Command_Achivements },
    };
    for( const auto& connection : connections )
        if( connection.button != nullptr )
            connection.button->myClickSignal.Connect( new ceng::CSlot( this, connection.command ) );

    myBackground = ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( "data/gfx/title_background.xml" );
}

void Impl::UpdateIntro()
{
    // This reference dies with myIntro inside InitThings, which is why InitThings must stay the
    // last call here.
    CQuilloIntro& intro = *myIntro;
    if( !intro.myClockStarted )
    {
        intro.myClockStarted = true;
        intro.myClock.Reset();
    }
    // Timeline in ms of the intro clock: after 500 the text fades in over 500; after 4000 it fades
    // out over 500 and is removed 550 later; after 4500 the intro is done and the menu is built in
    // the same frame.
    const unsigned int t = intro.myClock.GetTime();
    if( !intro.myFadeInStarted && t > 500 )
    {
        intro.myFadeInStarted = true;
        StartAlphaFade( intro.myText.Get(), 255, 500 );
    }
    // myText is set to null right after, so the fade-out starts only once.
    if( intro.myText.Get() != nullptr && t > 4000 )
    {
        StartAlphaFade( intro.myText.Get(), 0, 500, 2 );
        ceng::KillSpriteSlowly( intro.myText, 550 );
        intro.myText = nullptr;
    }
    if( !intro.myIsDone && t > 4500 )
    {
        intro.myIsDone = true;
        if( !isExistFile( intro_marker, 1 ) )
            createFile( intro_marker );
    }
    if( intro.myIsDone )
        InitThings();
}

template <class W, class Make>
void Impl::UpdateWindow( COwnedWidget<W>& window, bool& requested, bool atStart, Make make )
{
    // An open window is deleted once it reports closed, followed by a 1500 ms fade from black;
    // nothing else happens while it exists.
    if( window.Get() != nullptr )
    {
        if( window->IsClosed() )
        {
            window.Reset( nullptr );
            FadeFromBlack( window_fade_in_ms );
        }
        return;
    }
    // Example: a request at clock 10000 opens the window on the first frame after 11450, after the
    // 1400 ms fade to black has ended. atStart skips the wait.
    if( !requested || !( TimeSinceCommand() > window_wait_ms || atStart ) )
        return;
    if( CMainMenuWidget* menu = myMenu.Get() )
    {
        menu->SetSelectTipeAll( 1 );
        menu->SetAnimationAll( "mouse_out" );
    }
    window.Reset( make() );
    FadeFromBlack( window_fade_in_ms );
    // The flag is cleared only after creation, so Guard refuses other commands through the whole
    // wait.
    requested = false;
}

void Impl::Update()
{
    if( needsUpdateMainMenuItems.exchange( false ) && myMenu.Get() != nullptr )
        myMenu->UpdateMainMenuItemsForGameCenter();

    // While the intro runs, the menu, windows and slow-drawing switch are not touched.
    if( myIntro )
    {
        UpdateIntro();
        return;
    }

    // The title has no drawings of its own; the slow drawing of levels stays off here.
    if( !mySlowDrawingSet && myClock.GetTime() > 500 )
    {
        // Runs once, half a second into the menu's clock.
        mySlowDrawingSet = true;
        SetSlowDrawing( false, 1000 );
    }

    ceng::ui::CWidget* desktop = ceng::ui::CDesktopWidget::GetSingletonPtr();
    UpdateWindow( myLoadLevelWindow, myLoadLevelRequested, myLoadLevelAtStart, [&] {
        // Cleared so later load-level requests wait the normal delay.
        myLoadLevelAtStart = false;
        CLoadLevelWidget* window = new CLoadLevelWidget( desktop, full_screen, "loadgame Window", NOW_GAMING_FLAG );
        // The level chosen in the window comes back through Command_FromLoadLevel.
        window->myLevelSelected.Connect( new ceng::CSlot( this, &Impl::Command_FromLoadLevel ) );
        return window;
    } );
    UpdateWindow( myHelpWindow, myHelpRequested, false,
                  [&] { return new CHelpWidget( desktop, full_screen, "help Window" ); } );
    // Only the options window is given a per-frame Update of its own.
    if( myOptionWindow.Get() != nullptr )
        myOptionWindow->Update();
    UpdateWindow( myOptionWindow, myOptionRequested, false,
                  [&] { return new COptionWidget( desktop, full_screen, "option Window" ); } );
    UpdateWindow( myLeaderboardWindow, myLeaderboardRequested, false,
                  [&] { return new CLeaderboardWidget( desktop, full_screen, "option Window" ); } );
}

void Impl::Execute( const std::string& line )
{
    if( line == "EscPressed()" )
        EscPressed();
}

void Impl::EscPressed()
{
    // A leaderboard or achievement screen lies over everything: Esc closes it alone.
    if( CQuilloGameCenterManager::CloseScreen() )
        return;
    // Only the flag is set: the menu is built on the next update and the intro marker is not
    // written.
    if( myIntro )
        myIntro->myIsDone = true;
    if( myLoadLevelWindow.Get() != nullptr )
        myLoadLevelWindow->KillMe();
    if( myHelpWindow.Get() != nullptr )
        myHelpWindow->KillMe();
    if( myOptionWindow.Get() != nullptr )
        myOptionWindow->KillMe();
    if( myLeaderboardWindow.Get() != nullptr )
        myLeaderboardWindow->KillMe();
}

bool Impl::Guard() const
{
    // A pending window request counts as busy, so two windows can't be requested at once.
    return !myIsDying && !myLoadLevelRequested && !myHelpRequested && !myOptionRequested && !myLeaderboardRequested;
}

void Impl::KillMe()
{
    if( myIsDying )
        return;
    myIsDying = true;
    FadeToBlack( final_fade_ms );
    // Records when the final fade started, so TimeSinceCommand measures its progress.
    myCommandTime = myClock.GetTime();
}

void Impl::Finish( const std::string& line )
{
    // Stored before KillMe, so the command is in place when the task sees IsDying.
    myPendingCommand = line;
    KillMe();
}

void Impl::FinishWithLevel( const std::string& file )
{
    if( !IsSafeInLine( file ) )
    {
        ceng::CLog::GetSingletonPtr()->Write( "[WARNING] Menu: the level %s cannot be started: its name is empty or "
                                              "holds '\"', ';' or ')'\n",
                                              ceng::QuotedFileName( file ).c_str() );
        return;
    }
    // Example: "data/l1.xml" gives the line Game::StartSubTask( Game, "data/l1.xml");.
    Finish( "Game::StartSubTask( Game, \"" + file + "\");" );
}

void Impl::RequestWindow( bool& requested )
{
    requested = true;
    myCommandTime = myClock.GetTime();
    FadeToBlack( window_request_fade_ms );
}

void Impl::Command_Continue()
{
    if( Guard() )
        Finish( "Game::StartSubTask( Game, \"?open_map?\");" );
}

void Impl::Command_NewGame()
{
    if( Guard() )
        FinishWithLevel( CQuilloLevelList::GetSingletonPtr()->GetLevelFile( 1 ) );
}

// Checks only myIsDying, not Guard, so a choice from the window goes through even with another
// window request pending.
void Impl::Command_FromLoadLevel( int level )
{
    if( !myIsDying )
        FinishWithLevel( CQuilloLevelList::GetSingletonPtr()->GetLevelFile( level ) );
}

void Impl::Command_LevelEditor()
{
    if( Guard() )
        Finish( "Game::StartSubTask( Editor, \"data/editor/empty_level.xml\" );" );
}

void Impl::Command_Quit()
{
    if( Guard() )
        Finish( "Quit()" );
}

void Impl::Command_LoadLevel()
{
    if( !Guard() )
        return;
    // Set before the request, since the level-select window is constructed later with this flag.
    NOW_GAMING_FLAG = false;
    RequestWindow( myLoadLevelRequested );
}

void Impl::Command_Help()
{
    if( Guard() )
        RequestWindow( myHelpRequested );
}

void Impl::Command_Option()
{
    if( Guard() )
        RequestWindow( myOptionRequested );
}

void Impl::Command_Leaderboard()
{
    if( Guard() && CQuilloUtil::CanUseGameCenter() )
        RequestWindow( myLeaderboardRequested );
}

void Impl::Command_Achivements()
{
    if( !Guard() || !CQuilloUtil::CanUseGameCenter() )
        return;
    // Cleared so the destructor deletes the menu normally, instead of keeping it as it does after
    // "Quit()".
    myPendingCommand.clear();
    // The delegate gets the current menu so the finish callback can restore its service buttons.
    mainMenuGameCenterDelegate.myMenu = myMenu.Get();
    CQuilloGameCenterManager::GetSingletonPtr()->ShowAchievements( &mainMenuGameCenterDelegate );
}

void Impl::Command_WebTo()
{
    if( !Guard() )
        return;
    myPendingCommand.clear();
    // The menu pointer serves only as an identity token, compared later in RestoreWebButton.
    EAGLViewWebTo( &Impl::WebToCallback, myMenu.Get() );
}

void Impl::WebToCallback( void* menuWidget )
{
    // The lock is held through the Post, so the destructor cannot clear theLiveScreen and free the
    // screen while the job is being queued.
    std::lock_guard<std::mutex> lock( theLiveScreenMutex );
    if( theLiveScreen == nullptr )
        return;
    Impl* screen = theLiveScreen;
    // The queue drops the job if the screen goes first.
    screen->myEngineJobs.Post( [ screen, menuWidget ] { screen->RestoreWebButton( menuWidget ); } );
}

void Impl::RestoreWebButton( void* menu )
{
    CMainMenuWidget* shown = myMenu.Get();
    // A menu rebuilt since the prompt has a different address, so an answer meant for an earlier
    // menu is ignored.
    if( shown == nullptr || shown != menu )
        return;
    RestoreMenuButtons( shown, { shown->myWebButton } );
}

} // namespace quillo
