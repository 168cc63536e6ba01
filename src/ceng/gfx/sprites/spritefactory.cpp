#include "ceng/gfx/sprites/spritefactory.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "ceng/designpatterns/nestinglevel.h"
#include "ceng/designpatterns/singletonfactory.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/gfx/sprites/slidersprite.h"
#include "ceng/gfx/sprites/spritecollection.h"
#include "ceng/gfx/sprites/spritelayer.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/rect/crect_serialize.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlloadscope.h"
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

// Sprites hold sprites (a text sprite's backdrop, a slider's parts, a collection's entries),
// given inline or by file. The bounds keep a file that names itself, a deep nesting or a
// wide fan-out of files from exhausting the stack or the time.
// Sprites nested inside one another, inline or by file.
const int max_sprite_depth = 32;
// Sprite files read while one outermost sprite is made, its own file included.
const int max_sprite_files = 1000;

struct CSpriteNesting
{
    int depth = 0;
    int files = 0;
    bool filesRefusalSaid = false;
    bool loopRefusalSaid = false;
    // The files being read, outermost first.
    std::vector<std::string> openFiles;
};

CSpriteNesting theNesting;

// Lists a sprite file as being read while it lives, so that it is taken off the list however
// its read ends: a file left on it would be refused as including itself for the rest of the run.
class COpenSpriteFile
{
public:
    explicit COpenSpriteFile( const std::string& plainPath ) { theNesting.openFiles.push_back( plainPath ); }
    ~COpenSpriteFile() { theNesting.openFiles.pop_back(); }
    COpenSpriteFile( const COpenSpriteFile& ) = delete;
    COpenSpriteFile& operator=( const COpenSpriteFile& ) = delete;
};

// The file count starts anew with each outermost sprite.
void StartOutermost()
{
    theNesting.files = 0;
    theNesting.filesRefusalSaid = false;
    theNesting.loopRefusalSaid = false;
}

// What LoadSpriteFromXml derives from a sprite file's path: a collection names the same file
// for each of its entries, so the last path's are kept (one a thread: loads run on several).
struct CSpritePathNames
{
    std::string path;
    // The path in its plain form: "a/./b.xml" and "a/x/../b.xml" are "a/b.xml".
    std::string plainPath;
    // The owner named in the messages of a load the file opens.
    std::string loadOwner;
};

const CSpritePathNames& NamesOf( const std::string& path )
{
    thread_local CSpritePathNames last;
    if( last.loadOwner.empty() || last.path != path )
    {
        last.path = path;
        last.plainPath = std::filesystem::path( path ).lexically_normal().string();
        last.loadOwner = "Sprite file \"" + PrintableText( path ) + "\"";
    }
    return last;
}

// The sprite's own elements, then the factory's: "Resize" and "Zoomable".
void ReadSprite( CSprite& sprite, CXmlNode* node )
{
    CXmlFileSys filesys( node, CXmlFileSys::reading );
    sprite.Serialize( &filesys );

    SpriteResize resize;
    if( filesys.HasChildNamed( "Resize" ) )
        XmlConvertTo( filesys.FindChildByName( "Resize" ), resize );
    if( resize.size_x != -1 && resize.size_y != -1 )
        sprite.Resize( resize.size_x, resize.size_y );
    if( filesys.HasChildNamed( "Zoomable" ) )
    {
        bool zoomable = true;
        XmlBindChild( &filesys, "Zoomable", zoomable );
        sprite.SetZoomability( zoomable );
    }
}

} // namespace

CSprite* CSpriteFactory::GetSprite( const std::string& file )
{
    const CAutoreleasePoolScope pool;
    // The resolved name lives in the pool: keep a copy before the pool ends.
    const char* resolved = relativePathToFullResourcePath( file.c_str() );
    const std::string fullPath = resolved ? resolved : "";
    return EndsInXml( file ) ? LoadSpriteFromXml( fullPath ) : LoadSpriteFromImage( fullPath );
}

CSprite* CSpriteFactory::LoadSpriteFromImage( const std::string& path )
{
    CSprite* sprite = AllowedOrNull( new CSprite( Gfx::LoadImage( path, types::global_color_key ) ) );
    if( sprite == nullptr )
        return nullptr;
    PutOnScreenLayer( sprite );
    sprite->SetFilename( path );
    return sprite;
}

