// The command probe's levels: their timers make the calls a step they are asked for (the undo
// calls one step later), each world holds the most of what it is named for, every command on
// the level console has hostile uses whose words all stand for something, and a command added
// later is tried with the generic uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "command_probe.h"
#include "platform/platform_files.h"
#include "quillo_full/script_fixture.h"
#include "quillo_full/utils/levelxml.h"
#include "quillo_full/world/cbackgroundhandler.h"
#include "quillo_full/world/clevelconsole.h"
#include "quillo_full/world/cphysicsserializer.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/cscriptedevents.h"

namespace {

using benchsupport::CHostileUse;
using benchsupport::EProbeWorld;

// The game's commands on a physics task, with the probe's levels and files in the player's
// folder.
class CommandProbe : public scripttest::ScriptFixture
{
protected:
    CommandProbe() { EXPECT_TRUE( benchsupport::WriteProbeFiles( platform::DocumentsFolder() ) ); }

    // Writes the probe level of use at calls a step and loads it; false when it does not load.
    bool Load( const CHostileUse& use, size_t calls )
    {
        const std::string level = platform::DocumentsFolder() + "/" + benchsupport::probe_level_file;
        std::ofstream( level, std::ios::binary ) << benchsupport::ProbeLevelText( use, calls );
        return task.LoadFromFile( level, false );
    }

    static CHostileUse Use( const std::string& command, const std::string& args, EProbeWorld world = EProbeWorld::bare )
    {
        CHostileUse use;
        use.command = command;
        use.args = args;
        use.world = world;
        return use;
    }
};

TEST_F( CommandProbe, ItsTimersMakeTheCallsAskedForEveryStepAndTheUndoCallsOneStepLater )
{
    // More calls than one timer's line holds, so that they take several timers.
    const size_t calls = 700;
    CHostileUse use = Use( "Probe", "{i}" );
    use.undo = "Game::Probe(u{i})";
    ASSERT_TRUE( Load( use, calls ) );
    Events().OnStartUp();
    ASSERT_GT( Events().GetTimedScripts().size(), 2u ) << "the calls and the undo calls, each on several timers";

    // The level's first step is the start-up script's alone.
    Step();
    EXPECT_TRUE( probe.calls.empty() );
    Step();
    ASSERT_EQ( probe.calls.size(), calls );
    for( size_t i = 0; i < calls; ++i )
        EXPECT_EQ( probe.calls[ i ], std::to_string( i ) );
    probe.calls.clear();
    Step();
    ASSERT_EQ( probe.calls.size(), 2 * calls );
    for( const std::string& call : { std::string( "0" ), std::to_string( calls - 1 ), std::string( "u0" ),
                                     "u" + std::to_string( calls - 1 ) } )
        EXPECT_EQ( std::count( probe.calls.begin(), probe.calls.end(), call ), 1 ) << call;
    EXPECT_FALSE( quillo::CLevelConsole::GetSingletonPtr()->HasStopped() );
}

TEST_F( CommandProbe, EachWorldHoldsTheMostOfWhatItIsNamedFor )
{
    struct CCase
    {
        EProbeWorld world;
        int bodies;
        size_t elements;
        size_t wallPins;
    };
    // The pile passes the bodies' bound and the shapes': the loader keeps the ball, the ground
    // and every pile body but the one whose shapes would pass it.
    const int pileBodies = quillo::max_level_bodies - 1;
    const size_t most = quillo::max_level_records;
    const CCase cases[] = {
        { EProbeWorld::bare, 2, 0, 0 },
        { EProbeWorld::pile, pileBodies, 0, most },
        { EProbeWorld::elements, 2, most, 0 },
        { EProbeWorld::shown, 2, most, 0 },
        { EProbeWorld::full, pileBodies, most, most },
    };
    for( const CCase& c : cases )
    {
        const CHostileUse use = Use( "Probe", "{body}", c.world );
        ASSERT_TRUE( Load( use, 0 ) ) << benchsupport::WorldName( c.world );
        EXPECT_EQ( task.GetImpl()->GetWorld()->GetBodyCount(), c.bodies ) << benchsupport::WorldName( c.world );
        EXPECT_EQ( task.GetBackgroundHandler()->GetImpl()->myElements.size(), c.elements )
            << benchsupport::WorldName( c.world );
        EXPECT_EQ( task.GetImpl()->GetWallPins().size(), c.wallPins ) << benchsupport::WorldName( c.world );
        // The body every lookup reaches last is there to be found.
        const std::string call = benchsupport::HostileCall( use, 0 );
        const std::string id = call.substr( call.find( '(' ) + 1, call.size() - call.find( '(' ) - 2 );
        EXPECT_EQ( task.GetObjectWithId( id ) != nullptr, c.bodies == pileBodies ) << benchsupport::WorldName( c.world );
    }
}

TEST_F( CommandProbe, EveryCommandOnTheLevelConsoleHasHostileUsesOfWordsThatAllStandForSomething )
{
    const std::vector<std::string> names = benchsupport::LevelCommandNames();
    ASSERT_GT( names.size(), 20u );
    for( const std::string& name : names )
    {
        // The fixture's own command is none of the game's.
        std::string lower = name;
        std::transform( lower.begin(), lower.end(), lower.begin(), []( unsigned char c ) { return char( std::tolower( c ) ); } );
        if( lower == "probe" )
            continue;
        const std::vector<CHostileUse> uses = benchsupport::HostileUses( name );
        ASSERT_FALSE( uses.empty() ) << name;
        for( const CHostileUse& use : uses )
        {
            EXPECT_NE( use.world, EProbeWorld::full ) << name << ": add its hostile uses to bench/command_probe.cpp's table";
            EXPECT_EQ( use.command, name );
            for( const std::string& call : { benchsupport::HostileCall( use, 7 ), benchsupport::ExpandWords( use.undo, 7 ) } )
            {
                EXPECT_EQ( call.find( '{' ), std::string::npos ) << call;
                EXPECT_LE( call.size(), quillo::max_timed_line_chars ) << call;
            }
        }
    }
}

TEST_F( CommandProbe, ACommandAddedLaterIsTriedWithEveryGenericUseOverTheFullWorld )
{
    const std::vector<CHostileUse> uses = benchsupport::HostileUses( "AddedLater" );
    ASSERT_GT( uses.size(), 5u );
    for( const CHostileUse& use : uses )
    {
        EXPECT_EQ( use.world, EProbeWorld::full );
        const std::string call = benchsupport::HostileCall( use, 3 );
        EXPECT_EQ( call.rfind( "Game::AddedLater(", 0 ), 0u ) << call;
        EXPECT_EQ( call.find( '{' ), std::string::npos ) << call;
    }
}

} // namespace
