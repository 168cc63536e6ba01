#ifndef QUILLO_UI_MENUS_CLOADLEVELWIDGET_H
#define QUILLO_UI_MENUS_CLOADLEVELWIDGET_H

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/tasks/fakethread.h"
#include "ceng/utils/rect/point.h"
#include "ceng/utils/signalslot/signalslot.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "quillo_full/ui/menus/cmenudialog.h"

namespace ceng {
namespace ui {
class CModifiedButtonWidget;
}
} // namespace ceng

namespace quillo {

/// The pitch of the level numbers on the strip, in pixels; each number is a 48-pixel box at
/// the start of its cell.
extern const int button_difference;

/// The level-select window: one long strip of level numbers (every level of the level list:
/// 1 to its record count − 1) that the player drags or flings sideways, arrows that step it by one number, an
/// exit button and a highlight on the chosen number. Only whole numbers are shown: one that
/// reaches past x 43 or into the next arrow's place is left blank until it comes in. A tap on a number fires myLevelSelected
/// once with that number and freezes the window. Taps on the gaps between numbers and past
/// the last number choose nothing. The first drag after opening only moves the strip after
/// five move events. Screen pixels; engine thread only (the fling runs on a cooperative
/// thread of the kernel).
class CLoadLevelWidget : public CMenuDialog
{
public:
    /// The window under parent at rect (absolute). In continue mode the exit button chooses
    /// the level list's current level instead of closing the window.
    CLoadLevelWidget( ceng::ui::CWidget* parent, const ceng::CRect<int>& rect, const std::string& name,
                      bool continueMode );
    /// Stops the fling thread.
    ~CLoadLevelWidget() override;

    /// Routes the window's events as any widget does, but for the end of an event batch,
    /// which goes to the window's drag alone wherever the pointer is, and a press on the strip,
    /// which begins the window's drag too: a drag that begins on a number moves the strip as
    /// one that begins beside it does and picks nothing; a tap on a number picks it.
    void OnEvent( ceng::ui::IEvent* event ) override;
    /// Press, drag and release over the window (see the class); nothing once a level is chosen.
    void OnMouseEvent( ceng::ui::CMouseEvent* event ) override;
    /// Nothing: the window's buttons keep their own select type.
    void SetSelectTipeAll( char type ) override;

    /// Slot of the exit button outside continue mode: starts closing (once), fading to black.
    void KillMe();
    /// Fires myLevelSelected with the number of the level list's current level.
    void Continue();
    /// One number to the right (lower numbers come into view) / to the left; the fling stops.
    void PrevLevels();
    void NextLevels();
    /// One fling step; returns whether the strip still moves.
    bool AutoScroll();
    /// Moves the strip by the part of dx its limits allow and returns that part.
    int MoveButtons( int dx );
    /// The part of dx the strip may move: its left edge stays at or left of x 43 and its
    /// right end at or right of x 393.
    int LimitMoveDist( int dx ) const;
    /// Shows an arrow while the strip can move its way, hides it otherwise.
    void SetButtonVisibility();
    /// Shows the numbers whose whole box lies between x 43 and the next arrow's place (442);
    /// the others are left blank in their cells.
    void ShowWholeNumbers();
    /// A tap on the strip, x from its left edge.
    void PrivateSignalCallerXY( int x, int y );

    /// Fired with the chosen level number (int).
    ceng::CSignal myLevelSelected;

    bool myIgnoreFirstDrag;
    int myMovesToIgnore;
    ceng::ui::CButtonWidget* myPrevButton;
    ceng::ui::CButtonWidget* myNextButton;
    ceng::ui::CButtonWidget* myExitButton;
    int myPrevHomeX;
    int myNextHomeX;
    bool myIsPressed;
    ceng::CPoint<int> myLastPointer;
    /// Pixels per fling step.
    int myVelocity;
    /// Drag distance not yet applied to the strip.
    int myPendingMove;
    ceng::ui::CModifiedButtonWidget* myStrip;
    ceng::CSmartPtr<ceng::CSprite> myBackdrop;
    bool myIsSelected;
    bool myContinueMode;
    /// The highest number on the strip.
    int myLastLevel;
};

/// The cooperative thread that keeps a flung strip moving, one step every period ms.
class LevelScrollUpdator : public ceng::CFakeThread
{
public:
    /// Starts at once with the period, driving no window yet.
    explicit LevelScrollUpdator( unsigned int periodMs );
    /// One AutoScroll() of the window, when there is one.
    void Run() override;

    CLoadLevelWidget* myWidget;
};

} // namespace quillo

#endif
