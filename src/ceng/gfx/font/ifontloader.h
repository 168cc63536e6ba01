#ifndef CENG_GFX_FONT_IFONTLOADER_H
#define CENG_GFX_FONT_IFONTLOADER_H

#include <string>

namespace ceng {

class CFont;

/// Fills a font from one kind of source. Loaders keep nothing once a font is loaded.
class IFontLoader
{
public:
    virtual ~IFontLoader() = default;

    /// The kind of source the loader reads ("ogf", "system").
    virtual std::string GetExtension() const = 0;
    /// Fills font from the named source; a source that cannot be read leaves the font as it
    /// was, apart from what the loader says.
    virtual void LoadFont( CFont* font, const std::string& name ) = 0;
};

} // namespace ceng

#endif
