// brush_masks: draws the game's stroke brush, a soft and grainy pencil tip, as seven small
// alpha masks and writes the brush file that names them.
//
//   brush_masks <folder>     (writes quillo_brush_00.png .. quillo_brush_06.png and
//                             quillo_brush.xml into the folder, normally bundle/data/gfx)
//
// Each mask is a round tip whose coverage falls off softly towards the edge, broken up by
// a fixed pseudo-random grain that differs from mask to mask; the brush picks one mask per
// segment and turns it at random, so a stroke never shows a repeating pattern.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <lodepng.h>

namespace {

const int mask_count = 7;
const int mask_size = 11;
// Radii in pixels: full coverage inside the first, none beyond the second.
const float inner_radius = 1.6f;
const float outer_radius = 5.2f;
// Spacing between stamps along a stroke and the random offset of each stamp, in pixels.
const char* const brush_repeat = "2";
const char* const brush_scatter = "0.6";
const char* const brush_angle_jitter = "1";

// A repeatable value in [0, 1) for a pixel of a mask.
float Grain( int x, int y, int mask )
{
    std::uint32_t h = static_cast<std::uint32_t>( x * 73856093 ) ^ static_cast<std::uint32_t>( y * 19349663 )
                      ^ static_cast<std::uint32_t>( ( mask + 1 ) * 83492791 );
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>( h & 0xffffu ) / 65536.0f;
}

float SmoothStep( float edge0, float edge1, float v )
{
    const float t = std::clamp( ( v - edge0 ) / ( edge1 - edge0 ), 0.0f, 1.0f );
    return t * t * ( 3.0f - 2.0f * t );
}

// Coverage 0..255 of each pixel of mask number `mask`, row by row.
std::vector<unsigned char> DrawMask( int mask )
{
    std::vector<unsigned char> alpha;
    const float centre = mask_size * 0.5f;
    // Every tip is a little oval, as a pencil held at an angle is.
    const float stretch = 1.0f + 0.04f * static_cast<float>( mask % 4 );
    for( int y = 0; y < mask_size; ++y )
    {
        for( int x = 0; x < mask_size; ++x )
        {
            const float dx = ( x + 0.5f - centre ) * stretch;
            const float dy = ( y + 0.5f - centre ) / stretch;
            const float falloff = 1.0f - SmoothStep( inner_radius, outer_radius, std::sqrt( dx * dx + dy * dy ) );
            const float grain = 0.35f + 0.65f * Grain( x, y, mask );
            alpha.push_back( static_cast<unsigned char>( 220.0f * falloff * grain + 0.5f ) );
        }
    }
    return alpha;
}

std::string MaskName( int mask )
{
    return "quillo_brush_0" + std::to_string( mask ) + ".png";
}

bool WriteMask( const std::string& file, const std::vector<unsigned char>& alpha )
{
    // Graphite grey; only the alpha channel is read as the mask.
    std::vector<unsigned char> rgba;
    for( unsigned char a : alpha )
        rgba.insert( rgba.end(), { 60, 60, 66, a } );
    return lodepng_encode32_file( file.c_str(), rgba.data(), mask_size, mask_size ) == 0;
}

bool WriteBrushFile( const std::string& file )
{
    std::ofstream out( file, std::ios::binary );
    out << "<Brush type=\"brush_quillo\">\n";
    for( int mask = 0; mask < mask_count; ++mask )
        out << "<BrushImage image_file=\"data/gfx/" << MaskName( mask ) << "\">\n</BrushImage>\n";
    out << "<ScatterVector x=\"" << brush_scatter << "\" y=\"" << brush_scatter << "\">\n</ScatterVector>\n"
        << "<AngleJitter>\n" << brush_angle_jitter << "\n</AngleJitter>\n"
        << "<Repeat>\n" << brush_repeat << "\n</Repeat>\n"
        << "</Brush>\n";
    return static_cast<bool>( out );
}

} // namespace

int main( int argc, char** argv )
{
    if( argc != 2 )
    {
        std::fprintf( stderr, "usage: %s <folder>\n", argc > 0 ? argv[ 0 ] : "brush_masks" );
        return 2;
    }
    const std::string folder = std::string( argv[ 1 ] ) + "/";
    for( int mask = 0; mask < mask_count; ++mask )
    {
        if( !WriteMask( folder + MaskName( mask ), DrawMask( mask ) ) )
        {
            std::fprintf( stderr, "could not write %s\n", ( folder + MaskName( mask ) ).c_str() );
            return 2;
        }
    }
    if( !WriteBrushFile( folder + "quillo_brush.xml" ) )
    {
        std::fprintf( stderr, "could not write %squillo_brush.xml\n", folder.c_str() );
        return 2;
    }
    return 0;
}
