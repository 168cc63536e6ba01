#ifndef QUILLO_GAMEPLAY_CMOUSECONTROLLER_H
#define QUILLO_GAMEPLAY_CMOUSECONTROLLER_H

#include <memory>
#include <string>
#include <vector>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/math/color.h"
#include "ceng/utils/math/vector2.h"
#include "ceng/utils/rect/point.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "ceng/utils/timer/timer.h"

namespace quillo {

class CDrawingInterface;
class CMousePath;
class CPhysicsTask;
class CShape;
class IMouseControllerListener;

/// Turns the player's pointer input in a level into game actions. The drawing button (button
/// bit 1) draws a stroke, recorded in a mouse path and painted live by the drawing interface;
/// on release the stroke is recognised and becomes a box, circle, polygon, line or rope body
/// of the physics task, or a user pin. The right button (bit 4, a double tap) removes what is
/// under it. A press within kicking distance of the ball kicks it instead, after which a
/// cool-down with a shrinking bar blocks kicks. Pans and pinches move and zoom the view.
///
/// The gameplay owns one, gives it the physics task, passes it every pointer event in screen
/// pixels (the camera's conversion of the display point) and calls Update() after every
/// physics step. The screen direction is locked exactly while a stroke is drawn. Gameplay
/// options are read on every use. Engine thread only.
class CMouseController
{
public:
    /// The ball-kick cool-down: counts application time, at most 50 ms per update, and shows a
    /// bar ("data/gfx/ballkick_bar.xml", a slider) that shows full and opaque at once, shrinks
    /// from 1 to 0 and fades out over the last 350 ms.
    class CClickTimer
    {
    public:
        /// Starts a cool-down of durationMs; the bar is fetched, unzoomed, opaque and full.
        explicit CClickTimer( unsigned int durationMs );
        ~CClickTimer();
        CClickTimer( const CClickTimer& ) = delete;
        CClickTimer& operator=( const CClickTimer& ) = delete;

        /// Adds the application time since the last update (at most 50 ms) to the elapsed time,
        /// sets the bar's value to the share left and starts the fade-out 350 ms before the end.
        void Update();
        /// True once the elapsed time has reached the duration.
        bool IsOver() const { return myElapsedMs >= myDurationMs; }

        unsigned int GetDurationMs() const { return myDurationMs; }
        unsigned int GetElapsedMs() const { return myElapsedMs; }
        bool IsFading() const { return myFading; }
        /// The bar sprite (null once released).
        ceng::CSprite* GetBar() const { return myBar.Get(); }

    private:
        // Sets the bar's value to the share of the cool-down left.
        void ShowShareLeft();

        ceng::CTimer myClock;
        unsigned int myDurationMs;
        unsigned int myElapsedMs;
        ceng::CSmartPtr<ceng::CSprite> myBar;
        bool myFading;
    };

    /// A new mouse path and drawing interface (zoomable live stroke); pushes the drawing cursor
    /// (state 1) and unlocks the screen direction.
    CMouseController();
    /// Pops the cannot-kick sign when it shows and the drawing cursor, unlocks the screen
    /// direction, deletes the cool-down, path and drawing interface.
    virtual ~CMouseController();
    CMouseController( const CMouseController& ) = delete;
    CMouseController& operator=( const CMouseController& ) = delete;

