// The parts of a level that sit on top of it: the pause menu and the restart overlay with the
// commands they carry out, the tutorial, the movie bars.
#include "quillo_full/flow/cquillotaskimpl.h"

#include "ceng/utils/timer/globalapptimer.h"
#include "quillo_full/ui/cblackfader.h"
#include "quillo_full/ui/levelmap/ilevelmap.h"
#include "quillo_full/ui/menus/cgamemenu.h"
#include "quillo_full/ui/menus/copenmenubutton.h"
#include "quillo_full/ui/menus/crestartlevelmenu.h"
#include "quillo_full/ui/menus/ctutorialrunner.h"
#include "vo/services/quillogamecentermanager.h"

namespace quillo {

namespace {

// A menu's command acts once the screen is dark from its fade (ms into the closing) ...
const unsigned int command_after_ms = 1400;
// ... and the menu goes a little later.
const unsigned int menu_gone_after_ms = 1500;
// The map comes back from black over this long (ms).
const unsigned int map_fade_ms = 1000;

} // namespace

void CQuilloTask::CQuilloTaskImpl::OpenMenu()
{
    // One menu at a time: each counts once in the pause count, which only its end undoes. The
    // restart offer is answered first.
    if( myGameMenu || myRestartLevelMenu )
        return;
    ++myPauseCount;
    const bool onMap = IsMapShown();
    if( onMap )
        myLevelMap->SetMouseDrawingEnabled( false );
    myGameMenu = std::make_unique<CGameMenu>( onMap );
}

void CQuilloTask::CQuilloTaskImpl::CloseMenu()
{
    if( myGameMenu )
        myGameMenu->KillMe();
    if( IsMapShown() )
        myLevelMap->SetMouseDrawingEnabled( true );
    myMenuAllowed = true;
}

void CQuilloTask::CQuilloTaskImpl::EscPressed()
{
    // The pause menu's leaderboard screen lies over the menu: Esc closes it first.
    if( CQuilloGameCenterManager::CloseScreen() )
        return;
    // Over the restart offer, Esc declines it.
    if( myRestartLevelMenu )
        myRestartLevelMenu->Command_Decline();
    else if( myGameMenu )
        CloseMenu();
    else
        OpenMenu();
}

void CQuilloTask::CQuilloTaskImpl::OpenRestartLevelMenu()
{
    if( myRestartLevelMenu || myGameMenu )
        return;
    ++myPauseCount;
    if( IsMapShown() )
        myLevelMap->SetMouseDrawingEnabled( false );
    myRestartLevelMenu = std::make_unique<CRestartLevelMenu>();
}

void CQuilloTask::CQuilloTaskImpl::ToggleRestartLevelMenu()
{
    if( myRestartLevelMenu )
        myRestartLevelMenu->Command_Decline();
    else if( myMenuAllowed )
        OpenRestartLevelMenu();
}

void CQuilloTask::CQuilloTaskImpl::UpdateGameMenu()
{
    myGameMenu->Update();
    if( !myGameMenu->IsClosing() )
        return;
    HandleMenuCommand();
    // The menu stays while its level-select strip is open.
    if( !myGameMenu || myGameMenu->GetClosingTime() <= menu_gone_after_ms || myGameMenu->HasLoadLevelStrip() )
        return;
    EndGameMenu();
}

void CQuilloTask::CQuilloTaskImpl::EndGameMenu()
{
    // The tab belongs to the level, not to the map that "To the Map" has just opened.
    if( myOpenMenuButton && !IsMapShown() )
        myOpenMenuButton->Show();
    if( IsMapShown() )
        myLevelMap->SetMouseDrawingEnabled( true );
    myGameMenu.reset();
    --myPauseCount;
    myMenuAllowed = true;
}

void CQuilloTask::CQuilloTaskImpl::HandleMenuCommand()
{
    // "Select Level" is no command here: the menu opens its level-select strip itself, and a
    // level chosen there loads at once, behind the strip as it fades out.
    CGameMenu& menu = *myGameMenu;
    const bool due = menu.GetClosingTime() > command_after_ms;
    if( due && menu.myRestart )
    {
        menu.myRestart = false;
        RestartLevel();
        // The restarted level shows from now on, under the fade from black: the menu, dark
        // by now, goes, so that the level takes the player's first press.
        EndGameMenu();
    }
    else if( due && menu.myOpenMap )
    {
        menu.myOpenMap = false;
        OpenMap( myLevelFile, false );
        FadeFromBlack( map_fade_ms );
    }
    else if( menu.myLevelChosen )
    {
        menu.myLevelChosen = false;
        LoadLevel( menu.myChosenLevel );
    }
    else if( due && menu.myQuitToTitle )
    {
        menu.myQuitToTitle = false;
        mySwitchRequest = switch_to_menu;
    }
}

void CQuilloTask::CQuilloTaskImpl::UpdateRestartLevelMenu()
{
    myRestartLevelMenu->Update();
    if( !myRestartLevelMenu->IsClosing() )
        return;
    HandleRestartLevelMenuCommand();
    if( !myRestartLevelMenu || myRestartLevelMenu->GetClosingTime() <= menu_gone_after_ms )
        return;
    EndRestartLevelMenu();
}

void CQuilloTask::CQuilloTaskImpl::EndRestartLevelMenu()
{
    if( myOpenMenuButton )
        myOpenMenuButton->Show();
    myRestartLevelMenu.reset();
    --myPauseCount;
    myMenuAllowed = true;
}

void CQuilloTask::CQuilloTaskImpl::HandleRestartLevelMenuCommand()
{
    if( myRestartLevelMenu->myRestartChosen && myRestartLevelMenu->GetClosingTime() > command_after_ms )
    {
        myRestartLevelMenu->myRestartChosen = false;
        RestartLevel();
        // As the pause menu's restart: the level takes presses from its first frame.
        EndRestartLevelMenu();
    }
}

void CQuilloTask::CQuilloTaskImpl::StartTutorial()
{
    myTutorialRunner = std::make_unique<CTutorialRunner>();
}

void CQuilloTask::CQuilloTaskImpl::OpenMovieBars()
{
    quillo::OpenMovieBars( myMovieBars );
}

void CQuilloTask::CQuilloTaskImpl::CloseMovieBars()
{
    quillo::CloseMovieBars( myMovieBars );
}

} // namespace quillo
