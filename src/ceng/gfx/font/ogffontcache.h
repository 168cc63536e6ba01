#ifndef CENG_GFX_FONT_OGFFONTCACHE_H
#define CENG_GFX_FONT_OGFFONTCACHE_H

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "ceng/designpatterns/singleton.h"
#include "ceng/gfx/font/ogffontdescription.h"
#include "platform/file_version.h"

namespace ceng {

/// One text font file as the cache keeps it: its description and, for each cell pitch a sheet
/// has given it, its glyph rectangles, shared by every font loaded from the file. Safe from any
/// thread.
class COgfFontFile
{
public:
    /// Keeps the parsed description.
    explicit COgfFontFile( const COgfFontDescription& description );

    /// The file's description.
    const COgfFontDescription& GetDescription() const { return myDescription; }
    /// The description's glyph rectangles at cells pitchX x pitchY sheet pixels apart
    /// (COgfFontDescription::SetGlyphRects over empty rectangles): laid out on the first ask of
    /// a pitch, the same shared table after.
    CGlyphRects GetGlyphRects( int pitchX, int pitchY ) const;

private:
    const COgfFontDescription myDescription;
    mutable std::mutex myMutex;
    mutable std::map<std::pair<int, int>, CGlyphRects> myGlyphRects;
};

/// The parsed first lines of the game's own text font files (IsGameDataPath), by full path:
/// every text sprite of a screen names the same few fonts, so each is read and parsed once per
/// process while it stays as it is; a file changed since (another version,
/// platform::FileVersionOf) is read again. A font file of the player's folder is read and
/// parsed at each ask and kept by no one but its asker (a load's COgfFontFace), so that content
/// naming thousands of them leaves nothing behind once its load and fonts are gone. A file that
/// cannot be read or parsed is not kept: the next ask tries again. Safe from any thread once
/// made (the first GetSingletonPtr is not).
class COgfFontCache : public CStaticSingleton<COgfFontCache>
{
public:
    /// The largest font file read, in bytes: the description is one line of a few hundred.
    static constexpr size_t max_font_file_bytes = 64 * 1024;

    /// The font file of file (a name of the game's data or the player's folder, see
    /// ceng::ContainedFilePath): one of the game's data read and parsed on its first ask and
    /// shared after, until the file changes; one of the player's folder read and parsed anew.
    /// Null, with the reason in problem, when the file is refused, is no regular file of at most
    /// max_font_file_bytes, cannot be read, its first line is empty or it does not parse (see
    /// COgfFontDescription::Parse).
    std::shared_ptr<const COgfFontFile> Get( const std::string& file, std::string& problem );

    /// Files read and parsed since the process began or the last Clear (kept or not).
    int GetParseCount() const;

    /// Forgets every description (the next ask of each file reads it again).
    void Clear();

private:
    friend class CStaticSingleton<COgfFontCache>;
    COgfFontCache() = default;

    struct CKept
    {
        platform::CFileVersion version;
        std::shared_ptr<const COgfFontFile> file;
    };

    std::mutex myMutex;
    std::map<std::string, CKept> myFiles;
    std::atomic<int> myParseCount{ 0 };
};

} // namespace ceng

#endif