    /// Button 1 or 4 over the ball kicks it (and does nothing else when it did); refused by
    /// the cool-down, it shows the cannot-kick sign (ShowKickRefused). Otherwise, unless the
    /// cursor is hidden: button 1 starts a stroke at the pointer; button 4, with
    /// "useTheRightMouseButton", removes what is under the pointer.
    virtual void MouseButtonDown( unsigned int button );
    /// Notes the time (a release within "touchpadDoubleClickTime" ms of the last one, after
    /// fewer than 3 moves, is quick); button 1 ends a stroke in progress and hands it to
    /// HandleTheUserDrawing, picking a new random colour after a taken stroke when asked to.
    virtual void MouseButtonUp( unsigned int button );
    /// The pointer moved to p (screen pixels): a stroke in progress takes the point and paints
    /// to it; then the cursor is re-evaluated (over the ball or not).
    virtual void MouseMove( const ceng::math::CVector2<float>& p );
    /// A pan by (dx, dy) screen pixels, kept so that the zoomed view covers the screen.
    /// Ignored while the cursor is hidden.
    virtual void MouseScroll( int dx, int dy );
    /// Zooms by amount percent about the screen centre (the first argument is not used); a
    /// stroke in progress ends first. Zoom stays within 1 to 10. Ignored while hidden.
    virtual void MouseZoom( int unused, int amount );
    /// Zooms by amount percent about the display point (x, y), keeping that point in place; a
    /// stroke in progress ends first. Zoom within 1 to 10, pan kept as MouseScroll keeps it.
    virtual void MouseZoom( unsigned short x, unsigned short y, int amount );
    /// True while a stroke is drawn.
    virtual bool IsMouseDown() const;
    /// The stroke colour (with a drawing interface); with cursor feedback and
    /// "customCursorsInUse" the cursor takes it too, red and blue exchanged.
    virtual void SetDrawingColor( const ceng::CColor<unsigned char>& colour );
    /// Loads the stroke brush from a "Brush" file (with a drawing interface).
    virtual void LoadBrushFromFile( const std::string& file );
    /// False: the level editor's controller says true.
    virtual bool IsEditor() const;
    /// Kicks the ball when "ballClickForceInUse", no cool-down runs and point (screen pixels)
    /// is within kicking distance: an impulse of "ballClickForceLinear" along direction and a
    /// spin of "ballClickForceAngular", the listener is told, the cool-down starts
    /// ("ballClickTimeout" ms; none for 0), the kick is counted and a cannot-kick sign still
    /// shown goes. True when it kicked.
    virtual bool KickTheBall( const ceng::CPoint<int>& point, const ceng::math::CVector2<float>& direction );
    /// Ends a running cool-down at once, its bar gone from the screen with it, and takes a
    /// cannot-kick sign down: the next press by the ball kicks. A new level, or the level
    /// started again, owes no rest to a kick of the one before.
    void EndCoolDown();
    /// Removes the user pin or removable body under the screen point.
    virtual void RemoveStuff( const ceng::CPoint<int>& point );
    /// Notes whether the pointer is within kicking distance of the ball and, with cursor
    /// feedback and "customCursorsInUse", pushes the kick cursor (2) on entering and pops the
    /// ball cursor on leaving. Not while drawing, in the editor, while hidden or while the
    /// cannot-kick sign shows (it is looked at again when the sign goes).
    virtual void CheckMouseCursorChanges();
    /// Sets a user pin at position (metres) unless the object limit says no; true when made.
    virtual bool AddUserPin( const ceng::math::CVector2<float>& position, const ceng::CSmartPtr<ceng::CSprite>& sprite );

    /// Where bodies are made (not owned; may be null).
    void SetPhysicsTask( CPhysicsTask* task ) { myPhysicsTask = task; }
    CPhysicsTask* GetPhysicsTask() const { return myPhysicsTask; }
    /// After every physics step: lets the cursor follow a ball that moves under a resting
    /// pointer, takes the cannot-kick sign down refused_sign_ms after the last refused press,
    /// and runs the cool-down, ending it when it is over.
    void Update();
    /// Turns a finished stroke into a body, pin or rope (or a removal, when quick with
    /// "touchpadControlsInUse"). True when the stroke was taken; false when it was too short,
    /// the object limit refused it, no sprite could be made, or it was a quick removal. The
    /// path is cleared in every case.
    bool HandleTheUserDrawing( bool quick, CMousePath* path );
    /// HandleTheUserDrawing of a stroke from elsewhere (a file), as if the player drew it.
    bool AddShapeToPlay( CMousePath* path );
    /// Sets a user pin at the centre of a shape whose bounds are below "userPinMaxWidths"
    /// (metres); true when a pin was made.
    bool CheckForAPin( const CShape& shape, const ceng::CSmartPtr<ceng::CSprite>& sprite );
    /// Forgets the stroke being recorded.
    void MousPathClear();
    /// Switches to a colour picked at random from the list; nothing when it is empty.
    void SetRandomDrawingColor();
    /// Empties the random-colour list.
    void ClearRandomColors();
    /// Adds a colour to the random-colour list.
    void AddRandomDrawingColor( const ceng::CColor<unsigned char>& colour );

