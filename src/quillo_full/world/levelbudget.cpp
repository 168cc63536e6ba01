/*
 * Holds the level's budget and its file cache as statics made on first call; NewLevelBudget builds
 * a fresh, uncharged budget from the bounds above.
 */
#include "quillo_full/world/levelbudget.h"

namespace quillo {

ceng::CLoadBudget& LevelBudget()
{
    static ceng::CLoadBudget budget = NewLevelBudget();
    return budget;
}

ceng::CLoadBudget NewLevelBudget()
{
    return ceng::CLoadBudget( level_budget_bytes, level_stroke_px, level_drawings, level_surface_bytes,
                              level_animation_parts );
}

std::shared_ptr<ceng::CXmlLoad>& LevelXmlFiles()
{
    // Null until a level load sets it.
    static std::shared_ptr<ceng::CXmlLoad> files;
    return files;
}

} // namespace quillo
