// system_font: draws the engine's built-in font from the glyph table in glyphs.inc and writes
// it as the packed, printable run-length text the font loader unpacks.
//
//   system_font <out.inc> [<preview.png>]
//
// The sheet is 1789 x 15 pixels: the glyph of byte c (33 to 254) is the 8 x 15 cell at
// x = 6 + 8 (c - 33). Only bytes 33 to 126 are drawn; the other cells stay empty. The tool
// unpacks what it wrote with the engine's own reader and fails unless the picture comes back.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <lodepng.h>

#include "ceng/gfx/font/runlengthsheet.h"
#include "ceng/utils/string/string_utils.h"

namespace {

#include "glyphs.inc"

const int sheet_width = 1789;
const int sheet_height = 15;
const int glyph_width = 5;
const int glyph_rows = 12;
// Where a glyph picture sits inside its cell.
const int glyph_left = 1;
const int glyph_top = 2;

int CellLeft( int byte )
{
    return 6 + 8 * ( byte - 33 );
}

// Fills the sheet from the table; false (with a message) for a malformed block.
bool DrawGlyphs( std::vector<bool>& sheet )
{
    std::vector<bool> seen( 256, false );
    for( const CGlyphBlock& block : glyph_blocks )
    {
        const size_t count = std::strlen( block.chars );
        for( int row = 0; row < glyph_rows; ++row )
        {
            const std::string line = block.rows[ row ];
            if( line.size() != count * ( glyph_width + 1 ) - 1 )
            {
                std::fprintf( stderr, "block \"%s\": row %d has %zu characters\n", block.chars, row, line.size() );
                return false;
            }
            for( size_t g = 0; g < count; ++g )
            {
                const int byte = static_cast<unsigned char>( block.chars[ g ] );
                for( int col = 0; col < glyph_width; ++col )
                {
                    const char dot = line[ g * ( glyph_width + 1 ) + static_cast<size_t>( col ) ];
                    if( dot != '#' && dot != '.' )
                    {
                        std::fprintf( stderr, "glyph '%c': bad dot '%c'\n", byte, dot );
                        return false;
                    }
                    const int x = CellLeft( byte ) + glyph_left + col;
                    const int y = glyph_top + row;
                    sheet[ static_cast<size_t>( y * sheet_width + x ) ] = dot == '#';
                }
            }
        }
        for( size_t g = 0; g < count; ++g )
            seen[ static_cast<unsigned char>( block.chars[ g ] ) ] = true;
    }
    for( int byte = 33; byte <= 126; ++byte )
    {
        if( !seen[ byte ] )
        {
            std::fprintf( stderr, "glyph '%c' is missing\n", byte );
            return false;
        }
    }
    return true;
}

// The run-length numbers of the picture: the first run counts its pixels, every later run
// leaves out the pixel at which the colour flips.
std::string Pack( const std::vector<bool>& pixels )
{
    std::vector<int> numbers;
    bool drawn = false;
    int run = 0;
    for( bool pixel : pixels )
    {
        if( pixel != drawn )
        {
            numbers.push_back( numbers.empty() ? run : run - 1 );
            drawn = pixel;
            run = 0;
        }
        ++run;
    }
    numbers.push_back( numbers.empty() ? run : run - 1 );
    return ceng::ConvertNumbersToString( numbers );
}

// The packed text as a C++ string literal, cut into lines of about 100 characters.
std::string AsLiteral( const std::string& packed )
{
    std::string out = "    \"";
    size_t column = 0;
    for( char c : packed )
    {
        if( c == '"' || c == '\\' || c == '?' )
            out += '\\';
        out += c;
        if( ++column == 100 )
        {
            out += "\"\n    \"";
            column = 0;
        }
    }
    return out + "\"";
}

// A picture for people: the drawn part of the sheet, three times enlarged, white on blue.
bool WritePreview( const std::vector<bool>& sheet, const char* file )
{
    const int zoom = 3;
    const int used = CellLeft( 127 );
    std::vector<unsigned char> rgba;
    for( int y = 0; y < sheet_height * zoom; ++y )
    {
        for( int x = 0; x < used * zoom; ++x )
        {
            const bool pixel = sheet[ static_cast<size_t>( ( y / zoom ) * sheet_width + x / zoom ) ];
            const unsigned char white[] = { 255, 255, 255, 255 };
            const unsigned char blue[] = { 30, 40, 90, 255 };
            rgba.insert( rgba.end(), pixel ? white : blue, ( pixel ? white : blue ) + 4 );
        }
    }
    return lodepng_encode32_file( file, rgba.data(), used * zoom, sheet_height * zoom ) == 0;
}

} // namespace

int main( int argc, char** argv )
{
    if( argc < 2 || argc > 3 )
    {
        std::fprintf( stderr, "usage: %s <out.inc> [<preview.png>]\n", argc > 0 ? argv[ 0 ] : "system_font" );
        return 2;
    }

    std::vector<bool> sheet( static_cast<size_t>( sheet_width * sheet_height ), false );
    if( !DrawGlyphs( sheet ) )
        return 1;

    const std::string packed = Pack( sheet );
    if( ceng::UnpackRunLengthSheet( packed, sheet_width, sheet_height ) != sheet )
    {
        std::fprintf( stderr, "the packed sheet does not unpack to the drawn one\n" );
        return 1;
    }

    std::ofstream out( argv[ 1 ] );
    out << "// The built-in font's glyph sheet, packed. Generated by tools/system_font from its glyph\n"
        << "// table; regenerate rather than edit.\n"
        << "const char system_font_packed[] =\n"
        << AsLiteral( packed ) << ";\n";
    if( !out )
    {
        std::fprintf( stderr, "could not write %s\n", argv[ 1 ] );
        return 2;
    }
    if( argc == 3 && !WritePreview( sheet, argv[ 2 ] ) )
    {
        std::fprintf( stderr, "could not write %s\n", argv[ 2 ] );
        return 2;
    }
    std::printf( "%zu characters for %d x %d pixels\n", packed.size(), sheet_width, sheet_height );
    return 0;
}
