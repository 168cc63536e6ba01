/*
 * A pause menu that turns panel presses into command flags for the level task. The constructor
 * builds the panel and wires its buttons to the Command_ slots. Each command ignores presses once
 * the menu is closing, sets its flag, fades to black and calls KillMe. Update animates the
 * overlay; after "Select Level" it builds the level-select strip once the closing has run long
 * enough, and from then on only waits for the strip to close. A single leaderboard delegate holds
 * a raw pointer to the menu that opened the board, and the destructor clears it.
 */
#include "quillo_full/ui/menus/cgamemenu.h"

#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/desktopwidget.h"
#include "quillo_full/ui/cblackfader.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "vo/services/quillogamecentermanager.h"

namespace quillo {

namespace {

// The commands act while the screen is dark from this fade (ms).
const unsigned int command_fade_ms = 1400;
// The level-select strip opens this long into the closing (ms), after the level task has
// acted on every other command ...
const unsigned int strip_opens_after_ms = 1500;
// ... over a fade from black of this long, and so it goes once it has closed (ms).
const unsigned int strip_fade_in_ms = 1500;
const ceng::CRect<int> full_screen( 0, 0, 480, 320 );

// Connects the button's click to handler of menu; nothing for a missing button.
void Connect( ceng::ui::CButtonWidget* button, CGameMenu* menu, void ( CGameMenu::*handler )() )
{
    // The map menu and the game menu wire different sets of buttons, so a button pointer can be
    // null; such a button is skipped.
    if( button != nullptr )
        button->myClickSignal.Connect( new ceng::CSlot( menu, handler ) );
}

} // namespace

CGameMenu::CGameMenu( bool onMap ) :
    myRestart( false ),
    mySelectLevel( false ),
    myOpenMap( false ),
    myQuitToTitle( false ),
    myLevelChosen( false ),
    myChosenLevel( 0 ),
    myHasChosenLevel( false )
{
    ceng::ui::CDesktopWidget* desktop = ceng::ui::CDesktopWidget::GetSingletonPtr();
    CMainMenuWidget* panel = new CMainMenuWidget( desktop, desktop->GetRect(), "mainmenu Window" );
    // The panel is held by myWidget from here on. GetWidget and the leaderboard delegate reach it
    // through myWidget.
    myWidget.Reset( panel );
    if( onMap )
    {
        panel->CreateMapMenu();
        // On the map, the panel's select-level button is wired to Command_Resume. It only closes
        // the menu and sets no command flag.
        Connect( panel->mySelectLevelButton, this, &CGameMenu::Command_Resume );
        Connect( panel->myQuitButton, this, &CGameMenu::Command_QuitToMenu );
        // Returning here keeps the game menu's buttons from being wired to the map menu.
        return;
    }
    panel->CreateGameMenu();
    Connect( panel->myRestartButton, this, &CGameMenu::Command_RestartLevel );
    Connect( panel->myContinueButton, this, &CGameMenu::Command_Resume );
    Connect( panel->mySelectLevelButton, this, &CGameMenu::Command_LoadLevel );
    Connect( panel->myMapButton, this, &CGameMenu::Command_OpenMap );
    Connect( panel->myQuitButton, this, &CGameMenu::Command_QuitToMenu );
    Connect( panel->myLeaderboardButton, this, &CGameMenu::Command_OpenLeaderboard );
}

CGameMenu::~CGameMenu()
{
    // The leaderboard screen may outlive this menu; its close must not reach a deleted one.
    CGameMenuGameCenterDelegate& delegate = CGameMenuGameCenterDelegate::Get();
    // The delegate is cleared only if it still points at this menu, because another menu may have
    // opened a board since.
    if( delegate.GetMenu() == this )
        delegate.SetMenu( nullptr );
}

void CGameMenu::Update()
{
    // While the strip exists, the overlay is not animated and no other step runs.
    if( CLoadLevelWidget* strip = GetLoadLevelStrip() )
    {
        if( strip->IsClosed() )
        {
            // After this reset, mySelectLevel is already false, so HasLoadLevelStrip turns false
            // and the menu may go.
            myLoadLevelStrip.Reset( nullptr );
            FadeFromBlack( strip_fade_in_ms );
        }
        return;
    }
    myOverlay.Animate();
    // Example: "Select Level" is pressed and closing starts at 0 ms. The first Update after 1500
    // ms builds the strip. mySelectLevel is cleared at once, so the strip is built only once.
    if( mySelectLevel && IsClosing() && GetClosingTime() > strip_opens_after_ms )
    {
        // The strip is the level's own: its exit button leads back to the level.
        mySelectLevel = false;
        CLoadLevelWidget* strip =
            new CLoadLevelWidget( ceng::ui::CDesktopWidget::GetSingletonPtr(), full_screen, "loadgame Window", false );
        myLoadLevelStrip.Reset( strip );
        // A tapped number reaches Command_FromLoadLevel through the strip's myLevelSelected
        // signal.
        strip->myLevelSelected.Connect( new ceng::CSlot( this, &CGameMenu::Command_FromLoadLevel ) );
        FadeFromBlack( strip_fade_in_ms );
    }
}

void CGameMenu::KillMe()
{
    CLoadLevelWidget* strip = GetLoadLevelStrip();
    // While the strip is open, a close request closes only the strip. The menu itself is already
    // closing, because the strip only opens during closing.
    if( strip != nullptr && !strip->myIsDying )
    {
        strip->KillMe();
        return;
    }
    // A second close request does nothing, so the overlay and the panel fade out only once.
    if( IsClosing() )
        return;
    myOverlay.StartClosing();
    if( CMainMenuWidget* panel = GetWidget() )
        panel->CreateFadeOut();
}

void CGameMenu::CreateRandomAlphaValues()
{
    myOverlay.CreateRandomAlphaValues();
}

void CGameMenu::FadeAndClose()
{
    // The fade starts before KillMe. The guards in the callers have already let the command
    // through, and its flag is set.
    FadeToBlack( command_fade_ms );
    KillMe();
}

void CGameMenu::Command_Resume()
{
    // Resume has no IsClosing guard of its own, because KillMe ignores repeats itself. It starts
    // no fade to black.
    KillMe();
}

void CGameMenu::Command_RestartLevel()
{
    // Once any command has started the closing, later presses set no second flag.
    if( IsClosing() )
        return;
    myRestart = true;
    FadeAndClose();
}

void CGameMenu::Command_LoadLevel()
{
    if( IsClosing() )
        return;
    mySelectLevel = true;
    FadeAndClose();
}

void CGameMenu::Command_OpenMap()
{
    if( IsClosing() )
        return;
    myOpenMap = true;
    FadeAndClose();
}

void CGameMenu::Command_QuitToMenu()
{
    if( IsClosing() )
        return;
    myQuitToTitle = true;
    FadeAndClose();
}

void CGameMenu::Command_OpenLeaderboard()
{
    if( IsClosing() )
        return;
    CGameMenuGameCenterDelegate& delegate = CGameMenuGameCenterDelegate::Get();
    // The delegate must know this menu so that the board's close can relight its panel. The
    // destructor clears it again.
    delegate.SetMenu( this );
    const int level = CQuilloLevelList::GetSingletonPtr()->GetCurrentLevel();
    // The board shown is the category of the level list's current level.
    CQuilloGameCenterManager::GetSingletonPtr()->ShowLeaderboard( &delegate,
                                                                  CQuilloGameCenterManager::GetLeaderboardCategory( level ) );
}

void CGameMenu::Command_FromLoadLevel( int level )
{
    // Only the first tap counts. A second tap on the strip before it has gone changes neither the
    // flag nor the level.
    if( myHasChosenLevel )
        return;
    myHasChosenLevel = true;
    myLevelChosen = true;
    myChosenLevel = level;
    if( CLoadLevelWidget* strip = GetLoadLevelStrip() )
        strip->KillMe();
    KillMe();
}

CGameMenuGameCenterDelegate& CGameMenuGameCenterDelegate::Get()
{
    // This function-local static is built on the first call and shared by every menu.
    static CGameMenuGameCenterDelegate delegate;
    return delegate;
}

void CGameMenuGameCenterDelegate::LeaderboardViewControllerDidFinish()
{
    // With no menu, or with its panel already deleted, a finished board changes nothing.
    CMainMenuWidget* panel = myMenu != nullptr ? myMenu->GetWidget() : nullptr;
    if( panel == nullptr )
        return;
    panel->SetSelectTipeAll( 1 );
    panel->SetAnimationAll( "mouse_out" );
}

} // namespace quillo
