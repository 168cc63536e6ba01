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

/// What the game holds for each element and each attribute of a parsed file, in bytes, on
/// top of the file's own bytes: about 200 an element and 150 an attribute, measured, rounded
/// up. An open load budget is charged it.
constexpr size_t xml_part_bytes = 256;

/// Opens a load on this thread while it lives. Inside an open load a new scope joins it: the
/// owner and the bound stay the outermost's. Closing the outermost frees every tree the load
/// kept.
class CXmlLoadScope
{
public:
    /// owner names the load in its messages ("Level \"data/levels/level01.xml\"").
    explicit CXmlLoadScope( const std::string& owner, size_t maxBytes = xml_max_load_bytes );
    ~CXmlLoadScope();
    CXmlLoadScope( const CXmlLoadScope& ) = delete;
    CXmlLoadScope& operator=( const CXmlLoadScope& ) = delete;

private:
    bool myOutermost;
};

/// The tree of the XML file fileName names (XmlLoadPath; at most xml_max_file_bytes), or null
/// with a "[WARNING]" when it gives no complete element, as XmlLoadTree. Outside a load the
/// file is parsed anew. In an open load each file, however its name is spelt or linked to, is
/// read and parsed once: the same tree (or the same failure, reported once) comes back each
/// time it is named, and stays until the load closes. Callers only read the tree. Each naming
/// counts the file's size against the load's bound; a naming past it gives null, and the
/// first such naming says "[WARNING] <owner>: the file \"<name>\" is not read: the files it
/// names come to more than <bound> bytes (each naming counted)." In or outside a load, an open
/// load budget (ceng::CLoadBudgetScope) is charged each file parsed: its size and
/// xml_part_bytes for each element and attribute. A file whose size alone passes what the
/// budget has left gives null unparsed; the parse of any other stops once its parts pass it,
/// and the file gives null, refused by the budget with its one warning.
std::shared_ptr<CXmlNode> XmlLoadSharedTree( const std::string& fileName );

} // namespace ceng

#endif
