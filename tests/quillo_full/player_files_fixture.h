#ifndef QUILLO_TESTS_PLAYER_FILES_FIXTURE_H
#define QUILLO_TESTS_PLAYER_FILES_FIXTURE_H

// The game's flow with the player's files read as at its start: the progress list and the
// score service made anew to read theirs, the first level finished to make the list save, and
// an editor to try its slots.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Direct3D/screen_direction.h"
#include "ceng/designpatterns/singleton.h"
#include "quillo_full/editor/cleveleditor.h"
#include "quillo_full/editor/editor_fixture.h"
#include "quillo_full/flow_fixture.h"
#include "vo/services/local_game_service.h"

namespace flowtest {

inline std::string FileBytes( const std::filesystem::path& path )
{
    std::ifstream in( path, std::ios::binary );
    return std::string( std::istreambuf_iterator<char>( in ), std::istreambuf_iterator<char>() );
}

class PlayerFilesFixture : public FlowFixture
{
protected:
    /// The game's first level, with its stars.
    static constexpr const char* first_level = "data/levels/level01.xml";

    ~PlayerFilesFixture() override
    {
        editor.reset();
        unlockScreenDirection();
        ceng::CSingletonPtr<platform::CLocalGameService>::Delete();
    }

    // The list and the service read their files when they are made, as at the game's start.
    static quillo::CQuilloLevelList* RestartLevelList()
    {
        ceng::CSingleton<quillo::CQuilloLevelList>::Delete();
        return Levels();
    }
    static platform::CLocalGameService* RestartService()
    {
        ceng::CSingletonPtr<platform::CLocalGameService>::Delete();
        return platform::CLocalGameService::GetSingletonPtr();
    }

    /// Finishes the first level as a player would, which saves the progress list.
    static bool FinishFirstLevel()
    {
        quillo::CQuilloLevelList* list = Levels();
        list->LoadedThisFile( first_level );
        list->runClearTime = 5.0f;
        list->runObjectCount = 1;
        list->runKickingCount = 0;
        list->GetNextLevel();
        return list->IsLevelCompleted( 1 );
    }

    editortest::CFakeUi ui{ false };
    std::unique_ptr<quillo::CLevelEditor> editor;
};

} // namespace flowtest

#endif
