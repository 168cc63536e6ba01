#include "ceng/gfx/sprites/spritefactory.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ceng/designpatterns/nestinglevel.h"
#include "ceng/designpatterns/singletonfactory.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/sprites/screenlayer.h"
#include "ceng/gfx/sprites/slidersprite.h"
#include "ceng/gfx/sprites/spritecollection.h"
#include "ceng/gfx/sprites/spritelayer.h"
#include "ceng/utils/files/loadbudget.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/logger/logsubject.h"
#include "ceng/utils/rect/crect_serialize.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/work/workmeter.h"
#include "ceng/utils/xml/xmlloadscope.h"
#include "ceng/utils/xml/xmlmissingfilescope.h"
#include "mq/mq_paths.h"

namespace ceng {

namespace {

bool EndsInXml( const std::string& file )
{
    return file.size() >= 3 && file.compare( file.size() - 3, 3, "xml" ) == 0;
}

// The hold scopes alive.
int theHoldDepth = 0;

void PutOnScreenLayer( CSprite* sprite )
{
    if( sprite->GetType() == CSprite::sprite_collection )
        return;
    if( CSpriteHoldScope::IsOpen() )
        sprite->SetSpriteLayerHidden( CScreenLayer::GetSingletonPtr() );
    else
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
        CLog::GetSingletonPtr()->Write( "[WARNING] Unknown sprite type %s; a plain sprite is made\n",
                                        QuotedText( name ).c_str() );
    }
    else if( type == CSprite::sprite_screenlayer )
    {
        CLog::GetSingletonPtr()->Write(
            "[WARNING] A sprite file cannot describe the screen layer (type %s); a plain sprite is made\n",
            QuotedText( name ).c_str() );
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
    // The files being read, outermost first, and their trees (null where a file gave none).
    std::vector<std::string> openFiles;
    std::vector<std::shared_ptr<CXmlNode> > openTrees;
    // The deepest level reached in the read of the file being read.
    int deepest = 0;
    // Every file opened since the outermost sprite began, in order, repeats kept.
    std::vector<std::string> readFiles;
    // Sprites the open meter refused, from the start of the run.
    unsigned long refused = 0;
    // Files and sprites the bounds above refused, from the start of the run.
    unsigned long bounded = 0;
};

CSpriteNesting theNesting;

// Lists a sprite file as being read while it lives, so that it is taken off the list however
// its read ends: a file left on it would be refused as including itself for the rest of the run.
class COpenSpriteFile
{
public:
    COpenSpriteFile( const std::string& plainPath, const std::shared_ptr<CXmlNode>& tree )
    {
        theNesting.openFiles.push_back( plainPath );
        theNesting.openTrees.push_back( tree );
        theNesting.readFiles.push_back( plainPath );
    }
    ~COpenSpriteFile()
    {
        theNesting.openFiles.pop_back();
        theNesting.openTrees.pop_back();
    }
    COpenSpriteFile( const COpenSpriteFile& ) = delete;
    COpenSpriteFile& operator=( const COpenSpriteFile& ) = delete;
};

// The file count starts anew with each outermost sprite.
void StartOutermost()
{
    theNesting.files = 0;
    theNesting.filesRefusalSaid = false;
    theNesting.loopRefusalSaid = false;
    theNesting.readFiles.clear();
}

// sprite as made, or null, counted, when the open meter refused it.
CSprite* Made( CSprite* sprite )
{
    CSprite* made = AllowedOrNull( sprite );
    if( sprite != nullptr && made == nullptr )
        ++theNesting.refused;
    return made;
}

// A level names one sprite file thousands of times (a collection's entries, its elements):
// while its load is open, the sprite a file made is kept, unshown and charged to nobody, and
// each later naming of the file gets a copy of it (CSprite::Copy), which costs the content
// what reading the file again would (the sprite, its pictures already charged, its parts) and
// makes the same. A read kept is one that met no bound (whatever it said of its file: each later
// naming of a file that warns would otherwise build it all again); a copy is made only where
// reading the file would meet none either.
struct CPrototype
{
    // Held, so that its address names no other tree while the prototype is kept.
    std::shared_ptr<CXmlNode> tree;
    std::unique_ptr<CSprite> sprite;
    // The meter the read charged: what it may refuse differs from another's.
    IWorkMeter* meter = nullptr;
    // The files the read opened inside its own (their plain paths, each once), how many times,
    // and how many levels below its own it went.
    std::vector<std::string> nestedFiles;
    int files = 0;
    int depth = 0;
};

class CPrototypes : public CXmlLoadKeeping
{
public:
    std::unordered_map<const CXmlNode*, CPrototype> byTree;
};

// Shows each copy on the screen layer as the factory shows each sprite it reads.
class CShownCopier : public ISpriteCopier
{
public:
    CSprite* CopyPart( const CSprite& part ) const override
    {
        CSprite* copy = Made( part.Copy( *this ) );
        if( copy != nullptr )
            PutOnScreenLayer( copy );
        return copy;
    }
    bool StartsCopies() const override { return true; }
};

// Keeps copies unshown, noting a part that cannot be copied.
class CKeptCopier : public ISpriteCopier
{
public:
    CSprite* CopyPart( const CSprite& part ) const override
    {
        CSprite* copy = part.Copy( *this );
        myWhole = myWhole && copy != nullptr;
        return copy;
    }
    bool StartsCopies() const override { return false; }

