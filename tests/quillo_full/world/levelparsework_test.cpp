// A level's line pays for what the files it names cost to parse, whatever command names them:
// the bytes parsed are charged to the step's calls as they are parsed, so a file whose parse
// fits a step is read and counted, and one that would take longer stops the level's lines
// before its end, gives nothing, and the level plays on.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/platform_files.h"
#include "quillo_full/camera/ccameraanimator.h"
#include "quillo_full/level_fixture.h"
#include "quillo_full/script_fixture.h"
#include "quillo_full/world/clevelconsole.h"
#include "quillo_full/world/clevelwork.h"
#include "support/log_capture.h"

namespace {

// A camera animation of one short move, its file padded to size bytes with a text.
std::string CameraFile( size_t size )
{
    const std::string head = "<CameraAnimation>\n<Animation>\n<Translate type=\"scale\" length=\"600\">\n"
                             "<Target>1.5</Target>\n</Translate>\n</Animation>\n<Pad>";
    const std::string tail = "</Pad>\n</CameraAnimation>\n";
    return head + std::string( size - head.size() - tail.size(), 'x' ) + tail;
}

class LevelParseWork : public scripttest::ScriptFixture
{
protected:
    LevelParseWork() : animator( ceng::CSingletonPtr<quillo::CCameraAnimator>::GetSingletonPtr() )
    {
        animator->Clear();
        std::ofstream( platform::DocumentsFolder() + "/level.xml", std::ios::binary ) << leveltest::Level(
            "<Collectables><Collectable gfx_file=\"data/gfx/collectable.xml\"><Position x=\"1\" y=\"1\"/>"
            "<Radius>1</Radius></Collectable></Collectables>" );
    }
    ~LevelParseWork() override { animator->Clear(); }

    quillo::CCameraAnimator* animator;
};

} // namespace

TEST_F( LevelParseWork, ALinePaysForTheBytesItsFilesParseAndOneThatWouldPassAStepStopsTheLines )
{
    const size_t step = quillo::max_script_calls_per_step;
    const size_t perCall = quillo::parse_bytes_per_call;
    const struct
    {
        const char* why;
        size_t bytes;
        bool played;
    } cases[] = {
        { "a camera file whose parse takes half a step's calls", step / 2 * perCall, true },
        { "a camera file of 5 MiB", size_t( 5 ) << 20, false },
    };
    for( const auto& c : cases )
    {
        SCOPED_TRACE( c.why );
        std::ofstream( platform::DocumentsFolder() + "/camera.xml", std::ios::binary ) << CameraFile( c.bytes );
        ASSERT_TRUE( task.LoadFromFile( "level.xml", false ) );
        Events().StartTimeout( "Game::CameraLoadAnimation(\"camera.xml\"); Probe(step)", 17, 17 );
        testsupport::CLogCapture log;
        probe.calls.clear();
        Step();
        const size_t calls = quillo::CLevelConsole::GetSingletonPtr()->GetStepCalls();
        EXPECT_EQ( !animator->IsEmpty(), c.played );
        if( c.played )
        {
            EXPECT_GE( calls, c.bytes / perCall ) << "the step's calls cover the parse";
            EXPECT_LE( calls, step );
            EXPECT_TRUE( leveltest::Warnings( log ).empty() );
        }
        else
            EXPECT_GT( calls, step ) << "charged before it is parsed, its parse refused";
        for( int i = 0; i < 10; ++i )
            Step();
        EXPECT_EQ( probe.calls.size(), c.played ? 11u : 0u ) << "the lines play on, or stop";
        EXPECT_EQ( quillo::CLevelConsole::GetSingletonPtr()->HasStopped(), !c.played );
        const std::vector<std::string> warnings = leveltest::Warnings( log );
        if( !c.played )
        {
            ASSERT_EQ( warnings.size(), 1u ) << warnings.front();
            EXPECT_NE( warnings.front().find( "its scripts made more than 8000 console calls in one step" ),
                       std::string::npos )
                << warnings.front();
        }
        EXPECT_FALSE( task.GetImpl()->GetCollectables().empty() ) << "the level plays on";
    }
}
