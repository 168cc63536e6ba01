/*
 * Decides from a level root's version whether its stars sit right under the root or in its first
 * list element. Loading and saving bind them through BindLevelStars. LevelStarList finds the same
 * element in an already parsed tree.
 */
#include "quillo_full/world/levelstarplace.h"

#include <string>

#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/cxmlfilesys.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/world/collectable.h"

namespace quillo {

bool StarsUnderRoot( std::string_view version )
{
    return version == oldest_level_edition;
}

void BindLevelStars( ceng::CXmlFileSys* fs, std::string_view version, CCollectablesSerializer& stars )
{
    // Writing always takes the else branch, so a save puts the stars in the list whatever version
    // was read.
    if( fs != nullptr && fs->IsReading() && StarsUnderRoot( version ) )
        stars.Serialize( fs );
    else
        ceng::XmlBindChild( fs, star_list_element, stars );
}

const ceng::CXmlNode* LevelStarList( const ceng::CXmlNode* level )
{
    if( level == nullptr )
        return nullptr;
    const ceng::CAnyContainer* version = level->FindAttribute( "version" );
    // A root without a version is tested as the empty string, so it counts as the current edition.
    if( StarsUnderRoot( version != nullptr ? version->GetValue() : std::string() ) )
        return level;
    // Looked up as a load binds it.
    ceng::CXmlFileSys fs( const_cast<ceng::CXmlNode*>( level ), ceng::CXmlFileSys::reading );
    return fs.HasChildNamed( star_list_element ) ? fs.FindChildByName( star_list_element ) : nullptr;
}

} // namespace quillo
