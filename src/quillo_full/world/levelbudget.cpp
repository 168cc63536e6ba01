#include "quillo_full/world/levelbudget.h"

namespace quillo {

ceng::CLoadBudget& LevelBudget()
{
    static ceng::CLoadBudget budget( level_budget_bytes );
    return budget;
}

} // namespace quillo
