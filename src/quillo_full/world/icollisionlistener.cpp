/*
 * Chooses a collision listener by the type name a level file gives and writes that name back out,
 * so that a saved listener, read again through CreateNew, comes back as the same kind.
 */
#include "quillo_full/world/icollisionlistener.h"

#include "ceng/utils/xml/cxmlcast.h"
#include "quillo_full/world/ccannoncollision.h"
#include "quillo_full/world/cscriptedcollisions.h"

namespace quillo {

ICollisionListener* ICollisionListener::CreateNew( const std::string& type )
{
    if( type == "scripted" )
        return new CScriptedCollisions;
    if( type == "cannon" )
        return new CCannonCollision;
    // Any other name, in any other letter case, gives null, which the caller must check.
    return nullptr;
}

void ICollisionListener::SerializeType( ceng::CXmlFileSys* filesys ) const
{
    if( filesys == nullptr || !filesys->IsWriting() )
        return;
    std::string type = GetType();
    ceng::XmlBindAttribute( filesys, "type", type );
}

} // namespace quillo
