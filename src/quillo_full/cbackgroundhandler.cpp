#include "quillo_full/cbackgroundhandler.h"

namespace quillo {

void CBackgroundHandler::Clear()
{
}

} // namespace quillo
