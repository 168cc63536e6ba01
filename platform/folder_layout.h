#ifndef PLATFORM_FOLDER_LAYOUT_H
#define PLATFORM_FOLDER_LAYOUT_H

#include <memory>
#include <string>

// Whose a file is, the game's or the player's, for any way the bundle and the player's folder
// lie: apart, one inside the other, or one folder (a program installed in ~/.local/bin finds
// its bundle at ~/.local/share/quillo, which is also the default player's folder). The bundle's
// files are the game's; the game writes every file of the player's directly into the player's
// folder (its names flattened), so when the two are one folder the files directly in it are
// the player's and those in its folders the game's.

namespace platform {

/// The bundle and the player's folder of a run, as written and with their links followed.
class CFolderLayout
{
public:
    /// The layout of bundle and documents (absolute, lexically normal, no trailing slash, as
    /// BundleFolder and DocumentsFolder give them); follows the links of both folders.
    CFolderLayout( const std::string& bundle, const std::string& documents );
    ~CFolderLayout();
    CFolderLayout( const CFolderLayout& ) = delete;
    CFolderLayout& operator=( const CFolderLayout& ) = delete;

    /// BundleFolder() this layout was found for.
    const std::string& Bundle() const;
    /// DocumentsFolder() this layout was found for.
    const std::string& Documents() const;

    /// True when the file at path (absolute), once every link is followed, lies in the bundle
    /// and is not the player's: a path through the player's folder as it is written is the
    /// player's wherever its links lead (the player may change them), as is a file that, links
    /// followed, lands in the player's folder (save the bundle's own folders when the bundle
    /// lies in it). Looks at the file system for the path's links; the links of a folder in
    /// the bundle are looked at once for the layout.
    bool IsGameFile( const std::string& path ) const;

    /// True when path (absolute), as it is written, lies in the bundle (its folder's links
    /// followed, not the path's own): what IsGameFile answers for it holds while the bundle
    /// is unchanged. No look at the file system.
    bool NamesBundleFile( const std::string& path ) const;

    /// Why the game cannot run on this layout, "" when it can: a player's folder that lies
    /// inside one of the folders the bundle ships its files in ("data", "cache"), links
    /// followed, mixes the player's files with the game's, and no rule tells them apart.
    std::string Problem() const;

private:
    struct CImpl;
    std::unique_ptr<CImpl> myImpl;
};

/// The layout of BundleFolder() and DocumentsFolder() as they are now: the same object while
/// both stay as they are, a new one (their links followed anew) once either changes.
std::shared_ptr<const CFolderLayout> FolderLayout();

} // namespace platform

#endif
