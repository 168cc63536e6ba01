/*
 * Builds the editor's two menus on a shared base that owns the panel and times its closing, and
 * CEditorMenus, which owns both menus and acts on their choices. A button click sets one request
 * flag on its menu and calls KillMe. CEditorMenus::Update then runs HandleMenuCommand on every
 * pass while a menu is closing; that function clears each flag as it carries it out, and the menu
 * is deleted once its closing time passes 1500 ms. The pause menu's load and save requests open
 * the file menu and set myFileMenuFollows, so the menu-open flag stays set until the file menu has
 * gone as well.
 */
#include "quillo_full/editor/ui/ceditormenus.h"

#include <filesystem>

#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/editor/cleveleditor.h"
#include "quillo_full/ui/cblackfader.h"
#include "quillo_full/ui/menus/copenmenubutton.h"

namespace quillo {

const char* const default_clear_level = "data/editor/empty_level.xml";

namespace {

const ceng::CRect<int> panel_rect( 122, 121, 245, 148 );
// "Quit to Title" acts once the screen is dark from its fade (ms into the closing) ...
const unsigned int quit_fade_ms = 1400;
// ... and a menu goes a little later.
const unsigned int menu_gone_after_ms = 1500;

// Indexed by slot; EditorSlotFileName checks the index against editor_slot_count before reading.
const char* const slot_files[ editor_slot_count ] = { "myLevel01.xml", "myLevel02.xml", "myLevel03.xml" };

// Connects the button's click to handler of menu; nothing for a missing button.
template <class Menu>
void Connect( ceng::ui::CButtonWidget* button, Menu* menu, void ( Menu::*handler )() )
{
    // A null button is skipped rather than dereferenced.
    if( button != nullptr )
        button->myClickSignal.Connect( new ceng::CSlot( menu, handler ) );
}

// True when a save slot's file exists in the player's folder.
bool SlotFileExists( const std::string& file )
{
    // An empty path counts as a missing file. The error_code overload of is_regular_file does not
    // throw; on an error it returns false.
    const std::string path = ceng::XmlLoadPath( file );
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file( path, error );
}

} // namespace

std::string EditorSlotFileName( int index )
{
    // Any index outside 0 to 2 gives "", for example 3 or -1; LoadLevel and SaveLevel take an
    // empty name to mean no request.
    return index >= 0 && index < editor_slot_count ? slot_files[ index ] : "";
}

CEditorMenuBase::CEditorMenuBase( void ( CMainMenuWidget::*create )() ) :
    myClosing( false ),
    myCloseMs( 0 )
{
    // The panel is a child of the desktop; myWidget holds it, and GetWidget turns null if the
    // widget tree deletes it first.
    CMainMenuWidget* panel =
        new CMainMenuWidget( ceng::ui::CDesktopWidget::GetSingletonPtr(), panel_rect, "mainmenu Window" );
    myWidget.Reset( panel );
    ( panel->*create )();
    panel->Raise();
}

CEditorMenuBase::~CEditorMenuBase() = default;

void CEditorMenuBase::KillMe()
{
    // Without this guard, a second call would move myCloseMs forward, restart the fade and run
    // OnClosing again, which would delay the owner's deletion.
    if( myClosing )
        return;
    myClosing = true;
    myCloseMs = myCloseTimer.GetTime();
    // The panel may already be gone; the closing still counts.
    if( CMainMenuWidget* panel = GetWidget() )
        panel->CreateFadeOut();
    OnClosing();
}

unsigned int CEditorMenuBase::GetClosingTime() const
{
    // Example: if closing began at 2000 ms and the clock reads 3600, the result is 1600, past the
    // 1500 ms at which the owner deletes the menu.
    return myClosing ? myCloseTimer.GetTime() - myCloseMs : 0;
}

CEditorMenu::CEditorMenu() :
    CEditorMenuBase( &CMainMenuWidget::CreateEditorMenu ),
    myClearRequest( false ),
    myLoadRequest( false ),
    mySaveRequest( false ),
    myQuitRequest( false )
{
    // These are the buttons that CreateEditorMenu made in the base constructor.
    CMainMenuWidget* panel = GetWidget();
    Connect( panel->myContinueButton, this, &CEditorMenu::Command_Resume );
    Connect( panel->myRestartButton, this, &CEditorMenu::Command_ClearLevel );
    Connect( panel->mySelectLevelButton, this, &CEditorMenu::Command_LoadLevel );
    Connect( panel->mySaveButton, this, &CEditorMenu::Command_SaveLevel );
    Connect( panel->myQuitButton, this, &CEditorMenu::Command_QuitToMenu );
}

void CEditorMenu::Update()
{
    // Only the overlay moves here; the requests are read and carried out by CEditorMenus.
    myOverlay.Animate();
}

void CEditorMenu::CreateRandomAlphaValues()
{
    myOverlay.CreateRandomAlphaValues();
}

void CEditorMenu::OnClosing()
{
    // Runs from KillMe, so the overlay starts closing together with the panel's fade-out.
    myOverlay.StartClosing();
}

void CEditorMenu::Request( bool& request )
{
    // Once closing, no further flag can be set, so each menu carries at most one request.
    if( IsClosing() )
        return;
    // The flag is set before KillMe, so it is already there on the first Update that sees the menu
    // closing.
    request = true;
    KillMe();
}

void CEditorMenu::Command_Resume()
{
    // Closing with no request leaves HandleMenuCommand nothing to do for this menu.
    KillMe();
}

void CEditorMenu::Command_ClearLevel()
{
    Request( myClearRequest );
}

void CEditorMenu::Command_LoadLevel()
{
    Request( myLoadRequest );
}

void CEditorMenu::Command_SaveLevel()
{
    Request( mySaveRequest );
}

void CEditorMenu::Command_QuitToMenu()
{
    // Checked before FadeToBlack, so a click during the closing does not start a second fade.
    if( IsClosing() )
        return;
    // The fade lasts 1400 ms. HandleMenuCommand holds the quit until the closing time passes
    // quit_fade_ms, which is before the menu is deleted at 1500 ms.
    FadeToBlack( quit_fade_ms );
    Request( myQuitRequest );
}

CEditorMenu2::CEditorMenu2( bool loadMode ) :
    CEditorMenuBase( &CMainMenuWidget::CreateTestMenu ),
    myLoadRequest( false ),
    mySaveRequest( false ),
    myLoadMode( loadMode )
{
    // The file menu's panel comes from CreateTestMenu.
    CMainMenuWidget* panel = GetWidget();
    Connect( panel->myContinueButton, this, &CEditorMenu2::Command_Resume );
    Connect( panel->myFile1Button, this, &CEditorMenu2::Command_File1 );
    Connect( panel->myFile2Button, this, &CEditorMenu2::Command_File2 );
    Connect( panel->myFile3Button, this, &CEditorMenu2::Command_File3 );
}

void CEditorMenu2::Command_Resume()
{
    KillMe();
}

void CEditorMenu2::Command_File1()
{
    File( 0 );
}

void CEditorMenu2::Command_File2()
{
    File( 1 );
}

void CEditorMenu2::Command_File3()
{
    File( 2 );
}

void CEditorMenu2::File( int slot )
{
    // The same three buttons serve both modes; the mode is fixed at construction.
    if( myLoadMode )
        LoadLevel( slot );
    else
        SaveLevel( slot );
}

void CEditorMenu2::LoadLevel( int slot )
{
    if( IsClosing() )
        return;
    // For a bad slot the name is stored empty, no request is set and the menu stays open.
    myFileToLoad = EditorSlotFileName( slot );
    if( myFileToLoad.empty() )
        return;
    myLoadRequest = true;
    KillMe();
}

void CEditorMenu2::SaveLevel( int slot )
{
    if( IsClosing() )
        return;
    // As in LoadLevel: an empty name means no request and no closing.
    myFileToSave = EditorSlotFileName( slot );
    if( myFileToSave.empty() )
        return;
    mySaveRequest = true;
    KillMe();
}

CEditorMenus::CEditorMenus( CLevelEditor& editor, COpenMenuButton* openMenuButton ) :
    myEditor( editor ),
    myOpenMenuButton( openMenuButton ),
    myMenuOpen( false ),
    myFileMenuFollows( false ),
    myQuit( false )
{
}

CEditorMenus::~CEditorMenus() = default;

void CEditorMenus::OpenMenu()
{
    myMenuOpen = true;
    // Assigning to the unique_ptr destroys any older pause menu.
    myPauseMenu = std::make_unique<CEditorMenu>();
    // A null tab is allowed and skipped.
    if( myOpenMenuButton != nullptr )
        myOpenMenuButton->Hide();
}

void CEditorMenus::CloseMenu()
{
    // With no pause menu, nothing happens.
    if( myPauseMenu )
        myPauseMenu->KillMe();
}

void CEditorMenus::OpenLoadFileMenu()
{
    OpenFileMenu( true );
}

void CEditorMenus::OpenSaveFileMenu()
{
    OpenFileMenu( false );
}

void CEditorMenus::OpenFileMenu( bool loadMode )
{
    // The flag is set here too, so it stays set while the file menu replaces the fading pause
    // menu.
    myMenuOpen = true;
    myFileMenu = std::make_unique<CEditorMenu2>( loadMode );
}

void CEditorMenus::Update()
{
    if( myPauseMenu )
    {
        myPauseMenu->Update();
        // Requests are only looked at while closing, and on every pass of the closing. Most flags
        // are cleared on the first pass; the quit flag waits for its fade.
        if( myPauseMenu->IsClosing() )
        {
            HandleMenuCommand();
            // Example: at a closing time of 1517 ms the menu is deleted.
            if( myPauseMenu->GetClosingTime() > menu_gone_after_ms )
            {
                myPauseMenu.reset();
                // When a file menu follows, the flag is left for the file menu's own deletion to
                // clear.
                if( !myFileMenuFollows )
                    myMenuOpen = false;
            }
        }
    }
    // The file menu has no Update of its own; it is only checked for closing.
    if( myFileMenu && myFileMenu->IsClosing() )
    {
        // This also rescans the pause menu if it still exists; its flags were cleared on earlier
        // passes.
        HandleMenuCommand();
        if( myFileMenu->GetClosingTime() > menu_gone_after_ms )
        {
            myFileMenu.reset();
            myMenuOpen = false;
            // Reset so that a later pause menu, closed with no file menu, clears the menu-open
            // flag again.
            myFileMenuFollows = false;
        }
    }
}

void CEditorMenus::HandleMenuCommand()
{
    if( CEditorMenu* menu = myPauseMenu.get() )
    {
        if( menu->myClearRequest )
        {
            menu->myClearRequest = false;
            // Clearing means loading the empty level file into the editor.
            myEditor.LoadFromFile( default_clear_level );
        }
        if( menu->myLoadRequest )
        {
            menu->myLoadRequest = false;
            // The file menu opens at once, while the pause menu is still fading. The flag was
            // cleared first, so this happens only once.
            OpenLoadFileMenu();
            myFileMenuFollows = true;
        }
        if( menu->mySaveRequest )
        {
            menu->mySaveRequest = false;
            OpenSaveFileMenu();
            myFileMenuFollows = true;
        }
        // The quit flag stays set across passes until the closing time passes 1400 ms. For
        // example, at 1420 ms myQuit becomes true, which IsQuitRequested reports to the task.
        if( menu->myQuitRequest && menu->GetClosingTime() > quit_fade_ms )
        {
            menu->myQuitRequest = false;
            myQuit = true;
        }
    }
    if( CEditorMenu2* menu = myFileMenu.get() )
    {
        if( menu->myLoadRequest )
        {
            menu->myLoadRequest = false;
            // Example: if slot 2 was never saved, myLevel03.xml is not found and the empty level
            // is loaded instead.
            myEditor.LoadFromFile( SlotFileExists( menu->myFileToLoad ) ? menu->myFileToLoad : default_clear_level );
        }
        if( menu->mySaveRequest )
        {
            menu->mySaveRequest = false;
            // The editor is saved to the slot's file name chosen in SaveLevel.
            SaveForThePlayer( myEditor, menu->myFileToSave );
        }
    }
}

} // namespace quillo
