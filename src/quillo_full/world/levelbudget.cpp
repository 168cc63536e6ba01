#include "quillo_full/world/levelbudget.h"

namespace quillo {

ceng::CLoadBudget& LevelBudget()
{
    static ceng::CLoadBudget budget( level_budget_bytes, level_stroke_px, level_drawings, level_surface_bytes,
                                          level_animation_parts );
    return budget;
}

std::shared_ptr<ceng::CXmlLoad>& LevelXmlFiles()
{
    static std::shared_ptr<ceng::CXmlLoad> files;
    return files;
}

} // namespace quillo
