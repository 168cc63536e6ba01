#ifndef QUILLO_CBACKGROUNDHANDLER_H
#define QUILLO_CBACKGROUNDHANDLER_H

namespace quillo {

/// The level's background picture and elements, owned by the physics task. The background
/// itself comes with the background handler; until then it holds nothing.
class CBackgroundHandler
{
public:
    /// Removes the background and every element.
    void Clear();
};

} // namespace quillo

#endif
