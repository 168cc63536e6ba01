/*
 * Caches XML trees keyed by lowercased file name. GetXmlFile finds an entry or loads a new one,
 * and FlushSavedFiles writes back every entry whose changed flag is set. The destructor runs one
 * last flush before dropping the entries.
 */
#include "quillo_full/levelmap/cxmlresourcemanager.h"

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"

namespace quillo {

CXmlResourceManager::CXmlResourceManager() = default;

CXmlResourceManager::~CXmlResourceManager()
{
    // Called by name: a derived cache has flushed its own part in its destructor already.
    CXmlResourceManager::FlushSavedFiles();
    CXmlResourceManager::Clear();
}

void CXmlResourceManager::Clear()
{
    myFiles.clear();
}

// The flag is cleared before the write and WriteOut's result is ignored, so a failed write is not
// tried again by a later flush.
void CXmlResourceManager::FlushSavedFiles()
{
    for( auto& file : myFiles )
    {
        CXmlHelpStruct& entry = *file.second;
        if( !entry.changed )
            continue;
        entry.changed = false;
        WriteOut( entry.tree.Get(), entry.file );
    }
}

CXmlResourceManager::CXmlHelpStruct* CXmlResourceManager::GetXmlFile( const std::string& name, bool create )
{
    // Lowercasing makes "Map.xml" and "map.xml" one entry, and the key is both what gets loaded
    // and what is later written.
    const std::string key = ceng::Lowercase( name );
    const auto found = myFiles.find( key );
    if( found != myFiles.end() )
        return found->second.get();
    if( !create )
        return nullptr;
    std::unique_ptr<CXmlHelpStruct> entry( new CXmlHelpStruct );
    entry->tree = GetNodeForFile( key );
    entry->file = key;
    return myFiles.emplace( key, std::move( entry ) ).first->second.get();
}

ceng::CSmartPtr<ceng::CXmlNode> CXmlResourceManager::GetNodeForFile( const std::string& name ) const
{
    // Reads from the path XmlSavedCopyOrName gives for name, and moves the tree out of the
    // returned unique_ptr into the smart pointer the cache keeps.
    return ceng::CSmartPtr<ceng::CXmlNode>( ceng::XmlLoadTree( ceng::XmlSavedCopyOrName( name ) ).release() );
}

bool CXmlResourceManager::WriteOut( ceng::CXmlNode* node, const std::string& name ) const
{
    // A null tree is logged and answered with false, so no file is written at all.
    if( node == nullptr )
    {
        ceng::CLog::GetSingletonPtr()->Write( "%s Nothing to write to \"%s\"\n", ceng::error_prefix, name.c_str() );
        return false;
    }
    return ceng::XmlWriteFile( node, ceng::XmlSavePath( name ) );
}

} // namespace quillo
