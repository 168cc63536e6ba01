#include "quillo_full/world/cscriptedcollisions.h"

#include "ceng/utils/string/cast.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/timer/globalapptimer.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "quillo_full/world/clevelconsole.h"
#include "quillo_full/world/cscriptedevents.h"
#include "quillo_full/world/physics_utils.h"
#include "quillo_full/world/scripting_utils.h"

namespace quillo {

namespace {

unsigned int AppTimeMs()
{
    return ceng::CGlobalAppTimer::GetSingletonPtr()->GetTime();
}

// An impact limit as a level file gives it: a number, or the name of a script variable.
float ImpactFromText( const std::string& text )
{
    if( ceng::IsNumericString( text ) )
        return ceng::CastFromString<float>( text );
    return ceng::CAnyContainerCast<float>( GetScriptVarValue( text ) );
}

} // namespace

bool CScriptedCollisions::CScriptHelper::CheckForImpact( void* other, float impact,
                                                         const ceng::math::CVector2<float>& ) const
{
    if( timeOutMs != 0 && AppTimeMs() - lastFiredMs < timeOutMs )
        return false;
    if( onlyWithRemoveableBodies && !ceng::physics::IsRemoveableBody( static_cast<b2Body*>( other ) ) )
        return false;
    switch( limitType )
    {
    case limit_always:
        return true;
    case limit_inside:
        return minImpact <= impact && impact <= maxImpact;
    case limit_below:
        return impact < minImpact;
    case limit_above:
        return impact > maxImpact;
    default:
        return false;
    }
}

void CScriptedCollisions::CScriptHelper::Serialize( ceng::CXmlFileSys* fs )
{
    ceng::XmlBindAttribute( fs, "limit_type", limitType );
    ceng::XmlBindAttribute( fs, "min_impact", minImpactText );
    ceng::XmlBindAttribute( fs, "max_impact", maxImpactText );
    ceng::XmlBindAttribute( fs, "time_out", timeOutMs );
    ceng::XmlBindChild( fs, "ExecuteScript", script );
    if( fs != nullptr && fs->IsReading() )
    {
        minImpact = ImpactFromText( minImpactText );
        maxImpact = ImpactFromText( maxImpactText );
    }
}

CScriptedCollisions::~CScriptedCollisions() = default;

void CScriptedCollisions::OnCollision( void* other, float impact, const ceng::math::CVector2<float>& point )
{
    for( CScriptHelper& entry : myScripts )
    {
        if( !entry.CheckForImpact( other, impact, point ) )
            continue;
        entry.lastFiredMs = AppTimeMs();
        ExecuteLine( entry.script );
    }
}

void CScriptedCollisions::SetUniqueId( int id )
{
    for( CScriptHelper& entry : myScripts )
        entry.script = ConvertUniqueId( entry.script, std::to_string( id ) );
}

void CScriptedCollisions::Serialize( ceng::CXmlFileSys* fs )
{
    if( fs == nullptr )
        return;
    SerializeType( fs );
    if( fs->IsReading() )
        Clear();
    ceng::XmlBindContainer( fs, "OnCollision", myScripts );
}

void CScriptedCollisions::Clear()
{
    myScripts.clear();
}

void CScriptedCollisions::ExecuteLine( const std::string& line )
{
    // A copy: the line may change this listener's entries or reset the whole level.
    const std::string script = line;
    CScriptedEvents::myTimeoutPhysicsBody = myBody;
    CLevelConsole::GetSingletonPtr()->Run( script );
    CScriptedEvents::myTimeoutPhysicsBody = nullptr;
}

} // namespace quillo
