#ifndef QUILLO_TESTS_QUILLO_FULL_LEVEL_TASK_FIXTURE_H
#define QUILLO_TESTS_QUILLO_FULL_LEVEL_TASK_FIXTURE_H

// The level task on a fake clock, run pass by pass, with a level map that is never drawn.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ceng/utils/console/parameterlist.h"
#include "quillo_full/flow/cquillotask.h"
#include "quillo_full/flow/cquillotaskimpl.h"
#include "quillo_full/flow_fixture.h"
#include "quillo_full/ui/cblackfader.h"
#include "quillo_full/ui/levelmap/ilevelmap.h"
#include "quillo_full/ui/levelmap/iquillolevelcallback.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "support/engine_pass.h"

namespace flowtest {

typedef quillo::CQuilloTask::CQuilloTaskImpl Impl;

// The fade frame on the screen (0 to 7), or -1 when nothing is drawn.
inline int FadeFrame()
{
    const ceng::CSprite* sprite = quillo::GetFadeSprite();
    if( !sprite )
        return -1;
    const std::string name = sprite->GetFilename();
    return name.size() < 5 ? -2 : name[ name.size() - 5 ] - '0';
}

// The number of stars of the level being played.
inline int Stars( Impl* impl )
{
    return static_cast<int>( impl->GetPhysicsTask()->GetImpl()->GetCollectables().size() );
}

// A level map that is never drawn: it says what it is told and shows what the test sets.
class CFakeLevelMap : public quillo::ILevelMap
{
public:
    void SetLevelCallback( quillo::IQuilloLevelCallback* c ) override { callback = c; }
    void Update() override { ++updates; }
    bool IsShown() const override { return shown; }
    void Show( bool justFinished ) override
    {
        shown = true;
        calls.push_back( std::string( "Show " ) + ( justFinished ? "1" : "0" ) );
    }
    void Hide() override
    {
        shown = false;
        calls.push_back( "Hide" );
    }
    void FinishedLevel( const std::string& level ) override { calls.push_back( "FinishedLevel " + level ); }
    void SetCurrentLevel( const std::string& level ) override { currentLevel = level; }
    void OpenSmallDisplay() override { calls.push_back( "OpenSmallDisplay" ); }
    bool IsSmallDisplayOpen() const override { return displayOpen; }
    void MouseMove( const ceng::CPoint<int>& ) override { ++moves; }
    void SetMouseDrawingEnabled( bool enabled ) override
    {
        calls.push_back( std::string( "SetMouseDrawingEnabled " ) + ( enabled ? "1" : "0" ) );
    }

    quillo::IQuilloLevelCallback* callback = nullptr;
    bool shown = false;
    bool displayOpen = false;
    int updates = 0;
    int moves = 0;
    std::string currentLevel;
    std::vector<std::string> calls;
};

// The level task on a fake clock, passes of 17 ms with the cooperative threads after each.
class LevelTask : public FlowFixture
{
protected:
    ~LevelTask() override { task.Stop(); }

    // Starts the task with the level name as its first argument (none for nullptr).
    void Start( const char* level )
    {
        ceng::CParameterList params;
        if( level )
            params.Add( std::string( level ) );
        task.Start( level ? &params : nullptr );
    }

    Impl* impl() const { return task.GetImpl(); }

    // One engine pass 17 ms after the last.
    void Pass()
    {
        clock.Advance( 17 );
        nowMs += 17;
        task.Update();
        testsupport::RunEngineJobsAndThreads();
    }

    // Passes until the test holds or limitMs have gone by; true when it held.
    template <class Test>
    bool PassUntil( Test test, unsigned int limitMs = 10000 )
    {
        for( unsigned int waited = 0; waited <= limitMs; waited += 17 )
        {
            if( test() )
                return true;
            Pass();
        }
        return false;
    }

    // The player's level list file as text ("" when missing).
    std::string PlayerFile() const
    {
        std::ifstream in( Documents() / "dataplayer_level_list.xml" );
        return std::string( ( std::istreambuf_iterator<char>( in ) ), std::istreambuf_iterator<char>() );
    }

    quillo::CQuilloTask task;
    unsigned int nowMs = 0;
};

} // namespace flowtest

#endif
