#ifndef QUILLO_BENCH_PLAIN_PAINTER_H
#define QUILLO_BENCH_PLAIN_PAINTER_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace benchsupport {

/// A brush as the references paint with it: one square alpha mask, the pixels between stamps
/// and whether every stamp is turned by a random angle first.
struct CPlainBrush
{
    int side = 0;
    std::vector<uint8_t> mask; ///< side x side coverages, rows top to bottom
    float spacingPx = 2.0f;
    bool turns = false;
};

/// Lays brush stamps "over" a picture of 0xAARRGGBB words, written plainly: each stamp is the
/// mask (turned with nearest samples when the brush turns) whose coverage raises the pixel's
/// alpha, the pixel taking the stroke's colour. What the references do in place of the
/// game's brush painting.
class CPlainPainter
{
public:
    CPlainPainter() : myRandom( 7 ), myAngle( 0.0f, 6.2831853f ) {}

    /// Stamps every brush.spacingPx pixels along the polyline points (x, y, x, y, ... in the
    /// picture's pixels), the spacing carried over from one segment to the next.
    void Stroke( std::vector<uint32_t>& picture, int width, int height, const std::vector<float>& points,
                 const CPlainBrush& brush, uint32_t colourRgb )
    {
        float carried = 0.0f;
        for( size_t i = 2; i + 1 < points.size(); i += 2 )
        {
            const float x0 = points[ i - 2 ], y0 = points[ i - 1 ];
            const float dx = points[ i ] - x0, dy = points[ i + 1 ] - y0;
            const float length = std::hypot( dx, dy );
            float at = brush.spacingPx - carried;
            for( ; at <= length; at += brush.spacingPx )
                Stamp( picture, width, height, x0 + dx * at / length, y0 + dy * at / length, brush, colourRgb );
            carried = length - ( at - brush.spacingPx );
        }
    }

    /// One stamp centred on (x, y); what falls outside the picture is cut off.
    void Stamp( std::vector<uint32_t>& picture, int width, int height, float x, float y, const CPlainBrush& brush,
                uint32_t colourRgb )
    {
        const std::vector<uint8_t>& mask = brush.turns ? Turned( brush ) : brush.mask;
        const int side = brush.turns ? myTurnedSide : brush.side;
        const int left = static_cast<int>( x + 0.5f ) - side / 2;
        const int top = static_cast<int>( y + 0.5f ) - side / 2;
        for( int my = std::max( 0, -top ); my < side && top + my < height; ++my )
            for( int mx = std::max( 0, -left ); mx < side && left + mx < width; ++mx )
            {
                const uint32_t cover = mask[ static_cast<size_t>( my ) * side + mx ];
                if( cover == 0 )
                    continue;
                uint32_t& pixel = picture[ static_cast<size_t>( top + my ) * width + left + mx ];
                const uint32_t alpha = pixel >> 24;
                const uint32_t over = alpha + ( ( 255 - alpha ) * cover ) / 255;
                pixel = ( over << 24 ) | colourRgb;
            }
    }

private:
    // The brush's mask turned by a random angle about its centre, nearest-sampled into a
    // square that holds every turn.
    const std::vector<uint8_t>& Turned( const CPlainBrush& brush )
    {
        myTurnedSide = static_cast<int>( std::ceil( brush.side * 1.4142136f ) );
        myTurned.assign( static_cast<size_t>( myTurnedSide ) * myTurnedSide, 0 );
        const float a = myAngle( myRandom );
        const float c = std::cos( a ), s = std::sin( a );
        const float from = 0.5f * static_cast<float>( brush.side ), to = 0.5f * static_cast<float>( myTurnedSide );
        for( int y = 0; y < myTurnedSide; ++y )
            for( int x = 0; x < myTurnedSide; ++x )
            {
                const float dx = static_cast<float>( x ) + 0.5f - to, dy = static_cast<float>( y ) + 0.5f - to;
                const int sx = static_cast<int>( std::floor( c * dx + s * dy + from ) );
                const int sy = static_cast<int>( std::floor( -s * dx + c * dy + from ) );
                if( sx >= 0 && sy >= 0 && sx < brush.side && sy < brush.side )
                    myTurned[ static_cast<size_t>( y ) * myTurnedSide + x ] = brush.mask[ static_cast<size_t>( sy ) * brush.side + sx ];
            }
        return myTurned;
    }

    std::mt19937 myRandom;
    std::uniform_real_distribution<float> myAngle;
    std::vector<uint8_t> myTurned;
    int myTurnedSide = 0;
};

} // namespace benchsupport

#endif
