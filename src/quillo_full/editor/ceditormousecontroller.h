#ifndef QUILLO_CEDITORMOUSECONTROLLER_H
#define QUILLO_CEDITORMOUSECONTROLLER_H

#include <string>

#include "ceng/gfx/sprites/sprite.h"
#include "ceng/utils/rect/point.h"
#include "ceng/utils/smartptr/smartptr.h"
#include "quillo_full/gameplay/cmousecontroller.h"

namespace quillo {

class IDraggableInterface;

/// The level editor's mouse controller while it edits. A press on empty space draws a stroke
/// that becomes a body (not removable by a player), as in a level; a press on an object grabs
/// it instead (a wall pin before a star before a body; the ball always, other bodies only
/// with SetDragEverything): it follows the pointer, keeping where it was grabbed, can be turned
/// with RotateDraggable and is dropped on release, while a pulsing indicator marks it. The
/// right button (bit 4) deletes the object under the pointer. With SetDrawingToBackground a
/// stroke is added to the level's background and makes no body. A pin gesture over a body
/// sets a wall pin of type 2 there. Positions are screen pixels. Engine thread only.
class CEditorMouseController : public CMouseController
{
public:
    /// Indicator sprites "data/gfx/draggable_pin.png", "draggable_collectable.png",
    /// "draggable_ball.png" (Z -9, fixed on the screen, hidden); drawn bodies not removable.
    CEditorMouseController();
    /// Lets go of a grabbed object.
    ~CEditorMouseController() override;

    /// Button 1 grabs the object under the pointer (a stroke starts instead with rope drawing
    /// on, or on empty space); button 4 deletes the object under the pointer unless one is
    /// grabbed; other buttons as in a level.
    void MouseButtonDown( unsigned int button ) override;
    /// Button 1 drops the grabbed object, or ends a background stroke (into the background
    /// handler), or ends a stroke as in a level.
    void MouseButtonUp( unsigned int button ) override;
    /// A grabbed object follows p, keeping the grab offset; the indicator follows the pointer.
    void MouseMove( const ceng::math::CVector2<float>& p ) override;
    /// True while a stroke is drawn or an object is grabbed.
    bool IsMouseDown() const override;
    /// True.
    bool IsEditor() const override;
    /// A wall pin of type 2 on the body at position (metres) when the object limit allows;
    /// true when one was set.
    bool AddUserPin( const ceng::math::CVector2<float>& position, const ceng::CSmartPtr<ceng::CSprite>& sprite ) override;

    /// Turns the grabbed object about the pointer by angle (radians); the grab offset follows.
    void RotateDraggable( float angle );
    /// The indicator's pulse, elapsedMs after the last call (see IndicatorAlphaAt).
    void UpdateDraggingAction( unsigned int elapsedMs );
    /// Writes the grabbed object as a "Draggable" file (player's folder); nothing without one.
    /// False when the file could not be written (the old one kept).
    bool SaveDraggableToFile( const std::string& file );
    /// The pointer where the indicator stands: ((x - 240) * s + ox, (y - 160) * s + oy) with
    /// the camera's zoom s and offset (ox, oy), the pointer cut to whole pixels.
    ceng::CPoint<int> GetMousePositionInScreen() const;

    /// The indicator's alpha at pulse time tMs: 255 down to 128 from 100 ms to 600 ms, back up
    /// to 255 at 1100 ms; -1 (unchanged) up to 100 ms.
    static int IndicatorAlphaAt( unsigned int tMs );

    /// Strokes go to the background; off also forgets a background stroke in progress.
    void SetDrawingToBackground( bool on );
    /// Any body may be grabbed, not only the ball.
    void SetDragEverything( bool on ) { myDragEverything = on; }
    bool GetDrawingToBackground() const { return myDrawingToBackground; }
    bool GetDragEverything() const { return myDragEverything; }

    /// True while an object is grabbed; the object (owned by the physics task) or null.
    bool IsDragging() const { return myDragging; }
    IDraggableInterface* GetDraggedObject() const { return myDraggedObject; }
    /// The indicator of the grabbed object's kind (empty before the first grab).
    const ceng::CSmartPtr<ceng::CSprite>& GetIndicator() const { return myIndicator; }
    unsigned int GetIndicatorTimeMs() const { return myIndicatorTimeMs; }

private:
    // Grabs what lies under the pointer; false (nothing held) when nothing can be grabbed.
    bool Grab();
    void Drop();
    void EndBackgroundStroke();
    ceng::math::CVector2<float> PointerInWorld() const;

    bool myDrawingToBackground;
    bool myBackgroundStroke;
    bool myDragEverything;
    bool myDragging;
    IDraggableInterface* myDraggedObject;
    ceng::CPoint<int> myGrabOffset;
    ceng::CSmartPtr<ceng::CSprite> myTypeIndicators[ 3 ];
    ceng::CSmartPtr<ceng::CSprite> myIndicator;
    bool myIndicatorShown;
    unsigned int myIndicatorTimeMs;
};

} // namespace quillo

#endif
