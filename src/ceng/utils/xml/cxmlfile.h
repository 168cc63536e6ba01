#ifndef CENG_UTILS_XML_CXMLFILE_H
#define CENG_UTILS_XML_CXMLFILE_H

#include <cstddef>
#include <memory>
#include <string>

#include "ceng/utils/logger/logsubject.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/xmlnode.h"

namespace platform {
enum class EWriteFailure;
}

namespace ceng {

class CXmlParser;
class CXmlShapeHandler;
enum class EXmlStop;

// Whole trees and whole objects to and from XML files and text. Loading is all or nothing: a
// file or text that does not give one complete element (missing, empty, cut off, with
// something after the root) is reported with a "[WARNING]" log line and leaves the object
// as it was.

/// The largest XML file read, in bytes (16 MiB): the game's own files are a few kilobytes.
constexpr size_t xml_max_file_bytes = size_t( 16 ) << 20;

/// Reads the XML file at path (used as given; retried under the bundle's resource path when
/// it does not open) into a tree. Only a regular file of at most maxBytes is read.
/// Returns the root, or null when no element was read; problem receives why the document is
/// not one complete element (a file that does not open, is no regular file or is too large
/// says so; one whose read stopped at a bound of the reader, ceng::CXmlParser::GetStopReason,
/// too), or "" when it is. stop, when given, receives where the reader stopped
/// (ceng::EXmlStop::none when it read the whole file, or none of it).
std::unique_ptr<CXmlNode> XmlParseFile( const std::string& path, std::string& problem,
                                       size_t maxBytes = xml_max_file_bytes, EXmlStop* stop = nullptr );
/// Why the document parser read into handler is not one complete element, in the words of
/// every load: where the parser stopped (CXmlParser::GetStopReason), else what the handler's
/// rules found (CXmlShapeHandler::GetProblem); "" when it is. The one judgement of a whole
/// document: the loads of files and text, the read-back check of what the game writes, and a
/// reader of its own that follows a whole file (the star total's) all ask it.
std::string XmlDocumentProblem( const CXmlParser& parser, const CXmlShapeHandler& handler );
/// How many files XmlParseFile, which every file load goes through, has read whole since the
/// program started: tests and benchmarks count reads with it.
size_t XmlFilesRead();
/// The same for XML text.
std::unique_ptr<CXmlNode> XmlParseText( const std::string& text, std::string& problem );

/// Why XML text, written as a file, would not be read back whole by a reader of files of at
/// most maxBytes (XmlParseFile): it is longer, or the reader itself, run on the text, refuses
/// it, in the words XmlParseFile gives (a bound of the parser, ceng::CXmlParser, or a rule of
/// the tree's handler, ceng::CXmlShapeHandler: more than ceng::max_xml_elements elements, a
/// second top-level element, an element left open). "" when it would be read back. Checks
/// the rules as the text is parsed, building no tree, without charging the open work meter:
/// the game checks what it writes itself.
std::string XmlReadBackProblem( const std::string& text, size_t maxBytes );
/// Writes the tree to path through a temporary file in the same folder that is then renamed
/// over it, so a failed write never leaves a half-written file. A symbolic link there is
/// replaced, never written through. What would not be read back by a reader of files of at
/// most maxBytes (XmlReadBackProblem) is not written: the file there stays as it was. Returns
/// false, with an "[ERROR]" log line that says why, when path is empty, names something other
/// than a regular file or a read-only file, cannot be written, or would not be read back.
bool XmlWriteFile( CXmlNode* root, const std::string& path, size_t maxBytes = xml_max_file_bytes );
/// The text part of XmlWriteFile: true when text would be read back by a reader of files of
/// at most maxBytes; otherwise false with "[ERROR] Not saved \"path\": ... ; the file there is
/// kept as it was". A caller that must touch the disk before it writes checks first with it.
bool XmlTextReadsBack( const std::string& text, size_t maxBytes, const std::string& path );
/// Writes XML text to path as XmlWriteFile writes a tree, unchecked (see XmlTextReadsBack).
/// failure, when given, receives why a write failed (platform::EWriteFailure::none when it
/// did not).
bool XmlWriteTextFile( const std::string& text, const std::string& path, platform::EWriteFailure* failure = nullptr );
/// Test seam: when set, XmlWriteFile calls hook with the temporary file's path once that file
/// is complete and before it is renamed, so a test can stop the program exactly there. Null
/// (the default) removes it.
void XmlSetBeforeRenameHook( void ( *hook )( const std::string& temporaryPath ) );
/// The tree as XML text, as XmlWriteFile writes it.
std::string XmlWriteText( CXmlNode* root );

/// Where XmlLoadFromFile reads fileName: a name beginning with "/" as it is, one beginning
/// with "data/" in the application bundle (its place there when the bundle lacks it, never
/// the working folder), any other in the player's data folder. "" for a
/// name the path rules refuse, and when the open work meter (ceng::WorkAllows) refuses the
/// file-system call that places a name in the player's folder.
std::string XmlLoadPath( const std::string& fileName );
/// Where XmlSaveToFile writes fileName: always the player's data folder, whatever the name
/// begins with. "" for a name the path rules refuse.
std::string XmlSavePath( const std::string& fileName );

/// The name a load should read once the game may have saved over a bundle file: for a
/// "data/..." name whose copy exists in the player's data folder (where every save goes),
/// that copy's full path; otherwise fileName unchanged, for XmlLoadPath to place. A copy that
/// is a link leading out of the player's folder is passed over as if it were missing (see
/// XmlStaysInPlayerFolder), so the bundle's file is read.
std::string XmlSavedCopyOrName( const std::string& fileName );

/// True when the file at path, a file of the player's data folder, lies in that folder once
/// every symbolic link is followed, or does not exist. Otherwise, for a link planted there
/// that leads anywhere else (a dangling one included), false with the log line
/// "[WARNING] <subject> is a link to a file outside the player's folder; it is not read,
/// <instead>." (subject: "The player's gameplay options \"datadevgameplayoptions.xml\"";
/// instead: what the caller does in its place, "and the next save replaces the link").
bool XmlStaysInPlayerFolder( const std::string& path, const CLogSubject& subject, const std::string& instead );
/// True when a load reads the file fileName names, placed at path (XmlLoadPath): any name but
/// one of the player's folder whose file is a link leading out of it (XmlStaysInPlayerFolder,
/// its subject "The file \"fileName\"", instead what the caller does in its place). The one
/// check of every load of a named file, and of a reader of its own that must refuse what a
/// load refuses (the star total's).
bool XmlLoadMayRead( const std::string& fileName, const std::string& path, const std::string& instead );

/// A complete tree from the file fileName names (XmlLoadPath), or null with a "[WARNING]"
/// log line; something other than a regular file (a device, a pipe, a folder) or a file
/// larger than maxBytes is not read, a file past a bound of the reader is given up there
/// (ceng::CXmlParser: more than ceng::max_xml_parts elements and attributes, a text or a tag
/// too long), nor a name of the player's folder whose file is a link leading out of it
/// (XmlStaysInPlayerFolder). A file whose parse the open work meter refused gives null without
/// a log line: the meter's owner says why its work stopped.
std::unique_ptr<CXmlNode> XmlLoadTree( const std::string& fileName, size_t maxBytes = xml_max_file_bytes );
/// XmlLoadTree, building a tree that holds at most maxHeldBytes (ceng::CXmlParser::
/// GetHeldBytes: ceng::xml_part_bytes an element and an attribute, and their long names,
/// values and texts), so that a file that would hold more is never built whole. heldBytes
/// receives what the tree holds; past maxHeldBytes for a file that would hold more, which gives
/// null without a log line (the caller says why it stopped). prepaidWork is what the caller
/// has charged the open work meter for the parse before the read (CXmlParser::PrepayWork).
std::unique_ptr<CXmlNode> XmlLoadTreeHoldingAtMost( const std::string& fileName, size_t maxHeldBytes,
                                                    size_t prepaidWork, size_t& heldBytes );
/// Moves the file fileName names in the player's data folder (XmlSavePath) aside to a new
/// name beside it: "<file>.unreadable", or "<file>.unreadable.2", ".3" ... when that name is
/// taken, so that no earlier one is replaced (nor a link there written through). A save about
/// to replace a file that could not be read keeps its bytes this way, whole and at once
/// whatever the file's size (it is renamed, not copied). Returns true when it was moved,
/// false with an "[ERROR]" log line when it was not (the file is then where it was, and the
/// caller leaves it alone).
bool XmlKeepUnreadableFile( const std::string& fileName );
/// A complete tree from XML text, or null with a "[WARNING]" log line (none when the open work
/// meter refused its parse, as XmlLoadTree).
std::unique_ptr<CXmlNode> XmlLoadTreeFromText( const std::string& text );

/// Reads object from the file fileName names (XmlLoadPath). The root element's name is not
/// compared with rootName. A missing file, or one that is not one complete element, leaves
/// the object unchanged.
template <class T>
void XmlLoadFromFile( T& object, const std::string& fileName, const std::string& /*rootName*/ )
{
    std::unique_ptr<CXmlNode> tree = XmlLoadTree( fileName );
    XmlConvertTo( tree.get(), object );
}

/// Writes object, under a root element named rootName, to the file fileName names in the
/// player's data folder (XmlSavePath), replacing it, unless its reader, which reads files of
/// at most maxBytes, would not read it back (see XmlWriteFile). Returns whether it wrote; a
/// failure is logged as an "[ERROR]" that says why and leaves an existing file as it was.
template <class T>
bool XmlSaveToFile( T& object, const std::string& fileName, const std::string& rootName,
                    size_t maxBytes = xml_max_file_bytes )
{
    std::unique_ptr<CXmlNode> tree( XmlConvertFrom( object, rootName ) );
    return XmlWriteFile( tree.get(), XmlSavePath( fileName ), maxBytes );
}

/// Reads object from node (the tree stays the caller's); a null node leaves it unchanged.
/// rootName is not used: the root's name is not compared.
template <class T>
void XmlLoadFromMemory( T& object, CXmlNode* node, const std::string& /*rootName*/ )
{
    XmlConvertTo( node, object );
}

/// Reads object from XML text, as XmlLoadFromFile reads a file.
template <class T>
void XmlLoadFromMemory( T& object, const std::string& text, const std::string& /*rootName*/ )
{
    std::unique_ptr<CXmlNode> tree = XmlLoadTreeFromText( text );
    XmlConvertTo( tree.get(), object );
}

/// A new tree (owned by the caller) whose root, named rootName, holds the written object.
template <class T>
CXmlNode* XmlSaveToMemory( T& object, const std::string& rootName )
{
    return XmlConvertFrom( object, rootName );
}

/// Writes object into text as XmlSaveToFile writes a file (text is replaced).
template <class T>
void XmlSaveToMemory( T& object, std::string& text, const std::string& rootName )
{
    std::unique_ptr<CXmlNode> tree( XmlConvertFrom( object, rootName ) );
    text = XmlWriteText( tree.get() );
}

} // namespace ceng

#endif
