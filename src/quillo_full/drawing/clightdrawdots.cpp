/*
 * Lays a trail of dot sprites along the pointer's path. The constructor makes the whole pool
 * hidden up front, and AddPoint spaces dots along each segment from the new point back towards the
 * previous one. Lay shows the next unused sprite. myUsed counts the dots laid and myLast keeps the
 * previous point, so AddPoint must be called in drawing order.
 */
#include "quillo_full/drawing/clightdrawdots.h"

#include <cmath>

#include "ceng/gfx/sprites/spritefactory.h"

namespace quillo {

namespace {

const char* const dot_file = "data/gfx/quillo_brush_black.png";

} // namespace

CLightDrawDots::CLightDrawDots() : myUsed( 0 )
{
    ceng::CSpriteFactory* factory = ceng::CSpriteFactory::GetSingletonPtr();
    myDots.reserve( dot_count );
    for( int i = 0; i < dot_count; ++i )
    {
        ceng::CSmartPtr<ceng::CSprite> dot( factory->GetSprite( dot_file ) );
        dot->SetZ( 0 );
        dot->SetZoomability( true );
        dot->SetVisibility( false );
        myDots.push_back( dot );
    }
}

void CLightDrawDots::AddPoint( const ceng::CPoint<int>& point )
{
    if( myUsed == 0 )
        Lay( static_cast<float>( point.x ), static_cast<float>( point.y ) );
    else
    {
        const float dx = static_cast<float>( myLast.x - point.x );
        const float dy = static_cast<float>( myLast.y - point.y );
        const int distance = static_cast<int>( std::sqrt( dx * dx + dy * dy ) );
        // For example, a step from (0,0) to (20,0) has distance 20, so k is 0, 8 and 16, laying
        // dots at x = 20, 12 and 4. The myUsed check stops Lay from indexing past the pool.
        for( int k = 0; k < distance && myUsed < dot_count; k += dot_spacing )
        {
            const float along = static_cast<float>( k ) / static_cast<float>( distance );
            Lay( static_cast<float>( point.x ) + along * dx, static_cast<float>( point.y ) + along * dy );
        }
    }
    myLast = point;
}

void CLightDrawDots::HideAll()
{
    for( ceng::CSmartPtr<ceng::CSprite>& dot : myDots )
        dot->SetVisibility( false );
}

void CLightDrawDots::Lay( float x, float y )
{
    ceng::CSprite* dot = myDots[ myUsed ].Get();
    dot->MoveCenterTo( ceng::math::CVector2<float>( x, y ) );
    dot->SetVisibility( true );
    ++myUsed;
}

} // namespace quillo
