// ogf_font: draws Quillo Sans, the game's text font, from the pen strokes in glyph_paths.inc
// and writes its glyph sheet (PNG) and its one-line OGF description.
//
//   ogf_font <out.ogf> <out.png> <image path written into the .ogf> [<preview.png>]
//
// The sheet holds the 95 characters from space to tilde in 16 columns and 6 rows of
// 16 x 20 pixel cells, white ink whose alpha is the pen's coverage. Each glyph sits at the
// left of its cell; its width (in 64ths of the cell) includes the space on both sides.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <lodepng.h>

namespace {

#include "glyph_paths.inc"

const int columns = 16;
const int rows = 6;
const int cell_width = 16;
const int cell_height = 20;
const int first_char = 32;
const int char_count = 95;
const int sheet_width = columns * cell_width;
const int sheet_height = rows * cell_height;

// Pixels per design unit, pen width and the blank left of the ink, in pixels.
const float unit_px = 1.3f;
const float pen_px = 1.6f;
const float bearing_px = 1.2f;
const float top_px = 2.0f;
// Space has no pen path, so it gets this fixed advance: 6 pixels, which is 24 sixty-fourths.
const int space_advance_px = 6;

struct CPointF
{
    float x;
    float y;
};

using Stroke = std::vector<CPointF>;

// Reads a path into strokes in design units; false for a malformed path.
bool ParsePath( const char* path, std::vector<Stroke>& strokes )
{
    // Paths are whitespace-separated tokens. "|" ends the current stroke. "M x y" starts a stroke
    // and "L x y" continues it. "D x y" is a lone dot. "A cx cy rx ry from to" adds an arc to the
    // current stroke, and "E cx cy rx ry" is a whole ellipse standing as its own stroke.
    std::istringstream in( path );
    std::string command;
    Stroke current;
    // Empty strokes are never stored, so a repeated "|" or a leading "M" adds nothing.
    auto finish = [&]() {
        if( !current.empty() )
            strokes.push_back( current );
        current.clear();
    };
    while( in >> command )
    {
        if( command == "|" )
        {
            finish();
        }
        else if( command == "M" || command == "L" || command == "D" )
        {
            CPointF p;
            // A missing or non-numeric coordinate rejects the whole path.
            if( !( in >> p.x >> p.y ) )
                return false;
            if( command != "L" )
                finish();
            current.push_back( p );
            // A one-point stroke is drawn as a round dot of the pen's width, because DrawGlyph
            // pairs the last point with itself.
            if( command == "D" )
                finish();
        }
        else if( command == "A" || command == "E" )
        {
            float cx, cy, rx, ry, from = 0.0f, to = 360.0f;
            if( !( in >> cx >> cy >> rx >> ry ) )
                return false;
            if( command == "A" && !( in >> from >> to ) )
                return false;
            // A is not closed off first, so an arc continues the lines drawn before it.
            if( command == "E" )
                finish();
            // One point per 5 degrees, with at least 8 segments. A full ellipse gets 72 segments
            // (73 points, the last meeting the first), while a 30-degree arc is raised from 6 to
            // 8.
            const int steps = std::max( 8, static_cast<int>( std::fabs( to - from ) / 5.0f ) );
            for( int i = 0; i <= steps; ++i )
            {
                const float angle = ( from + ( to - from ) * i / steps ) * 3.14159265f / 180.0f;
                current.push_back( { cx + rx * std::cos( angle ), cy + ry * std::sin( angle ) } );
            }
            if( command == "E" )
                finish();
        }
        else
        {
            return false;
        }
    }
    finish();
    return true;
}

float DistanceToSegment( CPointF p, CPointF a, CPointF b )
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length2 = dx * dx + dy * dy;
    // Projects p onto the line through a and b, clamping to the segment's ends; a zero-length
    // segment measures the distance to a.
    float t = length2 > 0.0f ? ( ( p.x - a.x ) * dx + ( p.y - a.y ) * dy ) / length2 : 0.0f;
    t = std::clamp( t, 0.0f, 1.0f );
    const float ex = a.x + t * dx - p.x;
    const float ey = a.y + t * dy - p.y;
    return std::sqrt( ex * ex + ey * ey );
}

