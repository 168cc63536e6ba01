/*
 * Drives the editor's toolbar, stop menu and colour button through target heights and an open or
 * closed state for the toolbar and the stop menu. CheckMouseMovement and SetEditable choose a
 * state and a target y. ChangeState records the previous state and the time of the change. Update,
 * at most once every 18 ms, steps a window's slide while its previous and current states differ; a
 * closing slide waits 101 ms first. Hit areas are given for the unzoomed 480 x 320 view and are
 * mapped through the offset and scale from SetOffset and SetScale. The colour button is stepped
 * only together with the toolbar.
 */
#include "quillo_full/editor/ui/cleveleditortoolbar.h"

#include <cmath>

#include "ceng/ui/desktopwidget.h"
#include "quillo_full/editor/ui/cleveleditorwindows.h"

namespace quillo {

namespace {

// Update does nothing when less than this has passed since its last pass.
const unsigned int update_period_ms = 18;
// A closing slide starts this long after the decision (ms); an opening one at once.
const unsigned int close_delay_ms = 101;

// Screen areas of the unzoomed 480 x 320 view.
const ceng::CRect<int> toolbar_area( 0, 253, 480, 67 );
// Both open areas are the bottom right corner, x 362 to 480 and y 279 to 320. They are smaller
// than the areas that keep a window open, so the pointer must reach the corner to open a window
// but may roam the larger area before it closes.
const ceng::CRect<int> toolbar_open_area( 362, 279, 118, 41 );
const ceng::CRect<int> stopmenu_area( 362, 253, 118, 67 );
const ceng::CRect<int> stopmenu_open_area( 362, 279, 118, 41 );

// Window heights (y of the top edge).
const float open_y = 222;
// At 275 the top 45 px of a closed window stay on screen; at 320 the window is wholly below the
// screen.
const float toolbar_closed_y = 275;
const float toolbar_gone_y = 320;
const float stopmenu_closed_y = 275;
const float stopmenu_gone_y = 320;
// Negative heights are above the screen's top edge; the gone height is 53 px higher than the shown
// one.
const float color_shown_y = -45;
const float color_gone_y = -98;

int CeilDiv( int v, float scale )
{
    // Rounds up. Example: 362 at scale 2 gives 181, and 279 at scale 2 gives 139.5, which becomes
    // 140.
    return static_cast<int>( std::ceil( static_cast<float>( v ) / scale ) );
}

bool Inside( const ceng::CRect<int>& rect, const ceng::CPoint<int>& p )
{
    return ceng::RectIsInside( rect, p.x, p.y );
}

// The change of a state: the old one becomes the previous one; the change time is noted.
template <class State>
void ChangeState( State& previous, State& current, unsigned int& changeMs, State state, unsigned int nowMs )
{
    // Setting the same state again does nothing, so repeated calls neither renew the change time
    // nor restart a closing delay.
    if( state == current )
        return;
    previous = current;
    current = state;
    changeMs = nowMs;
}

} // namespace

CLevelEditorToolbar::CLevelEditorToolbar() :
    myOffsetX( 0 ),
    myOffsetY( 0 ),
    myScale( 1.0f ),
    myPreviousToolbarState( toolbar_closed ),
    myToolbarState( toolbar_closed ),
    myToolbarStateChangeMs( 0 ),
    myPreviousStopMenuState( stopmenu_closed ),
    myStopMenuState( stopmenu_closed ),
    myStopMenuStateChangeMs( 0 ),
    myLastUpdateMs( 0 ),
    myEditable( true )
{
    // The windows hang partly off the screen.
    ceng::ui::CDesktopWidget::GetSingletonPtr()->SetClippingChildren( false );
    // The windows are made before OpenToolbar and CloseToolbar set their targets; each getter
    // below is still checked for null.
    myToolbarWindow.Reset( new CLevelEditorToolbarWindow );
    myStopMenuWindow.Reset( new CLevelEditorStopMenuWindow );
    myChangeColorWindow.Reset( new CLevelEditorChangeColorWindow );
    // Opened and closed at once, so that the toolbar slides up to show its tab.
    OpenToolbar();
    // Without the open first, previous and current would both be closed and SlideDue would never
    // start the slide.
    CloseToolbar();
}

CLevelEditorToolbar::~CLevelEditorToolbar() = default;

void CLevelEditorToolbar::SetCommandMaster( ILevelEditorCommandSet* master )
{
    if( CLevelEditorToolbarWindow* window = GetToolbarWindow() )
        window->SetCommandMaster( master );
    if( CLevelEditorStopMenuWindow* window = GetStopMenuWindow() )
        window->SetCommandMaster( master );
    if( CLevelEditorChangeColorWindow* window = GetChangeColorWindow() )
        window->SetCommandMaster( master );
}

void CLevelEditorToolbar::SetOffset( int x, int y )
{
    myOffsetX = x;
    myOffsetY = y;
}

void CLevelEditorToolbar::SetScale( float scale )
{
    myScale = scale;
}

ceng::CRect<int> CLevelEditorToolbar::GetScaledAndOffsetRect( const ceng::CRect<int>& rect ) const
{
    // Each of x, y, w and h is divided by the scale and rounded up, then x and y are shifted by
    // the offset. Example: toolbar_open_area at scale 2 with offset (10, 20) gives (191, 160, 59,
    // 21).
    return ceng::CRect<int>( myOffsetX + CeilDiv( rect.x, myScale ), myOffsetY + CeilDiv( rect.y, myScale ),
                             CeilDiv( rect.w, myScale ), CeilDiv( rect.h, myScale ) );
}

bool CLevelEditorToolbar::IsMouseOutOfTheToolbarArea( const ceng::CPoint<int>& p ) const
{
    return !Inside( GetScaledAndOffsetRect( toolbar_area ), p );
}

bool CLevelEditorToolbar::IsMouseInTheToolbarOpenArea( const ceng::CPoint<int>& p ) const
{
    return Inside( GetScaledAndOffsetRect( toolbar_open_area ), p );
}

bool CLevelEditorToolbar::IsMouseOutOfTheStopMenuArea( const ceng::CPoint<int>& p ) const
{
    return !Inside( GetScaledAndOffsetRect( stopmenu_area ), p );
}

bool CLevelEditorToolbar::IsMouseInTheStopMenuOpenArea( const ceng::CPoint<int>& p ) const
{
    return Inside( GetScaledAndOffsetRect( stopmenu_open_area ), p );
}

bool CLevelEditorToolbar::IsMouseCursorDoingSomethingHere( const ceng::CPoint<int>& p )
{
    // Editing asks the toolbar, simulating the stop menu. A closed window never claims the press,
    // even where its tab shows.
    if( myEditable )
    {
        const CLevelEditorToolbarWindow* window = GetToolbarWindow();
        return window != nullptr && myToolbarState != toolbar_closed
               && Inside( GetScaledAndOffsetRect( window->GetRect() ), p );
    }
    const CLevelEditorStopMenuWindow* window = GetStopMenuWindow();
    return window != nullptr && myStopMenuState != stopmenu_closed
           && Inside( GetScaledAndOffsetRect( window->GetRect() ), p );
}

void CLevelEditorToolbar::SetToolbarStateToBe( ToolbarState state )
{
    ChangeState( myPreviousToolbarState, myToolbarState, myToolbarStateChangeMs, state, myTimer.GetTime() );
}

void CLevelEditorToolbar::SetStopMenuStateToBe( StopMenuState state )
{
    ChangeState( myPreviousStopMenuState, myStopMenuState, myStopMenuStateChangeMs, state, myTimer.GetTime() );
}

void CLevelEditorToolbar::OpenToolbar()
{
    // Only the state and target change here; the window moves in the Update passes that follow.
    SetToolbarStateToBe( toolbar_open );
    if( CLevelEditorToolbarWindow* window = GetToolbarWindow() )
        window->SetTargetY( open_y );
}

void CLevelEditorToolbar::CloseToolbar()
{
    SetToolbarStateToBe( toolbar_closed );
    if( CLevelEditorToolbarWindow* window = GetToolbarWindow() )
    {
        window->HideDragMe();
        window->SetTargetY( toolbar_closed_y );
    }
    // Only closing sets the colour button's target; opening the toolbar leaves it where it was
    // heading.
    if( CLevelEditorChangeColorWindow* window = GetChangeColorWindow() )
        window->SetTargetY( color_shown_y );
}

void CLevelEditorToolbar::CloseToolbarPermanently()
{
    // Used while simulating: the toolbar goes wholly off the bottom and the colour button off the
    // top.
    SetToolbarStateToBe( toolbar_closed );
    if( CLevelEditorToolbarWindow* window = GetToolbarWindow() )
    {
        window->HideDragMe();
        window->SetTargetY( toolbar_gone_y );
    }
    if( CLevelEditorChangeColorWindow* window = GetChangeColorWindow() )
        window->SetTargetY( color_gone_y );
}

void CLevelEditorToolbar::MoveStopMenu( StopMenuState state, float targetY )
{
    SetStopMenuStateToBe( state );
    if( CLevelEditorStopMenuWindow* window = GetStopMenuWindow() )
        window->SetTargetY( targetY );
}

void CLevelEditorToolbar::CheckMouseMovement( const ceng::CPoint<int>& p )
{
    if( myEditable )
    {
        // An open toolbar closes only when the pointer leaves the whole bottom strip; a closed one
        // opens only in the corner. The stop menu is left alone while editing.
        if( myToolbarState == toolbar_open && IsMouseOutOfTheToolbarArea( p ) )
            CloseToolbar();
        else if( myToolbarState == toolbar_closed && IsMouseInTheToolbarOpenArea( p ) )
            OpenToolbar();
        return;
    }
    // The stop menu uses the same rule while simulating.
    if( myStopMenuState == stopmenu_open && IsMouseOutOfTheStopMenuArea( p ) )
        MoveStopMenu( stopmenu_closed, stopmenu_closed_y );
    else if( myStopMenuState == stopmenu_closed && IsMouseInTheStopMenuOpenArea( p ) )
        MoveStopMenu( stopmenu_open, open_y );
}

void CLevelEditorToolbar::SetEditable( bool editable )
{
    // Returning here keeps a repeated call from restarting both slides.
    if( editable == myEditable )
        return;
    myEditable = editable;
    // Each window is opened first, so that it slides to its new place whatever its state.
    OpenToolbar();
    // ChangeState ignores a state equal to the current one, so passing through open makes the
    // closed state below a real change. Example: on leaving editing, the stop menu goes closed,
    // then open, then closed at 275, and so slides up to show its tab.
    MoveStopMenu( stopmenu_open, open_y );
    if( editable )
    {
        CloseToolbar();
        MoveStopMenu( stopmenu_closed, stopmenu_gone_y );
    }
    else
    {
        CloseToolbarPermanently();
        MoveStopMenu( stopmenu_closed, stopmenu_closed_y );
    }
}

bool CLevelEditorToolbar::SlideDue( int previous, int current, unsigned int changeMs ) const
{
    // Equal states mean the last slide has ended.
    if( previous == current )
        return false;
    // Both kinds of state use 1 for open.
    return current == toolbar_open || myTimer.GetTime() - changeMs >= close_delay_ms;
}

void CLevelEditorToolbar::SlideToolbar()
{
    CLevelEditorToolbarWindow* window = GetToolbarWindow();
    if( window == nullptr || !SlideDue( myPreviousToolbarState, myToolbarState, myToolbarStateChangeMs ) )
        return;
    // Once SlideStep returns true, previous catches up with current and the slide ends.
    if( window->SlideStep() )
        myPreviousToolbarState = myToolbarState;
    // The colour button moves only while a toolbar slide is due.
    if( CLevelEditorChangeColorWindow* color = GetChangeColorWindow() )
        color->SlideStep();
}

void CLevelEditorToolbar::SlideStopMenu()
{
    CLevelEditorStopMenuWindow* window = GetStopMenuWindow();
    if( window == nullptr || !SlideDue( myPreviousStopMenuState, myStopMenuState, myStopMenuStateChangeMs ) )
        return;
    if( window->SlideStep() )
        myPreviousStopMenuState = myStopMenuState;
}

void CLevelEditorToolbar::Update()
{
    const unsigned int now = myTimer.GetTime();
    // elapsed is the real time since the last pass, at least 18 ms, and is handed on to the drag
    // hint.
    const unsigned int elapsed = now - myLastUpdateMs;
    if( elapsed < update_period_ms )
        return;
    myLastUpdateMs = now;
    if( CLevelEditorToolbarWindow* window = GetToolbarWindow() )
        window->UpdateDragAction( elapsed );
    SlideToolbar();
    SlideStopMenu();
}

} // namespace quillo
