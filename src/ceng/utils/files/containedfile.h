#ifndef CENG_UTILS_FILES_CONTAINEDFILE_H
#define CENG_UTILS_FILES_CONTAINEDFILE_H

#include <cstddef>
#include <string>

namespace ceng {

// Files that game content names (a sprite file's picture, a drawing's brush, a text sprite's
// font, a font's glyph sheet) travel between players with the content, so they are read only
// from the game's data (the bundle) or the player's folder, never from the rest of the
// machine nor from the working folder.

/// Where the file name, asked for by owner (for messages: "Sprite file \"...\""), is read: a
/// "data/..." name, or another relative name the bundle holds, in the bundle; any other
/// relative name in the player's folder (the path rules of ceng::XmlLoadPath); a full path as
/// it is. Returns "" for an empty name, and ""
/// with "[WARNING] owner: the file \"name\" is refused: ...". when the name has a ".."
/// component or its file lies outside both folders: the bundle's as it is written (links in
/// the game's own data are its maker's), the player's folder's once links are followed. Each
/// look at the file system is charged to the open work meter first (ceng::EWork::file_call):
/// refused, the name gives "" unsaid. In an open load (ceng::CXmlLoadScope) a name is looked
/// up once: later namings give the same answer, the refusal unsaid, with no look at the file
/// system (ceng::XmlLoadRecalls).
std::string ContainedFilePath( const std::string& owner, const std::string& name );

/// The name to hand a loader for name, asked for by owner: a name of the bundle ("data/..."
/// or another relative name it holds) unchanged (its loader finds it in the bundle, as the
/// texture cache and the other users of that name do), any other the path ContainedFilePath
/// gives; "" when that refuses it (with its warning).
std::string ContainedFileName( const std::string& owner, const std::string& name );

/// True when path, as it is written, lies in the game's data (the bundle): a "data/..." name,
/// which every loader reads there, or a full path inside the bundle's folder. What comes from
/// there is the game's own, never charged to the content that names it (a level's budget, its
/// load's bound); the work of reading it is.
bool IsGameDataPath( const std::string& path );

/// The file-system calls finding whether the file at path lies in the player's folder takes
/// (platform::LiesInFolder with platform::DocumentsFolder): a look at the folder, then a look
/// at each component of the file's path and of the folder's, and at each whole path, as their
/// links are followed.
size_t PlayerFolderCheckCalls( const std::string& path );

/// Reads the file name names (ContainedFilePath) into contents when it is a regular file of
/// at most maxBytes. Returns false with contents empty, and for a refused, missing or
/// unreadable file a "[WARNING] owner: the file \"name\" is not read: <why>." line.
bool ReadContainedFile( const std::string& owner, const std::string& name, size_t maxBytes, std::string& contents );

} // namespace ceng

#endif
