/*
 * Holds the pointer state that the event bridge's events feed in, and forwards cursor requests to
 * the event bridge singleton.
 */
#include "ceng/ui/cengtouiadapters.h"

#include "ceng/appbridges/eventbridge.h"

namespace ceng {

CPoint<int> CCengToUiMouse::GetPosition() const
{
    return CPoint<int>( myX, myY );
}

CPoint<int> CCengToUiMouse::GetDelta() const
{
    return CPoint<int>( myPreviousX - myX, myPreviousY - myY );
}

unsigned int CCengToUiMouse::GetButtons() const
{
    return myButtons;
}

void CCengToUiMouse::HideCursor()
{
    CEventBridge::GetSingletonPtr()->MouseHideCursor();
}

void CCengToUiMouse::ShowCursor()
{
    CEventBridge::GetSingletonPtr()->MouseShowCursor();
}

void CCengToUiMouse::ChangeCursor( ceng_mouse::hardware_cursor cursor )
{
    CEventBridge::GetSingletonPtr()->MouseChangeCursorTo( cursor );
}

void CCengToUiMouse::MoveTo( int x, int y )
{
    // Only MoveTo updates the previous position, so GetDelta keeps reporting the last move until
    // the next one, however long ago it was.
    myPreviousX = myX;
    myPreviousY = myY;
    myX = x;
    myY = y;
}

} // namespace ceng
