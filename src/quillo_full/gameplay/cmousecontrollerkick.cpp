// The ball kick of the mouse controller: kicking distance, the kick, the ball cursor and the
// cool-down with its bar.

#include "quillo_full/gameplay/cmousecontroller.h"

#include <algorithm>

#include "ceng/gameutils/killspriteslowly.h"
#include "ceng/gfx/animation/externalanimator.h"
#include "ceng/gfx/sprites/slidersprite.h"
#include "ceng/gfx/sprites/spritefactory.h"
#include "ceng/utils/timer/globalapptimer.h"
#include "ceng/utils/timer/globaltimer.h"
#include "quillo_full/camera/ccamera.h"
#include "quillo_full/drawing/cmousecursor.h"
#include "quillo_full/gameplay/imousecontrollerlistener.h"
#include "quillo_full/options/cglobaloptions.h"
#include "quillo_full/world/cphysicstask.h"

namespace quillo {

using ceng::math::CVector2;

namespace {

const char* const bar_sprite_file = "data/gfx/ballkick_bar.xml";
// The kicking distance in ball radii.
const float kick_reach_radii = 2.5f;
// A long gap between two updates counts as this much cool-down (ms).
const unsigned int max_cool_down_step_ms = 50;
// The bar fades out over this long (ms), starting this long before the end.
const unsigned int bar_fade_ms = 500;
const unsigned int bar_fade_out_lead_ms = 350;
// The bar is let go a little after its fade-out has ended (ms).
const unsigned int bar_release_ms = 550;

void FadeBar( ceng::CSprite* bar, unsigned char alpha )
{
    // The animator is the updater's from now on; it ends itself after the fade.
    new ceng::CExternalAnimator( new ceng::CSpriteSetAlphaUpdator( bar, alpha, 1 ), bar_fade_ms, "t", true );
}

} // namespace

bool CMouseController::IsWithinKickingDistance( const ceng::CPoint<int>& point ) const
{
    if( !myPhysicsTask )
        return false;
    const CVector2<float> p = CCamera::GetSingletonPtr()->ConvertScreenToPhysics( point );
    const float reach = kick_reach_radii * Gameplay().quilloBallRadius;
    return reach * reach > ( myPhysicsTask->GetBallPosition() - p ).LengthSquared();
}

bool CMouseController::IsSecondTapOfBall( unsigned int button )
{
    // Its first press kicks the ball, and the second, whether the ball rests or has rolled
    // away, removes nothing the ball lay on; a double tap elsewhere soon after a kick is not it.
    const unsigned int now = ceng::CGlobalTimer::GetTime();
    const CVector2<float> at = CCamera::GetSingletonPtr()->ConvertScreenToPhysics( PointerAsInt() );
    const float reach = kick_reach_radii * Gameplay().quilloBallRadius;
    const bool second = button == 4 && myLastPressOnBall && now - myLastPressMs < Gameplay().touchpadDoubleClickTime &&
                        reach * reach > ( at - myLastPressAt ).LengthSquared();
    myLastPressOnBall = button == 1 && IsWithinKickingDistance( PointerAsInt() );
    myLastPressMs = now;
    myLastPressAt = at;
    return second;
}

bool CMouseController::KickTheBall( const ceng::CPoint<int>& point, const CVector2<float>& direction )
{
    const options::COptionsGameplay& options = Gameplay();
    if( !options.ballClickForceInUse || myClickTimer || !IsWithinKickingDistance( point ) )
        return false;

    // Either button spins the ball the same way: only a direction pointing up turns it back.
    const float sign = direction.Angle() < 0.0f ? -1.0f : 1.0f;
    myPhysicsTask->AddBallClickForce( direction.Normalise() * options.ballClickForceLinear,
                                      sign * options.ballClickForceAngular );

    if( myListener )
    {
        if( direction.x > 0.0f )
            myListener->OnMouseLeftClick( PointerAsInt() );
        else
            myListener->OnMouseRightClick( PointerAsInt() );
    }

    // The roll and the bar are the kick's feedback: the cursor stays as it was, and only a
    // later press that the cool-down refuses shows the cannot-kick cursor.
    EndKickRefused();
    if( options.ballClickTimeout != 0 )
        myClickTimer.reset( new CClickTimer( options.ballClickTimeout ) );

    myPhysicsTask->SetKickingCount( std::max( myPhysicsTask->GetKickingCount(), 0 ) + 1 );
    return true;
}

void CMouseController::EndCoolDown()
{
    EndKickRefused();
    if( !myClickTimer )
        return;
    // A bar already fading is held a little longer by its slow release: hidden now, it is
    // not seen over the next level.
    myClickTimer->GetBar()->SetVisibility( false );
    myClickTimer.reset();
}

void CMouseController::CheckMouseCursorChanges()
{
    CMouseCursor* cursor = CMouseCursor::GetSingletonPtr();
    // The sign lies over the kick cursor: what changed meanwhile is looked at as it goes.
    if( myMouseDown || myRefusedSign || IsEditor() || cursor->GetCursorType() == CMouseCursor::cursor_hidden_cursor )
        return;

    const bool active = myCursorFeedback && Gameplay().customCursorsInUse;
    if( !IsWithinKickingDistance( PointerAsInt() ) )
    {
        if( myOverBall )
        {
            myOverBall = false;
            if( active )
                cursor->PopCursorState();
        }
    }
    else if( !myOverBall )
    {
        // Whether the pointer came to the ball or the ball rolled under it, it says nothing
        // of a kick yet: a press does (ShowKickRefused).
        myOverBall = true;
        if( active )
            cursor->PushCursorState( CMouseCursor::cursor_kickball_icon );
    }
}

void CMouseController::ShowKickRefused()
{
    CMouseCursor* cursor = CMouseCursor::GetSingletonPtr();
    if( !myOverBall || !myClickTimer || !myCursorFeedback || !Gameplay().customCursorsInUse ||
        !IsWithinKickingDistance( PointerAsInt() ) )
        return;
    if( !myRefusedSign )
    {
        if( cursor->GetCursorType() != CMouseCursor::cursor_kickball_icon )
            return;
        cursor->PushCursorState( CMouseCursor::cursor_cantkickball_icon );
    }
    // A tap lasts a few frames and the kicked ball rolls off under the pointer: the sign keeps
    // its own time from each refused press, or it would be gone before it is seen.
    myRefusedSign.reset( new ceng::CTimer( *ceng::CGlobalAppTimer::GetSingletonPtr() ) );
}

void CMouseController::EndKickRefused()
{
    if( !myRefusedSign )
        return;
    myRefusedSign.reset();
    CMouseCursor::GetSingletonPtr()->PopCursorState();
    // The kick cursor under the sign may no longer fit the pointer.
    if( !myMouseDown )
        CheckMouseCursorChanges();
}

void CMouseController::Update()
{
    const bool active = myCursorFeedback && Gameplay().customCursorsInUse;
    if( myRefusedSign && myRefusedSign->GetTime() >= refused_sign_ms )
        EndKickRefused();
    // The ball may have rolled under a pointer that rests.
    if( active && !myMouseDown )
        MouseMove( myPointer );

    if( !myClickTimer )
        return;
    myClickTimer->Update();
    if( myClickTimer->IsOver() )
        myClickTimer.reset();
}

CMouseController::CClickTimer::CClickTimer( unsigned int durationMs ) :
    myClock( *ceng::CGlobalAppTimer::GetSingletonPtr() ),
    myDurationMs( durationMs ),
    myElapsedMs( 0 ),
    myBar( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( bar_sprite_file ) ),
    myFading( false )
{
    // Shown full and opaque at once: a bar fading in from nothing looks empty at the kick.
    myBar->SetZoomability( false );
    myBar->SetAlpha( 255 );
    ShowShareLeft();
}

CMouseController::CClickTimer::~CClickTimer() = default;

void CMouseController::CClickTimer::Update()
{
    const unsigned int dt = myClock.GetTime();
    myClock.Reset();
    myElapsedMs += std::min( dt, max_cool_down_step_ms );
    ShowShareLeft();

    if( !myFading && myDurationMs - myElapsedMs < bar_fade_out_lead_ms )
    {
        myFading = true;
        FadeBar( myBar.Get(), 0 );
        ceng::KillSpriteSlowly( myBar, bar_release_ms );
    }
}

void CMouseController::CClickTimer::ShowShareLeft()
{
    if( myBar->GetType() == ceng::CSprite::sprite_slider )
        static_cast<ceng::CSliderSprite*>( myBar.Get() )
            ->SetValue( 1.0f - static_cast<float>( myElapsedMs ) / static_cast<float>( myDurationMs ) );
}

} // namespace quillo
