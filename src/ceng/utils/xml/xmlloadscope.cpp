#include "ceng/utils/xml/xmlloadscope.h"

#include <map>
#include <set>
#include <utility>

#include "ceng/utils/files/loadbudget.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "platform/file_version.h"

namespace ceng {

class CXmlLoad
{
public:
    std::string owner;
    size_t maxBytes = 0;
    size_t takenBytes = 0;
    bool boundSaid = false;
    // Null for a file that gave no tree.
    std::map<platform::CFileVersion, std::shared_ptr<CXmlNode> > trees;
    // Files their callers read themselves (XmlLoadReadsAnew).
    std::set<platform::CFileVersion> readByCaller;
};

namespace {

// Loads run on the thread that opened them: the engine's, or a tool's own.
thread_local std::shared_ptr<CXmlLoad> theLoad;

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
    size_t held = 0;
    std::shared_ptr<CXmlNode> tree( XmlLoadTreeHoldingAtMost( fileName, left - fileBytes, held ) );
    // Past its bound the parse stopped, and the charge of more than fits refuses it.
    if( !LoadBudgetAllows( fileName, fileBytes + held ) )
        return nullptr;
    return tree;
}

// Counts a naming of the file against the load's bound: false past it, the first such naming
// of the load told.
bool CountNaming( CXmlLoad& load, const std::string& fileName, size_t fileBytes )
{
    if( fileBytes > load.maxBytes - load.takenBytes )
    {
        if( !load.boundSaid )
            CLog::GetSingletonPtr()->Write( "%s %s: the file \"%s\" is not read: the files it names come to more than "
                                            "%zu bytes (each naming counted).\n",
                                            warning_prefix, load.owner.c_str(), PrintableText( fileName ).c_str(),
                                            load.maxBytes );
        load.boundSaid = true;
        return false;
    }
    load.takenBytes += fileBytes;
    return true;
}

} // namespace

CXmlLoadScope::CXmlLoadScope( const std::string& owner, size_t maxBytes ) : myOutermost( theLoad == nullptr )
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
    if( myOutermost )
        theLoad = std::move( myOuter );
}

std::shared_ptr<CXmlLoad> CXmlLoadScope::Keep() const
{
    return theLoad;
}

void XmlLoadForget( const std::shared_ptr<CXmlNode>& tree )
{
    if( theLoad == nullptr || tree == nullptr )
        return;
    for( auto entry = theLoad->trees.begin(); entry != theLoad->trees.end(); ++entry )
        if( entry->second == tree )
        {
            theLoad->trees.erase( entry );
            return;
        }
}

std::shared_ptr<CXmlNode> XmlLoadSharedTree( const std::string& fileName )
{
    platform::CFileVersion version;
    // A file that cannot be examined is missing: its read says so, at no cost.
    if( !platform::FileVersionOf( XmlLoadPath( fileName ), version ) )
        return std::shared_ptr<CXmlNode>( XmlLoadTree( fileName ) );
    if( theLoad == nullptr )
        return LoadCharged( fileName, version.size );
    if( !CountNaming( *theLoad, fileName, version.size ) )
        return nullptr;
    const auto known = theLoad->trees.find( version );
    if( known != theLoad->trees.end() )
        return known->second;
    std::shared_ptr<CXmlNode> tree = LoadCharged( fileName, version.size );
    // A file the budget refused stays refused for the rest of the load, at no cost.
    theLoad->trees.emplace( version, tree );
    return tree;
}

bool XmlLoadReadsAnew( const std::string& fileName )
{
    platform::CFileVersion version;
    if( theLoad == nullptr || !platform::FileVersionOf( XmlLoadPath( fileName ), version ) )
        return true;
    return CountNaming( *theLoad, fileName, version.size ) && theLoad->readByCaller.insert( version ).second;
}

} // namespace ceng
