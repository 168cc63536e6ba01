#ifndef QUILLO_CBACKGROUNDHANDLER_H
#define QUILLO_CBACKGROUNDHANDLER_H

namespace ceng {
class CXmlFileSys;
}

namespace quillo {

/// The level's background picture and elements, owned by the physics task. The background
/// itself comes with the background handler; until then it holds nothing.
class CBackgroundHandler
{
public:
    /// Removes the background and every element.
    void Clear();
    /// Reads or writes the level's "Background" element (the cursor's current element).
    void Serialize( ceng::CXmlFileSys* fs );
};

} // namespace quillo

#endif
