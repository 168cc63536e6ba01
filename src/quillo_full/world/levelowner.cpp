/*
 * Opens an owner's charges around each thing it makes. CScope uses the owner's work meter to
 * decide whether the level's budget and file cache count. Sprite and Drawing run their makers
 * inside Charged, so each sprite is charged to that meter whichever scope is open when it is made.
 */
#include "quillo_full/world/levelowner.h"

#include "ceng/gfx/sprites/spritefactory.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/world/clevelwork.h"
#include "quillo_full/world/levelbudget.h"

namespace quillo {

CLevelOwner::CScope::CScope( ceng::IWorkMeter* meter )
{
    // The meter already open keeps the load's own scopes in charge; opening new ones would swap in
    // the level's kept budget and files.
    if( meter != nullptr && meter == ceng::OpenWorkMeter() )
        return;
    // The game's work is bounded by the game, never by a level's picture memory.
    const bool level = meter != nullptr && meter == CLevelWork::GetSingletonPtr();
    // Any meter but the level's, null included, opens a null budget and no files.
    myBudget.emplace( level ? &LevelBudget() : nullptr );
    myFiles.emplace( level ? LevelXmlFiles() : std::shared_ptr<ceng::CXmlLoad>() );
    myWork.emplace( meter );
}

ceng::CSmartPtr<ceng::CSprite> CLevelOwner::Sprite( const std::string& file ) const
{
    return Charged( [&file]() { return ceng::CSmartPtr<ceng::CSprite>( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( file ) ); } );
}

ceng::CSmartPtr<ceng::CSprite> CLevelOwner::Drawing( CQuilloDrawingData* data ) const
{
    return Charged( [data]() { return CreateDrawing( data, false, 1.0f ); } );
}

} // namespace quillo
