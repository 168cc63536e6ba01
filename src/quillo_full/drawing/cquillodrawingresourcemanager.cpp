/*
 * Caches drawing collections per file name on top of the XML cache. LoadDrawing and SaveDrawing
 * both go through GetDrawingFile, which reads a file into a new collection the first time its name
 * is asked for with create set. SaveDrawing only marks an entry changed. FlushSavedFiles later
 * serialises each changed collection and lets the base flush write it, and the destructor runs
 * that flush before deleting the entries.
 */
#include "quillo_full/drawing/cquillodrawingresourcemanager.h"

namespace quillo {

CQuilloDrawingResourceManager::CQuilloDrawingResourceManager() = default;

CQuilloDrawingResourceManager::~CQuilloDrawingResourceManager()
{
    // Flushing before Clear writes pending saves while their entries still exist; in the other
    // order every unflushed SaveDrawing would be dropped.
    CQuilloDrawingResourceManager::FlushSavedFiles();
    CQuilloDrawingResourceManager::Clear();
}

void CQuilloDrawingResourceManager::Clear()
{
    myDrawings.clear();
}

void CQuilloDrawingResourceManager::FlushSavedFiles()
{
    for( auto& drawing : myDrawings )
    {
        CQuilloDrawingHelper& entry = *drawing.second;
        if( !entry.changed )
            continue;
        // Reset before the tree is handed over, so a second flush with no new SaveDrawing skips
        // this entry.
        entry.changed = false;
        XmlSaveToFile( *entry.collection.Get(), entry.file, drawing_file_root );
    }
    // Runs after the loop so the trees just handed to the XML cache are written in this same
    // flush.
    CXmlResourceManager::FlushSavedFiles();
}

CQuilloDrawingResourceManager::CQuilloDrawingHelper* CQuilloDrawingResourceManager::GetDrawingFile(
    const std::string& name, bool create )
{
    return cache_detail::FindOrMake( myDrawings, name, create, [ this ]( const std::string& key ) {
        std::unique_ptr<CQuilloDrawingHelper> entry( new CQuilloDrawingHelper );
        entry->collection = GetDrawingFromFile( key );
        entry->file = key;
        return entry;
    } );
}

ceng::CSmartPtr<CQuilloDrawingDataCollection> CQuilloDrawingResourceManager::GetDrawingFromFile( const std::string& name )
{
    ceng::CSmartPtr<CQuilloDrawingDataCollection> collection( new CQuilloDrawingDataCollection );
    // The collection is allocated before loading, so the returned pointer is set whatever the load
    // finds.
    XmlLoadFromFile( *collection.Get(), name, drawing_file_root );
    return collection;
}

ceng::CSmartPtr<CQuilloDrawingDataCollection> CQuilloDrawingResourceManager::LoadDrawing( const std::string& name )
{
    return GetDrawingFile( name, true )->collection;
}

void CQuilloDrawingResourceManager::SaveDrawing( CQuilloDrawingDataCollection* collection, const std::string& name )
{
    CQuilloDrawingHelper* entry = GetDrawingFile( name, true );
    // The drawing saved is the one written: a caller that built a collection of its own
    // must not have it dropped in favour of the cached one.
    if( collection != nullptr )
        entry->collection = collection;
    entry->changed = true;
}

} // namespace quillo
