#include "quillo_full/drawing/cslowdrawer.h"

#include <algorithm>

#include "ceng/utils/random/random.h"
#include "quillo_full/drawing/cdrawinginterface.h"
#include "quillo_full/drawing/cquillodrawingdata.h"

namespace quillo {

namespace {

typedef ceng::math::CVector2<float> Vec2;

constexpr unsigned int run_period_ms = 25;
constexpr int longest_start_delay_ms = 650;
// Strokes replayed within this time are painted at least this fast, in pixels per run.
constexpr unsigned int quick_replay_ms = 1500;
constexpr float quick_replay_step = 25.0f;

// Pixels of path per run for a path of the given length replayed in about timeMs.
float StepLength( float length, unsigned int timeMs )
{
    const float runs = static_cast<float>( timeMs ) / 1000.0f * 20.0f;
    float step = ( runs > 0.0f ? length / runs : length ) * ceng::Randomf( 0.85f, 1.15f );
    if( timeMs < quick_replay_ms && step < quick_replay_step )
        step = quick_replay_step;
    // A path of no length (all its points on one spot) still has to be walked to its end.
    if( !( step > 0.0f ) )
        step = quick_replay_step;
    return step;
}

// Stops every drawer that pick chooses. A copy of the list: a stopped drawer stays listed
// until the scheduler deletes it, but the list must not change under the walk whatever Stop
// does.
template <class Pick>
void StopDrawers( Pick pick )
{
    const std::vector<CSlowDrawer*> drawers = CSlowDrawer::mySlowDrawers;
    for( CSlowDrawer* drawer : drawers )
        if( pick( *drawer ) )
            drawer->Stop();
}

} // namespace

CSlowDrawer::CSlowDrawer( CQuilloDrawingData* drawing, const std::vector<Vec2>& path,
                          const ceng::CSmartPtr<ceng::CSprite>& target, const ceng::CBrush& brush, float stepLength ) :
    myStartDelay( static_cast<unsigned int>( ceng::Random( 0, longest_start_delay_ms ) ) ),
    myDrawing( drawing ),
    myPath( path ),
    myTarget( target ),
    myNextIndex( 0 ),
    myPen( 0.0f, 0.0f ),
    myStepLength( stepLength ),
    myBrush( brush )
{
    mySlowDrawers.push_back( this );
    if( myDrawing != nullptr && !myPath.empty() )
    {
        myPen = myPath.front();
        myNextIndex = 1;
    }
    SetFrequency( run_period_ms );
    Start();
}

CSlowDrawer::~CSlowDrawer()
{
    const auto entry = std::find( mySlowDrawers.begin(), mySlowDrawers.end(), this );
    if( entry == mySlowDrawers.end() )
        return;
    *entry = mySlowDrawers.back();
    mySlowDrawers.pop_back();
}

void CSlowDrawer::PaintSegment( const Vec2& from, const Vec2& to )
{
    // The sprite's whole position plus the pen truncated: the path was made relative to it.
    const int x = myTarget->GetX();
    const int y = myTarget->GetY();
    ceng::CBrush::DrawLine( ceng::CPoint<int>( x + static_cast<int>( from.x ), y + static_cast<int>( from.y ) ),
                            ceng::CPoint<int>( x + static_cast<int>( to.x ), y + static_cast<int>( to.y ) ), &myBrush,
                            myTarget.Get() );
}

void CSlowDrawer::Run()
{
    if( myBrush.IsEmpty() )
        InitBrush( myBrush, default_brush_file );
    if( !can_we_draw_already || myDrawing == nullptr || myTarget.Get() == nullptr || GetTime() <= myStartDelay )
        return;

    const int size = static_cast<int>( myPath.size() );
    // One step length per run, so the stroke grows run by run.
    float budget = myStepLength;
    while( budget > 0.0f && myNextIndex < size )
    {
        const Vec2 next = myPath[ static_cast<size_t>( myNextIndex ) ];
        const float distance = ( next - myPen ).Length();
        Vec2 pen = next;
        if( budget >= distance )
        {
            budget -= distance;
            ++myNextIndex;
        }
        else
        {
            pen = myPen + ( next - myPen ).Normalise() * budget;
            budget = 0.0f;
        }
        PaintSegment( myPen, pen );
        myPen = pen;
    }
    if( myNextIndex >= size )
    {
        myTarget = nullptr;
        Stop();
    }
}

void CSlowDrawer::Stop()
{
    const int size = static_cast<int>( myPath.size() );
    if( myTarget.Get() != nullptr && myNextIndex < size )
    {
        for( ; myNextIndex < size; ++myNextIndex )
        {
            const Vec2 next = myPath[ static_cast<size_t>( myNextIndex ) ];
            PaintSegment( myPen, next );
            myPen = next;
        }
    }
    myTarget = nullptr;
    ceng::CFakeThread::Stop();
}

ceng::CSmartPtr<ceng::CSprite> CreateASlowDrawing( CQuilloDrawingData* data, unsigned int timeMs )
{
    if( data == nullptr )
        return ceng::CSmartPtr<ceng::CSprite>();
    if( data->myBrush.IsEmpty() )
        InitBrush( data->myBrush, data->myBrushFile );
    if( data->myPoints.empty() )
        return ceng::CSmartPtr<ceng::CSprite>();
    ceng::CSmartPtr<ceng::CSprite> sprite(
        ceng::CreateEmptySurfaceFromPoints( data->myPoints, &data->myBrush, data->myColor, drawing_margin_px, 1.0f ) );
    CreateASlowDrawingImpl( data, timeMs, sprite );
    return sprite;
}

void CreateASlowDrawingImpl( CQuilloDrawingData* data, unsigned int timeMs, ceng::CSmartPtr<ceng::CSprite>& target,
                             const ceng::CPoint<int>& offset )
{
    if( data == nullptr || target.Get() == nullptr )
        return;
    const Vec2 move( static_cast<float>( offset.x ), static_cast<float>( offset.y ) );
    const ceng::CPoint<int> centre( data->myCenterPoint.x + offset.x, data->myCenterPoint.y + offset.y );
    if( !data->myUncompressedPoints.empty() )
    {
        // The eraser has been at it: what is left is its stamps, not a stroke along the points.
        std::vector<Vec2> stamps( data->myUncompressedPoints );
        for( Vec2& p : stamps )
            p += move;
        if( data->myBrush.IsEmpty() )
            InitBrush( data->myBrush, data->myBrushFile );
        ceng::DrawToASprite( data->myPoints, stamps, &data->myBrush, data->myColor, 0, target.Get() );
    }
    else
    {
        const Vec2 origin( static_cast<float>( target->GetX() ), static_cast<float>( target->GetY() ) );
        std::vector<Vec2> path( data->myPoints );
        float length = 0.0f;
        for( size_t i = 0; i < path.size(); ++i )
        {
            path[ i ] += move - origin;
            if( i > 0 )
                length += ( path[ i ] - path[ i - 1 ] ).Length();
        }
        // Owned by the cooperative-thread scheduler from here on.
        new CSlowDrawer( data, path, target, data->myBrush, StepLength( length, timeMs ) );
    }
    target->SetCenterPoint( centre.x - target->GetX(), centre.y - target->GetY() );
}

void RemoveDrawingDataFromTheSlowDrawers( CQuilloDrawingData* data )
{
    StopDrawers( [data]( const CSlowDrawer& drawer ) { return drawer.GetDrawing() == data; } );
}

void FinishAllSlowDrawings()
{
    StopDrawers( []( const CSlowDrawer& ) { return true; } );
}

} // namespace quillo
