#ifndef QUILLO_FLOW_CQUILLOTASK_H
#define QUILLO_FLOW_CQUILLOTASK_H

#include <memory>
#include <string>

#include "ceng/tasks/task.h"

namespace ceng {
class CParameterList;
}

namespace quillo {

/// Set when a level leaves for the title menu's level-select window; the title menu reads
/// and clears it. False at start.
extern bool NOW_GAMING_FLAG;

/// The level screen: the manager's sub-task "Game" (task type "game"), which plays one level
/// after another. Started with a level file name it plays that level; with "?open_map?" the
/// first level of the list not yet completed (also for an empty name, which names no level).
/// A finished level fades to black over 1000 ms; after more than a second its results are
/// stored and saved and the next level of the list fades in; after the last level the game
/// goes back to the title menu. All the work is done by the implementation object; leaving
/// for another screen deletes it first and then asks the manager for the switch. Engine
/// thread only.
class CQuilloTask : public ceng::CTask
{
public:
    /// The level being played and everything on it.
    class CQuilloTaskImpl;

    /// Named "Game"; nothing is played before Start.
    CQuilloTask();
    ~CQuilloTask() override;

    /// Start( nullptr ).
    bool Start() override;
    /// Plays the level named by a string in element 0 of params (see above). Always true.
    bool Start( ceng::CParameterList* params ) override;
    /// One pass of the level, then the switch to another screen the level asked for.
    void Update() override;
    /// Ends the level (deletes the implementation object).
    void Stop() override;
    /// Nothing: the game's clocks stop with the application's.
    void OnSuspend() override;
    void OnResume() override;
    /// Hands a line for "Game::" to the level; always true.
    bool Execute( const std::string& line ) override;
    /// True.
    bool SuspendIfAppLosesFocus() const override;

    /// The level being played, or null before Start and after Stop.
    CQuilloTaskImpl* GetImpl() const { return myImpl.get(); }

private:
    std::unique_ptr<CQuilloTaskImpl> myImpl;
};

} // namespace quillo

#endif
