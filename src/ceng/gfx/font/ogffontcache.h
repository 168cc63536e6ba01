#ifndef CENG_GFX_FONT_OGFFONTCACHE_H
#define CENG_GFX_FONT_OGFFONTCACHE_H

#include <cstddef>
#include <map>
#include <mutex>
#include <string>

#include "ceng/designpatterns/singleton.h"
#include "ceng/gfx/font/ogffontdescription.h"

namespace ceng {

/// The parsed first lines of text font files, by full path: every text sprite of a screen
/// names the same few fonts, so each file is read and parsed once per process. A file that
/// cannot be read or parsed is not kept: the next ask tries again. Safe from any thread once
/// made (the first GetSingletonPtr is not).
class COgfFontCache : public CStaticSingleton<COgfFontCache>
{
public:
    /// The largest font file read, in bytes: the description is one line of a few hundred.
    static constexpr size_t max_font_file_bytes = 64 * 1024;

    /// The description of file (a name of the game's data or the player's folder, see
    /// ceng::ContainedFilePath), read and parsed on its first ask. False, with the reason in
    /// problem, when the file is refused, is no regular file of at most max_font_file_bytes,
    /// cannot be read, its first line is empty or it does not parse (see
    /// COgfFontDescription::Parse).
    bool Get( const std::string& file, COgfFontDescription& description, std::string& problem );

    /// Files read and parsed since the process began or the last Clear (kept or not).
    int GetParseCount() const;

    /// Forgets every description (the next ask of each file reads it again).
    void Clear();

private:
    friend class CStaticSingleton<COgfFontCache>;
    COgfFontCache() = default;

    mutable std::mutex myMutex;
    std::map<std::string, COgfFontDescription> myDescriptions;
    int myParseCount = 0;
};

} // namespace ceng

#endif
