#ifndef QUILLO_EDITOR_UI_CLEVELEDITORTOOLBAR_H
#define QUILLO_EDITOR_UI_CLEVELEDITORTOOLBAR_H

#include "ceng/utils/rect/point.h"
#include "ceng/utils/rect/rect.h"
#include "ceng/utils/timer/timer.h"
#include "quillo_full/editor/editoruiseam.h"
#include "quillo_full/ui/menus/cownedwidget.h"

namespace quillo {

class CLevelEditorChangeColorWindow;
class CLevelEditorStopMenuWindow;
class CLevelEditorToolbarWindow;

/// The level editor's on-screen controls: the toolbar that slides up from the bottom edge
/// while editing, the stop menu that slides up while simulating and the colour button at the
/// top left. It decides from pointer moves when toolbar and stop menu open and close; opening
/// slides start at once, closing slides 101 ms after the decision. Each slide step moves a
/// window half of the way to its target, at most every 18 ms.
///
/// The screen areas it tests pointer positions against are given for the 480 x 320 screen;
/// with the camera zoomed or moved they follow the view (see GetScaledAndOffsetRect). Points
/// and rectangles are pixels, times ms of the engine clock. Engine thread only.
class CLevelEditorToolbar : public ILevelEditorToolbar
{
public:
    enum ToolbarState
    {
        toolbar_open = 1,
        toolbar_closed = 2
    };
    enum StopMenuState
    {
        stopmenu_open = 1,
        stopmenu_closed = 2
    };

    /// The three windows under the desktop (whose child clipping goes off); the toolbar
    /// starts closed (its tab showing at 275), the stop menu below the screen, the colour
    /// button in view.
    CLevelEditorToolbar();
    /// Deletes the windows, unless the widget tree has done so.
    ~CLevelEditorToolbar() override;

    CLevelEditorToolbar( const CLevelEditorToolbar& ) = delete;
    CLevelEditorToolbar& operator=( const CLevelEditorToolbar& ) = delete;

    void SetCommandMaster( ILevelEditorCommandSet* master ) override;
    /// At least 18 ms after the last step: the drag hint's fade and the slides.
    void Update() override;
    /// Only on a change. Simulating: the toolbar goes below the screen and the colour button
    /// above it, the stop menu closes to 275. Editing: the toolbar closes to 275, the stop
    /// menu goes below the screen.
    void SetEditable( bool editable ) override;
    /// The toolbar closes to 275 (its tab showing); the hint goes; the colour button shows.
    void CloseToolbar() override;
    /// The toolbar goes below the screen and the colour button above it; the hint goes.
    void CloseToolbarPermanently();
    /// The view's offset (pixels) for the area tests.
    void SetOffset( int x, int y ) override;
    /// The view's zoom scale for the area tests (1 unzoomed; must be above 0).
    void SetScale( float scale ) override;
    /// While editing: p on the toolbar window while the toolbar is open; while simulating: p
    /// on the stop menu window while it is open.
    bool IsMouseCursorDoingSomethingHere( const ceng::CPoint<int>& p ) override;
    /// Editing: an open toolbar closes once p leaves the toolbar area (0, 253, 480, 67); a
    /// closed one opens when p enters (362, 279, 118, 41). Simulating: the stop menu likewise
    /// with (362, 253, 118, 67) and (362, 279, 118, 41).
    void CheckMouseMovement( const ceng::CPoint<int>& p ) override;

    /// rect (screen pixels of the unzoomed view) where it lies in the view:
    /// (offset x + ceil(x / scale), offset y + ceil(y / scale), ceil(w / scale), ceil(h / scale)).
    ceng::CRect<int> GetScaledAndOffsetRect( const ceng::CRect<int>& rect ) const;
    bool IsMouseOutOfTheToolbarArea( const ceng::CPoint<int>& p ) const;
    bool IsMouseInTheToolbarOpenArea( const ceng::CPoint<int>& p ) const;
    bool IsMouseOutOfTheStopMenuArea( const ceng::CPoint<int>& p ) const;
    bool IsMouseInTheStopMenuOpenArea( const ceng::CPoint<int>& p ) const;

    /// A state change: the old state becomes the previous one and the change time is noted;
    /// nothing when state is the current one.
    void SetToolbarStateToBe( ToolbarState state );
    void SetStopMenuStateToBe( StopMenuState state );

    ToolbarState GetToolbarState() const { return myToolbarState; }
    StopMenuState GetStopMenuState() const { return myStopMenuState; }
    bool IsEditable() const { return myEditable; }
    /// The windows, or null once the widget tree has deleted them.
    CLevelEditorToolbarWindow* GetToolbarWindow() const { return myToolbarWindow.Get(); }
    CLevelEditorStopMenuWindow* GetStopMenuWindow() const { return myStopMenuWindow.Get(); }
    CLevelEditorChangeColorWindow* GetChangeColorWindow() const { return myChangeColorWindow.Get(); }

private:
    // Opens the toolbar: slides up to 222 at once.
    void OpenToolbar();
    // The stop menu's state and target.
    void MoveStopMenu( StopMenuState state, float targetY );
    // The toolbar and the colour button's slide step.
    void SlideToolbar();
    // The stop menu's slide step.
    void SlideStopMenu();
    // True when a slide of a state change made at changeMs should step now.
    bool SlideDue( int previous, int current, unsigned int changeMs ) const;

    int myOffsetX;
    int myOffsetY;
    float myScale;
    ToolbarState myPreviousToolbarState;
    ToolbarState myToolbarState;
    unsigned int myToolbarStateChangeMs;
    StopMenuState myPreviousStopMenuState;
    StopMenuState myStopMenuState;
    unsigned int myStopMenuStateChangeMs;
    unsigned int myLastUpdateMs;
    ceng::CTimer myTimer;
    bool myEditable;
    COwnedWidget<CLevelEditorToolbarWindow> myToolbarWindow;
    COwnedWidget<CLevelEditorStopMenuWindow> myStopMenuWindow;
    COwnedWidget<CLevelEditorChangeColorWindow> myChangeColorWindow;
};

} // namespace quillo

#endif
