#include "ceng/tasks/task_d3d/taskgfx.h"

#include "ceng/gfx/animation/animationupdator.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/utils/timer/globalapptimer.h"

namespace ceng {

CTaskGfx::CTaskGfx() : myFrameTimer( *CGlobalAppTimer::GetSingletonPtr() )
{
    myFrameTimer.Pause();
}

bool CTaskGfx::Start()
{
    myFrameTimer.Reset();
    myFrameTimer.Resume();
    return true;
}

void CTaskGfx::Update()
{
    CAnimationUpdator::GetSingletonPtr()->Update( myFrameTimer.GetTime() );
    CScreenLayer::GetSingletonPtr()->Update();
}

void CTaskGfx::Stop()
{
    myFrameTimer.Pause();
    // The screen layer itself stays: sprites keep plain links to it and reach it as they die.
    CScreenLayer::GetSingletonPtr()->SetImpl( nullptr );
}

} // namespace ceng
