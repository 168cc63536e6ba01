#ifndef QUILLO_BENCH_PLAIN_GAMEPLAY_H
#define QUILLO_BENCH_PLAIN_GAMEPLAY_H

#include "quillo_full/gameplay/iquillogameplayinterface.h"
#include "quillo_full/world/cphysicstask.h"

namespace benchsupport {

/// The gameplay's hold on one physics task, as the game's commands reach it: no mouse
/// controller, no playback.
class CPlainGameplay : public quillo::IQuilloGameplayInterface
{
public:
    explicit CPlainGameplay( quillo::CPhysicsTask& task ) : myTask( task ) {}
    quillo::CBackgroundHandler* GetBackgroundHandler() override { return myTask.GetBackgroundHandler(); }
    quillo::CPhysicsTask* GetPhysicsTask() override { return &myTask; }
    quillo::CScriptedEvents* GetScriptedEvents() override { return myTask.GetScriptedEvents(); }
    quillo::CMouseController* GetMouseController() override { return nullptr; }
    void SetPlayback( quillo::IPlayback* ) override {}

private:
    quillo::CPhysicsTask& myTask;
};

} // namespace benchsupport

#endif