// Strokes the glyph with a round pen into the cell whose top-left pixel is (left, top); the
// edge is smoothed over one pixel.
void DrawGlyph( const std::vector<Stroke>& strokes, int left, int top, std::vector<float>& coverage )
{
    // The origin is shifted by the bearing plus half the pen, so the round pen's left edge falls
    // at bearing_px.
    const float originX = left + bearing_px + pen_px * 0.5f;
    const float originY = top + top_px;
    for( int y = top; y < top + cell_height; ++y )
    {
        for( int x = left; x < left + cell_width; ++x )
        {
            const CPointF centre = { x + 0.5f, y + 0.5f };
            // A glyph with no strokes keeps this distance and leaves its cell empty.
            float nearest = 1e9f;
            for( const Stroke& stroke : strokes )
            {
                for( size_t i = 0; i < stroke.size(); ++i )
                {
                    const CPointF a = { originX + stroke[ i ].x * unit_px, originY + stroke[ i ].y * unit_px };
                    // For the last point, next is the same point, so the final segment has zero
                    // length and only rounds the stroke's end.
                    const CPointF& next = stroke[ std::min( i + 1, stroke.size() - 1 ) ];
                    const CPointF b = { originX + next.x * unit_px, originY + next.y * unit_px };
                    nearest = std::min( nearest, DistanceToSegment( centre, a, b ) );
                }
            }
            // Coverage is 1 up to 0.3 px from the stroke (the pen radius 0.8 minus 0.5) and falls
            // linearly to 0 at 1.3 px. A distance of 0.8 gives 0.5.
            const float value = std::clamp( pen_px * 0.5f + 0.5f - nearest, 0.0f, 1.0f );
            float& pixel = coverage[ static_cast<size_t>( y * sheet_width + x ) ];
            // Taking the maximum keeps crossing strokes from adding up. Ink that would fall
            // outside the cell is never drawn, because the loops cover only this cell.
            pixel = std::max( pixel, value );
        }
    }
}

int AdvancePx( const CGlyphPath& glyph )
{
    // A design width of 4 gives 2.4 + 1.6 + 5.2 = 9.2 px, which is rounded to 9. Any result wider
    // than the cell is cut down to 16.
    const int advance = static_cast<int>( 2.0f * bearing_px + pen_px + glyph.width * unit_px + 0.5f );
    return std::min( advance, cell_width );
}

std::vector<unsigned char> ToRgba( const std::vector<float>& coverage )
{
    std::vector<unsigned char> rgba;
    rgba.reserve( coverage.size() * 4 );
    for( float value : coverage )
    {
        const unsigned char alpha = static_cast<unsigned char>( value * 255.0f + 0.5f );
        // The colour is always white, so the alpha channel alone carries the glyph's shape.
        rgba.insert( rgba.end(), { 255, 255, 255, alpha } );
    }
    return rgba;
}

// A picture for people: a sample line set with the glyph widths, three times enlarged.
bool WritePreview( const std::vector<float>& coverage, const std::vector<int>& advances, const char* file )
{
    const std::string sample = "Quillo Sans: The quick brown fox jumps over the lazy dog! 0123456789 {[(@#$%&*)]}";
    const int zoom = 3;
    // 4 px of margin on each side; pen starts at the left margin.
    int width = 8;
    for( char c : sample )
        width += advances[ static_cast<size_t>( c - first_char ) ];
    // The buffer starts at zero, and pixels past the last glyph keep alpha 0 until the loop at the
    // end fills them with the background colour.
    std::vector<unsigned char> rgba( static_cast<size_t>( width * zoom * cell_height * zoom * 4 ), 0 );
    int pen = 4;
    for( char c : sample )
    {
        const int k = c - first_char;
        const int advance = advances[ static_cast<size_t>( k ) ];
        for( int y = 0; y < cell_height * zoom; ++y )
        {
            for( int x = 0; x < advance * zoom; ++x )
            {
                // Only the first advance pixels of each cell are copied, so the glyphs sit as
                // tightly as the game will set them.
                const int sx = ( k % columns ) * cell_width + x / zoom;
                const int sy = ( k / columns ) * cell_height + y / zoom;
                const float value = coverage[ static_cast<size_t>( sy * sheet_width + sx ) ];
                unsigned char* out = &rgba[ static_cast<size_t>( ( y * width * zoom + pen * zoom + x ) * 4 ) ];
                // Blends from the background (30, 40, 90) towards white in proportion to the
                // coverage.
                out[ 0 ] = static_cast<unsigned char>( 30 + value * 225.0f );
                out[ 1 ] = static_cast<unsigned char>( 40 + value * 215.0f );
                out[ 2 ] = static_cast<unsigned char>( 90 + value * 165.0f );
                out[ 3 ] = 255;
            }
        }
        pen += advance;
    }
    for( size_t i = 0; i < rgba.size(); i += 4 )
    {
        if( rgba[ i + 3 ] == 0 )
            rgba[ i ] = 30, rgba[ i + 1 ] = 40, rgba[ i + 2 ] = 90, rgba[ i + 3 ] = 255;
    }
    return lodepng_encode32_file( file, rgba.data(), static_cast<unsigned>( width * zoom ),
                                  static_cast<unsigned>( cell_height * zoom ) ) == 0;
}

} // namespace

