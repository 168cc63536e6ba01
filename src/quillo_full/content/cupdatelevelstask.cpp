#include "quillo_full/content/cupdatelevelstask.h"

#include "ceng/taskfactory.h"
#include "ceng/utils/dirlist/dirlist.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/world/cphysicstask.h"

namespace quillo {

namespace {

const ceng::CTaskRegisterer<CUpdateLevelsTask> theRegisterer( "utils_updatelevels" );

} // namespace

bool CUpdateLevelsTask::Start()
{
    return Start( nullptr );
}

bool CUpdateLevelsTask::Start( ceng::CParameterList* )
{
    for( const std::string& level : ListLevelFiles() )
        ResaveLevel( level );
    return true;
}

bool CUpdateLevelsTask::Execute( const std::string& )
{
    return false;
}

bool CUpdateLevelsTask::SuspendIfAppLosesFocus() const
{
    return false;
}

std::vector<std::string> ListLevelFiles()
{
    // The levels are bundle files: the folder is found as any "data/..." name is.
    ceng::CDirList listing;
    listing.Read( ceng::XmlLoadPath( levels_folder ) + "/*.xml" );
    std::vector<std::string> levels;
    while( !listing.End() )
        levels.push_back( std::string( levels_folder ) + "/" + listing.Next() );
    return levels;
}

bool ResaveLevel( const std::string& level )
{
    // A world of its own for each level, loaded as the editor loads one: a level that
    // cannot be read never saves what another left behind.
    CPhysicsTask world;
    world.SetAutomaticPinInit( false );
    world.SetCheckForGamePins( false );
    if( !world.LoadFromFile( level, true ) )
    {
        ceng::CLog::GetSingletonPtr()->Write( "%s Level update: %s cannot be read as a level; it is left as it is\n",
                                              ceng::error_prefix, ceng::QuotedFileName( level ).c_str() );
        return false;
    }
    return world.SaveToFile( level );
}

} // namespace quillo
