#ifndef QUILLO_TESTS_QUILLO_FULL_SCRIPT_FIXTURE_H
#define QUILLO_TESTS_QUILLO_FULL_SCRIPT_FIXTURE_H

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_body.h>

#include "ceng/applicationfactory.h"
#include "ceng/commands/consolecommand.h"
#include "ceng/gfx/sprites/sprite.h"
#include "ceng/taskfactory.h"
#include "ceng/tasks/task.h"
#include "ceng/utils/console/console.h"
#include "ceng/utils/console/parameterlist.h"
#include "ceng/utils/timer/globalapptimer.h"
#include "quillo_full/gameplay/cquillogameplaycommands.h"
#include "quillo_full/gameplay/iplayback.h"
#include "quillo_full/gameplay/iquillogameplayinterface.h"
#include "quillo_full/ui/menus/moviebars.h"
#include "quillo_full/world/clevelconsole.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/cquillographicsbridge.h"
#include "quillo_full/world/cscriptedevents.h"
#include "support/fake_clock.h"
#include "support/memory_surface.h"

namespace scripttest {

// What the gameplay passes for each 17 ms step.
const float play_dt = 0.016f;

/// Stands in for the manager task "Game": lines the application console addresses to
/// "Game::" go where a test points it (a gameplay console, or a gameplay's Execute).
class CGameTaskStandIn : public ceng::CTask
{
public:
    void Update() override {}
    bool Execute( const std::string& line ) override
    {
        if( !target )
            return false;
        target( line );
        return true;
    }

    static inline std::function<void( const std::string& )> target;
};

inline void StartGameTaskStandIn()
{
    static const ceng::CTaskRegisterer<CGameTaskStandIn> registerer( "script_test_game" );
    ceng::CTaskFactory* factory = ceng::CTaskFactory::GetSingletonPtr();
    if( !factory->GetTaskByName( "Game" ) )
        factory->StartTask( "script_test_game", "Game", 100, nullptr );
}

/// A console command that records the text of its first argument (or "" without one) and
/// the application time of each call.
class CProbeCommand : public ceng::CConsoleCommand
{
public:
    std::string Execute() override { return Record( "" ); }
    std::string Execute( ceng::CParameterList* params ) override
    {
        return Record( params && params->size() > 0 ? params->GetStr( 0 ) : "" );
    }

    std::vector<std::string> calls;
    std::vector<unsigned int> appTimesMs;

private:
    std::string Record( const std::string& text )
    {
        calls.push_back( text );
        appTimesMs.push_back( ceng::CGlobalAppTimer::GetSingletonPtr()->GetTime() );
        return std::string();
    }
};

/// The gameplay interface on a physics task, remembering the calls that do nothing in the
/// gameplay itself.
class CFakeGameplay : public quillo::IQuilloGameplayInterface
{
public:
    explicit CFakeGameplay( quillo::CPhysicsTask& task ) : myTask( task ) {}

    void StartTutorial() override { calls.push_back( "StartTutorial" ); }
    void OpenMenu() override { calls.push_back( "OpenMenu" ); }
    void OpenMovieBars() override
    {
        calls.push_back( "OpenMovieBars" );
        if( movieBars != nullptr )
            quillo::OpenMovieBars( *movieBars );
    }
    void CloseMovieBars() override { calls.push_back( "CloseMovieBars" ); }
    quillo::CBackgroundHandler* GetBackgroundHandler() override { return myTask.GetBackgroundHandler(); }
    quillo::CPhysicsTask* GetPhysicsTask() override { return &myTask; }
    quillo::CScriptedEvents* GetScriptedEvents() override { return myTask.GetScriptedEvents(); }
    quillo::CMouseController* GetMouseController() override { return nullptr; }
    void SetPlayback( quillo::IPlayback* attached ) override
    {
        calls.push_back( "SetPlayback" );
        playback.reset( attached );
    }

    std::vector<std::string> calls;
    /// Where OpenMovieBars opens the game's bars, as the level task does; none while null.
    quillo::MovieBars* movieBars = nullptr;
    /// What the last SetPlayback attached (owned, as the gameplay owns it).
    std::unique_ptr<quillo::IPlayback> playback;

private:
    quillo::CPhysicsTask& myTask;
};

/// A level's physics task on a fake clock with the game's commands registered on a gameplay
/// console reached as "Game::", and the command "Probe" on the application console and on the
/// level console, where a level's lines run.
class ScriptFixture : public ::testing::Test
{
protected:
    ScriptFixture() :
        gameplay( task ),
        console( ceng::CApplicationFactory::GetSingletonPtr()->GetNewConsole() ),
        commands( new quillo::CQuilloGameplayCommands( &gameplay ) )
    {
        // Application time well past 0, where listeners that never fired count as resting.
        ceng::CGlobalAppTimer::GetSingletonPtr()->SetTime( 100000 );
        StartGameTaskStandIn();
        CGameTaskStandIn::target = [this]( const std::string& line ) { console->Execute( line, false ); };
        commands->Register( console.get() );
        AppConsole()->AddCommand( "Probe", &probe );
        LevelConsole()->AddCommand( "Probe", &probe );
    }

    ~ScriptFixture() override
    {
        AppConsole()->RemoveCommand( "Probe" );
        LevelConsole()->RemoveCommand( "Probe" );
        CGameTaskStandIn::target = nullptr;
        commands.reset();
    }

    static ceng::CConsole* AppConsole() { return ceng::CApplicationFactory::GetSingletonPtr()->GetConsole(); }
    static ceng::CConsole* LevelConsole() { return quillo::CLevelConsole::GetSingletonPtr(); }

    /// A body with a bridge of that id: a box of half extents (hx, hy) metres at (x, y),
    /// static when density is 0.
    b2Body* AddBox( float x, float y, float hx, float hy, float density, const std::string& id )
    {
        quillo::physics::CBodyDef def;
        def.position.Set( x, y );
        quillo::physics::CShapeDef shape;
        shape.type = quillo::physics::CShapeDef::type_box;
        shape.halfExtents.Set( hx, hy );
        shape.density = density;
        def.shapes.push_back( shape );
        b2Body* body = task.GetImpl()->GetWorld()->CreateBody( def );
        quillo::CQuilloGraphicsBridge* bridge =
            task.GetImpl()->GetBridgeFactory()->CreateNew( body, ceng::CSmartPtr<ceng::CSprite>() );
        bridge->SetId( id );
        quillo::SetGraphicsBridge( body, bridge );
        return body;
    }

    /// One 17 ms step of play: the application clock and the physics task move on together.
    void Step()
    {
        clock.Advance( 17 );
        task.Update( play_dt );
    }

    quillo::CScriptedEvents& Events() { return *task.GetScriptedEvents(); }

    testsupport::CFakeClock clock{ 100000 };
    // Outlives the task, whose sprites give their surfaces back to it.
    testsupport::CFakeGfxFactory gfx;
    quillo::CPhysicsTask task;
    CFakeGameplay gameplay;
    std::unique_ptr<ceng::CConsole> console;
    std::unique_ptr<quillo::CQuilloGameplayCommands> commands;
    CProbeCommand probe;
};

} // namespace scripttest

#endif
