#ifndef QUILLO_GAMEPLAY_IMOUSECONTROLLERLISTENER_H
#define QUILLO_GAMEPLAY_IMOUSECONTROLLERLISTENER_H

#include "ceng/utils/rect/point.h"

namespace quillo {

class CMousePath;

/// Hears what the player does with the mouse controller: each finished stroke before it is
/// recognised, and each tap that kicked the ball or removed an object. The play recorder is
/// the one listener. Positions are screen pixels. Engine thread only.
class IMouseControllerListener
{
public:
    virtual ~IMouseControllerListener() = default;

    /// A stroke was finished (the path is the controller's; read it during the call only).
    virtual void OnMouseDrawing( CMousePath* path ) = 0;
    /// A right-button tap (removal), or a kick with the right button.
    virtual void OnMouseRightClick( const ceng::CPoint<int>& point ) = 0;
    /// A kick with the drawing button.
    virtual void OnMouseLeftClick( const ceng::CPoint<int>& point ) = 0;
};

} // namespace quillo

#endif
