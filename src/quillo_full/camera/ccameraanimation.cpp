/*
 * Animates the camera view. Each updater moves one value (zoom, angle or pan) linearly from the
 * start taken at Init to its target, with time kept by CCameraAnimationBasics::GetAsFloat. A
 * CCameraSingleAnimation runs its updaters side by side and drops each one as it finishes. A
 * CCameraAnimation runs such steps one after another, initialising each just before its first
 * update. Serialize reads and writes "Translate" and "Animation" elements, building each updater
 * from its type attribute through CreateCameraUpdator.
 */
#include "quillo_full/camera/ccameraanimation.h"

#include <cmath>
#include <utility>

#include "ceng/utils/work/workmeter.h"
#include "ceng/utils/xml/cxmlcast.h"
#include "ceng/utils/xml/cxmlfilesys.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/utils/levelxml.h"

namespace quillo {

// Half of 480 x 320, the same as the transformer's starting offset.
const ceng::math::CVector2<float> default_offset( 240.0f, 160.0f );

namespace {

// The float just below pi: an angle exactly half a turn away keeps its direction.
const float half_turn = 3.1415925f;
const float full_turn = 6.283185f;

// Values beyond these make no sensible view, and past them the pointer's conversion through
// the view would leave the range of a pixel coordinate.
const float min_zoom = 0.01f;
const float max_zoom = 100.0f;
const float max_angle = 1000.0f;
const float max_offset = 100000.0f;

// Infinities and NaN fail isfinite; otherwise only the magnitude counts, so Within(-5, 1000) is
// true.
bool Within( float value, float limit )
{
    return std::isfinite( value ) && std::fabs( value ) <= limit;
}

} // namespace

// --- CCameraAnimationBasics ------------------------------------------------------------------

std::string CCameraAnimationBasics::TypeName( int type )
{
    switch( type )
    {
    case type_none:
        return "none";
    case type_scale:
        return "scale";
    case type_angle:
        return "angle";
    case type_offset:
        return "offset";
    default:
        return "unindedfied";
    }
}

int CCameraAnimationBasics::TypeOfName( const std::string& name )
{
    // Only the three real types are tried, so "none", an empty name or any unknown text give
    // type_none.
    for( int type = type_scale; type <= type_offset; ++type )
        if( name == TypeName( type ) )
            return type;
    return type_none;
}

CCameraAnimationBasics::CCameraAnimationBasics( unsigned int lengthMs ) :
    myDuration( lengthMs ),
    myElapsed( 0 ),
    myDead( false ),
    myAllowExtras( true )
{
}

void CCameraAnimationBasics::Serialize( ceng::CXmlFileSys* fs )
{
    if( fs == nullptr )
        return;
    // The type is only written here. When reading, CCameraSingleAnimation::Serialize takes it from
    // the attribute before the updater exists.
    if( fs->IsWriting() )
    {
        std::string type = TypeName( GetType() );
        ceng::XmlBindAttribute( fs, "type", type );
    }
    ceng::XmlBindAttribute( fs, "length", myDuration );
    ceng::XmlBindAttribute( fs, "allow_extras", myAllowExtras );
    SerializeTarget( fs );
    // A loaded updater starts alive with no time elapsed.
    if( fs->IsReading() )
    {
        myElapsed = 0;
        myDead = false;
    }
}

// Elapsed time builds up across calls. With length 1000 and dt 350, the results are 0.35, then
// 0.7, then 1.05 held at 1 with the updater dead. A length of 0 returns 1 on the first call, so
// that updater jumps straight to its target.
float CCameraAnimationBasics::GetAsFloat( unsigned int dt )
{
    myElapsed += dt;
    float p = 1.0f;
    if( myDuration == 0 )
        myDead = true;
    else
    {
        p = static_cast<float>( myElapsed ) / static_cast<float>( myDuration );
        if( p >= 1.0f )
        {
            p = 1.0f;
            myDead = true;
        }
    }
    return p;
}

// --- Zoom and angle ------------------------------------------------------------------------

CCameraAnimFloat::CCameraAnimFloat( float target, float start, unsigned int lengthMs ) :
    CCameraAnimationBasics( lengthMs ),
    myTarget( target ),
    myStart( start )
{
}

void CCameraAnimFloat::Update( unsigned int dt, CCamera* camera )
{
    // Linear blend: start 1 and target 2 at p 0.35 set 1.35.
    const float p = GetAsFloat( dt );
    Apply( camera, myStart + p * ( myTarget - myStart ) );
}

void CCameraAnimFloat::SerializeTarget( ceng::CXmlFileSys* fs )
{
    BindLevelFloat( fs, "Target", myTarget );
}

CCameraAnimScale::CCameraAnimScale( float target, unsigned int lengthMs ) : CCameraAnimFloat( target, 1.0f, lengthMs )
{
}

void CCameraAnimScale::Init( CCamera* camera )
{
    // Replaces the constructor's start, so a step zooms from whatever zoom the camera shows when
    // it begins.
    myStart = camera->GetTransformScale();
}

bool CCameraAnimScale::HasSaneTarget() const
{
    // NaN fails every test here. The lower bound also keeps zoom away from 0, which
    // ConvertMousePositionImpl divides by.
    return std::isfinite( myTarget ) && myTarget >= min_zoom && myTarget <= max_zoom;
}

void CCameraAnimScale::Apply( CCamera* camera, float value ) const
{
    camera->SetTransformScale( value );
}

CCameraAnimAngle::CCameraAnimAngle( float target, unsigned int lengthMs ) : CCameraAnimFloat( target, 0.0f, lengthMs )
{
}

void CCameraAnimAngle::Init( CCamera* camera )
{
    myStart = camera->GetTransformAngle();
    // Camera at 0.2 with target 6.0: the gap of 5.8 exceeds half a turn, so the start becomes
    // 6.483 and the view turns back by 0.483 instead of forward by 5.8.
    if( std::fabs( myTarget - myStart ) > half_turn )
        myStart += myStart < myTarget ? full_turn : -full_turn;
}

bool CCameraAnimAngle::HasSaneTarget() const
{
    return Within( myTarget, max_angle );
}

void CCameraAnimAngle::Apply( CCamera* camera, float value ) const
{
    camera->SetTransformAngle( value );
}

// --- Pan -------------------------------------------------------------------------------------

CCameraAnimOffset::CCameraAnimOffset( const ceng::math::CVector2<float>& target, unsigned int lengthMs ) :
    CCameraAnimationBasics( lengthMs ),
    myTarget( target ),
    myStart( default_offset )
{
}

void CCameraAnimOffset::Update( unsigned int dt, CCamera* camera )
{
    const float p = GetAsFloat( dt );
    camera->SetTransformOffset( myStart + ( myTarget - myStart ) * p );
}

void CCameraAnimOffset::Init( CCamera* camera )
{
    myStart = camera->GetTransformOffset();
}

bool CCameraAnimOffset::HasSaneTarget() const
{
    return Within( myTarget.x, max_offset ) && Within( myTarget.y, max_offset );
}

void CCameraAnimOffset::SerializeTarget( ceng::CXmlFileSys* fs )
{
    CLevelPointSerializer target( myTarget );
    ceng::XmlBindChild( fs, "Target", target );
}

// --- Steps -----------------------------------------------------------------------------------

std::unique_ptr<ICameraAnimationUpdator> CCameraSingleAnimation::CreateCameraUpdator(
    int type, const ceng::math::CVector2<float>& target, unsigned int lengthMs, int )
{
    // type_none and unknown types give null, which AddUpdator and the reader both skip.
    switch( type )
    {
    case CCameraAnimationBasics::type_scale:
        return std::make_unique<CCameraAnimScale>( target.x, lengthMs );
    case CCameraAnimationBasics::type_angle:
        return std::make_unique<CCameraAnimAngle>( target.x, lengthMs );
    case CCameraAnimationBasics::type_offset:
        return std::make_unique<CCameraAnimOffset>( target, lengthMs );
    default:
        return nullptr;
    }
}

void CCameraSingleAnimation::AddUpdator( std::unique_ptr<ICameraAnimationUpdator> updator )
{
    if( updator )
        myUpdators.push_back( std::move( updator ) );
}

void CCameraSingleAnimation::Init( CCamera* camera )
{
    for( const auto& updator : myUpdators )
        updator->Init( camera );
}

void CCameraSingleAnimation::Update( unsigned int dt, CCamera* camera )
{
    // Swap-and-pop removal. With [A, B, C] and A finishing, C moves to slot 0 and is updated next,
    // then B. Each live updater still gets one update per call, but their order changes.
    size_t i = 0;
    while( i < myUpdators.size() )
    {
        myUpdators[ i ]->Update( dt, camera );
        if( myUpdators[ i ]->IsDead() )
        {
            myUpdators[ i ] = std::move( myUpdators.back() );
            myUpdators.pop_back();
        }
        else
            ++i;
    }
}

bool CCameraSingleAnimation::HasSaneTargets() const
{
    for( const auto& updator : myUpdators )
        if( !updator->HasSaneTarget() )
            return false;
    return true;
}

void CCameraSingleAnimation::Serialize( ceng::CXmlFileSys* fs )
{
    // Writing appends one "Translate" child per updater under the current node. Reading replaces
    // the whole list.
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    if( fs->IsWriting() )
    {
        for( const auto& updator : myUpdators )
            fs->GetCurrentNode()->AddChild( ceng::XmlConvertFrom( *updator, "Translate" ) );
        return;
    }
    myUpdators.clear();
    for( ceng::CXmlNode* child : ChildrenNamed( fs->GetCurrentNode(), "Translate" ) )
    {
        // Each move is an animator started, charged to the content that loads it: a file
        // named at every step may hold thousands.
        if( !ceng::WorkAllows( ceng::EWork::animator ) )
            return;
        std::string name;
        if( child->HasAttribute( "type" ) )
            name = ceng::CAnyContainerCast<std::string>( child->GetAttributeValue( "type" ) );
        std::unique_ptr<ICameraAnimationUpdator> updator =
            CreateCameraUpdator( CCameraAnimationBasics::TypeOfName( name ), default_offset, 0, 0 );
        if( !updator )
            continue;
        ceng::XmlConvertTo( child, *updator );
        myUpdators.push_back( std::move( updator ) );
    }
}

// --- Animation -------------------------------------------------------------------------------

void CCameraAnimation::AddStep( std::unique_ptr<CCameraSingleAnimation> step )
{
    if( step )
        mySteps.push_back( std::move( step ) );
}

void CCameraAnimation::Update( unsigned int dt, CCamera* camera )
{
    // Only the front step runs. It calls Init on its first update, so it starts from the values
    // the step before it left.
    if( mySteps.empty() )
        return;
    CCameraSingleAnimation& step = *mySteps.front();
    if( myStartPending )
    {
        step.Init( camera );
        myStartPending = false;
    }
    step.Update( dt, camera );
    // Leftover time is not passed on; the next step begins on the next call. A step with no
    // updaters is removed after one call.
    if( step.IsEmpty() )
    {
        mySteps.pop_front();
        myStartPending = true;
    }
}

bool CCameraAnimation::HasSaneTargets() const
{
    for( const auto& step : mySteps )
        if( !step->HasSaneTargets() )
            return false;
    return true;
}

void CCameraAnimation::Serialize( ceng::CXmlFileSys* fs )
{
    if( fs == nullptr || fs->GetCurrentNode() == nullptr )
        return;
    if( fs->IsWriting() )
    {
        for( const auto& step : mySteps )
            fs->GetCurrentNode()->AddChild( ceng::XmlConvertFrom( *step, "Animation" ) );
        return;
    }
    mySteps.clear();
    // A newly read animation must initialise its first step, even if the one it replaces was
    // partway through.
    myStartPending = true;
    for( ceng::CXmlNode* child : ChildrenNamed( fs->GetCurrentNode(), "Animation" ) )
    {
        auto step = std::make_unique<CCameraSingleAnimation>();
        ceng::XmlConvertTo( child, *step );
        mySteps.push_back( std::move( step ) );
    }
}

} // namespace quillo
