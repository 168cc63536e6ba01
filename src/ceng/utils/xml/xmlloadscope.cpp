#include "ceng/utils/xml/xmlloadscope.h"

#include <map>

#include "ceng/utils/files/loadbudget.h"
#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "platform/file_version.h"

namespace ceng {

namespace {

struct CLoad
{
    std::string owner;
    size_t maxBytes = 0;
    size_t takenBytes = 0;
    bool boundSaid = false;
    // Null for a file that gave no tree.
    std::map<platform::CFileVersion, std::shared_ptr<CXmlNode> > trees;
};

// Loads run on the thread that opened them: the engine's, or a tool's own.
thread_local std::unique_ptr<CLoad> theLoad;

} // namespace

CXmlLoadScope::CXmlLoadScope( const std::string& owner, size_t maxBytes ) : myOutermost( theLoad == nullptr )
{
    if( !myOutermost )
        return;
    theLoad.reset( new CLoad );
    theLoad->owner = owner;
    theLoad->maxBytes = maxBytes;
}

CXmlLoadScope::~CXmlLoadScope()
{
    if( myOutermost )
        theLoad.reset();
}

std::shared_ptr<CXmlNode> XmlLoadSharedTree( const std::string& fileName )
{
    platform::CFileVersion version;
    // A file that cannot be examined is missing: its read says so, at no cost.
    if( !platform::FileVersionOf( XmlLoadPath( fileName ), version ) )
        return std::shared_ptr<CXmlNode>( XmlLoadTree( fileName ) );
    // An open load budget is charged each file's bytes once, before it is parsed.
    if( theLoad == nullptr )
    {
        if( !LoadBudgetAllows( fileName, version.size ) )
            return nullptr;
        return std::shared_ptr<CXmlNode>( XmlLoadTree( fileName ) );
    }
    CLoad& load = *theLoad;
    if( version.size > load.maxBytes - load.takenBytes )
    {
        if( !load.boundSaid )
            CLog::GetSingletonPtr()->Write( "%s %s: the file \"%s\" is not read: the files it names come to more than "
                                            "%zu bytes (each naming counted).\n",
                                            warning_prefix, load.owner.c_str(), PrintableText( fileName ).c_str(),
                                            load.maxBytes );
        load.boundSaid = true;
        return nullptr;
    }
    load.takenBytes += version.size;
    const auto known = load.trees.find( version );
    if( known != load.trees.end() )
        return known->second;
    if( !LoadBudgetAllows( fileName, version.size ) )
        return nullptr;
    std::shared_ptr<CXmlNode> tree( XmlLoadTree( fileName ) );
    load.trees.emplace( version, tree );
    return tree;
}

} // namespace ceng
