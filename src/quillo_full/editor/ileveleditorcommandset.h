#ifndef QUILLO_ILEVELEDITORCOMMANDSET_H
#define QUILLO_ILEVELEDITORCOMMANDSET_H

#include <string>

#include "ceng/utils/math/color.h"

namespace quillo {

/// What the editor's on-screen controls (toolbar, stop menu, colour button) ask of the level
/// editor. The level editor core implements it and hands itself to the toolbar as its command
/// master. Coordinates are screen pixels; the adders place at the editor's pointer, so the
/// coordinates passed are not used.
class ILevelEditorCommandSet
{
public:
    virtual ~ILevelEditorCommandSet() = default;

    /// A ball dragged out of the toolbar: made under the pointer and grabbed, once the finger
    /// has left the button (no stroke or drag in progress); refused at the object limit.
    virtual void AddBallOnDrag( int x, int y ) = 0;
    /// A star dragged out of the toolbar, as AddBallOnDrag.
    virtual void AddStarOnDrag( int x, int y ) = 0;
    /// A wall pin of pinType (1 to 5) dragged out of the toolbar, as AddBallOnDrag.
    virtual void AddWallPinOnDrag( int x, int y, int pinType ) = 0;
    /// The object of a "Draggable" file dragged out of the toolbar, as AddBallOnDrag (no limit).
    virtual void AddElementFromFileOnDrag( const std::string& file, int x, int y ) = 0;
    /// Switches to simulating (nothing when already simulating).
    virtual void StartSimulation() = 0;
    /// Switches back to editing, the world restored as it was at the switch.
    virtual void StopSimulation() = 0;
    /// Steps to the next palette colour, hands it to the mouse controller and returns it
    /// (red, green, blue, alpha 0).
    virtual ceng::CColor<unsigned char> NextDrawingColor() = 0;
};

} // namespace quillo

#endif
