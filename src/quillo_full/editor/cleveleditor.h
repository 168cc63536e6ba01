#ifndef QUILLO_CLEVELEDITOR_H
#define QUILLO_CLEVELEDITOR_H

#include <memory>
#include <string>

#include "ceng/utils/math/color.h"
#include "ceng/utils/math/vector2.h"

namespace quillo {

class CMouseController;
class CPhysicsTask;
class ILevelEditorCommandSet;
class ILevelEditorToolbar;

/// The editing engine of the level editor: a physics task of its own holding the level being
/// edited, the editor mouse controller, the toolbar (when the editor's UI is built in, see
/// editoruiseam.h), an 11-colour palette and the world snapshot taken when simulation starts.
///
/// Two states: editing (the world stands; objects are grabbed, dragged, turned and removed;
/// strokes become bodies) and simulating (the world runs under a gameplay driver exactly as a
/// level is played). Switching back to editing restores every object to its pose at the switch.
/// Levels are loaded and saved in the level format ("Level", version "1.6.1"). Pointer
/// positions are screen pixels (480 x 320); buttons are button bits (1 finger, 4 right,
/// 8 wheel up, 16 wheel down). Engine thread only.
class CLevelEditor
{
public:
    class CLevelEditorImpl;

    /// Loads file (a "data/..." name reads the player's saved copy first, then the bundle) and
    /// starts editing it. A file that gives no level leaves an empty world, logged.
    explicit CLevelEditor( const std::string& file );
    virtual ~CLevelEditor();
    CLevelEditor( const CLevelEditor& ) = delete;
    CLevelEditor& operator=( const CLevelEditor& ) = delete;

    /// One frame: editing shows the world without stepping it; simulating runs the gameplay
    /// driver (17 ms steps). Then the toolbar, and the grab indicator's pulse while dragging.
    void Update();

    // Pointer events, routed to the editor mouse controller while editing and to the gameplay
    // driver while simulating. A press on an open toolbar or stop menu is not passed on; the
    // wheel (buttons 8 and 16) steps the palette and turns a grabbed object by 0.1 rad.
    void MouseMove( const ceng::math::CVector2<float>& p );
    void MouseButtonDown( unsigned int button );
    void MouseButtonUp( unsigned int button );
    void MouseScroll( int dx, int dy );
    void MouseZoom( int unused, int amount );
    void MouseZoom( unsigned short x, unsigned short y, int amount );

    /// Writes the level to file (the player's folder) and makes file the current file name.
    /// While simulating, the level as it was when simulation started is written, not the
    /// moved bodies and test strokes. A file there that cannot be read (broken, or past a
    /// bound of the XML reader) is first moved aside whole to "<file>.unreadable" (see
    /// ceng::CPlayerFile). A level whose written form the game could not load again (more than
    /// max_level_file_bytes, past a bound of the XML reader) is not saved: the file there is
    /// left untouched. Returns whether it wrote; a failure is logged and leaves the file as it
    /// was (see ceng::XmlWriteFile).
    bool SaveToFile( const std::string& file );
    /// Makes file the current file name and Reset()s: editing, the file loaded.
    void LoadFromFile( const std::string& file );
    /// Back to editing with the current file loaded again; the palette colour is handed to the
    /// mouse controller again.
    void Reset();
    /// The current file name: the last one loaded or saved.
    const std::string& GetFilename() const;
    /// True while editing, false while simulating.
    bool GetEditorRunning() const;
    /// Switches between editing and simulating.
    void ToggleSimulation();
    /// A console line for the level's commands: run by the gameplay driver while simulating,
    /// ignored while editing.
    void Execute( const std::string& line );

    /// The active mouse controller: the editor's while editing, the gameplay driver's while
    /// simulating.
    CMouseController* GetMouseController() const;
    /// The stroke colour of the editor mouse controller.
    void SetDrawingColor( const ceng::CColor<unsigned char>& colour );
    /// The stroke brush of the editor mouse controller, from a "Brush" file.
    void LoadBrushFromFile( const std::string& file );
    /// Every stroke becomes a rope; a press on an object draws instead of grabbing.
    void SetDrawingRope( bool on );
    /// Drawn bodies are static (fixed ground), also after a test. While editing the editor
    /// shows the mode and draws fixed ground apart from falling bodies (CGroundModeView).
    void SetDrawingStatic( bool on );
    /// While editing: strokes go into the level's background instead of becoming bodies.
    void SetDrawingToBackground( bool on );
    /// While editing: any body may be grabbed, not only the ball.
    void SetDraggingEverybody( bool on );

    // Adders at the pointer. The ball, star and pin adders do nothing when the object limit
    // (CPhysicsTask::CanCreateAnyOne) refuses.

    /// The ball under the pointer.
    void AddTheBall();
    /// A star under the pointer.
    void AddCollectable();
    /// A wall pin of a random type 2 to 5 under the pointer.
    void AddAWallPin();
    /// A game pin ("data/gfx/game_pin_01.xml") on the body under the pointer; none without one.
    void AddAGamePin();
    /// The object of a "Draggable" file under the pointer; a missing file is logged.
    void AddObjectFromFile( const std::string& file );
    /// While editing, the grabbed object as a "Draggable" file (nothing when none is grabbed).
    /// False when the file could not be written (the old one kept).
    bool SaveObjectToFile( const std::string& file );
    /// With an undo handler, the world rebuilt from the previous (next) snapshot. The editor
    /// makes no undo handler, so these change nothing.
    void Undo();
    void Redo();

    /// The palette index (0 to 10) of the current drawing colour.
    int GetDrawingColorIndex() const;
    /// The palette colour at the index (red, green, blue, alpha 0); index taken mod 11.
    static ceng::CColor<unsigned char> GetPaletteColor( int index );
    /// Steps the palette back (wrapping 0 to 10) and hands the colour to the mouse controller.
    void PrevDrawingColor();
    /// The editor's commands as the toolbar sees them (palette step, drag-in adders,
    /// simulate and stop).
    ILevelEditorCommandSet* GetCommandSet() const;
    /// The level being edited.
    CPhysicsTask* GetPhysicsTask() const;
    /// The toolbar, or null when the editor's UI is not built in.
    ILevelEditorToolbar* GetToolbar() const;

private:
    std::unique_ptr<CLevelEditorImpl> myImpl;
};

/// The notice the player sees when a save they asked for fails, a key of the localized
/// strings: "EDITOR-NOT-SAVED".
extern const char* const editor_not_saved_notice;

/// A save the player asked for: CLevelEditor::SaveToFile, and when it fails the player is
/// shown the notice editor_not_saved_notice (the file keeps what it had), besides the log's
/// "[ERROR]". Returns whether it saved.
bool SaveForThePlayer( CLevelEditor& editor, const std::string& file );

} // namespace quillo

#endif
