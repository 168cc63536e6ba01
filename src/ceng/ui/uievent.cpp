/*
 * Defines the event records and the two shared statics, the widget under the pointer and the
 * focused widget. Pointer positions are stored in screen pixels and converted only when read, so
 * one record gives both screen and widget coordinates.
 */
#include "ceng/ui/uievent.h"

#include "ceng/gfx/gfx.h"
#include "ceng/gfx/icamera.h"
#include "ceng/ui/ieventbase.h"
#include "ceng/ui/uiconfig.h"
#include "ceng/ui/widget.h"

namespace ceng {
namespace ui {

CWidget* CMouseEvent::myCurrentlyOn = nullptr;
CWidget* CFocusEvent::myCurrentFocus = nullptr;

CPoint<int> ConvertScreenPosition( const CPoint<int>& screen )
{
    // The flag is read on each call, so a change of camera mode applies to events that already
    // exist.
    if( config::IsFixedCamera() )
        return screen;
    return Gfx::GetCamera()->ConvertMousePosition( screen );
}

// Delegates to the full constructor with position (0, 0), no buttons and a null source.
CMouseEvent::CMouseEvent( types::event type ) : CMouseEvent( type, 0, 0, 0, nullptr ) {}

CMouseEvent::CMouseEvent( types::event type, const CMouseEvent& other ) :
    CMouseEvent( type, other.myX, other.myY, other.myButtons, other.mySource )
{
}

CMouseEvent::CMouseEvent( types::event type, int x, int y, unsigned int buttons, IMouse* source ) :
    IEvent( type ),
    myX( x ),
    myY( y ),
    myButtons( buttons ),
    mySource( source )
{
}

CPoint<int> CMouseEvent::GetPosition() const
{
    return ConvertScreenPosition( GetScreenPosition() );
}

CKeyboardEvent::CKeyboardEvent( types::event type, int key, signed char character ) :
    IEvent( type ),
    myKey( key ),
    myCharacter( character )
{
}

CFocusEvent::CFocusEvent( types::event type, int x, int y ) : IEvent( type ), myHandled( false ), myX( x ), myY( y ) {}

CPoint<int> CFocusEvent::GetMousePosition() const
{
    return ConvertScreenPosition( CPoint<int>( myX, myY ) );
}

void CFocusEvent::SetCurrentFocus( CWidget* w )
{
    // Both are set together, so key events always go to the focused widget.
    myCurrentFocus = w;
    IKeyboard::SetConstantEventListerer( w );
}

} // namespace ui
} // namespace ceng
