#ifndef QUILLO_DRAWING_CQUILLODRAWINGRESOURCEMANAGER_H
#define QUILLO_DRAWING_CQUILLODRAWINGRESOURCEMANAGER_H

#include <map>
#include <memory>
#include <string>

#include "ceng/utils/smartptr/smartptr.h"
#include "quillo_full/drawing/cquillodrawingdata.h"
#include "quillo_full/drawing/cxmlresourcemanager.h"

namespace quillo {

/// The root element of a drawing file.
constexpr const char* drawing_file_root = "DrawingData";

/// The XML cache plus a cache of drawing collections (the map's island, sea and path
/// drawings), keyed by the lower-cased file name. A collection is loaded once, edited in
/// place by its users and turned into XML only when the cache is flushed: its tree then goes
/// through the XML cache, which writes the file. Engine thread only.
class CQuilloDrawingResourceManager : public CXmlResourceManager
{
public:
    /// One cached drawing file.
    struct CQuilloDrawingHelper
    {
        /// The drawing; shared with the users that edit it.
        ceng::CSmartPtr<CQuilloDrawingDataCollection> collection;
        /// The lower-cased file name.
        std::string file;
        /// Saved since the last flush.
        bool changed = false;
    };

    CQuilloDrawingResourceManager();
    /// Flushes both caches, then deletes the entries of both.
    ~CQuilloDrawingResourceManager() override;

    /// Deletes every drawing entry (the XML entries stay).
    void Clear() override;
    /// Writes every saved drawing into the XML cache (root "DrawingData"), in name order, then
    /// flushes the XML cache, so each changed file is written once.
    void FlushSavedFiles() override;

    /// The drawing entry of the lower-cased name; when there is none: null with create false,
    /// otherwise a new unchanged entry holding GetDrawingFromFile of that name.
    CQuilloDrawingHelper* GetDrawingFile( const std::string& name, bool create );
    /// A new collection read from the name through the XML cache; empty when the file is
    /// missing or unreadable.
    ceng::CSmartPtr<CQuilloDrawingDataCollection> GetDrawingFromFile( const std::string& name );
    /// The cached collection of the name, loaded on first use; never empty.
    ceng::CSmartPtr<CQuilloDrawingDataCollection> LoadDrawing( const std::string& name );
    /// Marks the drawing of the name saved. A collection other than the cached one (a new
    /// one, or null to keep the cached one) replaces it in the cache, which then shares its
    /// ownership: collection must be held by a CSmartPtr or not at all. The file is written
    /// by the next flush.
    void SaveDrawing( CQuilloDrawingDataCollection* collection, const std::string& name );

private:
    std::map<std::string, std::unique_ptr<CQuilloDrawingHelper> > myDrawings;
};

} // namespace quillo

#endif
