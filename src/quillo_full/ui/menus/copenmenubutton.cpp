/*
 * Runs the top-right menu tab. Its widget holds a float slide position and a target, and Update()
 * eases the position towards the target at a fixed pace. Show(), Hide() and MouseMove() only
 * change the target through SlideTo, which restarts the motion. A tap on the child button sets a
 * flag on the widget, which ShouldWeOpenThings() reads and clears, so the owner must poll it.
 * Without a widget, SlideTo, Update and ShouldWeOpenThings do nothing.
 */
#include "quillo_full/ui/menus/copenmenubutton.h"

#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/utils/signalslot/signalslot.h"
#include "ceng/utils/timer/globalapptimer.h"
#include "quillo_full/options/cglobaloptions.h"

namespace quillo {

namespace {

// The tab's layout, in screen pixels; tools/levels/first_frame.py reads it from here to keep the
// levels clear of the tab, so each stays a plain literal.
const ceng::CRect<int> widget_rect( 416, -13, 54, 39 );
const char* const background_sprite = "data/gfx/ui/openmenu_background.xml";
const char* const button_sprite = "data/gfx/ui/openmenu_menu_button.xml";

// The tab starts above the screen at (416.052, -46.8). The first slide lowers it to -13.104 and
// also nudges x to 414.648, because the widget's target x differs from its start.
const float start_x = 416.052f;
const float shown_x = 414.648f;
const float hidden_y = -46.8f;
const float shown_y = -13.104f;
// This is the hover target: with the pointer over it, the tab drops to y 0.
const float over_y = 0.0f;

const unsigned int step_ms = 20;
// Below this squared distance (px²) the slide settles on its target.
const float settle_distance_sq = 0.5f;

} // namespace

COpenMenuButton::CMenuButtonWidget::CMenuButtonWidget( ceng::ui::CWidget* parent, const std::string& name ) :
    CWidget( parent, widget_rect, false, name, background_sprite ),
    myClicked( false ),
    myPosition( start_x, hidden_y ),
    myTarget( shown_x, shown_y ),
    myIsMoving( true ),
    myButton( new ceng::ui::CButtonWidget( this, ceng::CRect<int>( 0, 0, widget_rect.w, widget_rect.h ), true,
                                           "budget_button", button_sprite, 1 ) )
{
    Init();
}

void COpenMenuButton::CMenuButtonWidget::Init()
{
    // A click only records myClicked; opening is left to the owner's poll.
    myButton->myClickSignal.Connect( new ceng::CSlot( this, &CMenuButtonWidget::ClickOnOpen ) );
}

void COpenMenuButton::CMenuButtonWidget::ClickOnOpen()
{
    myClicked = true;
}

COpenMenuButton::COpenMenuButton() :
    myIsMouseOver( false ),
    myIsHidden( false ),
    myTimer( *ceng::CGlobalAppTimer::GetSingletonPtr() ),
    myHiddenY( hidden_y ),
    myShownY( shown_y ),
    myOverY( over_y ),
    myHitRect( 416, -13, 54, 33 )
{
    ceng::ui::CDesktopWidget* desktop = ceng::ui::CDesktopWidget::GetSingletonPtr();
    // This is done before the mode is read, so the desktop stops clipping even when mode 0 makes
    // no tab.
    desktop->SetClippingChildren( false );

    const int mode = Gameplay().mouseOnlyMenu;
    if( mode == 0 )
        return;
    myWidget.Reset( new CMenuButtonWidget( desktop, "MenuButton" ) );
    // Any mode but 1 keeps the tab above the screen.
    if( mode != 1 )
        myShownY = myHiddenY;
    SlideTo( myShownY );
}

void COpenMenuButton::SlideTo( float y )
{
    CMenuButtonWidget* widget = GetWidget();
    // Setting the same target again changes nothing, so repeated calls do not restart a settled
    // slide. Targets always come from the same stored floats, so the exact comparison holds.
    if( widget == nullptr || widget->myTarget.y == y )
        return;
    widget->myTarget.y = y;
    widget->myIsMoving = true;
}

void COpenMenuButton::Show()
{
    // The pointer that lit the tab opened the menu with it and left it unheard while the level
    // stood: the tab comes back unlit.
    myIsHidden = false;
    myIsMouseOver = false;
    SlideTo( myShownY );
    CMenuButtonWidget* widget = GetWidget();
    if( widget != nullptr && widget->myButton != nullptr && widget->myButton->GetSprite().Get() != nullptr )
        widget->myButton->GetSprite()->PlayAnimation( "mouse_out" );
}

void COpenMenuButton::Hide()
{
    if( myIsHidden )
        return;
    myIsHidden = true;
    SlideTo( myHiddenY );
}

void COpenMenuButton::MouseMove( const ceng::CPoint<int>& p )
{
    if( myIsHidden )
        return;
    // Every edge counts as inside: x 416 to 470 and y -13 to 20 count as over.
    const bool inside = p.x >= myHitRect.x && p.x <= myHitRect.x + myHitRect.w && p.y >= myHitRect.y &&
                        p.y <= myHitRect.y + myHitRect.h;
    // Only a change between inside and outside re-aims the tab; moves that stay on one side leave
    // the target alone.
    if( inside != myIsMouseOver )
        SlideTo( inside ? myOverY : myShownY );
    myIsMouseOver = inside;
}

void COpenMenuButton::Update()
{
    // A step needs strictly more than 20 ms, and there is at most one step per call.
    if( myTimer.GetTime() <= step_ms )
        return;
    myTimer.Reset();

    CMenuButtonWidget* widget = GetWidget();
    if( widget == nullptr )
        return;
    ceng::math::CVector2<float>& position = widget->myPosition;
    const ceng::math::CVector2<float>& target = widget->myTarget;
    if( widget->myIsMoving && ( position.x != target.x || position.y != target.y ) )
    {
        // Each step covers half the remaining distance. From y -46.8 to -13.104, the gap of 33.696
        // halves to 0.5265 after six steps. Its square of about 0.28 is below 0.5, so the tab
        // settles on the sixth step.
        position.x += 0.5f * ( target.x - position.x );
        position.y += 0.5f * ( target.y - position.y );
    }
    const float dx = target.x - position.x;
    const float dy = target.y - position.y;
    // This also runs when the tab is not moving, so a position already close is pinned exactly to
    // the target.
    if( dx * dx + dy * dy < settle_distance_sq )
    {
        position = target;
        widget->myIsMoving = false;
    }
    // static_cast truncates towards zero: -13.104 puts the widget at y -13, and -46.8 puts it at
    // -46.
    widget->MoveTo( static_cast<int>( position.x ), static_cast<int>( position.y ) );
}

bool COpenMenuButton::ShouldWeOpenThings()
{
    CMenuButtonWidget* widget = GetWidget();
    if( widget == nullptr )
        return false;
    const bool clicked = widget->myClicked;
    // The flag is read and cleared, so several taps between two calls give a single true.
    widget->myClicked = false;
    return clicked;
}

} // namespace quillo
