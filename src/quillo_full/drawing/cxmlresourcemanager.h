#ifndef QUILLO_DRAWING_CXMLRESOURCEMANAGER_H
#define QUILLO_DRAWING_CXMLRESOURCEMANAGER_H

#include <map>
#include <memory>
#include <string>

#include "ceng/utils/smartptr/smartptr.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlnode.h"

namespace quillo {

namespace cache_detail {

/// The entry of name lower-cased in entries; when there is none: null with create false,
/// otherwise a new entry made by make( lower-cased name ), stored and returned.
template <class Entry, class Make>
Entry* FindOrMake( std::map<std::string, std::unique_ptr<Entry> >& entries, const std::string& name, bool create,
                   Make make )
{
    const std::string key = ceng::Lowercase( name );
    const auto found = entries.find( key );
    if( found != entries.end() )
        return found->second.get();
    if( !create )
        return nullptr;
    std::unique_ptr<Entry> entry = make( key );
    return entries.emplace( key, std::move( entry ) ).first->second.get();
}

} // namespace cache_detail

/// A cache of parsed XML files, keyed by the lower-cased file name, that writes back only the
/// files that changed. The level map keeps one while it is shown and hidden again, so each
/// data file is parsed once and the player's map files are written once per flush.
///
/// Reading a name takes the player's saved copy of a "data/..." file when there is one,
/// otherwise the file the path rules name (ceng::XmlLoadPath). Writing always goes to the
/// player's data folder (ceng::XmlSavePath), never into the bundle. A file is read at most
/// once per cache lifetime, even when it changes on disk afterwards. Engine thread only.
class CXmlResourceManager
{
public:
    /// One cached file.
    struct CXmlHelpStruct
    {
        /// The parsed tree; empty when the file could not be read.
        ceng::CSmartPtr<ceng::CXmlNode> tree;
        /// The lower-cased file name.
        std::string file;
        /// The tree was replaced and is not written yet.
        bool changed = false;
    };

    CXmlResourceManager();
    /// Flushes (FlushSavedFiles of this class), then deletes every entry.
    virtual ~CXmlResourceManager();
    CXmlResourceManager( const CXmlResourceManager& ) = delete;
    CXmlResourceManager& operator=( const CXmlResourceManager& ) = delete;

    /// Deletes every entry; nothing is written.
    virtual void Clear();
    /// Writes every changed entry in name order, each once, and marks it unchanged. A file
    /// that cannot be written is reported ("[ERROR]") and not retried.
    virtual void FlushSavedFiles();

    /// The entry of the lower-cased name; when there is none: null with create false,
    /// otherwise a new unchanged entry holding GetNodeForFile of that name. The cache owns it.
    CXmlHelpStruct* GetXmlFile( const std::string& name, bool create );
    /// The root of the file name as parsed now (see the class comment for which file); empty
    /// (with the reader's "[WARNING]") when it cannot be read as one complete element.
    ceng::CSmartPtr<ceng::CXmlNode> GetNodeForFile( const std::string& name ) const;
    /// Writes the tree to the name in the player's data folder, replacing the file; false,
    /// with an "[ERROR]" line, when it cannot (or the tree is null).
    bool WriteOut( ceng::CXmlNode* node, const std::string& name ) const;

    /// Reads object (its Serialize) from the cached tree of name; a file that could not be
    /// read leaves it unchanged. The root's name is not compared with rootName.
    template <class T>
    void XmlLoadFromFile( T& object, const std::string& name, const std::string& rootName )
    {
        CXmlHelpStruct* entry = GetXmlFile( name, true );
        if( entry->tree.Get() != nullptr )
            ceng::XmlLoadFromMemory( object, entry->tree.Get(), rootName );
    }

    /// Replaces the cached tree of name with object written under a root named rootName and
    /// marks it changed; the file is written by the next flush.
    template <class T>
    void XmlSaveToFile( T& object, const std::string& name, const std::string& rootName )
    {
        CXmlHelpStruct* entry = GetXmlFile( name, true );
        entry->tree = ceng::XmlSaveToMemory( object, rootName );
        entry->changed = true;
    }

private:
    std::map<std::string, std::unique_ptr<CXmlHelpStruct> > myFiles;
};

} // namespace quillo

#endif
