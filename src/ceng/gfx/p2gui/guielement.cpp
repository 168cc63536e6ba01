#include "ceng/gfx/p2gui/guielement.h"

#include "ceng/inputdevice/mouse.h"

namespace ceng {
namespace p2gui {

namespace {

const unsigned int drag_button = 1; // the bit of button 1

} // namespace

CGuiElement::CGuiElement( CSprite* sprite )
    : mySprite( sprite ),
      myDragging( false ),
      myDragOffsetX( 0 ),
      myDragOffsetY( 0 )
{
    CMouse::GetSingletonPtr()->AddMouseable( this );
}

// The mouseable base leaves the device: its hit-tested registration and the one constant
// registration a drag makes (a drag never registers twice).
CGuiElement::~CGuiElement() = default;

CRect<int> CGuiElement::GetRect() const
{
    return mySprite != nullptr ? mySprite->GetRect() : CRect<int>();
}

int CGuiElement::GetZ() const
{
    return mySprite != nullptr ? mySprite->GetZ() : 0;
}

bool CGuiElement::MouseBlockEvents() const
{
    return true;
}

void CGuiElement::MouseButtonDown( unsigned int button )
{
    if( button != drag_button || mySprite == nullptr )
        return;

    const CPoint<int> pointer = CMouse::GetSingletonPtr()->GetPosition();
    myDragOffsetX = mySprite->GetX() - pointer.x;
    myDragOffsetY = mySprite->GetY() - pointer.y;
    // A second press without a release keeps the one constant registration, so one release
    // (or the destructor) always ends the drag completely.
    if( !myDragging )
        CMouse::GetSingletonPtr()->AddConstantMouseable( this );
    myDragging = true;
}

void CGuiElement::MouseMove( int x, int y )
{
    if( myDragging )
        mySprite->MoveTo( x + myDragOffsetX, y + myDragOffsetY );
}

void CGuiElement::MouseButtonUp( unsigned int button )
{
    if( button != drag_button || !myDragging )
        return;
    myDragging = false;
    CMouse::GetSingletonPtr()->RemoveConstantMouseable( this );
}

} // namespace p2gui
} // namespace ceng