    mutable bool myWhole = true;
};

// The files counted as the read of a sprite file named now begins: none for an outermost
// sprite, whose read starts the count anew (LoadSpriteFromXmlNode), its own file not counted.
int FilesAtRead()
{
    return theNesting.depth == 0 ? 0 : theNesting.files;
}

// Where the files the read of a sprite file named now opens begin in readFiles.
size_t ReadFilesAtRead()
{
    return theNesting.depth == 0 ? 0 : theNesting.readFiles.size();
}

// The prototype kept of tree when a copy of it is what reading tree from here would make: read
// under the same meter, and its files and depth within the bounds from here, none of its
// files open (the file of tree is open already).
const CPrototype* PrototypeHere( CPrototypes* kept, const CXmlNode* tree )
{
    if( kept == nullptr || tree == nullptr )
        return nullptr;
    const auto found = kept->byTree.find( tree );
    if( found == kept->byTree.end() )
        return nullptr;
    const CPrototype& prototype = found->second;
    if( prototype.meter != OpenWorkMeter() || FilesAtRead() + prototype.files > max_sprite_files ||
        theNesting.depth + 1 + prototype.depth > max_sprite_depth )
        return nullptr;
    for( const std::string& file : prototype.nestedFiles )
        if( std::find( theNesting.openFiles.begin(), theNesting.openFiles.end(), file ) != theNesting.openFiles.end() )
            return nullptr;
    return &prototype;
}

// A copy of the prototype shown as read (null when the meter refuses it), its read's files and
// depth counted as its read counted them.
CSprite* CopyOf( const CPrototype& prototype )
{
    if( theNesting.depth == 0 )
        StartOutermost();
    theNesting.files += prototype.files;
    theNesting.deepest = std::max( theNesting.deepest, theNesting.depth + 1 + prototype.depth );
    theNesting.readFiles.insert( theNesting.readFiles.end(), prototype.nestedFiles.begin(),
                                 prototype.nestedFiles.end() );
    return CShownCopier().CopyPart( *prototype.sprite );
}

// Keeps a copy of sprite, made of tree, as its prototype, charged to nobody; nothing when a
// part of it cannot be copied. The read opened the files from readFrom on, filesBefore counted
// before them.
void KeepPrototype( CPrototypes& kept, const std::shared_ptr<CXmlNode>& tree, const CSprite& sprite, int depth,
                    int filesBefore, size_t readFrom )
{
    CPrototype prototype;
    {
        const CWorkScope uncharged( nullptr );
        const CLoadBudgetScope unbudgeted( nullptr );
        const CKeptCopier copier;
        prototype.sprite.reset( sprite.Copy( copier ) );
        if( !copier.myWhole )
            return;
    }
    if( prototype.sprite == nullptr )
        return;
    prototype.tree = tree;
    prototype.meter = OpenWorkMeter();
    prototype.nestedFiles.assign( theNesting.readFiles.begin() + static_cast<std::ptrdiff_t>( readFrom ),
                                  theNesting.readFiles.end() );
    std::sort( prototype.nestedFiles.begin(), prototype.nestedFiles.end() );
    prototype.nestedFiles.erase( std::unique( prototype.nestedFiles.begin(), prototype.nestedFiles.end() ),
                                 prototype.nestedFiles.end() );
    prototype.files = theNesting.files - filesBefore;
    prototype.depth = depth;
    kept.byTree.emplace( tree.get(), std::move( prototype ) );
}

// What LoadSpriteFromXml derives from a sprite file's path: a collection names the same file
// for each of its entries, so the last path's are kept (one a thread: loads run on several).
struct CSpritePathNames
{
    std::string path;
    // The path in its plain form: "a/./b.xml" and "a/x/../b.xml" are "a/b.xml".
    std::string plainPath;
    // The owner named in the messages of a load the file opens.
    CLogSubject loadOwner{ "" };
};

const CSpritePathNames& NamesOf( const std::string& path )
{
    thread_local CSpritePathNames last;
    if( last.plainPath.empty() || last.path != path )
    {
        last.path = path;
        last.plainPath = std::filesystem::path( path ).lexically_normal().string();
        last.loadOwner = CLogSubject( "Sprite file", path );
    }
    return last;
}

// The tree of a sprite file. A load may name thousands of sprite files that are missing: they
// are told in one line and its count.
std::shared_ptr<CXmlNode> SpriteFileTree( const std::string& path )
{
    std::shared_ptr<CXmlNode> tree;
    bool missing = false;
    {
        const CXmlMissingFileScope told;
        tree = XmlLoadSharedTree( path );
        missing = told.Missed();
    }
    if( missing )
        XmlTellMissingFile( "Sprite files", "they draw nothing", path );
    return tree;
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

CSpriteHoldScope::CSpriteHoldScope()
{
    ++theHoldDepth;
}

CSpriteHoldScope::~CSpriteHoldScope()
{
    --theHoldDepth;
}

bool CSpriteHoldScope::IsOpen()
{
    return theHoldDepth > 0;
}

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
    CSprite* sprite = Made( new CSprite( Gfx::LoadImage( path, types::global_color_key ) ) );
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
                                            QuotedFileName( path ).c_str() );
        theNesting.loopRefusalSaid = true;
        ++theNesting.bounded;
    }
    else if( tooMany )
    {
        // Said once: every further file of this sprite would say the same.
        if( !theNesting.filesRefusalSaid )
            CLog::GetSingletonPtr()->Write( "[ERROR] Sprite file %s not read: one sprite read more than %d sprite "
                                            "files; it draws nothing\n",
                                            QuotedFileName( path ).c_str(), max_sprite_files );
        theNesting.filesRefusalSaid = true;
        ++theNesting.bounded;
    }
    else
    {
        ++theNesting.files;
        tree = SpriteFileTree( path );
    }

