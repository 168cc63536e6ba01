// A level file's count for the star total (quillo::CountLevelFileStars) beside its load: the
// count is the stars the load keeps, at most stars_per_level, and none where the load refuses
// the file. The file lies outside the game's data, as a player's level does, so that the count
// judges the whole of it; any disagreement aborts.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "graphics_stand_in.h"
#include "quillo_full/utils/cstarmanager.h"
#include "quillo_full/world/cphysicstask.h"
#include "quillo_full/world/cphysicstaskimpl.h"
#include "quillo_full/world/levelstars.h"

namespace {

const char* const level_folder = "fuzz_levels";

} // namespace

void fuzz::Prepare()
{
    fuzz::CGraphicsStandIn::Get();
    std::filesystem::create_directories( fuzz::ScratchFolder() + "/" + level_folder );
}

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    // Written beside the last input and renamed over it, so that each input is a file of its
    // own (a new inode, whatever the clock's grain): the count of the last one, kept by the
    // file's identity, is never taken for this one's.
    const std::string level = fuzz::ScratchFolder() + "/" + level_folder + "/level.xml";
    std::filesystem::rename( fuzz::WriteScratch( std::string( level_folder ) + "/next.xml", data, size ), level );
    const int counted = quillo::CountLevelFileStars( level );
    quillo::CPhysicsTask task;
    const bool loaded = task.LoadFromFile( level, false );
    const int kept = loaded ? static_cast<int>( std::min( task.GetImpl()->GetCollectables().size(),
                                                          static_cast<size_t>( quillo::stars_per_level ) ) )
                            : 0;
    if( counted != kept )
    {
        std::fprintf( stderr, "quillo fuzz: the star total counts %d stars where the load keeps %d%s\n", counted, kept,
                      loaded ? "" : " (it refused the file)" );
        std::abort();
    }
}
