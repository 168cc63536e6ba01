#ifndef CENG_UTILS_XML_XMLLOADSCOPE_H
#define CENG_UTILS_XML_XMLLOADSCOPE_H

#include <cstddef>
#include <memory>
#include <string>
#include <typeinfo>

#include "ceng/utils/logger/logsubject.h"
#include "ceng/utils/xml/xmlnode.h"

namespace ceng {

// One load of many XML files: a level with every file it names, or one sprite with the
// sprite files it holds. Content names its files freely, the same file at every step, so a
// load looks each name up once and reads and parses each file once, and takes in a bounded
// number of bytes whatever it names.

/// The most bytes one load takes in (32 MiB): each new name it is given and what it keeps for
/// it (xml_name_bytes), and each file it reads of content's own (the game's data costs
/// nothing but the name): the largest level file with as much again. The game's levels come
/// to a few tens of kilobytes.
constexpr size_t xml_max_load_bytes = size_t( 32 ) << 20;

/// What a load keeps for each name it remembers, in bytes, on top of the name's and its
/// answer's own: a table entry of about 100, rounded up.
constexpr size_t xml_name_bytes = 128;

/// The names one load has looked up and what each gave (for a file, its tree, read once
/// however many names lead to it), and the bytes they have come to. Scopes share it; an owner
/// may keep it after they close (a level keeps its load for its scripts, which name files
/// while it plays) and open it again.
class CXmlLoad;

/// Opens a load on this thread while it lives. Inside an open load a new scope joins it: the
/// owner and the bound stay the outermost's. Closing the outermost frees every tree the load
/// holds, unless the load is kept (Keep).
class CXmlLoadScope
{
public:
    /// owner names the load in its messages ("Level \"data/levels/level01.xml\"").
    explicit CXmlLoadScope( const CLogSubject& owner, size_t maxBytes = xml_max_load_bytes );
    /// Opens a kept load again while it lives, in place of any open load (which is back when
    /// this closes): what it has looked up comes back without a look at the file system, and
    /// new names go on counting against its bound. Null opens none: files are read anew, as
    /// outside a load.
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

/// What a reader makes of an open load's files and keeps while the load is open (the sprite
/// factory's sprites made from them). It lives no longer than the scope that opened the load,
/// or opened it again: a kept load keeps only its trees.
class CXmlLoadKeeping
{
public:
    virtual ~CXmlLoadKeeping() = default;
};

/// The open load's keeping of kind, made by make on its first ask while the load is open;
/// null outside a load.
CXmlLoadKeeping* XmlLoadKeeping( const std::type_info& kind, std::unique_ptr<CXmlLoadKeeping> ( *make )() );

/// XmlLoadKeeping of Kind (a CXmlLoadKeeping made by its default constructor).
template <class Kind>
Kind* XmlLoadKeepingOf()
{
    return static_cast<Kind*>(
        XmlLoadKeeping( typeid( Kind ), []() -> std::unique_ptr<CXmlLoadKeeping> { return std::make_unique<Kind>(); } ) );
}

/// Lets the open load forget tree, so that keeping the load does not hold it (a level's own
/// file, read once at its load); a later naming of its file reads it again. Nothing outside a
/// load or for a tree it does not hold.
void XmlLoadForget( const std::shared_ptr<CXmlNode>& tree );

/// The tree of the XML file fileName names (XmlLoadPath; at most xml_max_file_bytes), or null
/// with a "[WARNING]" when it gives no complete element, as XmlLoadTree. Outside a load the
/// file is read anew. In an open load each name, as it is spelt, is looked up once: the tree
/// it gave (or its failure, a missing file's included, reported once) comes back each later
/// time it is named without a look at the file system, as long as the load lives (opened or
/// kept), so a file changed or made meanwhile is not read again; every name of one file (its
/// spellings, links, hard links) shares one tree, read and parsed once. A new name counts
/// against the load's bound as XmlLoadRemember's do, and the file it reads first its size too,
/// unless the file is the game's own (IsGameDataPath); once a naming has passed the bound the
/// load looks up no new name of content's own, giving null before the file is looked at (a
/// name of the game's data is looked up still). In or outside a load, an open load
/// budget (ceng::CLoadBudgetScope) is charged each file parsed but the game's own: its size
/// and what its tree holds (ceng::CXmlParser::GetHeldBytes). A file whose size alone passes what the
/// budget has left gives null unparsed; the parse of any other stops once what its tree holds passes it,
/// and the file gives null, refused by the budget with its one warning. Each look at the file
/// system is charged to the open work meter first (ceng::EWork::file_call); refused, the file
/// is not read, and a name whose look was cut short is not remembered.
std::shared_ptr<CXmlNode> XmlLoadSharedTree( const std::string& fileName );

/// For a file whose caller reads it its own way (a player's file, with its own guards):
/// whether to read the file fileName names (XmlLoadPath) now. Always true outside a load; in
/// an open load true the first time the name is given and then only once the file has
/// changed since (a missing file that is still missing has not), each time charging the open
/// work meter the caller's read. Each look at the file is charged as XmlLoadSharedTree's; a
/// new name and each new version read count against the load's bound as its do (false past
/// it, with the same one warning).
bool XmlLoadReadsAnew( const std::string& fileName );

/// For a caller that looks a file up its own way (a path check, a picture, a sound effect),
/// so that content naming it at every step costs one look a load: true, with what the open
/// load remembers for name as kind (XmlLoadRemember) in answer, when it has looked it up
/// already; true with answer "" too for a new name of content's own once the load has passed
/// its bound (the first naming past it says "[WARNING] <owner>: the file \"<name>\" is not
/// read: the names and files it reads come to more than <bound> bytes."), so that it is not
/// looked up at all. False outside a load and for a new name: the caller then looks it up.
bool XmlLoadRecalls( const std::string& kind, const std::string& name, std::string& answer );

/// Has the open load remember answer for name as kind as long as it lives (nothing outside a
/// load, nor once the open work meter has refused work: the look may have been cut short).
/// The name's bytes, answer's and xml_name_bytes count against the load's bound. A name of
/// the game's data (IsGameDataPath) is never refused: past the bound it is only not
/// remembered, and looked up again at its next naming.
void XmlLoadRemember( const std::string& kind, const std::string& name, const std::string& answer );

/// For a caller that makes something of a file once a load and shares it among everything
/// that names the file (a font file's glyph sheet and layout): what the open load keeps for
/// name as kind (XmlLoadKeep), or null outside a load and before anything is kept.
std::shared_ptr<const void> XmlLoadKept( const std::string& kind, const std::string& name );

/// Has the open load keep made for name as kind as long as it lives, counted against its bound
/// as XmlLoadRemember's answers are (not kept past it). False, nothing kept, outside a load,
/// for null, for a name kept already, past the bound, or once the open work meter has refused
/// work.
bool XmlLoadKeep( const std::string& kind, const std::string& name, std::shared_ptr<const void> made );

} // namespace ceng

#endif
