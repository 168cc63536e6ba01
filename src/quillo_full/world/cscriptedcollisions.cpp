#include "quillo_full/world/cscriptedcollisions.h"

#include <algorithm>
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
#include "quillo_full/world/clevelwork.h"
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
    return CheckAt( other, impact, AppTimeMs() );
}

bool CScriptedCollisions::CScriptHelper::CheckAt( void* other, float impact, unsigned int nowMs ) const
{
    if( timeOutMs != 0 && nowMs - lastFiredMs < timeOutMs )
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
            CLevelWork::GetSingletonPtr()->Warn( "a collision script's time_out " +
                               ceng::QuotedText( fs->GetCurrentNode()->GetAttributeValue( "time_out" ).GetValue(), 40 ) +
                               " is no whole number of milliseconds from 0 to " + std::to_string( script_clock_end_ms ) +
                               "; the script " + ceng::QuotedText( script, 60 ) + " is left out" );
        }
    }
}

CScriptedCollisions::~CScriptedCollisions() = default;

size_t CScriptedCollisions::CImpactIndex::Find( float impact, std::vector<size_t>& found ) const
{
    found.insert( found.end(), always.begin(), always.end() );
    // A NaN impact passes no limit.
    if( std::isnan( impact ) )
        return always.size();
    const auto belowFrom = std::upper_bound( below.begin(), below.end(), impact,
                                             []( float value, const CLimits& entry ) { return value < entry.min; } );
    for( auto entry = belowFrom; entry != below.end(); ++entry )
        found.push_back( entry->entry );
    const auto aboveTo = std::lower_bound( above.begin(), above.end(), impact,
                                           []( const CLimits& entry, float value ) { return entry.max < value; } );
    for( auto entry = above.begin(); entry != aboveTo; ++entry )
        found.push_back( entry->entry );
    const auto insideTo = std::upper_bound( inside.begin(), inside.end(), impact,
                                            []( float value, const CLimits& entry ) { return value < entry.min; } );
    for( auto entry = inside.begin(); entry != insideTo; ++entry )
        if( impact <= entry->max )
            found.push_back( entry->entry );
    return always.size() + static_cast<size_t>( below.end() - belowFrom ) + static_cast<size_t>( aboveTo - above.begin() ) +
           static_cast<size_t>( insideTo - inside.begin() );
}

void CScriptedCollisions::IndexEntries()
{
    myForAnyBody = CImpactIndex();
    myForRemovable = CImpactIndex();
    for( size_t i = 0; i < myScripts.size(); ++i )
    {
        const CScriptHelper& entry = myScripts[ i ];
        CImpactIndex& index = entry.onlyWithRemoveableBodies ? myForRemovable : myForAnyBody;
        const CImpactIndex::CLimits limits{ entry.minImpact, entry.maxImpact, i };
        // A NaN limit fails every comparison: such an entry never fires.
        if( entry.limitType == CScriptHelper::limit_always )
            index.always.push_back( i );
        else if( entry.limitType == CScriptHelper::limit_below && !std::isnan( limits.min ) )
            index.below.push_back( limits );
        else if( entry.limitType == CScriptHelper::limit_above && !std::isnan( limits.max ) )
            index.above.push_back( limits );
        else if( entry.limitType == CScriptHelper::limit_inside && !std::isnan( limits.min ) && !std::isnan( limits.max ) )
            index.inside.push_back( limits );
    }
    const auto byMin = []( const CImpactIndex::CLimits& a, const CImpactIndex::CLimits& b ) { return a.min < b.min; };
    const auto byMax = []( const CImpactIndex::CLimits& a, const CImpactIndex::CLimits& b ) { return a.max < b.max; };
    for( CImpactIndex* index : { &myForAnyBody, &myForRemovable } )
    {
        std::sort( index->below.begin(), index->below.end(), byMin );
        std::sort( index->above.begin(), index->above.end(), byMax );
        std::sort( index->inside.begin(), index->inside.end(), byMin );
    }
}

void CScriptedCollisions::OnCollision( void* other, float impact, const ceng::math::CVector2<float>& )
{
    CLevelConsole* console = CLevelConsole::GetSingletonPtr();
    if( myScripts.empty() || console->HasStopped() )
        return;
    // The buffer is taken while in use, so that a line reaching this listener again would find
    // none to spoil; it keeps its room from one contact to the next.
    std::vector<size_t> found = std::move( myFound );
    found.clear();
    size_t looked = myForAnyBody.Find( impact, found );
    if( ceng::physics::IsRemoveableBody( static_cast<b2Body*>( other ) ) )
        looked += myForRemovable.Find( impact, found );
    if( console->ChargeStepRecords( looked ) )
        Fire( found, other, impact );
    myFound = std::move( found );
}

void CScriptedCollisions::Fire( std::vector<size_t>& found, void* other, float impact )
{
    // The entries fire in file order, each tested again as it comes: a script before it may
    // have renamed the other body.
    if( !std::is_sorted( found.begin(), found.end() ) )
        std::sort( found.begin(), found.end() );
    // The time is read again only after a line has run: reading the clock costs more than
    // the test of an entry resting in its time out.
    unsigned int nowMs = AppTimeMs();
    for( const size_t i : found )
    {
        CScriptHelper& entry = myScripts[ i ];
        if( !entry.CheckAt( other, impact, nowMs ) )
            continue;
        entry.lastFiredMs = nowMs;
        ExecuteLine( entry.script );
        if( CLevelConsole::GetSingletonPtr()->HasStopped() )
            return;
        nowMs = AppTimeMs();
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
    if( fs->IsWriting() )
    {
        ceng::XmlBindContainer( fs, "OnCollision", myScripts );
        return;
    }
    Clear();
    for( ceng::CXmlNode* child :
         ChildrenNamedUpTo( fs->GetCurrentNode(), "OnCollision", max_listener_entries,
                            CLevelWork::GetSingletonPtr()->GetOwner().Then( ", a collision listener" ) ) )
    {
        CScriptHelper entry;
        ceng::XmlConvertTo( child, entry );
        if( !entry.refused )
            myScripts.push_back( std::move( entry ) );
    }
    IndexEntries();
}

void CScriptedCollisions::Clear()
{
    myScripts.clear();
    IndexEntries();
}

void CScriptedCollisions::ExecuteLine( const std::string& line )
{
    // Run in place: no line a level may run reads or clears a listener, and the contact walk
    // keeps a released body's listener alive until it ends.
    CScriptedEvents::myTimeoutPhysicsBody = myBody;
    CLevelConsole::GetSingletonPtr()->Run( line );
    CScriptedEvents::myTimeoutPhysicsBody = nullptr;
}

} // namespace quillo
