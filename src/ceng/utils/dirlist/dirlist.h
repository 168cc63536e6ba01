#ifndef CENG_UTILS_DIRLIST_DIRLIST_H
#define CENG_UTILS_DIRLIST_DIRLIST_H

#include <list>
#include <string>

namespace ceng {

/// The names in one folder that match a file pattern, handed out one by one:
///     CDirList list; list.Read( "data/levels/*.xml" );
///     while( !list.End() ) Use( list.Next() );
/// Names are bare entry names (never "." or "..", never a path): join them to the folder
/// you passed. Only real folders and regular files are listed; symbolic links are skipped,
/// so a listing never leads outside the folder it was asked for.
class CDirList
{
public:
    /// An empty list.
    CDirList();
    ~CDirList();
    // The walk points into this object's own names: a copy would share a stale position.
    CDirList( const CDirList& ) = delete;
    CDirList& operator=( const CDirList& ) = delete;

    /// Puts the walk back at the first name.
    void Init();
    /// Removes every name.
    void ClearData();

    /// Lists the folder of path (everything up to its last "/", "." without one) with the
    /// names matching its file pattern: first the sub-folders, then the files, each group
    /// in byte order. A folder that cannot be read leaves the list empty and logs a
    /// "[WARNING]" line.
    void Read( std::string path );
    /// Appends the matching files (flag true) or sub-folders (flag false) of the folder of
    /// path, sorted by name, and restarts the walk.
    void ReadDirsAndFiles( std::string path, bool flag );

    /// True when every name has been handed out.
    bool End();
    /// The next name; an empty string once the walk is at its end (it stays there).
    std::string Next();

    /// "." becomes "./*.*"; every backslash becomes "/".
    std::string ConvertDosPath( std::string path );
    /// The file pattern of path: its last component when that holds a ".", else "*.*"
    /// ("*.*" matches every name; "*" and "?" are wildcards in any pattern).
    std::string GetPattern( std::string path );
    /// The folder pattern of path: its folders followed by "/*.*", or "./*.*" when the
    /// path names no folder.
    std::string ParsePattern( std::string path );

private:
    std::list<std::string> myNames;
    std::list<std::string>::iterator myIterator;
};

} // namespace ceng

#endif
