#ifndef QUILLO_TESTS_QUILLO_FULL_FLOW_FIXTURE_H
#define QUILLO_TESTS_QUILLO_FULL_FLOW_FIXTURE_H

// The game's screens on a fake clock: graphics on memory surfaces, a fresh player's folder with
// the options and the level list made anew, a stand-in for the task "Game" that hands its
// lines to the test, and the kernel's cooperative threads (the fader, slow drawers) run by hand.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform_files.h"
#include "quillo_full/drawing_fixture.h"
#include "quillo_full/level_fixture.h"
#include "quillo_full/script_fixture.h"
#include "quillo_full/utils/cquillolevellist.h"
#include "support/engine_pass.h"
#include "support/fake_clock.h"
#include "support/fresh_options.h"
#include "support/own_level_list.h"

namespace flowtest {

/// The player's folder of the test (set by CFreshOptions).
inline std::filesystem::path Documents()
{
    const char* folder = std::getenv( "QUILLO_DOCUMENTS" );
    return folder ? std::filesystem::path( folder ) : std::filesystem::path();
}

/// The level list of the test, made anew on first use.
inline quillo::CQuilloLevelList* Levels()
{
    return quillo::CQuilloLevelList::GetSingletonPtr();
}

class FlowFixture : public ::testing::Test
{
protected:
    FlowFixture()
    {
        ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
        scripttest::StartGameTaskStandIn();
        scripttest::CGameTaskStandIn::target = [this]( const std::string& line ) {
            gameLines.push_back( line );
            if( onGameLine )
                onGameLine( line );
        };
    }
    ~FlowFixture() override
    {
        scripttest::CGameTaskStandIn::target = nullptr;
        // Cooperative threads (the fader's driver, slow drawers) end on the fake clock before
        // the graphics they draw with go.
        for( int i = 0; i < 200; ++i )
            Threads( 17 );
        ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
    }

    /// The game's level list for the rest of the test: the bundle's records with those given
    /// by position put in (fixture levels of tests/quillo_full/data/levels, or any other file;
    /// see testsupport::COwnLevelList).
    void WriteGameLevelList( const std::vector<std::pair<int, std::string> >& records )
    {
        myOwnLevelList.reset();
        myOwnLevelList = std::make_unique<testsupport::COwnLevelList>( platform::BundleFolder(), records );
        ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
    }

    /// A level of tests/quillo_full/data/levels, by its absolute path.
    static std::string Fixture( const std::string& name ) { return leveltest::FixtureLevel( name ); }

    /// Moves the clock on and runs the engine-thread jobs and the due cooperative threads once.
    void Threads( unsigned int ms )
    {
        clock.Advance( ms );
        testsupport::RunEngineJobsAndThreads();
    }

    testsupport::CFakeClock clock{ 100000 };
    testsupport::CDrawingBed bed;
    testsupport::CFreshOptions options;
    /// Every line the application console sent to "Game", in order.
    std::vector<std::string> gameLines;
    /// Called with each of those lines too (the test hands them on).
    std::function<void( const std::string& )> onGameLine;

private:
    std::unique_ptr<testsupport::COwnLevelList> myOwnLevelList;
};

} // namespace flowtest

#endif
