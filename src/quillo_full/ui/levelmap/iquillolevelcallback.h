#ifndef QUILLO_UI_LEVELMAP_IQUILLOLEVELCALLBACK_H
#define QUILLO_UI_LEVELMAP_IQUILLOLEVELCALLBACK_H

#include <string>

namespace quillo {

/// Told once when the player has chosen a level on the level map; the level task implements
/// it and plays that level.
class IQuilloLevelCallback
{
public:
    virtual ~IQuilloLevelCallback() = default;

    /// level: the chosen level's file name ("data/levels/...").
    virtual void SelectedLevel( std::string level ) = 0;
};

} // namespace quillo

#endif
