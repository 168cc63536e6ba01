#ifndef QUILLO_UI_LEVELMAP_ILEVELMAP_H
#define QUILLO_UI_LEVELMAP_ILEVELMAP_H

#include <string>

#include "ceng/utils/rect/point.h"

namespace quillo {

class IQuilloLevelCallback;

/// What the level task asks of its level map of islands: it updates the map every pass, shows
/// it between levels, follows the level being played, and waits for the map's small star
/// display to close before a finished level fades out. Positions are screen pixels. Engine
/// thread only.
class ILevelMap
{
public:
    virtual ~ILevelMap() = default;

    /// Who is told of the level the player chooses on the map (not owned; null for no one).
    virtual void SetLevelCallback( IQuilloLevelCallback* callback ) = 0;
    /// One pass of the map (when shown) and of its small star display.
    virtual void Update() = 0;
    /// True while the map is on the screen.
    virtual bool IsShown() const = 0;
    /// Shows the map on the level last given to FinishedLevel; justFinished plays the
    /// after-level effects.
    virtual void Show( bool justFinished ) = 0;
    /// Takes the map off the screen.
    virtual void Hide() = 0;
    /// The level just finished, for the next Show.
    virtual void FinishedLevel( const std::string& level ) = 0;
    /// The level being played, whose stars the map records.
    virtual void SetCurrentLevel( const std::string& level ) = 0;
    /// Opens the small star display.
    virtual void OpenSmallDisplay() = 0;
    /// True while the small star display is open or animating.
    virtual bool IsSmallDisplayOpen() const = 0;
    /// The pointer moved (the small star display opens when it hovers over it).
    virtual void MouseMove( const ceng::CPoint<int>& point ) = 0;
    /// Lets the player draw on the shown map (true) or not, while a menu covers it; a covered
    /// map's buttons take no finger and show no card.
    virtual void SetMouseDrawingEnabled( bool enabled ) = 0;
};

} // namespace quillo

#endif
