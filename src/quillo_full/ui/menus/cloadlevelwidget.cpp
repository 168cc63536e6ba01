#include "quillo_full/ui/menus/cloadlevelwidget.h"

#include <algorithm>
#include <string>

#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/ui/modifiedbuttonwidget.h"
#include "ceng/ui/uievent.h"
#include "mySDL/sdl_events.h"
#include "quillo_full/utils/cquillolevellist.h"

namespace quillo {

const int button_difference = 68;

namespace {

// Width of a number's box at the start of its cell.
const int number_width = 48;
// The strip's left edge never goes right of this, its right end never left of right_limit + 1.
const int left_limit = 43;
const int right_limit = 392;
// The last 4 pixels of the strip are not part of its end.
const int strip_end_margin = 4;
const int fling_max = 30;
const int fling_min = 4;
const unsigned int scroll_period_ms = 17;
// The strip is at least this wide (fifty numbers), and wider when the list has more levels.
const int strip_min_width = 3380;

// The one fling thread, shared by the windows one after another; null while none runs.
LevelScrollUpdator* myLevelScrollUpdator = nullptr;

// A number's place on the strip when it is not shown: blank, as wide as "_1_" or "10".
const char* const hidden_number = "____";

// "_1_ _2_ … _9_ 10 11 …": every number equally wide in the strip's font; the numbers
// outside first .. last are blanks of the same width, so every cell keeps its place.
std::string StripText( int lastLevel, int first, int last )
{
    std::string text;
    for( int i = 1; i <= lastLevel; ++i )
    {
        if( i < first || i > last )
            text += hidden_number;
        else
            text += i < 10 ? "_" + std::to_string( i ) + "_" : std::to_string( i );
        if( i < lastLevel )
            text += " ";
    }
    return text;
}

// The strip's width in pixels for numbers 1 .. lastLevel: the last number ends its row.
int StripWidth( int lastLevel )
{
    return std::max( strip_min_width, lastLevel * button_difference - ( button_difference - number_width ) );
}

// a / b rounded down and up, b > 0.
int FloorDiv( int a, int b )
{
    return a >= 0 ? a / b : -( ( -a + b - 1 ) / b );
}

int CeilDiv( int a, int b )
{
    return -FloorDiv( -a, b );
}

} // namespace

LevelScrollUpdator::LevelScrollUpdator( unsigned int periodMs ) : myWidget( nullptr )
{
    SetFrequency( periodMs );
    Start();
}

void LevelScrollUpdator::Run()
{
    if( myWidget != nullptr )
        myWidget->AutoScroll();
}

CLoadLevelWidget::CLoadLevelWidget( ceng::ui::CWidget* parent, const ceng::CRect<int>& rect, const std::string& name,
                                    bool continueMode ) :
    CMenuDialog( parent, rect, name, "data/gfx/ui/loadmenu_background.xml" ),
    myIgnoreFirstDrag( true ),
    myMovesToIgnore( 5 ),
    myPrevButton( nullptr ),
    myNextButton( nullptr ),
    myExitButton( nullptr ),
    myPrevHomeX( 0 ),
    myNextHomeX( 0 ),
    myIsPressed( false ),
    myLastPointer( 9999, 0 ),
    myVelocity( 0 ),
    myPendingMove( 0 ),
    myStrip( nullptr ),
    myIsSelected( false ),
    myContinueMode( continueMode ),
    // Record 0 of the list is its placeholder; every record after it is a level to offer.
    myLastLevel( CQuilloLevelList::GetSingletonPtr()->GetNumberOfLevels() - 1 )
{
    myStrip = new ceng::ui::CModifiedButtonWidget( this, ceng::CRect<int>( 43, 251, StripWidth( myLastLevel ), 45 ),
                                                   false, "load_button", "data/gfx/ui/loadmenu_levelnum.xml", 1, 0 );
    // Moves over the strip belong to the window, which drags the strip.
    myStrip->SetEventIgnore( ceng::ui::types::mouse_move, true );
    if( myStrip->GetSprite().Get() != nullptr )
        myStrip->GetSprite()->SetZ( 0 );

    myBackdrop = ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( "data/gfx/ui/loadmenu_levelnum_backdrop.png" );
    myBackdrop->SetZ( 0 );
    myBackdrop->SetVisibility( false );

    myPrevButton = NewDialogButton( this, ceng::CRect<int>( 9, 207, 28, 36 ), "prev_button",
                                    "data/gfx/ui/loadmenu_prev_button.xml" );
    myNextButton = NewDialogButton( this, ceng::CRect<int>( 442, 207, 28, 36 ), "next_button",
                                    "data/gfx/ui/loadmenu_next_button.xml" );
    myPrevHomeX = myPrevButton->GetRect().x;
    myNextHomeX = myNextButton->GetRect().x;
    SetButtonVisibility();
    ShowWholeNumbers();
    myExitButton = NewExitButton( this, 0 );

    if( myLevelScrollUpdator == nullptr )
        myLevelScrollUpdator = new LevelScrollUpdator( scroll_period_ms );
    myLevelScrollUpdator->myWidget = this;

    // The tap that opened the window must not reach it.
    mySDL_ClearAllEvent();

    myPrevButton->myClickSignal.Connect( new ceng::CSlot( this, &CLoadLevelWidget::PrevLevels ) );
    myNextButton->myClickSignal.Connect( new ceng::CSlot( this, &CLoadLevelWidget::NextLevels ) );
    if( myContinueMode )
        myExitButton->myClickSignal.Connect( new ceng::CSlot( this, &CLoadLevelWidget::Continue ) );
    else
        myExitButton->myClickSignal.Connect( new ceng::CSlot( this, &CLoadLevelWidget::KillMe ) );
    myStrip->myClickPositionSignal.Connect( new ceng::CSlot( this, &CLoadLevelWidget::PrivateSignalCallerXY ) );
}

CLoadLevelWidget::~CLoadLevelWidget()
{
    // The kernel deletes a stopped thread at its next pass.
    if( myLevelScrollUpdator != nullptr )
    {
        myLevelScrollUpdator->myWidget = nullptr;
        myLevelScrollUpdator->Stop();
        myLevelScrollUpdator = nullptr;
    }
}

void CLoadLevelWidget::SetSelectTipeAll( char )
{
}

int CLoadLevelWidget::LimitMoveDist( int dx ) const
{
    const ceng::CRect<int> r = myStrip->GetRect();
    const int right = r.x + r.w - strip_end_margin;
    if( right + dx <= right_limit )
    {
        dx = right_limit + 1 - right;
        if( dx > 0 )
            dx = 0;
    }
    if( r.x + dx > left_limit )
    {
        dx = left_limit - r.x;
        if( dx < 0 )
            dx = 0;
    }
    return dx;
}

int CLoadLevelWidget::MoveButtons( int dx )
{
    const int d = LimitMoveDist( dx );
    myStrip->MoveBy( d, 0 );
    SetButtonVisibility();
    ShowWholeNumbers();
    return d;
}

void CLoadLevelWidget::ShowWholeNumbers()
{
    if( myStrip->GetSprite().Get() == nullptr )
        return;
    // Number i's box spans x + (i - 1) * 68 .. + 48; only boxes wholly between the strip's
    // left limit and the next arrow are shown, so no number is ever cut by the screen, the
    // frame or an arrow.
    const int x = myStrip->GetRect().x;
    const int first = std::max( 1, CeilDiv( left_limit - x, button_difference ) + 1 );
    const int last = std::min( myLastLevel, FloorDiv( myNextHomeX - number_width - x, button_difference ) + 1 );
    myStrip->GetSprite()->SetText( StripText( myLastLevel, first, last ) );
}

void CLoadLevelWidget::SetButtonVisibility()
{
    SetArrowShown( myPrevButton, myPrevHomeX, LimitMoveDist( 1 ) == 1 );
    SetArrowShown( myNextButton, myNextHomeX, LimitMoveDist( -1 ) == -1 );
}

void CLoadLevelWidget::PrevLevels()
{
    MoveButtons( button_difference );
    myVelocity = 0;
}

void CLoadLevelWidget::NextLevels()
{
    MoveButtons( -button_difference );
    myVelocity = 0;
}

void CLoadLevelWidget::OnEvent( ceng::ui::IEvent* event )
{
    ceng::ui::CMouseEvent* mouse = dynamic_cast<ceng::ui::CMouseEvent*>( event );
    // Routed to the strip under the pointer, the batch's end would take the pointer from the
    // window between two moves of a drag (the strip leaves moves to the window), and each move
    // would then begin the drag afresh without moving the strip.
    if( mouse != nullptr && mouse->GetType() == ceng::ui::types::event_end )
    {
        OnMouseEvent( mouse );
        return;
    }
    CMenuDialog::OnEvent( event );
    // A press on a number goes to the strip, whose release picks the number unless a move
    // took the pointer first; it also begins the window's drag, so that the strip follows
    // from the press on, as after a press beside it.
    if( mouse != nullptr && mouse->GetType() == ceng::ui::types::mouse_button_down &&
        ceng::ui::CMouseEvent::myCurrentlyOn == myStrip )
        OnMouseEvent( mouse );
}

void CLoadLevelWidget::OnMouseEvent( ceng::ui::CMouseEvent* event )
{
    if( myIsSelected )
        return;
    const ceng::CPoint<int> p = event->GetPosition();
    switch( event->GetType() )
    {
    case ceng::ui::types::mouse_over:
    case ceng::ui::types::mouse_button_down:
        if( myIsPressed )
            return;
        myIsPressed = true;
        myLastPointer = p;
        myVelocity = 0;
        myPendingMove = 0;
        return;
    case ceng::ui::types::mouse_move:
    {
        if( !myIsPressed )
            return;
        // A pointer that hovers without the left button only keeps its place: with a mouse
        // the strip follows drags, not every pass of the pointer.
        if( ( event->GetButtons() & 1u ) == 0 )
        {
            myLastPointer = p;
            return;
        }
        const int dx = p.x - myLastPointer.x;
        if( myMovesToIgnore > 0 && --myMovesToIgnore == 0 )
            myIgnoreFirstDrag = false;
        myLastPointer = p;
        myVelocity = dx;
        myPendingMove += dx;
        return;
    }
    case ceng::ui::types::mouse_out:
    case ceng::ui::types::mouse_button_up:
        if( !myIsPressed )
            return;
        myIsPressed = false;
        if( myIgnoreFirstDrag )
        {
            myIgnoreFirstDrag = false;
            myVelocity = 0;
            myPendingMove = 0;
            return;
        }
        if( myPendingMove != 0 )
        {
            MoveButtons( myPendingMove );
            myPendingMove = 0;
        }
        if( myVelocity > fling_min && myVelocity > fling_max )
            myVelocity = fling_max;
        return;
    case ceng::ui::types::event_end:
        if( !myIgnoreFirstDrag && myPendingMove != 0 )
        {
            MoveButtons( myPendingMove );
            myPendingMove = 0;
        }
        return;
    default:
        return;
    }
}

bool CLoadLevelWidget::AutoScroll()
{
    if( myIsSelected )
        return false;
    if( !myIsPressed && myVelocity != 0 )
        myVelocity = MoveButtons( myVelocity );
    return myVelocity != 0;
}

void CLoadLevelWidget::PrivateSignalCallerXY( int x, int )
{
    if( myIsSelected || x < 0 || x % button_difference >= number_width )
        return;
    const int level = x / button_difference + 1;
    // Cells past the last number name no level of the list.
    if( level > myLastLevel )
        return;
    const ceng::CRect<int> strip = myStrip->GetRect();
    myBackdrop->MoveCenterTo( strip.x - 44 + button_difference * level, strip.y + 22 );
    myBackdrop->SetVisibility( true );
    myIsSelected = true;
    myLevelSelected( level );
}

void CLoadLevelWidget::Continue()
{
    CQuilloLevelList* levels = CQuilloLevelList::GetSingletonPtr();
    myLevelSelected( levels->GetLevelNum( levels->GetLevelFile( levels->GetCurrentLevel() ) ) );
}

void CLoadLevelWidget::KillMe()
{
    StartClosing( true );
}

} // namespace quillo
