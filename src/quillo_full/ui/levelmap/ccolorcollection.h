#ifndef QUILLO_UI_LEVELMAP_CCOLORCOLLECTION_H
#define QUILLO_UI_LEVELMAP_CCOLORCOLLECTION_H

#include <vector>

#include "ceng/utils/math/color.h"

namespace ceng {
class CXmlFileSys;
}

namespace quillo {

/// The palette file of the map's doodles, read and written through the map's XML cache.
constexpr const char* map_colors_file = "data/map/map_colors.xml";
/// Its root element.
constexpr const char* map_colors_root = "ColorScheme";

/// The palette the player doodles on the map with, and the colour chosen from it. The
/// current index may equal the palette size (after reading a larger one), which selects no
/// colour until the next step; every getter answers opaque black for no colour.
class CColorCollection
{
public:
    typedef ceng::CColor<unsigned char> Color;

    /// An empty palette, index 0.
    CColorCollection();

    /// The colour at the current index; opaque black when the index selects none.
    Color GetCurrentColor() const;
    /// Steps to the next colour, wrapping to the first, and returns it; opaque black and no
    /// step for an empty palette.
    Color GetNextColor();
    /// Steps to the previous colour, wrapping to the last, and returns it; opaque black and no
    /// step for an empty palette.
    Color GetPrevColor();

    /// Root "ColorScheme": "CurrentColor" (the index as text), then one "Color" per entry
    /// (attributes "r", "g", "b", "a" and, written only, "_hex"). Reading takes
    /// "CurrentColor" when present, replaces the palette by the "Color" children in document
    /// order (each from opaque black, so a missing channel stays 0, alpha 255), ignores other
    /// children and limits the index to 0 .. the palette size.
    void Serialize( ceng::CXmlFileSys* fs );

    /// The palette, in order.
    std::vector<Color> myColors;
    /// The current index.
    int myCurrent;
};

} // namespace quillo

#endif
