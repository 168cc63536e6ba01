#ifndef QUILLO_EDITORUISEAM_H
#define QUILLO_EDITORUISEAM_H

#include <memory>

#include "ceng/utils/rect/point.h"

namespace quillo {

class CLevelEditor;
class COpenMenuButton;
class ILevelEditorCommandSet;

/// The level editor core's hold on its toolbar (the sliding toolbar, the stop menu and the
/// colour button). Points are screen pixels (480 x 320).
class ILevelEditorToolbar
{
public:
    virtual ~ILevelEditorToolbar() = default;

    /// Where the windows send their commands (not owned; the core, for its whole life).
    virtual void SetCommandMaster( ILevelEditorCommandSet* master ) = 0;
    /// Every frame: the slides and the drag hint.
    virtual void Update() = 0;
    /// True while editing, false while simulating: which of toolbar and stop menu is in use.
    virtual void SetEditable( bool editable ) = 0;
    /// Closes the toolbar (after a drag-in from it).
    virtual void CloseToolbar() = 0;
    /// The camera's view after a zoom or pan: the screen point of the view's top left corner
    /// (pixels) and the zoom scale, so the windows' areas follow the view.
    virtual void SetOffset( int x, int y ) = 0;
    virtual void SetScale( float scale ) = 0;
    /// True when p lies on the open toolbar (editing) or the open stop menu (simulating): the
    /// press is the toolbar's, not the mouse controller's.
    virtual bool IsMouseCursorDoingSomethingHere( const ceng::CPoint<int>& p ) = 0;
    /// A pointer move with no button down: opens or closes toolbar and stop menu.
    virtual void CheckMouseMovement( const ceng::CPoint<int>& p ) = 0;
};

/// The editor task's pause menu and file menu with the three save slots. While the menu-open
/// flag is set the task neither updates the editor core nor passes it input.
class IEditorMenus
{
public:
    virtual ~IEditorMenus() = default;

    /// Opens the pause menu (sets the menu-open flag; hides the open-menu button).
    virtual void OpenMenu() = 0;
    /// Starts closing the pause menu.
    virtual void CloseMenu() = 0;
    /// True while the pause menu exists (open or fading out).
    virtual bool HasPauseMenu() const = 0;
    /// True while the pause menu or the file menu exists.
    virtual bool HasAnyMenu() const = 0;
    /// The menu-open flag.
    virtual bool IsMenuOpen() const = 0;
    /// One frame of the menus: their fades, the commands chosen (clear, load and save act on
    /// the editor core), their end 1500 ms after closing began.
    virtual void Update() = 0;
    /// True once "Quit to Title" has faded out (1400 ms): the task then leaves for the title.
    virtual bool IsQuitRequested() const = 0;
};

/// Makes the editor's UI. The UI code registers one at static start-up; without one the
/// editor runs with no toolbar and no menus.
class IEditorUiFactory
{
public:
    virtual ~IEditorUiFactory() = default;

    /// A new toolbar for a new level editor core (before its command master is set).
    virtual std::unique_ptr<ILevelEditorToolbar> CreateToolbar() = 0;
    /// The menus of a new editor task, acting on editor; openMenuButton is the task's tab
    /// (may be null), hidden while the pause menu is open. Both outlive the menus.
    virtual std::unique_ptr<IEditorMenus> CreateMenus( CLevelEditor& editor, COpenMenuButton* openMenuButton ) = 0;
};

/// Registers the factory (not owned; a static object; null for none). The last one wins.
void SetEditorUiFactory( IEditorUiFactory* factory );
/// The registered factory, or null.
IEditorUiFactory* GetEditorUiFactory();

} // namespace quillo

#endif
