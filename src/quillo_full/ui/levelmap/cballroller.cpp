/*
 * Moves the level map's ball along a list of node indices. RollAlong sets the path and the first
 * target. Update advances the position each frame, drops a node once it is reached and flags entry
 * at the end. PlaceSprites keeps the ball and shadow centred on the position. Node positions come
 * from each node's GfxPosition, and an index outside the list maps to the origin.
 */
#include "quillo_full/ui/levelmap/cballroller.h"

#include <algorithm>

#include "ceng/gfx/sprites/spritefactory.h"

namespace quillo {

namespace {

// Map units per second at full speed; the ramp reaches full speed after a second.
const float full_speed = 150.0f;
// A frame longer than this (seconds) moves the ball as if it took this long.
const float longest_step = 0.5f;
// Squared distance (3.5 units) within which a node counts as reached.
const float arrival_distance_squared = 12.25f;
// How fast the ball turns while rolling, radians per second.
const float turn_speed = 0.05f;
const int ball_centre_x = 28;
const int ball_centre_y = 42;

ceng::CSmartPtr<ceng::CSprite> LoadSprite( const char* file )
{
    return ceng::CSmartPtr<ceng::CSprite>( ceng::CSpriteFactory::GetSingletonPtr()->GetSprite( file ) );
}

} // namespace

CBallRoller::CBallRoller( const std::vector<LevelMapEntity>& nodes, const std::vector<LevelMapConnections>& edges ) :
    myBall( LoadSprite( map_ball_sprite ) ),
    myShadow( LoadSprite( map_ball_shadow_sprite ) ),
    myNodes( nodes ),
    myEdges( edges ),
    myCurrentNode( -1 ),
    myPosition( 0.0f, 0.0f ),
    myTargetPosition( 0.0f, 0.0f ),
    myMoving( false ),
    mySpeedRamp( 0.0f ),
    myAngle( 0.0f ),
    myEnter( false )
{
    myBall->SetCenterPoint( ball_centre_x, ball_centre_y );
}

void CBallRoller::SetWhereWeAre( int node )
{
    // The node is stored even when it is out of range; then position, target and sprites stay as
    // they were.
    myCurrentNode = node;
    if( node < 0 || node >= static_cast<int>( myNodes.size() ) )
        return;
    myPosition = GetTargetPosFor( node );
    myTargetPosition = myPosition;
    myMoving = false;
    PlaceSprites();
}

CBallRoller::Vec CBallRoller::GetTargetPosFor( int node ) const
{
    if( node < 0 || node >= static_cast<int>( myNodes.size() ) )
        return Vec( 0.0f, 0.0f );
    const ceng::CPoint<int>& p = myNodes[ static_cast<size_t>( node ) ].GfxPosition;
    return Vec( static_cast<float>( p.x ), static_cast<float>( p.y ) );
}

// myCurrentNode is not set to the first target here; Update sets it only to later path nodes,
// after each arrival.
void CBallRoller::RollAlong( const std::vector<int>& path )
{
    if( path.empty() )
        return;
    myPath = path;
    myMoving = true;
    myTargetPosition = GetTargetPosFor( myPath.front() );
    mySpeedRamp = 0.0f;
}

void CBallRoller::Stop()
{
    myPath.clear();
    myMoving = false;
    mySpeedRamp = 0.0f;
    myEnter = false;
    myTimer.Reset();
    myTimer.Updated();
}

void CBallRoller::Update()
{
    // The timer is marked updated even at rest, so the first rolling step measures from the last
    // frame, not from the whole pause.
    const float dt = std::min( myTimer.GetDerivateSeconds(), longest_step );
    myTimer.Updated();
    if( !myMoving )
        return;

    const Vec toTarget = myTargetPosition - myPosition;
    // Normalise gives a unit direction, so the step is 150 * ramp * dt units: with the ramp at 0.5
    // and a 20 ms frame, 150 * 0.5 * 0.02 = 1.5. The first step after RollAlong has ramp 0 and
    // does not move.
    myPosition += toTarget.Normalise() * ( full_speed * mySpeedRamp * dt );
    if( mySpeedRamp < 1.0f )
        mySpeedRamp += dt;
    myAngle += toTarget.x > 0.0f ? -turn_speed * dt : turn_speed * dt;
    myBall->RotateTest( myAngle );
    PlaceSprites();

    // toTarget is from before this frame's move, so arrival is seen on a frame that starts within
    // 3.5 units (12.25 squared).
    if( toTarget.LengthSquared() >= arrival_distance_squared )
        return;
    if( !myPath.empty() )
        myPath.erase( myPath.begin() );
    // myMoving stays true with the path used up, so later frames keep pulling the ball onto the
    // last node and set myEnter again.
    if( myPath.empty() )
    {
        myEnter = true;
        return;
    }
    myCurrentNode = myPath.front();
    myTargetPosition = GetTargetPosFor( myCurrentNode );
}

void CBallRoller::PlaceSprites()
{
    // The casts truncate toward zero: (10.9, -0.5) is drawn at (10, 0).
    const int x = static_cast<int>( myPosition.x );
    const int y = static_cast<int>( myPosition.y );
    myBall->MoveCenterTo( x, y );
    myShadow->MoveCenterTo( x, y );
}

} // namespace quillo
