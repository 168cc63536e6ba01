#include "quillo_full/world/cscriptedcollisions.h"

#include <cmath>
#include <cstdlib>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/cast.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/timer/globalapptimer.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/xmlnode.h"
#include "quillo_full/utils/levelxml.h"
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

// The attribute "time_out" of the cursor's element as whole ms from 0 to the script clock's
// end, as a timer's time must be; false for anything else (NaN, inf, below 0, a fraction, a
// word, too large). A tree made in memory holds the number itself.
bool ReadTimeOut( ceng::CXmlFileSys* fs, unsigned int& ms )
{
    const ceng::CAnyContainer& attribute = fs->GetCurrentNode()->GetAttributeValue( "time_out" );
    if( const unsigned int* held = ceng::CAnyContainerCasto<unsigned int>( &attribute ) )
    {
        ms = *held;
        return true;
    }
    const std::string text = attribute.GetValue();
    char* end = nullptr;
    const double value = std::strtod( text.c_str(), &end );
    if( end == text.c_str() || *end != '\0' || !( value >= 0.0 ) || value != std::trunc( value ) ||
        value > script_clock_end_ms )
        return false;
    ms = static_cast<unsigned int>( value );
    return true;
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
    if( fs != nullptr && fs->IsWriting() )
        ceng::XmlBindAttribute( fs, "time_out", timeOutMs );
    ceng::XmlBindChild( fs, "ExecuteScript", script );
    if( fs != nullptr && fs->IsReading() )
    {
        minImpact = ImpactFromText( minImpactText );
        maxImpact = ImpactFromText( maxImpactText );
        if( fs->GetCurrentNode()->HasAttribute( "time_out" ) && !ReadTimeOut( fs, timeOutMs ) )
        {
            refused = true;
            WarnLevel( "", "a collision script's time_out \"" +
                               ceng::PrintableText( fs->GetCurrentNode()->GetAttributeValue( "time_out" ).GetValue(), 40 ) +
                               "\" is no whole number of milliseconds from 0 to " + std::to_string( script_clock_end_ms ) +
                               "; the script \"" + ceng::PrintableText( script, 60 ) + "\" is left out" );
        }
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
    if( fs->IsReading() )
        myScripts.remove_if( []( const CScriptHelper& entry ) { return entry.refused; } );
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