    /// Pick a random colour after each taken stroke (off at construction).
    void SetRandomColorAfterStroke( bool on ) { myRandomColorAfterStroke = on; }
    bool GetRandomColorAfterStroke() const { return myRandomColorAfterStroke; }
    /// Whether cursor states and colour follow the controller (on at construction; the
    /// scripts' MousePushCursor turns it off, MousePopCursor on).
    void SetCursorFeedback( bool on ) { myCursorFeedback = on; }
    bool GetCursorFeedback() const { return myCursorFeedback; }
    /// Whether drawn bodies get the id "removeable" (on; the editor turns it off).
    void SetRemoveable( bool on ) { myRemoveable = on; }
    /// Whether drawn bodies are static (off).
    void SetStatic( bool on ) { myStatic = on; }
    /// Whether every stroke of two or more points becomes a rope (off).
    void SetRopeMode( bool on ) { myRopeMode = on; }
    /// Who hears of strokes and taps (not owned; null for none).
    void SetListener( IMouseControllerListener* listener ) { myListener = listener; }
    IMouseControllerListener* GetListener() const { return myListener; }

    /// The stroke being recorded.
    CMousePath* GetMousePath() const { return myMousePath.get(); }
    /// The live stroke and stroke sprites (may be null in a derived controller).
    CDrawingInterface* GetDrawingInterface() const { return myDrawingInterface.get(); }
    /// The running cool-down, or null.
    CClickTimer* GetClickTimer() const { return myClickTimer.get(); }
    /// True while the pointer is within kicking distance of the ball.
    bool IsOverBall() const { return myOverBall; }
    /// True while the cannot-kick sign shows.
    bool IsKickRefusedShown() const { return myRefusedSign != nullptr; }

    /// How long the cannot-kick sign stays after a refused press (ms of application time):
    /// long enough to be read, however short the press.
    static const unsigned int refused_sign_ms = 500;

    /// The last pointer position, screen pixels.
    const ceng::math::CVector2<float>& GetPointer() const { return myPointer; }

protected:
    /// True when the screen point lies strictly within 2.5 ball radii ("quilloBallRadius") of
    /// the ball's centre; false without a physics task.
    bool IsWithinKickingDistance( const ceng::CPoint<int>& point ) const;
    /// Notes a press of button; true when it is a double tap (4) whose first press was the
    /// left button's on the ball, less than "touchpadDoubleClickTime" before and within the
    /// kicking distance of it: a double click on the ball, which is the ball's alone.
    bool IsSecondTapOfBall( unsigned int button );
    /// With cursor feedback and "customCursorsInUse", a press by the ball that the cool-down
    /// refused: the cannot-kick cursor (3) is pushed over the kick cursor, or, already shown,
    /// its time starts again; it stays refused_sign_ms whatever the ball and pointer do.
    void ShowKickRefused();
    /// Pops the cannot-kick sign, if shown, and looks at the pointer again.
    void EndKickRefused();
    /// The pointer truncated to whole pixels.
    ceng::CPoint<int> PointerAsInt() const;
    /// The drawing colour, or opaque black without a drawing interface.
    ceng::CColor<unsigned char> GetDrawingColor() const;

    CPhysicsTask* myPhysicsTask;
    bool myMouseDown;
    int myMoveCount;
    ceng::math::CVector2<float> myPointer;
    std::unique_ptr<CMousePath> myMousePath;
    std::unique_ptr<CDrawingInterface> myDrawingInterface;
    bool myRemoveable;
    bool myRandomColorAfterStroke;
    std::vector<ceng::CColor<unsigned char> > myRandomColors;
    unsigned int myLastButtonUpMs;
    // Whether the last press was the left button's on the ball, when (global ms) and where
    // (metres): see IsSecondTapOfBall.
    bool myLastPressOnBall;
    unsigned int myLastPressMs;
    ceng::math::CVector2<float> myLastPressAt;
    bool myOverBall;
    std::unique_ptr<CClickTimer> myClickTimer;
    // Application time since the last refused press, while the cannot-kick sign shows.
    std::unique_ptr<ceng::CTimer> myRefusedSign;
    bool myCursorFeedback;
    bool myStatic;
    bool myRopeMode;
    IMouseControllerListener* myListener;
};

} // namespace quillo

#endif
