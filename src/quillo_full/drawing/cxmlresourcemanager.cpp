/*
 * Implements the XML file cache. GetXmlFile parses a file on first request through FindOrMake.
 * XmlSaveToFile swaps in a new tree and sets its changed flag, and FlushSavedFiles writes only
 * flagged entries through WriteOut. The destructor flushes before clearing, so pending changes
 * reach disk.
 */
#include "quillo_full/drawing/cxmlresourcemanager.h"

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

void CXmlResourceManager::FlushSavedFiles()
{
    for( auto& file : myFiles )
    {
        CXmlHelpStruct& entry = *file.second;
        if( !entry.changed )
            continue;
        // The flag is cleared before WriteOut, whatever it returns.
        entry.changed = false;
        WriteOut( entry.tree.Get(), entry.file );
    }
}

CXmlResourceManager::CXmlHelpStruct* CXmlResourceManager::GetXmlFile( const std::string& name, bool create )
{
    // The lambda receives the already lower-cased key, so both the map key and entry->file are
    // lower-case.
    return cache_detail::FindOrMake( myFiles, name, create, [ this ]( const std::string& key ) {
        std::unique_ptr<CXmlHelpStruct> entry( new CXmlHelpStruct );
        entry->tree = GetNodeForFile( key );
        entry->file = key;
        return entry;
    } );
}

ceng::CSmartPtr<ceng::CXmlNode> CXmlResourceManager::GetNodeForFile( const std::string& name ) const
{
    // release() gives up the loader's unique_ptr hold, so the smart pointer alone holds the tree.
    return ceng::CSmartPtr<ceng::CXmlNode>( ceng::XmlLoadTree( ceng::XmlSavedCopyOrName( name ) ).release() );
}

bool CXmlResourceManager::WriteOut( ceng::CXmlNode* node, const std::string& name ) const
{
    if( node == nullptr )
    {
        ceng::CLog::GetSingletonPtr()->Write( "%s Nothing to write to %s\n", ceng::error_prefix,
                                              ceng::QuotedFileName( name ).c_str() );
        return false;
    }
    return ceng::XmlWriteFile( node, ceng::XmlSavePath( name ) );
}

} // namespace quillo
