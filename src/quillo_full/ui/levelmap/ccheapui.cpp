/*
 * Implements the map's buttons and the hover and press state machine that drives them. CCheapUi
 * owns the widgets through a vector of unique_ptr and keeps two raw pointers into it, one for the
 * hovered widget and one for the pressed widget. MouseMoved, MouseDown, MouseUp and Leave move
 * those pointers and call SetMouseOver and SetMouseDown. Those two setters play animations and
 * fire signals only on a real change of state. Clear resets both pointers before destroying the
 * widgets they point into.
 */
#include "quillo_full/ui/levelmap/ccheapui.h"

namespace quillo {

CCheapWidget::CCheapWidget( const ceng::CSmartPtr<ceng::CSprite>& sprite ) :
    mySprite( sprite ),
    myId( 0 ),
    myMouseOver( false ),
    myMouseDown( false )
{
}

CCheapWidget::~CCheapWidget() = default;

bool CCheapWidget::IsMouseOver( const Vec& p ) const
{
    ceng::CSprite* sprite = mySprite.Get();
    if( sprite == nullptr )
        return false;
    const ceng::CRect<int> rect = sprite->GetRect();
    // The scaled size is truncated: a 30-pixel width gives 45 at scale 1.5 and 37 at scale 1.25.
    const int w = static_cast<int>( static_cast<float>( rect.w ) * sprite->GetScaleX() );
    const int h = static_cast<int>( static_cast<float>( rect.h ) * sprite->GetScaleY() );
    const bool hit = p.x >= static_cast<float>( rect.x ) && p.x < static_cast<float>( rect.x + w ) &&
                     p.y >= static_cast<float>( rect.y ) && p.y < static_cast<float>( rect.y + h );
    // Although the method is const, it moves the alternate sprite through the smart pointer, so
    // hit-testing the hovered button on each move also drags its alternate sprite with the finger.
    if( myAltSprite.Get() != nullptr && ( myMouseOver || hit ) )
        myAltSprite->MoveCenterTo( p );
    return hit;
}

void CCheapWidget::SetMouseOver( bool over )
{
    // Without this early return, repeated calls would replay the animation and fire the over or
    // out signal again.
    if( over == myMouseOver )
        return;
    myMouseOver = over;
    if( mySprite.Get() != nullptr )
        mySprite->PlayAnimation( over ? "mouse_over" : "mouse_out" );
    if( over )
        myOverSignal( myId );
    else
        myOutSignal( myId );
    if( myAltSprite.Get() != nullptr )
        myAltSprite->SetVisibility( over );
}

void CCheapWidget::SetMouseDown( bool down )
{
    if( down == myMouseDown )
        return;
    myMouseDown = down;
    if( mySprite.Get() != nullptr )
        mySprite->PlayAnimation( down ? "mouse_down" : "mouse_up" );
}

void CCheapWidget::SetAltSprite( const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    myAltSprite = sprite;
    if( myAltSprite.Get() != nullptr )
        myAltSprite->SetVisibility( myMouseOver );
}

CCheapUi::CCheapUi() : myHovered( nullptr ), myPressed( nullptr ) {}

CCheapUi::~CCheapUi()
{
    Clear();
}

CCheapWidget* CCheapUi::CreateNewWidget( const ceng::CSmartPtr<ceng::CSprite>& sprite )
{
    myWidgets.emplace_back( new CCheapWidget( sprite ) );
    return myWidgets.back().get();
}

CCheapWidget* CCheapUi::FindWidgetAtPos( const Vec& p ) const
{
    for( const std::unique_ptr<CCheapWidget>& widget : myWidgets )
        if( widget->IsMouseOver( p ) )
            return widget.get();
    return nullptr;
}

void CCheapUi::MouseMoved( const Vec& p )
{
    if( myHovered != nullptr && !myHovered->IsMouseOver( p ) )
    {
        // The pointer is cleared before SetMouseOver(false), so a handler on the out signal
        // already sees no hovered button.
        CCheapWidget* left = myHovered;
        myHovered = nullptr;
        left->SetMouseOver( false );
    }
    // Dragging off a pressed button shows it released, and dragging back on shows it pressed
    // again; the press itself is kept until MouseUp.
    if( myPressed != nullptr )
        myPressed->SetMouseDown( myPressed->IsMouseOver( p ) );
    // This also runs right after the old hover was dropped, so moving from one button straight
    // onto another hovers the new one in the same call.
    if( myHovered == nullptr )
    {
        myHovered = FindWidgetAtPos( p );
        if( myHovered != nullptr )
            myHovered->SetMouseOver( true );
    }
}

void CCheapUi::MouseDown()
{
    // A press over no button leaves myPressed null, which makes the following MouseUp return
    // without doing anything.
    myPressed = myHovered;
    if( myPressed != nullptr )
        myPressed->SetMouseDown( true );
}

void CCheapUi::MouseUp()
{
    CCheapWidget* released = myPressed;
    myPressed = nullptr;
    // A release fires only if the finger is still on the pressed button, because hover is dropped
    // once the finger leaves that button's rectangle.
    if( released == nullptr || released != myHovered )
        return;
    released->SetMouseDown( false );
    // A click handler may clear the UI (the map rebuilds its buttons on an island change):
    // nothing of the button is touched after its signal.
    released->myClickSignal( released->GetId() );
}

void CCheapUi::Leave()
{
    // Both pointers are cleared before the widgets are told, so callbacks fired from SetMouseOver
    // find the UI already idle.
    CCheapWidget* left = myHovered;
    CCheapWidget* pressed = myPressed;
    myHovered = nullptr;
    myPressed = nullptr;
    if( pressed != nullptr )
        pressed->SetMouseDown( false );
    if( left != nullptr )
        left->SetMouseOver( false );
}

void CCheapUi::Clear()
{
    myHovered = nullptr;
    myPressed = nullptr;
    myWidgets.clear();
}

} // namespace quillo
