#ifndef QUILLO_CLEVELEDITORTASKIMPL_H
#define QUILLO_CLEVELEDITORTASKIMPL_H

#include <memory>
#include <string>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/inputdevice/imouseable.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "quillo_full/drawing/clightdrawdots.h"
#include "quillo_full/editor/cleveleditortask.h"

namespace ceng {
class CConsole;
class CConsoleCommand;
}

namespace quillo {

class CLevelEditor;
class COpenMenuButton;
class IEditorMenus;

/// The level editor as a screen: the editor core on the file, fed with every pointer event
/// (a constant target of the mouse device from construction to destruction) unless a menu is
/// open, a private console and the editor's verbs, the menus (when the editor's UI is built
/// in, see editoruiseam.h), the open-menu tab, the can't-draw notice and the light-draw trail.
///
/// Verbs, each a whole line: "ToggleSimulation()", "AddAWallPin()", "AddAGamePin()",
/// "AddCollectable()", "AddTheBall()", "RandomDrawingColor()", "TogglePhysicsCollisions()",
/// "SaveToFileWithoutDialog()", "ToggleDrawingToBackground()", "ToggleDrawingStatic()",
/// "EscPressed()", "Undo()", "Redo()", "SwapToBetweenEditorAndGame()",
/// "ShowCantCreateAnymore()", "HideCantCreateAnymore()". Any other line goes to the private
/// console (commands "SetDrawingColor( b, g, r )", "LoadBrushFromFile( file )",
/// "ImportObject( file )", "ExportObject( file )"; bool variables "drawingToBackground",
/// "drawingStatic", "draggingEverybody", "drawingRope") and then to the editor core. After
/// every line the four variables are handed to the core. Engine thread only.
class CLevelEditorTask::CLevelEditorTaskImpl : public ceng::CMouseableImpl
{
public:
    /// Seeds the repeatable random numbers with the time, edits file, registers with the
    /// mouse device.
    explicit CLevelEditorTaskImpl( const std::string& file );
    /// Unregisters from the mouse device.
    ~CLevelEditorTaskImpl() override;
    CLevelEditorTaskImpl( const CLevelEditorTaskImpl& ) = delete;
    CLevelEditorTaskImpl& operator=( const CLevelEditorTaskImpl& ) = delete;

    /// One pass: the editor core (unless a menu is open), the menus, the tab (a tap opens the
    /// pause menu).
    void Update();
    /// A line for "Game::" (see the class).
    void Execute( const std::string& line );
    /// While simulating: back to editing. While editing: opens the pause menu, or starts
    /// closing it when it is open.
    void EscPressed();

    // Pointer events (display pixels; buttons are button bits), ignored while a menu is open.
    void MouseMove( int x, int y ) override;
    void MouseButtonDown( unsigned int button ) override;
    void MouseButtonUp( unsigned int button ) override;
    void MouseScroll( int dx, int dy ) override;
    void MouseZoom( int unused, int amount ) override;
    void MouseZoom( unsigned short x, unsigned short y, int amount ) override;

    /// True once "Quit to Title" has run its course: the task leaves for the title menu.
    bool IsQuitRequested() const { return myQuit; }
    /// True after "SwapToBetweenEditorAndGame()": the task plays the current file.
    bool IsSwapRequested() const { return mySwap; }
    /// Forgets the swap (one that cannot be carried out).
    void ClearSwapRequest() { mySwap = false; }

    CLevelEditor& GetEditor() const { return *myEditor; }
    /// The private console.
    ceng::CConsole* GetConsole() const { return myConsole.get(); }
    /// The menus, or null without the editor's UI.
    IEditorMenus* GetMenus() const { return myMenus.get(); }
    COpenMenuButton* GetOpenMenuButton() const { return myOpenMenuButton.get(); }
    /// The notice that no more objects can be drawn, made hidden with the editor (may be empty).
    const ceng::CSmartPtr<ceng::CSprite>& GetCantCreateNotice() const { return myCantCreateNotice; }
    const CLightDrawDots& GetLightDrawDots() const { return myLightDrawDots; }
    bool GetDrawingToBackground() const { return myDrawingToBackground; }
    bool GetDrawingStatic() const { return myDrawingStatic; }
    bool GetDraggingEverybody() const { return myDraggingEverybody; }
    bool GetDrawingRope() const { return myDrawingRope; }

private:
    // The verb of the line, carried out; false when the line is no verb.
    bool ExecuteVerb( const std::string& line );
    void RandomDrawingColor();
    // Saves to the current file; a failure is shown to the player (SaveForThePlayer).
    void SaveToFileWithoutDialog();
    void ShowCantCreateAnymore();
    void HideCantCreateAnymore();
    void PushVariables();
    bool IsMenuOpen() const;
    void LightDrawTo( int x, int y );

    std::unique_ptr<CLevelEditor> myEditor;
    std::unique_ptr<ceng::CConsole> myConsole;
    bool myDrawingToBackground;
    bool myDrawingStatic;
    bool myDraggingEverybody;
    bool myDrawingRope;
    std::unique_ptr<ceng::CConsoleCommand> myCommands[ 4 ];
    std::unique_ptr<IEditorMenus> myMenus;
    bool myQuit;
    bool mySwap;
    std::unique_ptr<COpenMenuButton> myOpenMenuButton;
    bool myTrailOn;
    CLightDrawDots myLightDrawDots;
    ceng::CSmartPtr<ceng::CSprite> myCantCreateNotice;
};

} // namespace quillo

#endif
