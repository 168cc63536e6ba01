#include "ceng/gfx/sprites/spritefactory.h"

#include <memory>

#include "ceng/designpatterns/singletonfactory.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/gfx/sprites/slidersprite.h"
#include "ceng/gfx/sprites/spritecollection.h"
#include "ceng/gfx/sprites/spritelayer.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "mq/mq_paths.h"

namespace ceng {

namespace {

bool EndsInXml( const std::string& file )
{
    return file.size() >= 3 && file.compare( file.size() - 3, 3, "xml" ) == 0;
}

void PutOnScreenLayer( CSprite* sprite )
{
    if( sprite->GetType() != CSprite::sprite_collection )
        sprite->SetSpriteLayer( CScreenLayer::GetSingletonPtr() );
}

// The type an element asks for. Names that are not sprite kinds, and the screen layer (a file
// would be read into the one screen layer, which would then be put on itself), give a plain
// sprite.
CSprite::sprite_type TypeOf( CXmlNode* node )
{
    if( !node->HasAttribute( "type" ) )
        return CSprite::sprite_base;
    const std::string name = CAnyContainerCast<std::string>( node->GetAttributeValue( "type" ) );
    const CSprite::sprite_type type = CSprite::fromString( name );
    if( type == CSprite::sprite_base && name != CSprite::asString( CSprite::sprite_base ) )
    {
        CLog::GetSingletonPtr()->Write( "[WARNING] Unknown sprite type \"%s\"; a plain sprite is made\n",
                                        name.c_str() );
    }
    else if( type == CSprite::sprite_screenlayer )
    {
        CLog::GetSingletonPtr()->Write(
            "[WARNING] A sprite file cannot describe the screen layer (type \"%s\"); a plain sprite is made\n",
            name.c_str() );
        return CSprite::sprite_base;
    }
    return type;
}

} // namespace

CSprite* CSpriteFactory::GetSprite( const std::string& file )
{
    makeAutoreleasePool();
    // The resolved name lives in the pool: keep a copy before the pool ends.
    const char* resolved = relativePathToFullResourcePath( file.c_str() );
    const std::string fullPath = resolved ? resolved : "";
    CSprite* sprite = EndsInXml( file ) ? LoadSpriteFromXml( fullPath ) : LoadSpriteFromImage( fullPath );
    releaseAutoreleasePool();
    return sprite;
}

CSprite* CSpriteFactory::LoadSpriteFromImage( const std::string& path )
{
    CSprite* sprite = new CSprite( Gfx::LoadImage( path, types::global_color_key ) );
    PutOnScreenLayer( sprite );
    sprite->SetFilename( path );
    return sprite;
}

CSprite* CSpriteFactory::LoadSpriteFromXml( const std::string& path )
{
    std::unique_ptr<CXmlNode> tree = XmlLoadTree( path );
    CSprite* sprite = LoadSpriteFromXmlNode( tree.get() );
    if( sprite != nullptr )
        sprite->SetFilename( path );
    return sprite;
}

CSprite* CSpriteFactory::LoadSpriteFromXmlNode( CXmlNode* node )
{
    if( node == nullptr )
    {
        CSprite* sprite = NewSprite( CSprite::sprite_base );
        PutOnScreenLayer( sprite );
        return sprite;
    }

    CSprite* sprite = NewSprite( TypeOf( node ) );
    CXmlFileSys filesys( node, CXmlFileSys::reading );
    sprite->Serialize( &filesys );

    SpriteResize resize;
    if( filesys.HasChildNamed( "Resize" ) )
        XmlConvertTo( filesys.FindChildByName( "Resize" ), resize );
    if( resize.size_x != -1 && resize.size_y != -1 )
        sprite->Resize( resize.size_x, resize.size_y );

    PutOnScreenLayer( sprite );
    return sprite;
}

CSprite* CSpriteFactory::NewSprite( CSprite::sprite_type type )
{
    switch( type )
    {
    case CSprite::sprite_base:
        return new CSprite;
    case CSprite::sprite_layer:
        return new CSpriteLayer;
    case CSprite::sprite_screenlayer:
        return CScreenLayer::GetSingletonPtr();
    case CSprite::sprite_text:
    case CSprite::sprite_animated:
        if( CSprite* sprite = CSingletonFactory<CSprite::sprite_type, CSprite>::GetSingletonPtr()->GetObject( type ) )
            return sprite;
        CLog::GetSingletonPtr()->Write( "[WARNING] No sprites of type \"%s\" can be made; a plain sprite is made\n",
                                        CSprite::asString( type ).c_str() );
        return new CSprite;
    case CSprite::sprite_slider:
        return new CSliderSprite;
    case CSprite::sprite_collection:
        return new CSpriteCollection;
    }
    return nullptr;
}

void SpriteResize::Serialize( CXmlFileSys* filesys )
{
    if( filesys == nullptr || !filesys->IsReading() )
        return;
    XmlBindAttribute( filesys, "size_x", size_x );
    XmlBindAttribute( filesys, "size_y", size_y );
}

} // namespace ceng
