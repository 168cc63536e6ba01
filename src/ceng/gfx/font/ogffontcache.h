#ifndef CENG_GFX_FONT_OGFFONTCACHE_H
#define CENG_GFX_FONT_OGFFONTCACHE_H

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
    /// The description of file (a bundle resource path or a full path), read and parsed on
    /// its first ask. False, with the reason in problem, when the file cannot be read, its
    /// first line is empty or it does not parse (see COgfFontDescription::Parse).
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
