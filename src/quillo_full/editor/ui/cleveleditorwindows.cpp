/*
 * Builds the editor's three sliding panels and connects their buttons to the command master. Each
 * panel is a child of the desktop that keeps a float position; every SlideStep halves the distance
 * to a target the caller sets, then snaps onto it once close. On the toolbar panel, the ball, star
 * and pin buttons can be dragged. A drag start shows a "drag me" hint above the button, a finished
 * drag asks the master to make the object and hides the hint, and UpdateDragAction fades the hint
 * out over time. The stop panel forwards stop to the master, and the colour panel asks it for the
 * next colour and tints its button; every command is dropped while no master is set.
 */
#include "quillo_full/editor/ui/cleveleditorwindows.h"

#include <cstdlib>

#include "ceng/gfx/ipixel.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/ui/buttonwidget.h"
#include "ceng/ui/desktopwidget.h"
#include "ceng/ui/modifiedbuttonwidget.h"
#include "ceng/utils/signalslot/signalslot.h"
#include "quillo_full/editor/ileveleditorcommandset.h"

namespace quillo {

namespace {

// Below this squared distance (px²) a slide settles on its target.
const float settle_distance_sq = 0.5f;

// The hint: fades out after this long, and is gone after twice as long (ms).
const unsigned int drag_me_fade_ms = 1000;
// Both limits are counted on the hint's own clock, which ShowDragMe resets to 0.
const unsigned int drag_me_gone_ms = 2000;
// How far above a dragged button's top the hint appears (pixels).
const int drag_me_lift = 30;
// The value the pin button carries; the pins made do not use it.
const int pin_button_value = 2;

// The tint the colour button starts with, in the order the button shows (red, green, blue, alpha).
const ceng::CColor<unsigned char> first_shown_color( 223, 68, 55, 255 );

// Shared constructor call for the plain buttons, so each panel only gives the rect, name and
// sprite.
ceng::ui::CButtonWidget* NewButton( ceng::ui::CWidget* parent, const ceng::CRect<int>& rect, const char* name,
                                    const char* sprite )
{
    return new ceng::ui::CButtonWidget( parent, rect, true, name, sprite, 1 );
}

} // namespace

CLevelEditorSlidingWindow::CLevelEditorSlidingWindow( const ceng::CRect<int>& rect, const std::string& name,
                                                      const std::string& sprite_file,
                                                      const ceng::math::CVector2<float>& start ) :
    CWidget( ceng::ui::CDesktopWidget::GetSingletonPtr(), rect, false, name, sprite_file ),
    myMaster( nullptr ),
    myPosition( start ),
    myTarget( start )
{
    // The rect only sizes the window; it stands at start instead, so the toolbar starts at y 320
    // rather than 222.
    MoveTo( static_cast<int>( start.x ), static_cast<int>( start.y ) );
}

bool CLevelEditorSlidingWindow::SlideStep()
{
    myPosition += ( myTarget - myPosition ) * 0.5f;
    // From 320 toward 222 the gap runs 98, 49, 24.5 … 0.766, 0.383; 0.766² is still above 0.5, so
    // the snap comes on the eighth step.
    const bool snapped = ( myTarget - myPosition ).LengthSquared() < settle_distance_sq;
    if( snapped )
        myPosition = myTarget;
    // Truncation toward zero, so 246.5 stands at 246 while the float keeps the half pixel for the
    // next step.
    MoveTo( static_cast<int>( myPosition.x ), static_cast<int>( myPosition.y ) );
    return snapped;
}

CLevelEditorToolbarWindow::CLevelEditorToolbarWindow() :
    CLevelEditorSlidingWindow( ceng::CRect<int>( 34, 222, 455, 98 ), "Toolbar Window",
                               "data/gfx/ui/toolbar_background.xml", ceng::math::CVector2<float>( 34, 320 ) ),
    myBallButton( NewButton( this, ceng::CRect<int>( 104, 58, 56, 38 ), "ball_drag_button",
                             "data/gfx/ui/toolbar_but_add_ball.xml" ) ),
    myStarButton( NewButton( this, ceng::CRect<int>( 168, 55, 51, 41 ), "star_drag_button",
                             "data/gfx/ui/toolbar_but_add_star.xml" ) ),
    myStartButton( NewButton( this, ceng::CRect<int>( 371, 51, 53, 44 ), "start_button",
                              "data/gfx/ui/toolbar_but_start.xml" ) ),
    myPinButton( new ceng::ui::CModifiedButtonWidget( this, ceng::CRect<int>( 27, 50, 62, 37 ), true,
                                                      "pin_drag_button", "data/gfx/ui/toolbar_but_add_pin_06.xml",
                                                      pin_button_value, false ) ),
    myDragMe( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( "data/gfx/drag_me.png" ) ),
    myDragMeTime( 0 ),
    myDragMeShown( false )
{
    // The hint lies in front of the buttons; it stays where it was shown while the panel slides.
    myDragMe->SetZ( myPinButton->GetZ() - 1 );
    myDragMe->SetZoomability( false );
    // Hidden until a drag of one of the buttons begins.
    myDragMe->SetVisibility( false );

    // The pin button takes every press (select type 0), so its drag starts with the first one.
    myBallButton->SetDragable( true );
    myStarButton->SetDragable( true );
    myPinButton->SetDragable( true );

    // Drag gives the drop point, drag start shows the hint, and a click without a drag hides any
    // hint still showing.
    myBallButton->myDragSignal.Connect( new ceng::CSlot( this, &CLevelEditorToolbarWindow::AddBallOnDrag ) );
    myBallButton->myDragStartSignal.Connect( new ceng::CSlot( this, &CLevelEditorToolbarWindow::BallDragBegin ) );
    myBallButton->myClickSignal.Connect( new ceng::CSlot( this, &CLevelEditorToolbarWindow::HideDragMe ) );
    myStarButton->myDragSignal.Connect( new ceng::CSlot( this, &CLevelEditorToolbarWindow::AddStarOnDrag ) );
    myStarButton->myDragStartSignal.Connect( new ceng::CSlot( this, &CLevelEditorToolbarWindow::StarDragBegin ) );
    myStarButton->myClickSignal.Connect( new ceng::CSlot( this, &CLevelEditorToolbarWindow::HideDragMe ) );
    myStartButton->myClickSignal.Connect( new ceng::CSlot( this, &CLevelEditorToolbarWindow::StartSimulation ) );
    myPinButton->myDragSignal.Connect( new ceng::CSlot( this, &CLevelEditorToolbarWindow::AddWallPinOnDrag ) );
    myPinButton->myDragStartSignal.Connect( new ceng::CSlot( this, &CLevelEditorToolbarWindow::PinDragBegin ) );
    // The pin button's click passes its int value, so it needs the one-parameter slot.
    myPinButton->myClickSignal.Connect( new ceng::CSlot( this, &CLevelEditorToolbarWindow::HideDragMeWithParam ) );
}

void CLevelEditorToolbarWindow::ShowDragMe( int x, int y )
{
    // A new drag restarts the full 2000 ms lifetime even if an earlier hint was still fading.
    myDragMeTime = 0;
    myDragMeShown = true;
    myDragMe->SetAlpha( 255 );
    myDragMe->MoveCenterTo( x, y );
    myDragMe->SetVisibility( true );
}

void CLevelEditorToolbarWindow::HideDragMe()
{
    myDragMeShown = false;
    myDragMeTime = 0;
    // Alpha is zeroed as well, and ShowDragMe sets 255 again before showing.
    myDragMe->SetAlpha( 0 );
    myDragMe->SetVisibility( false );
}

void CLevelEditorToolbarWindow::HideDragMeWithParam( int /*value*/ )
{
    HideDragMe();
}

void CLevelEditorToolbarWindow::ShowDragMeOver( const ceng::ui::CButtonWidget* button )
{
    const ceng::CRect<int>& r = button->GetRect();
    // For a rect (104, 58, 56, 38) the hint's centre is (104 + 28, 58 − 30) = (132, 28).
    ShowDragMe( r.x + r.w / 2, r.y - drag_me_lift );
}

void CLevelEditorToolbarWindow::BallDragBegin()
{
    ShowDragMeOver( myBallButton );
}

void CLevelEditorToolbarWindow::StarDragBegin()
{
    ShowDragMeOver( myStarButton );
}

void CLevelEditorToolbarWindow::PinDragBegin()
{
    ShowDragMeOver( myPinButton );
}

void CLevelEditorToolbarWindow::AddBallOnDrag( int x, int y )
{
    if( myMaster != nullptr )
        myMaster->AddBallOnDrag( x, y );
    HideDragMe();
}

void CLevelEditorToolbarWindow::AddStarOnDrag( int x, int y )
{
    if( myMaster != nullptr )
        myMaster->AddStarOnDrag( x, y );
    HideDragMe();
}

void CLevelEditorToolbarWindow::AddWallPinOnDrag( int x, int y, int /*value*/ )
{
    if( myMaster != nullptr )
        myMaster->AddWallPinOnDrag( x, y, std::rand() % 4 + 1 );
    HideDragMe();
}

void CLevelEditorToolbarWindow::StartSimulation()
{
    if( myMaster != nullptr )
        myMaster->StartSimulation();
    HideDragMe();
}

void CLevelEditorToolbarWindow::UpdateDragAction( unsigned int e )
{
    // Nothing counts while the hint is hidden, so the clock stays at 0 until the next ShowDragMe.
    if( !myDragMeShown )
        return;
    // Tested before e is added, so the hint goes on the first call after its clock reaches 2000.
    if( myDragMeTime >= drag_me_gone_ms )
    {
        HideDragMe();
        return;
    }
    if( myDragMeTime >= drag_me_fade_ms )
        myDragMe->SetAlpha( static_cast<unsigned char>( 255 * ( drag_me_gone_ms - myDragMeTime ) / drag_me_fade_ms ) );
    // Added after the alpha is set, so each call shows the fade as of the previous call's time.
    myDragMeTime += e;
}

CLevelEditorStopMenuWindow::CLevelEditorStopMenuWindow() :
    CLevelEditorSlidingWindow( ceng::CRect<int>( 386, 222, 94, 98 ), "StopMenu Window",
                               "data/gfx/ui/stopmenu_background.xml", ceng::math::CVector2<float>( 386, 320 ) ),
    myStopButton( NewButton( this, ceng::CRect<int>( 25, 52, 53, 42 ), "stop_button",
                             "data/gfx/ui/stopmenu_but_stop.xml" ) )
{
    // Unlike the toolbar, this panel has no hint to hide after its command.
    myStopButton->myClickSignal.Connect( new ceng::CSlot( this, &CLevelEditorStopMenuWindow::StopSimulation ) );
}

void CLevelEditorStopMenuWindow::StopSimulation()
{
    if( myMaster != nullptr )
        myMaster->StopSimulation();
}

CLevelEditorChangeColorWindow::CLevelEditorChangeColorWindow() :
    CLevelEditorSlidingWindow( ceng::CRect<int>( 20, 98, 94, 98 ), "StopMenu Window", "",
                               ceng::math::CVector2<float>( -20, 0 ) ),
    myColorButton( NewButton( this, ceng::CRect<int>( 10, 55, 141, 49 ), "stop_button",
                              "data/gfx/changecolorbutton.xml" ) ),
    myShownColor( first_shown_color )
{
    myColorButton->myClickSignal.Connect(
        new ceng::CSlot( this, &CLevelEditorChangeColorWindow::NextDrawingColor ) );
    // Tinted at once, so the button shows first_shown_color before any tap.
    TintButton();
}

void CLevelEditorChangeColorWindow::NextDrawingColor()
{
    if( myMaster == nullptr )
        return;
    // The palette's channels run blue first; the button shows them in screen order.
    const ceng::CColor<unsigned char> c = myMaster->NextDrawingColor();
    myShownColor = ceng::CColor<unsigned char>( c.b, c.g, c.r, c.a );
    TintButton();
}

void CLevelEditorChangeColorWindow::TintButton()
{
    const ceng::CSmartPtr<ceng::CSprite> sprite = myColorButton->GetSprite();
    // Without a sprite the shown colour is still kept, but nothing is tinted.
    if( sprite.Get() == nullptr )
        return;
    // A sprite without pixel data is left untinted.
    if( ceng::IPixel* surface = sprite->GetPixelData( sprite.Get() ) )
        surface->SetState( ceng::IPixel::state_tint, ceng::CAnyContainer( myShownColor ) );
}

} // namespace quillo
