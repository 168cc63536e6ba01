/*
 * Keeps the queued debug polylines and draws them through an ID3DXLine. Adding to a set that has
 * already been drawn starts a new set. Each RenderTo call counts a frame and clears the set once
 * it has been shown long enough.
 */
#include "ceng/gfx/d3d/debuglines.h"

#include <algorithm>
#include <list>

#include "Direct3D/d3d_device.h"
#include "ceng/gfx/gfx.h"
#include "ceng/gfx/icamera.h"

namespace ceng {
namespace impl {

struct CDirect3DDebugLines::Impl
{
    std::list<DebugDrawing> drawings;
    /// The queued set has been drawn at least once.
    bool drawn = false;
    /// Frames drawn since the first.
    int frames = 0;

    void Clear()
    {
        drawings.clear();
        drawn = false;
    }
};

CDirect3DDebugLines::CDirect3DDebugLines() : myImpl( new Impl ) {}

CDirect3DDebugLines::~CDirect3DDebugLines() = default;

void CDirect3DDebugLines::AddDebugLineDrawing( const DebugDrawing& drawing )
{
    // Once a set has been drawn, the first new drawing replaces it instead of adding to it.
    if( myImpl->drawn )
        myImpl->Clear();
    myImpl->drawings.push_back( drawing );
}

bool CDirect3DDebugLines::IsEmpty() const
{
    return myImpl->drawings.empty();
}

void CDirect3DDebugLines::RenderTo( void* line )
{
    ID3DXLine* target = static_cast<ID3DXLine*>( line );
    // Without a camera the points are screen points already.
    ICamera* camera = Gfx::myCamera;
    D3DXVECTOR2 points[ max_points ];
    for( const DebugDrawing& drawing : myImpl->drawings )
    {
        // The fixed array holds max_points points, so a drawing of 300 points draws only its first
        // 256.
        const int count = std::min( static_cast<int>( drawing.myPoints.size() ), static_cast<int>( max_points ) );
        for( int i = 0; i < count; ++i )
        {
            float x = static_cast<float>( drawing.myPoints[ i ].x );
            float y = static_cast<float>( drawing.myPoints[ i ].y );
            if( camera != nullptr )
            {
                // A zero-size rect placed at the point asks the camera where that point lands;
                // only the rect's corner is used.
                const CTransformedRect moved = camera->Transform( CRect<float>( x, y, 0.0f, 0.0f ), 0.0f );
                x = moved.rect.x;
                y = moved.rect.y;
            }
            points[ i ] = D3DXVECTOR2{ x, y };
        }
        if( target != nullptr )
            target->Draw( points, static_cast<DWORD>( count ), drawing.myColor.Get32() );
    }

    // The first draw sets frames to 0. On each later call, frames goes 1, 2 and so on, so the set
    // is cleared on the 31st call after the first.
    if( !myImpl->drawn )
    {
        myImpl->drawn = true;
        myImpl->frames = 0;
    }
    else if( ++myImpl->frames > frames_shown )
    {
        myImpl->Clear();
    }
}

} // namespace impl
} // namespace ceng
