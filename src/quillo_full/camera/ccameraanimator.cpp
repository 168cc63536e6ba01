#include "quillo_full/camera/ccameraanimator.h"

#include <algorithm>
#include <utility>

#include "ceng/utils/logger/logger.h"
#include "ceng/utils/string/string_utils.h"
#include "ceng/utils/timer/globalapptimer.h"
#include "ceng/utils/work/workmeter.h"
#include "ceng/utils/xml/cxmlfile.h"
#include "ceng/utils/xml/xmlloadscope.h"
#include "quillo_full/camera/ccamera.h"

namespace quillo {

namespace {

// The camera moves at most about 60 times a second, and a long gap (loading, a pause)
// advances an animation by at most this much at once.
const unsigned int min_step_ms = 16;
const unsigned int max_step_ms = 350;

} // namespace

class CCameraAnimator::CCameraAnimatorImpl
{
public:
    CCameraAnimatorImpl() : myTimer( *ceng::CGlobalAppTimer::GetSingletonPtr() ), myLastUpdateMs( 0 ) {}

    ceng::CTimer myTimer;
    unsigned int myLastUpdateMs;
    std::unique_ptr<CCameraAnimation> myAnimation;
};

CCameraAnimator::CCameraAnimator() : myImpl( new CCameraAnimatorImpl )
{
}

CCameraAnimator::~CCameraAnimator()
{
    Clear();
}

void CCameraAnimator::AnimateTo( const CCameraTarget& target, unsigned int ms )
{
    if( !ceng::WorkAllows( ceng::EWork::animator ) )
        return;
    auto step = std::make_unique<CCameraSingleAnimation>();
    const ceng::math::CVector2<float> zoom( target.zoom, 0.0f );
    const ceng::math::CVector2<float> angle( target.angle, 0.0f );
    step->AddUpdator( CCameraSingleAnimation::CreateCameraUpdator( CCameraAnimationBasics::type_scale, zoom, ms,
                                                                   target.zoomEasing ) );
    step->AddUpdator( CCameraSingleAnimation::CreateCameraUpdator( CCameraAnimationBasics::type_angle, angle, ms,
                                                                   target.angleEasing ) );
    step->AddUpdator( CCameraSingleAnimation::CreateCameraUpdator( CCameraAnimationBasics::type_offset, target.offset,
                                                                   ms, target.offsetEasing ) );
    myImpl->myAnimation = std::make_unique<CCameraAnimation>();
    myImpl->myAnimation->AddStep( std::move( step ) );
}

bool CCameraAnimator::LoadAnimation( const std::string& file )
{
    myImpl->myAnimation.reset();
    // An unreadable file has been reported by the reader. A level's scripts may name one file
    // at every step: within the level it is looked up and read once (ceng::XmlLoadSharedTree).
    const std::shared_ptr<ceng::CXmlNode> tree = ceng::XmlLoadSharedTree( file );
    if( !tree )
        return false;
    auto animation = std::make_unique<CCameraAnimation>();
    ceng::XmlConvertTo( tree.get(), *animation );
    // Its moves are charged as they are made: one the level's step could not pay for leaves
    // the animation unplayed.
    if( ceng::WorkRefused() )
        return false;
    if( !animation->HasSaneTargets() )
    {
        ceng::CLog::GetSingletonPtr()->Write(
            "%s Camera animation %s not played: a target is no number or beyond what the view can show\n",
            ceng::warning_prefix, ceng::QuotedFileName( file ).c_str() );
        return false;
    }
    myImpl->myAnimation = std::move( animation );
    return true;
}

void CCameraAnimator::Update()
{
    const unsigned int now = myImpl->myTimer.GetTime();
    unsigned int dt = now - myImpl->myLastUpdateMs;
    if( dt <= min_step_ms )
        return;
    myImpl->myLastUpdateMs = now;
    dt = std::min( dt, max_step_ms );
    if( !myImpl->myAnimation )
        return;
    myImpl->myAnimation->Update( dt, CCamera::GetSingletonPtr() );
    if( myImpl->myAnimation->IsEmpty() )
        myImpl->myAnimation.reset();
}

void CCameraAnimator::Clear()
{
    myImpl->myAnimation.reset();
    CCamera* camera = CCamera::GetSingletonPtr();
    camera->SetTransformAngle( 0.0f );
    camera->SetTransformScale( 1.0f );
    camera->SetTransformOffset( default_offset );
}

bool CCameraAnimator::IsEmpty() const
{
    return !myImpl->myAnimation;
}

} // namespace quillo
