#ifndef QUILLO_EDITOR_UI_CEDITORMENUS_H
#define QUILLO_EDITOR_UI_CEDITORMENUS_H

#include <memory>
#include <string>

#include "ceng/utils/signalslot/signalslot.h"
#include "ceng/utils/timer/timer.h"
#include "quillo_full/editor/editoruiseam.h"
#include "quillo_full/ui/menus/cmainmenuwidget.h"
#include "quillo_full/ui/menus/cmenuoverlay.h"
#include "quillo_full/ui/menus/cownedwidget.h"

namespace quillo {

/// The level that clears the editor, and the one a missing save slot loads.
extern const char* const default_clear_level;
/// The number of save slots.
const int editor_slot_count = 3;
/// The file of save slot index (0 to 2): "myLevel01.xml" to "myLevel03.xml", in the player's
/// folder; "" for any other index.
std::string EditorSlotFileName( int index );

/// What both editor menus share: the text menu panel "mainmenu Window" at (122, 121, 245, 148)
/// on top of the desktop, and the closing. A menu closes once (KillMe); its panel fades out
/// and its owner deletes it 1500 ms later. Every command is ignored once closing. Times are
/// ms of the engine clock. Engine thread only.
class CEditorMenuBase
{
public:
    virtual ~CEditorMenuBase();
    CEditorMenuBase( const CEditorMenuBase& ) = delete;
    CEditorMenuBase& operator=( const CEditorMenuBase& ) = delete;

    /// Starts closing: the close time is noted and the panel fades out. Acts once.
    void KillMe();
    /// True once closing.
    bool IsClosing() const { return myClosing; }
    /// Milliseconds since closing began; 0 while open.
    unsigned int GetClosingTime() const;
    /// The panel, or null once the widget tree has deleted it.
    CMainMenuWidget* GetWidget() const { return myWidget.Get(); }

    /// Cuts the buttons' connections to this menu when it dies.
    ceng::CMyIncomingSignals myIncomingSignals;

protected:
    /// The panel, filled by create (a Create...Menu of the panel).
    explicit CEditorMenuBase( void ( CMainMenuWidget::*create )() );
    /// Called once when closing begins, after the panel's fade-out started.
    virtual void OnClosing() {}

private:
    COwnedWidget<CMainMenuWidget> myWidget;
    bool myClosing;
    ceng::CTimer myCloseTimer;
    unsigned int myCloseMs;
};

/// The editor's pause menu: "Resume Editor", "Clear File", "Load File", "Save File" and
/// "Quit to Title" over the dimming overlay. A choice notes its request and closes the menu;
/// the owner carries the requests out (see CEditorMenus).
class CEditorMenu : public CEditorMenuBase
{
public:
    /// The overlay and the panel with its buttons connected.
    CEditorMenu();

    /// Animates the overlay (every 17 ms).
    void Update();
    /// New random overlay targets; nothing once closing.
    void CreateRandomAlphaValues();

    /// "Resume Editor": closes.
    void Command_Resume();
    /// "Clear File": the clear request, closes.
    void Command_ClearLevel();
    /// "Load File": the load request (the file menu follows), closes.
    void Command_LoadLevel();
    /// "Save File": the save request (the file menu follows), closes.
    void Command_SaveLevel();
    /// "Quit to Title": the quit request, fades to black over 1400 ms, closes.
    void Command_QuitToMenu();

    /// The overlay, for tests.
    const CMenuOverlay& GetOverlay() const { return myOverlay; }

    // Requests for the owner, which clears each one as it acts on it.
    bool myClearRequest;
    bool myLoadRequest;
    bool mySaveRequest;
    bool myQuitRequest;

private:
    void OnClosing() override;
    // Notes the request and closes, unless closing already.
    void Request( bool& request );

    CMenuOverlay myOverlay;
};

/// The file menu: "Resume Menu", "File 1", "File 2", "File 3". In load mode a file button
/// asks to load that save slot, otherwise to save to it; either closes the menu.
class CEditorMenu2 : public CEditorMenuBase
{
public:
    /// The panel with its buttons connected.
    explicit CEditorMenu2( bool loadMode );

    /// "Resume Menu": closes.
    void Command_Resume();
    /// "File 1" to "File 3": LoadLevel or SaveLevel of slot 0 to 2.
    void Command_File1();
    void Command_File2();
    void Command_File3();
    /// Unless closing: the file to load becomes the slot's file, the load request is set and
    /// the menu closes.
    void LoadLevel( int slot );
    /// The same with the file to save and the save request.
    void SaveLevel( int slot );

    bool IsLoadMode() const { return myLoadMode; }

    // Requests for the owner, which clears each one as it acts on it.
    bool myLoadRequest;
    bool mySaveRequest;
    std::string myFileToLoad;
    std::string myFileToSave;

private:
    // The slot's button in the mode of the menu.
    void File( int slot );

    bool myLoadMode;
};

/// The editor task's menus: the pause menu, the file menu that follows its "Load File" and
/// "Save File", and what their choices do to the level editor: clear (load
/// default_clear_level), load a save slot (default_clear_level when the slot's file does not
/// exist), save to a save slot (a failed save shows the player a notice, see
/// SaveForThePlayer), quit. Engine thread only.
class CEditorMenus : public IEditorMenus
{
public:
    /// Menus acting on editor; openMenuButton (may be null) is hidden while the pause menu
    /// opens. Both must outlive this object.
    CEditorMenus( CLevelEditor& editor, COpenMenuButton* openMenuButton );
    ~CEditorMenus() override;

    /// The pause menu (an older one is replaced); sets the menu-open flag.
    void OpenMenu() override;
    /// Starts closing the pause menu; nothing without one.
    void CloseMenu() override;
    bool HasPauseMenu() const override { return myPauseMenu != nullptr; }
    bool HasAnyMenu() const override { return myPauseMenu != nullptr || myFileMenu != nullptr; }
    bool IsMenuOpen() const override { return myMenuOpen; }
    /// The overlay's animation; while a menu closes, its requests are carried out; 1500 ms
    /// after closing began it is deleted, and the menu-open flag clears once no menu follows.
    void Update() override;
    bool IsQuitRequested() const override { return myQuit; }

    /// The file menu in load mode (an older one is replaced); sets the menu-open flag.
    void OpenLoadFileMenu();
    /// The file menu in save mode.
    void OpenSaveFileMenu();

    /// The menus, or null (for tests).
    CEditorMenu* GetPauseMenu() const { return myPauseMenu.get(); }
    CEditorMenu2* GetFileMenu() const { return myFileMenu.get(); }

private:
    // Carries out the closing menus' requests: clear, open the file menu, quit (1400 ms into
    // the closing), load, save.
    void HandleMenuCommand();
    void OpenFileMenu( bool loadMode );

    CLevelEditor& myEditor;
    COpenMenuButton* myOpenMenuButton;
    std::unique_ptr<CEditorMenu> myPauseMenu;
    std::unique_ptr<CEditorMenu2> myFileMenu;
    bool myMenuOpen;
    bool myFileMenuFollows;
    bool myQuit;
};

} // namespace quillo

#endif