int main( int argc, char** argv )
{
    if( argc < 4 || argc > 5 )
    {
        std::fprintf( stderr, "usage: %s <out.ogf> <out.png> <image path in the .ogf> [<preview.png>]\n",
                      argc > 0 ? argv[ 0 ] : "ogf_font" );
        return 2;
    }

    std::vector<float> coverage( static_cast<size_t>( sheet_width * sheet_height ), 0.0f );
    std::vector<int> advances( char_count, 0 );
    // Space is marked drawn in advance and is rejected as a table entry (k <= 0), so its fixed
    // advance cannot be overwritten.
    advances[ 0 ] = space_advance_px;
    std::vector<bool> drawn( char_count, false );
    drawn[ 0 ] = true;
    for( const CGlyphPath& glyph : glyph_paths )
    {
        // Going through unsigned char keeps bytes above 127 from turning negative. An entry
        // repeated for the same character draws over the first one's ink and replaces its advance.
        const int k = static_cast<unsigned char>( glyph.character ) - first_char;
        std::vector<Stroke> strokes;
        if( k <= 0 || k >= char_count || !ParsePath( glyph.path, strokes ) )
        {
            std::fprintf( stderr, "glyph '%c': bad entry\n", glyph.character );
            return 1;
        }
        DrawGlyph( strokes, ( k % columns ) * cell_width, ( k / columns ) * cell_height, coverage );
        advances[ static_cast<size_t>( k ) ] = AdvancePx( glyph );
        drawn[ static_cast<size_t>( k ) ] = true;
    }
    // Each of the 95 characters needs an entry, or no file is written.
    for( int k = 0; k < char_count; ++k )
    {
        if( !drawn[ static_cast<size_t>( k ) ] )
        {
            std::fprintf( stderr, "glyph '%c' is missing\n", k + first_char );
            return 1;
        }
    }

    // Widths are in 64ths of the cell: four per pixel of a 16-pixel cell.
    std::string characters;
    std::string widths;
    for( int k = 0; k < char_count; ++k )
    {
        characters += static_cast<char>( k + first_char );
        // The advance is always between 0 and 16 px, so the value fits in two digits: 9 px becomes
        // 36, written "36".
        const int sixtyfourths = advances[ static_cast<size_t>( k ) ] * 64 / cell_width;
        widths += static_cast<char>( '0' + sixtyfourths / 10 );
        widths += static_cast<char>( '0' + sixtyfourths % 10 );
    }

    std::ofstream ogf( argv[ 1 ], std::ios::binary );
    ogf << "OGF;" << columns << ';' << rows << ';' << cell_width << ';' << cell_height << ';' << char_count
        << ";888;" << characters << ';' << widths << ';' << argv[ 3 ] << '\n';
    // The stream's state is checked once, after writing, which catches both a failed open and a
    // failed write.
    if( !ogf )
    {
        std::fprintf( stderr, "could not write %s\n", argv[ 1 ] );
        return 2;
    }
    const std::vector<unsigned char> rgba = ToRgba( coverage );
    if( lodepng_encode32_file( argv[ 2 ], rgba.data(), sheet_width, sheet_height ) != 0 )
    {
        std::fprintf( stderr, "could not write %s\n", argv[ 2 ] );
        return 2;
    }
    if( argc == 5 && !WritePreview( coverage, advances, argv[ 4 ] ) )
    {
        std::fprintf( stderr, "could not write %s\n", argv[ 4 ] );
        return 2;
    }
    return 0;
}
