/*
 * Reads and writes wall pins as XML. A pin binds its position to a "Position" child through the
 * level point serializer. The list serializer writes one "WallPin" per pin, or rebuilds the list
 * from the current element's "WallPin" children.
 */
#include "quillo_full/cwallpin.h"

#include <memory>
#include <string>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/cphysicstaskimpl.h"
#include "quillo_full/utils/levelxml.h"

namespace quillo {

void CWallPin::Serialize( ceng::CXmlFileSys* fs )
{
    CLevelPointSerializer position( myPosition );
    ceng::XmlBindChild( fs, "Position", position );
}

void CWallPinsSerializer::Serialize( ceng::CXmlFileSys* fs )
{
    // Without a current element there is nothing to read or write, and the list stays as it is.
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    ceng::CXmlNode* node = fs->GetCurrentNode();
    if( fs->IsWriting() )
    {
        for( CWallPin* pin : myPins )
            node->AddChild( ceng::XmlConvertFrom( *pin, "WallPin" ) );
        return;
    }
    // Reading replaces the list: the old pins are deleted before new ones are appended, so each
    // pointer the list holds is one it owns.
    for( CWallPin* pin : myPins )
        delete pin;
    myPins.clear();
    // Counts every WallPin child, kept or not, so a warning names the pin by its place in the
    // file, starting at 1.
    int number = 0;
    for( ceng::CXmlNode* child : ChildrenNamed( node, "WallPin" ) )
    {
        ++number;
        // Held by a unique_ptr so that a pin left out is freed at continue; release then hands a
        // kept pin to the list.
        std::unique_ptr<CWallPin> pin( new CWallPin );
        ceng::XmlConvertTo( child, *pin );
        if( !IsFinitePoint( pin->GetPhysicsPosition() ) )
        {
            ceng::CLog::GetSingletonPtr()->Write( "%s Wall pin %d: its position is not a pair of numbers; it is left out.\n",
                                                  ceng::warning_prefix, number );
            continue;
        }
        myPins.push_back( pin.release() );
    }
}

void CPhysicsTaskImpl::CheckForPins()
{
    // Wall pins join the bodies under them once the wall pins themselves exist.
}

} // namespace quillo
