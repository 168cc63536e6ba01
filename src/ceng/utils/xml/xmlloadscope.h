#ifndef CENG_UTILS_XML_XMLLOADSCOPE_H
#define CENG_UTILS_XML_XMLLOADSCOPE_H

#include <cstddef>
#include <memory>
#include <string>

#include "ceng/utils/xml/xmlnode.h"

namespace ceng {

// One load of many XML files: a level with every file it names, or one sprite with the
// sprite files it holds. Content names its files freely, the same file hundreds of times, so
// a load reads and parses each file once, and takes in a bounded number of bytes whatever
// it names.

/// The most bytes one load takes in (32 MiB), each naming of a file counting the file's size:
/// the largest level file with as much again. The game's levels come to a few tens of
/// kilobytes.
constexpr size_t xml_max_load_bytes = size_t( 32 ) << 20;

/// The files one load has read (their trees, by what each file is) and the bytes its namings
/// have come to. Scopes share it; an owner may keep it after they close (a level keeps its
/// load for its scripts, which name files while it plays) and open it again.
class CXmlLoad;

/// Opens a load on this thread while it lives. Inside an open load a new scope joins it: the
/// owner and the bound stay the outermost's. Closing the outermost frees every tree the load
/// holds, unless the load is kept (Keep).
class CXmlLoadScope
{
public:
    /// owner names the load in its messages ("Level \"data/levels/level01.xml\"").
    explicit CXmlLoadScope( const std::string& owner, size_t maxBytes = xml_max_load_bytes );
    /// Opens a kept load again while it lives, in place of any open load (which is back when
    /// this closes): its trees come back without a read, and each naming goes on counting
    /// against its bound. Null opens none: files are read anew, as outside a load.
    explicit CXmlLoadScope( const std::shared_ptr<CXmlLoad>& kept );
    ~CXmlLoadScope();
    CXmlLoadScope( const CXmlLoadScope& ) = delete;
    CXmlLoadScope& operator=( const CXmlLoadScope& ) = delete;

    /// The open load (null when none is open), for its owner to keep and open again later.
    std::shared_ptr<CXmlLoad> Keep() const;

private:
    bool myOutermost;
    std::shared_ptr<CXmlLoad> myOuter;
};

/// Lets the open load forget tree, so that keeping the load does not hold it (a level's own
/// file, read once at its load); a later naming of its file reads it again. Nothing outside a
/// load or for a tree it does not hold.
void XmlLoadForget( const std::shared_ptr<CXmlNode>& tree );

/// The tree of the XML file fileName names (XmlLoadPath; at most xml_max_file_bytes), or null
/// with a "[WARNING]" when it gives no complete element, as XmlLoadTree. Outside a load the
/// file is parsed anew. In an open load each file, however its name is spelt or linked to, is
/// read and parsed once: the same tree (or the same failure, reported once) comes back each
/// time it is named, and stays as long as the load (opened or kept). Callers only read the
/// tree. Each naming counts the file's size against the load's bound; a naming past it gives
/// null, and the first such naming says "[WARNING] <owner>: the file \"<name>\" is not read: the files it
/// names come to more than <bound> bytes (each naming counted)." In or outside a load, an open
/// load budget (ceng::CLoadBudgetScope) is charged each file parsed: its size and
/// what its tree holds (ceng::CXmlParser::GetHeldBytes). A file whose size alone passes what the
/// budget has left gives null unparsed; the parse of any other stops once what its tree holds
/// passes it, and the file gives null, refused by the budget with its one warning.
std::shared_ptr<CXmlNode> XmlLoadSharedTree( const std::string& fileName );

/// For a file whose caller reads it its own way (a player's file, with its own guards):
/// whether to read the file fileName names (XmlLoadPath) now. Always true outside a load and
/// for a file that cannot be examined; in an open load true only the first time the file, as
/// it is now, is named: a naming counts its size against the load's bound as
/// XmlLoadSharedTree's do (false past it, with the same one warning), and a changed file is
/// read again.
bool XmlLoadReadsAnew( const std::string& fileName );

} // namespace ceng

#endif
