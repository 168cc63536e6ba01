/*
 * Joins a GL layer to the game. The window registers itself as the layer's listener and its
 * overlay stack as the layer's overlay, and clears both before the layer is destroyed. Mouse
 * events pass through CDesktopTouch, which turns them into fingers for CTouchForwarder, which
 * hands them to whatever receiver is set at that moment. The receiver can therefore change or be
 * null without rebuilding the emulation. Keys and window events go to the delegate when one is
 * set.
 */
#include "vo/mywindow.h"

#include <utility>

namespace {

// SDL key numbers of the keys the game reads itself.
const int key_space = 32;
const int key_g = 103;

} // namespace

// myTouch is built from myLayer and myForwarder, which are declared before it and so already
// exist.
MyWindow::MyWindow( std::unique_ptr<platform::CGLLayer> layer )
    : myLayer( std::move( layer ) ), myForwarder( *this ), myTouch( myLayer->GetWindowScale(), myForwarder )
{
    myLayer->SetOverlay( &myOverlays );
    myLayer->SetListener( this );
}

// Members are destroyed after this body, and the layer last, so both registrations are cleared
// first; otherwise the layer would keep pointers to the destroyed overlays and window.
MyWindow::~MyWindow()
{
    myLayer->SetListener( nullptr );
    myLayer->SetOverlay( nullptr );
}

void MyWindow::SetDeviceOrientation( int orientation )
{
    if( orientation == orientation_landscape_right || orientation == orientation_landscape_left )
        myOrientation = orientation;
}

// A failed MakeCurrent returns false without running work or releasing anything.
bool MyWindow::RunWithContext( const std::function<void()>& work )
{
    if( !myLayer->HasContext() || !myLayer->MakeCurrent() )
        return false;
    work();
    myLayer->ReleaseCurrent();
    return true;
}

bool MyWindow::Redraw()
{
    bool shown = false;
    // shown stays false when no context could be made current.
    RunWithContext( [ this, &shown ] { shown = myLayer->Redraw(); } );
    return shown;
}

void MyWindow::CursorMoved( double x, double y )
{
    myTouch.CursorMoved( x, y );
}

// Only buttons 1 (left) and 2 (right) are used; the press time goes only to the left one.
void MyWindow::MouseButton( int button, bool down, unsigned int timeMs )
{
    if( button == 1 )
        myTouch.LeftButton( down, timeMs );
    else if( button == 2 )
        myTouch.RightButton( down );
}

void MyWindow::Wheel( double steps )
{
    myTouch.Wheel( steps );
}

void MyWindow::KeyPressed( platform::EWindowKey key )
{
    switch( key )
    {
    case platform::EWindowKey::shake:
        if( myDelegate != nullptr )
            myDelegate->Shaken();
        break;
    case platform::EWindowKey::tilt_left: SetDeviceOrientation( orientation_landscape_left ); break;
    case platform::EWindowKey::tilt_right: SetDeviceOrientation( orientation_landscape_right ); break;
    case platform::EWindowKey::yes:
    case platform::EWindowKey::no:
        if( myDelegate != nullptr )
            myDelegate->AnswerKey( key == platform::EWindowKey::yes );
        break;
    case platform::EWindowKey::escape:
        if( myDelegate != nullptr )
            myDelegate->EscapePressed();
        break;
    case platform::EWindowKey::space:
    // Mapped to their SDL key numbers, 32 and 103.
    case platform::EWindowKey::g:
        if( myDelegate != nullptr )
            myDelegate->GameKeyPressed( key == platform::EWindowKey::space ? key_space : key_g );
        break;
    }
}

void MyWindow::FocusChanged( bool focused )
{
    // A button held while the window lost its input never reports its release: lift it now.
    if( !focused )
        myTouch.LiftAll();
    if( myDelegate != nullptr )
        myDelegate->FocusChanged( focused );
}

void MyWindow::Iconified( bool iconified )
{
    // Minimising lifts any held button as losing focus does.
    if( iconified )
        myTouch.LiftAll();
    if( myDelegate != nullptr )
        myDelegate->Iconified( iconified );
}

void MyWindow::CloseRequested()
{
    if( myDelegate != nullptr )
        myDelegate->CloseRequested();
}

void MyWindow::CTouchForwarder::TouchesBegan( const std::vector<platform::CTouch>& touches )
{
    if( myWindow.myTouchReceiver != nullptr )
        myWindow.myTouchReceiver->TouchesBegan( touches );
}

void MyWindow::CTouchForwarder::TouchesMoved( const std::vector<platform::CTouch>& touches )
{
    if( myWindow.myTouchReceiver != nullptr )
        myWindow.myTouchReceiver->TouchesMoved( touches );
}

void MyWindow::CTouchForwarder::TouchesEnded( const std::vector<platform::CTouch>& touches )
{
    if( myWindow.myTouchReceiver != nullptr )
        myWindow.myTouchReceiver->TouchesEnded( touches );
}
