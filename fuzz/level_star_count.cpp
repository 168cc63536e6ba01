// A level file's count for the star total (quillo::CountLevelFileStars) beside its load: the
// count is the stars the load keeps, which are never more than stars_per_level, and none where
// the load refuses the file. The file lies in the player's folder, as a player's level does, so
// that the count judges the whole of it; any disagreement aborts.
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

// A second name of the last input's file, outside the player's folder (which is emptied after
// each input): while it holds the file's inode, the next input's file cannot get the same one.
const char* const last_input = "fuzz_last_level.xml";

} // namespace

void fuzz::Prepare()
{
    fuzz::CGraphicsStandIn::Get();
}

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    // In the player's folder, as a player's level lies: the count judges the whole file. Each
    // input is a file of its own (a new inode, whatever the clock's grain), so the count of the
    // last one, kept by the file's identity, is never taken for this one's.
    const std::string level = fuzz::WriteScratch( "documents/fuzz_level.xml", data, size );
    const int counted = quillo::CountLevelFileStars( "fuzz_level.xml" );
    quillo::CPhysicsTask task;
    const bool loaded = task.LoadFromFile( "fuzz_level.xml", false );
    const int kept = loaded ? static_cast<int>( task.GetImpl()->GetCollectables().size() ) : 0;
    if( kept > quillo::stars_per_level )
    {
        std::fprintf( stderr, "quillo fuzz: the load keeps %d stars, more than a level holds\n", kept );
        std::abort();
    }
    if( counted != kept )
    {
        std::fprintf( stderr, "quillo fuzz: the star total counts %d stars where the load keeps %d%s\n", counted, kept,
                      loaded ? "" : " (it refused the file)" );
        std::abort();
    }
    const std::string last = fuzz::ScratchFolder() + "/" + last_input;
    std::error_code ignored;
    std::filesystem::remove( last, ignored );
    std::filesystem::create_hard_link( level, last, ignored );
}