    const COpenSpriteFile reading( plainPath, tree );
    CPrototypes* kept = XmlLoadKeepingOf<CPrototypes>();
    CSprite* sprite = nullptr;
    if( const CPrototype* prototype = PrototypeHere( kept, tree.get() ) )
    {
        sprite = CopyOf( *prototype );
    }
    else
    {
        const unsigned long refused = theNesting.refused;
        const unsigned long bounded = theNesting.bounded;
        const int filesBefore = FilesAtRead();
        const size_t readFrom = ReadFilesAtRead();
        const int outerDeepest = theNesting.deepest;
        theNesting.deepest = theNesting.depth + 1;
        sprite = LoadSpriteFromXmlNode( tree.get() );
        const int depth = theNesting.deepest - ( theNesting.depth + 1 );
        theNesting.deepest = std::max( outerDeepest, theNesting.deepest );
        // What a read says of its file (a long sound name cut, a missing picture) its copies
        // show alike; a read a bound cut short is read again instead.
        const bool clean = theNesting.refused == refused && theNesting.bounded == bounded && !WorkRefused();
        if( kept != nullptr && tree != nullptr && sprite != nullptr && clean )
            KeepPrototype( *kept, tree, *sprite, depth, filesBefore, readFrom );
    }
    if( sprite != nullptr )
        sprite->SetFilename( path );
    return sprite;
}

CSprite* CSpriteFactory::LoadSpriteFromXmlNode( CXmlNode* node )
{
    const CNestingLevel level( theNesting.depth );
    if( level.IsOutermost() )
        StartOutermost();
    theNesting.deepest = std::max( theNesting.deepest, level.Depth() );
    if( node != nullptr && level.Depth() > max_sprite_depth )
    {
        CLog::GetSingletonPtr()->Write( "[ERROR] Sprite <%s> not read: sprites nested more than %d deep; it draws "
                                        "nothing\n",
                                        node->GetName().c_str(), max_sprite_depth );
        node = nullptr;
        ++theNesting.bounded;
    }
    // A sprite its content's meter refuses is not made: nothing of its element is read. Held
    // until it is handed out, so that a read that fails by an exception does not leak it (no
    // file names the screen layer, the one sprite that is never deleted: TypeOf).
    std::unique_ptr<CSprite> sprite( NewSprite( node == nullptr ? CSprite::sprite_base : TypeOf( node ) ) );
    if( sprite == nullptr )
        return nullptr;
    if( node != nullptr )
        ReadSprite( *sprite, node );
    if( !sprite->IsAllowed() )
    {
        ++theNesting.refused;
        return nullptr;
    }
    PutOnScreenLayer( sprite.get() );
    return sprite.release();
}

std::string CSpriteFactory::GetFileBeingRead() const
{
    return theNesting.openFiles.empty() ? std::string() : theNesting.openFiles.back();
}

std::shared_ptr<CXmlNode> CSpriteFactory::GetTreeBeingRead() const
{
    return theNesting.openTrees.empty() ? nullptr : theNesting.openTrees.back();
}

CSprite* CSpriteFactory::NewSprite( CSprite::sprite_type type )
{
    switch( type )
    {
    case CSprite::sprite_base:
        return Made( new CSprite );
    case CSprite::sprite_layer:
        return Made( new CSpriteLayer );
    case CSprite::sprite_screenlayer:
        return CScreenLayer::GetSingletonPtr();
    case CSprite::sprite_text:
    case CSprite::sprite_animated:
        if( CSprite* sprite = CSingletonFactory<CSprite::sprite_type, CSprite>::GetSingletonPtr()->GetObject( type ) )
            return Made( sprite );
        CLog::GetSingletonPtr()->Write( "[WARNING] No sprites of type %s can be made; a plain sprite is made\n",
                                        QuotedText( CSprite::asString( type ) ).c_str() );
        return Made( new CSprite );
    case CSprite::sprite_slider:
        return Made( new CSliderSprite );
    case CSprite::sprite_collection:
        return Made( new CSpriteCollection );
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
