#ifndef CENG_UTILS_FILES_CONTAINEDFILE_H
#define CENG_UTILS_FILES_CONTAINEDFILE_H

#include <cstddef>
#include <string>

#include "ceng/utils/logger/logsubject.h"

namespace ceng {

// Files that game content names (a sprite file's picture, a drawing's brush, a text sprite's
// font, a font's glyph sheet) travel between players with the content, so they are read only
// from the game's data (the bundle) or the player's folder, never from the rest of the
// machine nor from the working folder.

/// Where the file name, asked for by owner (for messages: "Sprite file \"...\""), is read: a
/// "data/..." name (held by the bundle or not: never the working folder's), or another
/// relative name the bundle holds, in the bundle; any other relative name in the player's
/// folder (the path rules of ceng::XmlLoadPath); a full path as it is. Returns "" for an empty
/// name, and "" with "[WARNING] owner: the file \"name\" is refused: ...". when the name has a
/// ".." component or its file, once links are followed, is neither the game's data
/// (IsGameDataPath) nor lies in the player's folder. Each
/// look at the file system is charged to the open work meter first (ceng::EWork::file_call):
/// refused, the name gives "" unsaid. In an open load (ceng::CXmlLoadScope) a name is looked
/// up once: later namings give the same answer, the refusal unsaid, with no look at the file
/// system (ceng::XmlLoadRecalls).
std::string ContainedFilePath( const CLogSubject& owner, const std::string& name );

/// The name to hand a loader for name, asked for by owner: a name of the bundle ("data/..."
/// or another relative name it holds) unchanged (its loader finds it in the bundle, as the
/// texture cache and the other users of that name do), any other the path ContainedFilePath
/// gives; "" when that refuses it (with its warning).
std::string ContainedFileName( const CLogSubject& owner, const std::string& name );

/// The one test of whether a file is the game's own: true when the file that path names where
/// the path rules read it (a full path as it is, a "data/..." name in the bundle; any other
/// relative name is the player's), once every link is followed, lies in the bundle and is not
/// the player's, however the bundle and the player's folder lie (platform::CFolderLayout::
/// IsGameFile). A path through the player's folder as it is written is never the game's,
/// wherever its links lead. What is the game's own is never charged to the content that names
/// it (a level's budget, its load's bound); the work of reading it is. Answers for paths
/// written inside the bundle are kept while the bundle and the player's folder stay the same
/// folders (the bundle does not change while the game runs): such a call makes no look at the
/// file system.
bool IsGameDataPath( const std::string& path );

/// True when the file at path, once every link is followed, lies in the player's folder
/// (platform::LiesInFolder with platform::DocumentsFolder). In an open load (ceng::CXmlLoadScope)
/// the folder's links are followed once for the load, not once a file (platform::CFolderCheck):
/// a load may name thousands of the player's files.
bool LiesInPlayerFolder( const std::string& path );

/// The file-system calls LiesInPlayerFolder takes for path: one, a look at whether the file is
/// a link, for a file directly in the player's folder; otherwise a look at the folder, then a
/// look at each component of the file's path and of the folder's, and at each whole path, as
/// their links are followed.
size_t PlayerFolderCheckCalls( const std::string& path );

/// Reads the file name names (ContainedFilePath) into contents when it is a regular file of
/// at most maxBytes. Returns false with contents empty, and for a refused, missing or
/// unreadable file a "[WARNING] owner: the file \"name\" is not read: <why>." line.
bool ReadContainedFile( const CLogSubject& owner, const std::string& name, size_t maxBytes, std::string& contents );

} // namespace ceng

#endif
