// quillo_make_mousepaths: draws the stroke corpus of the shape recognition tests as the
// mouse controller would record it, and writes each stroke as a "MousePath" file.
//
//   quillo_make_mousepaths <folder>   (normally tests/quillo_full/data/mousepaths)
//
// Every stroke is written twice: <name>.xml as drawn (clockwise on the screen, where it
// closes) and <name>_reversed.xml drawn the other way round. Points are sampled along the
// ideal figure, shaken by a repeatable hand tremor of under a pixel and rounded to whole
// pixels, then added one by one to a mouse path with the default gameplay options, so the
// point lists are what a recording of the same hand would hold.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ceng/utils/xml/cxmlfile.h"
#include "quillo_full/drawing/cmousepath.h"
#include "support/fresh_options.h"

namespace {

typedef ceng::math::CVector2<float> Vec;

const float pi = 3.14159265f;
const float degrees = pi / 180.0f;

// Pixels between samples of a steady hand.
const float sample_spacing = 4.0f;

// A repeatable tremor in [-0.8, 0.8] pixels.
class CTremor
{
public:
    explicit CTremor( std::uint32_t seed ) : myState( seed ) {}
    float Next()
    {
        myState = myState * 1664525u + 1013904223u;
        return ( static_cast<float>( myState >> 8 ) / 16777216.0f - 0.5f ) * 1.6f;
    }

private:
    std::uint32_t myState;
};

// The corners joined by straight runs sampled every spacing pixels, the last corner included.
std::vector<Vec> Polyline( const std::vector<Vec>& corners, float spacing )
{
    std::vector<Vec> points;
    for( size_t i = 0; i + 1 < corners.size(); ++i )
    {
        const Vec run = corners[ i + 1 ] - corners[ i ];
        const int steps = std::max( 1, static_cast<int>( run.Length() / spacing ) );
        for( int k = 0; k < steps; ++k )
            points.push_back( corners[ i ] + run * ( static_cast<float>( k ) / steps ) );
    }
    points.push_back( corners.back() );
    return points;
}

// An arc about centre from angle a0 to a1 (radians, clockwise on the screen for a1 > a0),
// its radius a function of the angle travelled.
template <class Radius>
std::vector<Vec> Arc( const Vec& centre, float a0, float a1, Radius radius )
{
    std::vector<Vec> points;
    const float middleRadius = radius( 0.5f * ( a1 - a0 ) );
    const int steps = std::max( 2, static_cast<int>( std::fabs( a1 - a0 ) * middleRadius / sample_spacing ) );
    for( int k = 0; k <= steps; ++k )
    {
        const float travelled = ( a1 - a0 ) * k / steps;
        const float a = a0 + travelled;
        const float r = radius( travelled );
        points.push_back( centre + Vec( r * std::cos( a ), r * std::sin( a ) ) );
    }
    return points;
}

std::vector<Vec> Ellipse( const Vec& centre, float rx, float ry, float a0, float sweep )
{
    std::vector<Vec> points;
    const int steps = static_cast<int>( sweep * 0.5f * ( rx + ry ) / sample_spacing );
    for( int k = 0; k <= steps; ++k )
    {
        const float a = a0 + sweep * k / steps;
        points.push_back( centre + Vec( rx * std::cos( a ), ry * std::sin( a ) ) );
    }
    return points;
}

struct Stroke
{
    std::string name;
    std::vector<Vec> points;
};

std::vector<Stroke> Corpus()
{
    const Vec centre( 240, 160 );
    std::vector<Stroke> strokes;
    strokes.push_back( { "square", Polyline( { { 180, 100 }, { 300, 100 }, { 300, 220 }, { 180, 220 }, { 180, 102 } }, sample_spacing ) } );
    strokes.push_back( { "diamond", Polyline( { { 240, 70 }, { 330, 160 }, { 240, 250 }, { 150, 160 }, { 239, 72 } }, sample_spacing ) } );
    strokes.push_back( { "circle", Arc( centre, -90 * degrees, 270 * degrees, []( float ) { return 70.0f; } ) } );
    strokes.push_back( { "ellipse", Ellipse( centre, 110, 50, -90 * degrees, 360 * degrees ) } );
    strokes.push_back( { "triangle", Polyline( { { 240, 80 }, { 320, 220 }, { 160, 220 }, { 239, 82 } }, sample_spacing ) } );
    // Three quarters of a circle: its ends lie a radius and a half apart.
    strokes.push_back( { "open_c", Arc( centre, 45 * degrees, 315 * degrees, []( float ) { return 70.0f; } ) } );
    strokes.push_back( { "line", Polyline( { { 100, 100 }, { 380, 220 } }, sample_spacing ) } );
    // A fast zigzag down and back up across itself: few samples per run.
    strokes.push_back( { "scribble",
                         Polyline( { { 150, 100 }, { 330, 115 }, { 150, 130 }, { 330, 145 }, { 150, 160 }, { 330, 175 },
                                     { 150, 190 }, { 330, 205 }, { 160, 215 }, { 320, 180 }, { 160, 165 }, { 320, 140 },
                                     { 160, 125 }, { 320, 105 }, { 200, 95 } },
                                   60.0f ) } );
    // A loop whose start spirals in from outside and whose end spirals out across the start.
    strokes.push_back( { "loop_with_tail", Arc( centre, 100 * degrees, 500 * degrees, []( float travelled ) {
                             const float lead = 40 * degrees;
                             const float loopEnd = 360 * degrees;
                             if( travelled < lead )
                                 return 90.0f - 30.0f * travelled / lead;
                             if( travelled <= loopEnd )
                                 return 60.0f;
                             return 60.0f + 30.0f * ( travelled - loopEnd ) / ( 60 * degrees );
                         } ) } );
    return strokes;
}

bool Write( const std::vector<Vec>& points, std::uint32_t seed, const std::string& file )
{
    CTremor tremor( seed );
    quillo::CMousePath path;
    for( const Vec& p : points )
        path.AddPoint( Vec( std::round( p.x + tremor.Next() ), std::round( p.y + tremor.Next() ) ) );
    std::unique_ptr<ceng::CXmlNode> tree( ceng::XmlConvertFrom( path, "MousePath" ) );
    return ceng::XmlWriteFile( tree.get(), file );
}

} // namespace

int main( int argc, char** argv )
{
    if( argc != 2 )
    {
        std::fprintf( stderr, "usage: %s <folder>\n", argv[ 0 ] );
        return 2;
    }
    // The mouse path reads the gameplay options, whose first use writes the defaults file
    // into the player's folder: keep that in a throwaway folder.
    const testsupport::CFreshOptions options;

    const std::string folder = argv[ 1 ];
    std::uint32_t seed = 1;
    for( const Stroke& stroke : Corpus() )
    {
        const std::vector<Vec> reversed( stroke.points.rbegin(), stroke.points.rend() );
        if( !Write( stroke.points, seed++, folder + "/" + stroke.name + ".xml" ) ||
            !Write( reversed, seed++, folder + "/" + stroke.name + "_reversed.xml" ) )
            return 1;
    }
    return 0;
}
