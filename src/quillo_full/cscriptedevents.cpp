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

void CScriptedEvents::Serialize( ceng::CXmlFileSys* )
{
}

void CScriptedEvents::OnDrawAnObject( int )
{
}

} // namespace quillo
