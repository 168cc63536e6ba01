#include "ceng/utils/xml/xmlloadscope.h"

#include <algorithm>
#include <climits>
#include <map>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "ceng/utils/files/containedfile.h"
#include "ceng/utils/files/loadbudget.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/work/workmeter.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "platform/file_version.h"

namespace ceng {

namespace {

// The kind of the names XmlLoadSharedTree remembers.
const char* const tree_kind = "tree";
// A read goes through the file 64 KiB at a time.
const size_t read_piece_bytes = size_t( 64 ) << 10;

// What a name gave when it was first looked up.
struct CRecalled
{
    std::string answer;
    std::shared_ptr<CXmlNode> tree;
    std::shared_ptr<const void> made;
};

// What a file read by its caller was at the last read: missing, or its version.
struct CCallerRead
{
    bool present = false;
    platform::CFileVersion version;

    bool operator==( const CCallerRead& other ) const
    {
        return present == other.present && ( !present || version == other.version );
    }
};

} // namespace

class CXmlLoad
{
public:
    CLogSubject owner{ "" };
    size_t maxBytes = 0;
    size_t takenBytes = 0;
    // Once a naming has passed the bound (said once), nothing new is looked up.
    bool pastBound = false;
    // By kind and name as spelt, a full path of the game's data by its plain form.
    std::unordered_map<std::string, CRecalled> names;
    // Each file read, by what it is (device and inode, whatever it holds now); null for one
    // that gave no tree.
    std::map<std::pair<uint64_t, uint64_t>, std::shared_ptr<CXmlNode> > trees;
    // Files their callers read themselves (XmlLoadReadsAnew), by name.
    std::unordered_map<std::string, CCallerRead> readByCaller;
    // What readers keep while the load is open (XmlLoadKeeping), by kind.
    std::map<std::type_index, std::unique_ptr<CXmlLoadKeeping> > keepings;
};

namespace {

// Loads run on the thread that opened them: the engine's, or a tool's own.
thread_local std::shared_ptr<CXmlLoad> theLoad;

bool AllowsFileCalls( size_t calls )
{
    return WorkAllows( EWork::file_call, calls );
}

// The file-system calls reading the file at path of bytes takes (XmlLoadTree, past its look
// at where the name leads, charged by XmlLoadPath): the open, the look at what it is and a read
// for each piece; for a file not the game's own (gameData) also the look at its links, which
// tell whose it is (the bundle's are found once a run).
size_t ReadCalls( bool gameData, const std::string& path, size_t bytes )
{
    const size_t calls = 3 + bytes / read_piece_bytes;
    return gameData ? calls : calls + 1 + PlayerFolderCheckCalls( path );
}

// Counts bytes against the load's bound: false past it, the first such naming of the load
// told; nothing new is looked up after it.
bool Takes( CXmlLoad& load, const std::string& fileName, size_t bytes )
{
    if( !load.pastBound && bytes <= load.maxBytes - load.takenBytes )
    {
        load.takenBytes += bytes;
        return true;
    }
    if( !load.pastBound )
        CLog::GetSingletonPtr()->Write( "%s %s: the file %s is not read: the names and files it reads come to "
                                        "more than %zu bytes.\n",
                                        warning_prefix, load.owner.Text().c_str(), QuotedFileName( fileName ).c_str(),
                                        load.maxBytes );
    load.pastBound = true;
    return false;
}

// The key of name as kind: the name as it is spelt (two spellings of one file share its tree).
std::string KeyOf( const std::string& kind, const std::string& name )
{
    std::string key = kind;
    key += '\0';
    key += name;
    return key;
}

// The key of name as kind for a look only, in a buffer this thread reuses: content names one
// file a thousand times, and each naming is looked up.
const std::string& LookUpKeyOf( const std::string& kind, const std::string& name )
{
    thread_local std::string key;
    key.assign( kind );
    key += '\0';
    key += name;
    return key;
}

// Keeps what the name of key gave, as long as the load lives. The game's data (gameData, as
// IsGameDataPath found it) is never refused: its name is kept while the bound has room for it,
// else looked up anew each time.
void Keep( CXmlLoad& load, bool gameData, const std::string& name, std::string key, CRecalled recalled )
{
    const size_t bytes = key.size() + recalled.answer.size() + xml_name_bytes;
    if( gameData )
    {
        if( load.pastBound || bytes > load.maxBytes - load.takenBytes )
            return;
        load.takenBytes += bytes;
    }
    else if( !Takes( load, name, bytes ) )
        return;
    load.names.emplace( std::move( key ), std::move( recalled ) );
}

// The file's tree, parsed within what the open load budget has left for it: its bytes and what
// its tree holds (ceng::CXmlParser::GetHeldBytes). A file that would pass the budget is
// refused (the budget says so, once) without its tree ever being built whole.
std::shared_ptr<CXmlNode> LoadCharged( const std::string& fileName, size_t fileBytes )
{
    const size_t left = LoadBudgetBytesLeftFor( fileName );
    if( left < fileBytes )
    {
        LoadBudgetAllows( fileName, fileBytes );
        return nullptr;
    }
    // Its parse costs at least its bytes: paid before the read, so that a file the step cannot
    // pay to parse is not even read.
    if( !WorkAllows( EWork::parse_bytes, fileBytes ) )
        return nullptr;
    size_t held = 0;
    std::shared_ptr<CXmlNode> tree( XmlLoadTreeHoldingAtMost( fileName, left - fileBytes, fileBytes, held ) );
    // A parse the step could not pay for loaded nothing: nothing is held, so nothing is charged.
    if( WorkRefused() )
        return nullptr;
    // Past its bound the parse stopped, and the charge of more than fits refuses it.
    if( !LoadBudgetAllows( fileName, fileBytes + held ) )
        return nullptr;
    return tree;
}

// The tree of fileName, read (or found among the load's files) with each file-system call
// charged first: null, nothing read, when the work meter refuses one. In a load a file of
// content's own (not gameData) read anew counts its size against the load's bound.
std::shared_ptr<CXmlNode> LookUpTree( CXmlLoad* load, bool gameData, const std::string& fileName )
{
    if( !AllowsFileCalls( 1 ) )
        return nullptr;
    const std::string path = XmlLoadPath( fileName );
    platform::CFileVersion version;
    // A file that cannot be examined is missing: its read says so.
    const bool present = platform::FileVersionOf( path, version );
    const std::pair<uint64_t, uint64_t> identity( version.device, version.inode );
    if( load != nullptr && present )
    {
        const auto known = load->trees.find( identity );
        if( known != load->trees.end() )
            return known->second;
        if( !gameData && !Takes( *load, fileName, version.size ) )
            return nullptr;
    }
    if( !AllowsFileCalls( ReadCalls( gameData, path, version.size ) ) )
        return nullptr;
    std::shared_ptr<CXmlNode> tree = LoadCharged( fileName, version.size );
    if( load != nullptr && present && !WorkRefused() )
        load->trees.emplace( identity, tree );
    return tree;
}

} // namespace

CXmlLoadScope::CXmlLoadScope( const CLogSubject& owner, size_t maxBytes ) : myOutermost( theLoad == nullptr )
{
    if( !myOutermost )
        return;
    theLoad = std::make_shared<CXmlLoad>();
    theLoad->owner = owner;
    theLoad->maxBytes = maxBytes;
}

CXmlLoadScope::CXmlLoadScope( const std::shared_ptr<CXmlLoad>& kept ) : myOutermost( true ), myOuter( theLoad )
{
    theLoad = kept;
}

CXmlLoadScope::~CXmlLoadScope()
{
    if( !myOutermost )
        return;
    // Dropped once the outer load is back in place.
    std::map<std::type_index, std::unique_ptr<CXmlLoadKeeping> > keepings;
    if( theLoad != nullptr && theLoad != myOuter )
        keepings.swap( theLoad->keepings );
    theLoad = std::move( myOuter );
}

CXmlLoadKeeping* XmlLoadKeeping( const std::type_info& kind, std::unique_ptr<CXmlLoadKeeping> ( *make )() )
{
    if( theLoad == nullptr )
        return nullptr;
    std::unique_ptr<CXmlLoadKeeping>& keeping = theLoad->keepings[ std::type_index( kind ) ];
    if( keeping == nullptr )
        keeping = make();
    return keeping.get();
}

std::shared_ptr<CXmlLoad> CXmlLoadScope::Keep() const
{
    return theLoad;
}

void XmlLoadForget( const std::shared_ptr<CXmlNode>& tree )
{
    if( theLoad == nullptr || tree == nullptr )
        return;
    for( auto entry = theLoad->trees.begin(); entry != theLoad->trees.end(); )
        entry = entry->second == tree ? theLoad->trees.erase( entry ) : std::next( entry );
    for( auto entry = theLoad->names.begin(); entry != theLoad->names.end(); )
        entry = entry->second.tree == tree ? theLoad->names.erase( entry ) : std::next( entry );
}

std::shared_ptr<CXmlNode> XmlLoadSharedTree( const std::string& fileName )
{
    if( theLoad == nullptr )
        return LookUpTree( nullptr, IsGameDataPath( fileName ), fileName );
    // Held while the file is read, whatever the reading makes of the open load.
    const std::shared_ptr<CXmlLoad> load = theLoad;
    const auto known = load->names.find( LookUpKeyOf( tree_kind, fileName ) );
    if( known != load->names.end() )
        return known->second.tree;
    std::string key = KeyOf( tree_kind, fileName );
    // Whether the file is the game's own is found once, from where the path rules place the
    // name, links followed. Content's own name is counted, and refused, before the file is
    // looked at.
    const bool gameData = IsGameDataPath( fileName );
    if( !gameData && !Takes( *load, fileName, key.size() + xml_name_bytes ) )
        return nullptr;
    std::shared_ptr<CXmlNode> tree = LookUpTree( load.get(), gameData, fileName );
    if( WorkRefused() )
        return tree;
    if( gameData )
        Keep( *load, true, fileName, std::move( key ), CRecalled{ std::string(), tree, nullptr } );
    else
        load->names.emplace( std::move( key ), CRecalled{ std::string(), tree, nullptr } );
    return tree;
}

bool XmlLoadReadsAnew( const std::string& fileName )
{
    if( theLoad == nullptr )
        return true;
    CXmlLoad& load = *theLoad;
    const auto known = load.readByCaller.find( fileName );
    if( known == load.readByCaller.end() && !Takes( load, fileName, fileName.size() + xml_name_bytes ) )
        return false;
    if( load.pastBound || !AllowsFileCalls( 1 ) )
        return false;
    const std::string path = XmlLoadPath( fileName );
    CCallerRead now;
    now.present = platform::FileVersionOf( path, now.version );
    if( known != load.readByCaller.end() && known->second == now )
        return false;
    if( ( now.present && !Takes( load, fileName, now.version.size ) ) ||
        !AllowsFileCalls( ReadCalls( IsGameDataPath( path ), path, now.version.size ) ) )
        return false;
    load.readByCaller[ fileName ] = now;
    return true;
}

bool XmlLoadRecalls( const std::string& kind, const std::string& name, std::string& answer )
{
    if( theLoad == nullptr )
        return false;
    const auto known = theLoad->names.find( LookUpKeyOf( kind, name ) );
    if( known != theLoad->names.end() )
    {
        answer = known->second.answer;
        return true;
    }
    if( !theLoad->pastBound || IsGameDataPath( name ) )
        return false;
    answer.clear();
    return true;
}

void XmlLoadRemember( const std::string& kind, const std::string& name, const std::string& answer )
{
    if( theLoad == nullptr || WorkRefused() )
        return;
    std::string key = KeyOf( kind, name );
    if( theLoad->names.count( key ) == 0 )
        Keep( *theLoad, IsGameDataPath( name ), name, std::move( key ), CRecalled{ answer, nullptr, nullptr } );
}

std::shared_ptr<const void> XmlLoadKept( const std::string& kind, const std::string& name )
{
    if( theLoad == nullptr )
        return nullptr;
    const auto known = theLoad->names.find( LookUpKeyOf( kind, name ) );
    return known != theLoad->names.end() ? known->second.made : nullptr;
}

bool XmlLoadKeep( const std::string& kind, const std::string& name, std::shared_ptr<const void> made )
{
    if( theLoad == nullptr || WorkRefused() || made == nullptr )
        return false;
    std::string key = KeyOf( kind, name );
    if( theLoad->names.count( key ) != 0 )
        return false;
    Keep( *theLoad, IsGameDataPath( name ), name, key, CRecalled{ std::string(), nullptr, std::move( made ) } );
    return theLoad->names.count( key ) != 0;
}

} // namespace ceng
