/*
 * Clear and Serialize both return at once, touching no state.
 */
#include "quillo_full/cbackgroundhandler.h"

namespace quillo {

void CBackgroundHandler::Clear()
{
}

void CBackgroundHandler::Serialize( ceng::CXmlFileSys* )
{
}

} // namespace quillo
