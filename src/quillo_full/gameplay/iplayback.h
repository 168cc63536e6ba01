#ifndef QUILLO_GAMEPLAY_IPLAYBACK_H
#define QUILLO_GAMEPLAY_IPLAYBACK_H

#include <string>

namespace quillo {

class CMouseController;

/// A play-through recorder or player attached to a gameplay, which owns it and deletes it
/// through this interface. It is told the mouse controller and the level, and counts the
/// gameplay's 17 ms steps (its tick). Engine thread only.
class IPlayback
{
public:
    virtual ~IPlayback() = default;

    /// True for a recorder, false for a player.
    virtual bool IsRecording() const = 0;
    /// The level file the recording belongs to; "" here.
    virtual std::string GetLevel() const { return std::string(); }
    /// The level file now being played; nothing here.
    virtual void SetLevel( const std::string& ) {}
    /// The controller strokes come from or go to (not owned); stored here.
    virtual void SetMouseController( CMouseController* controller ) { myMouseController = controller; }
    /// One gameplay step; counts it here.
    virtual void Update() { ++myTick; }
    /// Starts counting steps from 0.
    virtual void Reset() { myTick = 0; }
    /// Finishes what was recorded so far; nothing here.
    virtual void Finalize() {}
    /// The level was restarted; nothing here.
    virtual void OnReset() {}

    /// Gameplay steps counted.
    unsigned int GetTick() const { return myTick; }
    CMouseController* GetMouseController() const { return myMouseController; }

protected:
    unsigned int myTick = 0;
    CMouseController* myMouseController = nullptr;
};

} // namespace quillo

#endif
