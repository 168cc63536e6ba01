#ifndef CENG_UTILS_XML_CPLAYERFILE_H
#define CENG_UTILS_XML_CPLAYERFILE_H

#include <cstddef>
#include <memory>
#include <string>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/xml/cxmlcast.h"

namespace platform {
enum class EWriteFailure;
}

namespace ceng {

class CXmlNode;

/// One XML file in the player's data folder that its owner reads at start and replaces at
/// every save (the progress, the options, the score store, an editor's slot), guarded so that
/// no save loses what the player had:
/// - a file that exists but cannot be read, is larger than its owner's bound (a wide margin
///   above the largest the game writes there), or holds another document (its root is not
///   the owner's), is reported, and is moved aside to "<name>.unreadable" (numbered when that
///   name is taken, see ceng::XmlKeepUnreadableFile) by the first save, before it writes (no
///   save happens while it cannot be moved);
/// - a link to a file outside the player's folder is not read (a "[WARNING]"); the first save
///   replaces the link, leaving its file as it was;
/// - something other than a file in its place (a folder) holds nothing to read; the first save
///   it refuses reports it, once, as an "[ERROR]" that says what to do; every later save tries
///   again, so the owner's state, kept in memory, is written by the first save after it has
///   gone.
/// Engine thread only.
class CPlayerFile
{
public:
    /// fileName is a name in the player's folder (ceng::XmlSavePath); what names the file in
    /// messages ("player's level list"); a file of more than maxBytes is not read.
    CPlayerFile( const std::string& fileName, const std::string& what, size_t maxBytes );
    ~CPlayerFile();
    CPlayerFile( const CPlayerFile& ) = delete;
    CPlayerFile& operator=( const CPlayerFile& ) = delete;

    /// The file's tree. Null, quietly, when there is no file; null with one "[WARNING]" that
    /// says why when it does not give one complete element (cut off, larger than maxBytes,
    /// past a bound of the XML reader) or, with rootName not empty, its root is
    /// named otherwise (the next Save keeps its bytes first), or when it is a link to a file
    /// outside the player's folder; null, quietly, when a folder or other non-file stands in
    /// its place, or when the open work meter refused its parse (the file is not unreadable).
    std::unique_ptr<CXmlNode> Load( const std::string& rootName = std::string() );

    /// Moves the file aside whole when Load found it unreadable (ceng::XmlKeepUnreadableFile),
    /// for a save of the owner's own making. True when there is nothing to keep or it was
    /// kept; false, with an "[ERROR]", when it could not be moved (the file stays as it was and
    /// must not be saved over).
    bool KeepIfUnreadable();

    /// Replaces the file with root (atomically, see ceng::XmlWriteFile), first keeping an
    /// unreadable file's bytes (KeepIfUnreadable). Returns false, changing nothing on disk,
    /// when Load would not read the written form back (more than maxBytes, past a bound of
    /// the XML reader: an "[ERROR]", ceng::XmlTextReadsBack), when it cannot be moved aside
    /// ("[ERROR]") or a non-file is in the way (reported once); false when the write fails
    /// (an unreadable file is then already kept aside). So the game never sets aside a file
    /// it wrote itself. failure, when given, receives why it was not saved: the write's own
    /// reason (a full disk, the file-size limit, no permission), platform::EWriteFailure::other
    /// for a refusal of its own, platform::EWriteFailure::none when it was saved.
    bool Save( CXmlNode* root, platform::EWriteFailure* failure = nullptr );

    /// Reads object from a tree Load gave (null changes nothing), the log lines the read
    /// causes folded (ceng::CLogRepeatFold): each distinct "[WARNING]" or "[ERROR]" written
    /// once, its repeats counted in one line, so that a file of thousands of bad records
    /// costs the log a few lines.
    template <class T>
    static void ReadInto( CXmlNode* tree, T& object )
    {
        const CLogRepeatFold fold;
        XmlConvertTo( tree, object );
    }

    /// The name in the player's folder.
    const std::string& GetFileName() const { return myFileName; }

private:
    // True when a non-file stands where the file should be; the first time, reports it.
    bool IsBlocked();

    std::string myFileName;
    std::string myWhat;
    size_t myMaxBytes;
    bool myUnreadable;
    bool myBlockedReported;
};

} // namespace ceng

#endif
