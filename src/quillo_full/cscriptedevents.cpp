/*
 * Gives the physics task's script calls bodies that return at once.
 */
#include "quillo_full/cscriptedevents.h"

namespace quillo {

void CScriptedEvents::Clear()
{
}

void CScriptedEvents::Update( unsigned int )
{
}

void CScriptedEvents::ClearScriptsForBody( void* )
{
}

} // namespace quillo