CSprite* CSpriteFactory::LoadSpriteFromXml( const std::string& path )
{
    if( theNesting.depth == 0 )
        StartOutermost();
    // Used only before the sprite is read: the files it names replace them.
    const CSpritePathNames& names = NamesOf( path );
    // A collection may name one file for each of its entries: each is read once, and the
    // bytes they come to are bounded. Inside a level's load this joins the level's.
    const CXmlLoadScope load( names.loadOwner );
    // Compared in a plain form: "a/./b.xml" and "a/x/../b.xml" are the same file as "a/b.xml".
    const std::string& plainPath = names.plainPath;
    const bool includesItself = std::find( theNesting.openFiles.begin(), theNesting.openFiles.end(), plainPath ) !=
                                theNesting.openFiles.end();
    const bool tooMany = theNesting.files >= max_sprite_files;
    std::shared_ptr<CXmlNode> tree;
    if( includesItself )
    {
        // Said once: a collection of a thousand entries that each name their own file would
        // otherwise say it a thousand times.
        if( !theNesting.loopRefusalSaid )
            CLog::GetSingletonPtr()->Write( "[ERROR] Sprite file %s not read: it includes itself; it draws nothing\n",
                                            path.c_str() );
        theNesting.loopRefusalSaid = true;
    }
    else if( tooMany )
    {
        // Said once: every further file of this sprite would say the same.
        if( !theNesting.filesRefusalSaid )
            CLog::GetSingletonPtr()->Write( "[ERROR] Sprite file %s not read: one sprite read more than %d sprite "
                                            "files; it draws nothing\n",
                                            path.c_str(), max_sprite_files );
        theNesting.filesRefusalSaid = true;
    }
    else
    {
        ++theNesting.files;
        tree = XmlLoadSharedTree( path );
    }

    const COpenSpriteFile reading( plainPath );
    CSprite* sprite = LoadSpriteFromXmlNode( tree.get() );
    if( sprite != nullptr )
        sprite->SetFilename( path );
    return sprite;
}

CSprite* CSpriteFactory::LoadSpriteFromXmlNode( CXmlNode* node )
{
    const CNestingLevel level( theNesting.depth );
    if( level.IsOutermost() )
        StartOutermost();
    if( node != nullptr && level.Depth() > max_sprite_depth )
    {
        CLog::GetSingletonPtr()->Write( "[ERROR] Sprite <%s> not read: sprites nested more than %d deep; it draws "
                                        "nothing\n",
                                        node->GetName().c_str(), max_sprite_depth );
        node = nullptr;
    }
    // A sprite its content's meter refuses is not made: nothing of its element is read. Held
    // until it is handed out, so that a read that fails by an exception does not leak it (no
    // file names the screen layer, the one sprite that is never deleted: TypeOf).
    std::unique_ptr<CSprite> sprite( NewSprite( node == nullptr ? CSprite::sprite_base : TypeOf( node ) ) );
    if( sprite == nullptr )
        return nullptr;
    if( node != nullptr )
        ReadSprite( *sprite, node );
    PutOnScreenLayer( sprite.get() );
    return sprite.release();
}

std::string CSpriteFactory::GetFileBeingRead() const
{
    return theNesting.openFiles.empty() ? std::string() : theNesting.openFiles.back();
}

CSprite* CSpriteFactory::NewSprite( CSprite::sprite_type type )
{
    switch( type )
    {
    case CSprite::sprite_base:
        return AllowedOrNull( new CSprite );
    case CSprite::sprite_layer:
        return AllowedOrNull( new CSpriteLayer );
    case CSprite::sprite_screenlayer:
        return CScreenLayer::GetSingletonPtr();
    case CSprite::sprite_text:
    case CSprite::sprite_animated:
        if( CSprite* sprite = CSingletonFactory<CSprite::sprite_type, CSprite>::GetSingletonPtr()->GetObject( type ) )
            return AllowedOrNull( sprite );
        CLog::GetSingletonPtr()->Write( "[WARNING] No sprites of type \"%s\" can be made; a plain sprite is made\n",
                                        CSprite::asString( type ).c_str() );
        return AllowedOrNull( new CSprite );
    case CSprite::sprite_slider:
        return AllowedOrNull( new CSliderSprite );
    case CSprite::sprite_collection:
        return AllowedOrNull( new CSpriteCollection );
    }
    return nullptr;
}

void SpriteResize::Serialize( CXmlFileSys* filesys )
{
    if( filesys == nullptr || !filesys->IsReading() )
        return;
    xml_detail::BindPixels( filesys, "size_x", size_x );
    xml_detail::BindPixels( filesys, "size_y", size_y );
}

} // namespace ceng
