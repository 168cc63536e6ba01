#ifndef QUILLO_EDITOR_UI_CLEVELEDITORWINDOWS_H
#define QUILLO_EDITOR_UI_CLEVELEDITORWINDOWS_H

#include <string>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/ui/widget.h"
#include "ceng/utils/math/color.h"
#include "ceng/utils/math/vector2.h"
#include "ceng/utils/smartptr/smartptr.h"

namespace ceng {
namespace ui {
class CButtonWidget;
class CModifiedButtonWidget;
} // namespace ui
} // namespace ceng

namespace quillo {

class ILevelEditorCommandSet;

/// A window of the editor's controls that slides vertically: it keeps its exact position in
/// floats and stands at the truncation. Positions are screen pixels. Engine thread only.
class CLevelEditorSlidingWindow : public ceng::ui::CWidget
{
public:
    /// A child of the desktop at rect with sprite_file, standing at start (its slide position
    /// and target).
    CLevelEditorSlidingWindow( const ceng::CRect<int>& rect, const std::string& name, const std::string& sprite_file,
                               const ceng::math::CVector2<float>& start );

    /// Where the window's commands go (not owned; null for none).
    void SetCommandMaster( ILevelEditorCommandSet* master ) { myMaster = master; }
    /// The y the slide heads for (pixels).
    void SetTargetY( float y ) { myTarget.y = y; }
    float GetTargetY() const { return myTarget.y; }
    /// The exact slide position (pixels).
    const ceng::math::CVector2<float>& GetPosition() const { return myPosition; }
    /// One slide step: half of the way to the target, snapping onto it once less than 0.5 px²
    /// away; the widget moves to the truncated position. True when it snapped.
    bool SlideStep();

protected:
    ILevelEditorCommandSet* myMaster;

private:
    ceng::math::CVector2<float> myPosition;
    ceng::math::CVector2<float> myTarget;
};

/// "Toolbar Window": the panel at the bottom edge with the ball, star and pin buttons to drag
/// out onto the level and the start button, and the "drag me" hint shown while a button is
/// being dragged. Screen pixels; times in ms.
class CLevelEditorToolbarWindow : public CLevelEditorSlidingWindow
{
public:
    /// The panel at (34, 320) with its four buttons connected.
    CLevelEditorToolbarWindow();

    /// Shows the hint centred on (x, y), opaque, its clock at 0.
    void ShowDragMe( int x, int y );
    /// Hides the hint.
    void HideDragMe();
    /// HideDragMe, for the pin button's click (the value is not used).
    void HideDragMeWithParam( int value );
    /// A drag of a button began: the hint 30 pixels above the button's top, centred on it.
    void BallDragBegin();
    void StarDragBegin();
    void PinDragBegin();
    /// A button dragged out: the master makes the object under the pointer; the hint goes.
    void AddBallOnDrag( int x, int y );
    void AddStarOnDrag( int x, int y );
    /// A pin of a random type 1 to 4, whatever value the button carries.
    void AddWallPinOnDrag( int x, int y, int value );
    /// The start button: the master starts simulating; the hint goes.
    void StartSimulation();
    /// The hint's fade: after 1000 ms it fades out, after 2000 ms it is hidden. e is the time
    /// since the last call.
    void UpdateDragAction( unsigned int e );

    /// The hint sprite, and whether it is shown (for tests).
    const ceng::CSmartPtr<ceng::CSprite>& GetDragMe() const { return myDragMe; }
    bool IsDragMeShown() const { return myDragMeShown; }

    ceng::ui::CButtonWidget* myBallButton;
    ceng::ui::CButtonWidget* myStarButton;
    ceng::ui::CButtonWidget* myStartButton;
    ceng::ui::CModifiedButtonWidget* myPinButton;

private:
    // The hint over the button.
    void ShowDragMeOver( const ceng::ui::CButtonWidget* button );

    ceng::CSmartPtr<ceng::CSprite> myDragMe;
    unsigned int myDragMeTime;
    bool myDragMeShown;
};

/// "StopMenu Window": the small panel at the bottom right while simulating, with the stop
/// button. Screen pixels.
class CLevelEditorStopMenuWindow : public CLevelEditorSlidingWindow
{
public:
    /// The panel at (386, 320) with its button connected.
    CLevelEditorStopMenuWindow();
    /// The stop button: the master stops simulating.
    void StopSimulation();

    ceng::ui::CButtonWidget* myStopButton;
};

/// The colour button at the top left: each tap steps the drawing colour and the button shows
/// it. Screen pixels.
class CLevelEditorChangeColorWindow : public CLevelEditorSlidingWindow
{
public:
    /// The window at (-20, 0), its button tinted with the first colour shown.
    CLevelEditorChangeColorWindow();
    /// The button: asks the master for the next colour and tints the button with it (the
    /// master's blue shows as red and its red as blue). Nothing without a master.
    void NextDrawingColor();
    /// The colour the button shows (red, green, blue, alpha).
    const ceng::CColor<unsigned char>& GetShownColor() const { return myShownColor; }

    ceng::ui::CButtonWidget* myColorButton;

private:
    // Tints the button's picture with the shown colour.
    void TintButton();

    ceng::CColor<unsigned char> myShownColor;
};

} // namespace quillo

#endif
