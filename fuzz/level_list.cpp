// The progress file: the player's level list read over the game's list as the game starts,
// every record asked for, a level finished and the list written back (to memory: a save's
// flush to disk would make each input take longer than the reading it tests). Then the same
// bytes as the game's own list.
#include <string>

#include "ceng/utils/xml/cxmlfile.h"
#include "fuzz_support.h"
#include "quillo_full/utils/cquillolevellist.h"

namespace {

void AskEveryRecord( quillo::CQuilloLevelList& list )
{
    for( int level = -1; level <= list.GetNumberOfLevels(); ++level )
    {
        list.GetLevelFile( level );
        list.IsLevelCompleted( level );
        list.GetLevelClearTime( level );
        list.GetLevelObjectCount( level );
    }
    list.FindFirstLevelNotCompleted();
}

} // namespace

void fuzz::OneInput( const uint8_t* data, size_t size )
{
    fuzz::WriteScratch( "documents/dataplayer_level_list.xml", data, size );
    {
        quillo::CQuilloLevelList list;
        AskEveryRecord( list );
        list.LoadedThisFile( list.FindFirstLevelNotCompleted() );
        list.SetLevelHasCompletedIfNever( list.GetLevelNum( list.lastPlayedLevel ), true );
        std::string written;
        ceng::XmlSaveToMemory( list, written, "LevelList" );
    }
    quillo::CQuilloLevelList bundled;
    ceng::XmlLoadFromMemory( bundled, fuzz::Text( data, size ), "LevelList" );
    AskEveryRecord( bundled );
    std::string written;
    ceng::XmlSaveToMemory( bundled, written, "LevelList" );
}
